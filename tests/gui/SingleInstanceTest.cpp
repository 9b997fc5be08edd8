#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <functional>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XCover.h"
#include "gui/XInput.h"
#include "gui/XProbe.h"
#include "store/AppointmentFile.h"
#include "store/SettingsFile.h"

namespace brindle::test {
namespace {

constexpr int kStartMs = 15000;

TEST(OneProgramPerFolder, ASecondStartLeavesTheFirstAloneAndAKilledOneDoesNotBlock) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    ProgramUnderTest first;
    first.Start();
    const auto window = x.WaitForRole(QStringLiteral("LargeForm"), kStartMs);
    ASSERT_TRUE(window);
    const Cover cover(x.Geometry(*window));
    ASSERT_FALSE(cover.IsUnder(*window)) << "the cover should start above the window";
    // The user has just worked in the covering window.
    x.Click(cover.Id(), QPoint(20, 20), 1);
    // Time for a window manager to give the cover the focus: on a bare display nothing shows it.
    QThread::msleep(300);
    const QString program = QString::fromStdString((first.Folder() / "brindle").string());

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(kStartMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.Process().state(), QProcess::Running);
    EXPECT_TRUE(x.FindByRole(QStringLiteral("LargeForm")));
    // The running program came to the front.
    EXPECT_TRUE(Poll([&] { return cover.IsUnder(*window); }, 5000))
        << "the first window did not come to the front";
    EXPECT_TRUE(Poll([&] { return x.HasFocus(*window); }, 3000))
        << "the keys do not go to the window brought to the front";

    // A program killed outright leaves its lock behind; the next start runs all the same.
    ::kill(static_cast<pid_t>(first.Process().processId()), SIGKILL);
    ASSERT_TRUE(first.WaitForExit(5000));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("LargeForm"), 5000));
    QProcess third;
    third.setProcessChannelMode(QProcess::ForwardedChannels);
    third.start(program, {});
    ASSERT_TRUE(third.waitForStarted(5000));
    EXPECT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.terminate();
    third.waitForFinished(5000);
}

// Whatever a crash or a power cut left in the lock file, no program of the folder holds it: the
// start takes it over at once and runs.
TEST(OneProgramPerFolder, AStaleLockNeverStopsAStart) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    QProcess other;  // a program that now has the process number a lock names
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted(5000));
    const std::string otherPid = std::to_string(other.processId());
    struct Row {
        const char* what;
        std::string text;
        // Something other than a file left under the name, made instead of writing `text`.
        std::function<void(const std::filesystem::path& lock)> make;
    };
    const std::vector<Row> rows = {
        {"empty", "", {}},
        {"garbage", std::string("\x00\xff\x13not a lock\n\x01", 15), {}},
        {"another computer's", "4242\nbrindle\nfar-away-host\n", {}},
        {"a process number now another program's", otherPid + "\nbrindle\n" + host + "\n", {}},
        {"an import that ended", otherPid + "\n" + host + "\nbrindle-agenda import-ics\n", {}},
        {"a folder", "",
         [](const std::filesystem::path& lock) { std::filesystem::create_directory(lock); }},
        {"a FIFO", "", [](const std::filesystem::path& lock) { ::mkfifo(lock.c_str(), 0644); }},
        {"a link to a device", "",
         [](const std::filesystem::path& lock) {
             std::filesystem::create_symlink("/dev/zero", lock);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProgramUnderTest program;
        if (row.make)
            row.make(program.Folder() / "Brindle.lock");
        else
            program.WriteFile("Brindle.lock", Bytes(row.text.begin(), row.text.end()));
        QElapsedTimer started;
        started.start();
        program.Start();
        ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs)) << "no window";
        EXPECT_LT(started.elapsed(), 2500) << "the start waited on the stale lock";
        EXPECT_EQ(program.Process().state(), QProcess::Running);
        program.Stop();
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("LargeForm"), 5000));
    }
    other.kill();
    other.waitForFinished(2000);
}

// A program of this folder really runs but cannot be reached (another user's, or one in another
// session whose runtime folder differs): the start says so and does not run beside it.
TEST(OneProgramPerFolder, AStartThatCannotReachTheRunningOneSaysSo) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    GuiApp();
    XInput input;
    ProgramUnderTest first;
    first.Start();
    ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));

    QTemporaryDir elsewhere;  // another session's runtime folder
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), elsewhere.path());
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QString::fromStdString((first.Folder() / "brindle").string()), {});
    const auto box = input.WaitForMessageBox(QStringLiteral("Brindle"), kStartMs);
    ASSERT_TRUE(box.has_value()) << "the second start said nothing";
    x.Grab(*box).save(
        QString::fromStdString((ScreenshotFolder() / "AnotherRunsUnreachable.png").string()));
    input.Focus(*box);
    input.Key("Return");
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(first.Process().state(), QProcess::Running);
}

// Where no lock can be made (a read-only folder), the first start's socket still keeps a second
// start from running beside it.
TEST(OneProgramPerFolder, InAReadOnlyFolderTheFirstStartStillDecides) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    GuiApp();
    XInput input;
    ProgramUnderTest copy;  // the program folder, started read-only below
    // A read-only folder that holds a store keeps it (one without would send the data files to
    // the user's own data folder).
    copy.WriteFile(kSettingsFileName, EncodeSettings(SettingsRecord{"L", 0, 0, 0, 10}));
    copy.WriteFile(kAppointmentFileName, EncodeAppointmentFile({AppointmentRecord{}}));
    const QString folder = QString::fromStdString(copy.Folder().string());
    // Root writes anywhere: the folder is then mounted read-only in the program's own namespace.
    auto start = [&](QProcess& p) {
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        if (::geteuid() == 0) {
            p.start(QStringLiteral("unshare"),
                    {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount --bind -o ro \"$0\" \"$0\" && exec \"$0/brindle\""),
                     folder});
        } else {
            p.start(folder + QStringLiteral("/brindle"), {});
        }
        return p.waitForStarted(5000);
    };
    if (::geteuid() != 0)
        std::filesystem::permissions(copy.Folder(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    if (::geteuid() == 0 && (!probe.waitForFinished(5000) || probe.exitCode() != 0))
        GTEST_SKIP() << "no mount namespace for a read-only folder";

    QProcess first, second;
    ASSERT_TRUE(start(first));
    // The first start says once that the folder cannot be written; the window is there.
    if (const auto box = input.WaitForMessageBox(QStringLiteral("Brindle"), kStartMs)) {
        input.Focus(*box);
        input.Key("Return");
    }
    ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    ASSERT_EQ(first.state(), QProcess::Running);

    ASSERT_TRUE(start(second));
    EXPECT_TRUE(second.waitForFinished(kStartMs)) << "a second program runs in the same folder";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    for (QProcess* p : {&second, &first}) {
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
        p->waitForFinished(2000);
    }
    if (::geteuid() != 0)
        std::filesystem::permissions(copy.Folder(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace brindle::test
