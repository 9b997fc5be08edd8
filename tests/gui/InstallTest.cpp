#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>

#include "fakes/TempFolder.h"
#include "gui/XProbe.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// Runs a command to its end; its exit code, or -1 when it did not end normally.
int RunToEnd(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// The build's install manifest is the one the uninstall reads; the test puts it back as it was.
struct KeepManifest {
    fs::path path = fs::path(BRINDLE_BUILD_DIR) / "install_manifest.txt";
    fs::path saved = path.string() + ".before-test";
    bool had = fs::exists(path);
    KeepManifest() {
        if (had)
            fs::copy_file(path, saved, fs::copy_options::overwrite_existing);
    }
    ~KeepManifest() {
        if (had)
            fs::rename(saved, path);
        else
            fs::remove(path);
    }
};

TEST(Installed, StartsFromItsLauncherKeepsTheDataFilesAndUninstallsCleanly) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    KeepManifest manifest;
    TempFolder home;
    const fs::path prefix = home.Path() / ".local";
    const fs::path folder = prefix / "share" / "brindle";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path().string()));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    const QString cmake = QStringLiteral(BRINDLE_CMAKE);
    const QStringList install = {QStringLiteral("--install"), QStringLiteral(BRINDLE_BUILD_DIR),
                                 QStringLiteral("--prefix"),
                                 QString::fromStdString(prefix.string())};
    ASSERT_EQ(RunToEnd(cmake, install, env), 0);
    for (const char* part :
         {"bin/brindle", "share/applications/brindle.desktop",
          "share/icons/hicolor/48x48/apps/brindle.png", "share/brindle/brindle",
          "share/brindle/libmasklib.so", "share/brindle/BDHelp.chm", "share/brindle/space.jpg"})
        EXPECT_TRUE(fs::exists(prefix / part)) << part;
    const QString validate = QStringLiteral("desktop-file-validate");
    EXPECT_EQ(
        RunToEnd(validate,
                 {QString::fromStdString((prefix / "share/applications/brindle.desktop").string())},
                 env),
        0);

    // The launcher starts the installed program, which keeps its files in its program folder.
    QProcess launched;
    launched.setProcessEnvironment(env);
    launched.start(QString::fromStdString((prefix / "bin" / "brindle").string()), {});
    ASSERT_TRUE(launched.waitForStarted(5000));
    ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), 15000));
    EXPECT_TRUE(fs::exists(folder / "VOD.amc"));
    // A second start from the launcher leaves the running one alone.
    EXPECT_EQ(RunToEnd(QString::fromStdString((prefix / "bin" / "brindle").string()), {}, env), 0);
    EXPECT_EQ(launched.state(), QProcess::Running);
    launched.terminate();
    ASSERT_TRUE(launched.waitForFinished(10000));

    // Installing again keeps the user's data files; uninstalling removes the program only.
    { std::ofstream(folder / "Details.amc", std::ios::binary) << std::string(38, '\0'); }
    const auto settingsBefore = fs::file_size(folder / "VOD.amc");
    ASSERT_EQ(RunToEnd(cmake, install, env), 0);
    EXPECT_EQ(fs::file_size(folder / "Details.amc"), 38u);
    EXPECT_EQ(fs::file_size(folder / "VOD.amc"), settingsBefore);
    ASSERT_EQ(RunToEnd(cmake,
                       {QStringLiteral("--build"), QStringLiteral(BRINDLE_BUILD_DIR),
                        QStringLiteral("--target"), QStringLiteral("uninstall")},
                       env),
              0);
    EXPECT_FALSE(fs::exists(prefix / "bin" / "brindle"));
    EXPECT_FALSE(fs::exists(folder / "brindle"));
    EXPECT_FALSE(fs::exists(prefix / "share/applications/brindle.desktop"));
    EXPECT_TRUE(fs::exists(folder / "VOD.amc"));
    EXPECT_TRUE(fs::exists(folder / "Details.amc"));
}

}  // namespace
}  // namespace brindle::test
