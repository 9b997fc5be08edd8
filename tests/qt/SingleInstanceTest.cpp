#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fakes/ScopedEnv.h"
#include "fakes/TempFolder.h"
#include "qt/SingleInstance.h"

namespace brindle::qt {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

// Runs the event loop until `done` holds or `ms` have passed; whether it holds.
bool Until(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A client connected to the socket at `path`, -1 when it cannot connect.
int Connect(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the program hung up on the client `fd` (end of stream or reset, without waiting).
bool HungUp(int fd) {
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN);
}

// Without a runtime folder, the socket lives in this user's private folder of the temporary
// folder. Starts that connect and say nothing, say something else or more than a request neither
// hold the running program up nor bring it to the front; another start still does.
TEST(SingleInstance, OnlyAFrontRequestBringsTheProgramForwardAndNoPeerHoldsItUp) {
    test::TempFolder folder, temp;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnv tmp("TMPDIR", temp.Path().string());
    const QString programFolder = QString::fromStdString(folder.Path().string());

    std::optional<SingleInstance> running(std::in_place, programFolder);
    int fronts = 0;
    running->OnAnotherStart = [&fronts](const QString&) { ++fronts; };
    ASSERT_EQ(running->ClaimFolder(), SingleInstance::Claim::Run);

    const fs::path own = temp.Path() / ("brindle-" + std::to_string(::getuid()));
    fs::path socket;
    for (const auto& entry : fs::directory_iterator(own))
        if (entry.is_socket())
            socket = entry.path();
    ASSERT_FALSE(socket.empty()) << "no socket in " << own;
    struct stat st {};
    ASSERT_EQ(::stat(socket.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const int silent = Connect(socket);
    const int garbage = Connect(socket);
    const int flood = Connect(socket);
    ASSERT_GE(silent, 0);
    ASSERT_GE(garbage, 0);
    ASSERT_GE(flood, 0);
    const char junk[] = "\x00\xff\x13 fron\n";
    ASSERT_GT(::send(garbage, junk, sizeof junk, MSG_NOSIGNAL), 0);
    const std::string lots(256 * 1024, 'f');
    ::send(flood, lots.data(), lots.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    EXPECT_TRUE(Until([&] { return HungUp(garbage) && HungUp(flood); }, 3000));
    EXPECT_EQ(fronts, 0);

    // Another user's start that gets through to a socket others could reach is not heard.
    if (::geteuid() == 0) {
        for (const fs::path& dir : {temp.Path(), own})
            ::chmod(dir.c_str(), 0755);
        ::chmod(socket.c_str(), 0666);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(65534) != 0)
                ::_exit(2);
            const int fd = Connect(socket);
            ::_exit(fd >= 0 && ::send(fd, "front\n", 6, MSG_NOSIGNAL) == 6 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "another user could not reach the socket";
        Until([] { return false; }, 300);
        EXPECT_EQ(fronts, 0) << "another user's request was heard";
        ::chmod(own.c_str(), 0700);
        ::chmod(socket.c_str(), 0600);
    }

    // The silent one is still connected: a real second start is heard all the same.
    SingleInstance second(programFolder);
    EXPECT_EQ(second.ClaimFolder(), SingleInstance::Claim::AnotherRuns);
    EXPECT_TRUE(Until([&] { return fronts == 1; }, 3000));
    // One that never speaks is let go after a while.
    EXPECT_TRUE(Until([&] { return HungUp(silent); }, 5000));
    EXPECT_EQ(fronts, 1);
    for (int fd : {silent, garbage, flood})
        ::close(fd);

    // The socket goes with the program.
    running.reset();
    EXPECT_FALSE(fs::exists(socket));
}

// A start hands the running program its activation token with the request: a real token gets
// through whole, anything a token cannot be is dropped while the request itself still stands.
TEST(SingleInstance, ASecondStartHandsItsActivationTokenOver) {
    test::TempFolder folder;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().string());
    const QString programFolder = QString::fromStdString((folder.Path() / "program").string());
    fs::create_directory(programFolder.toStdString());
    SingleInstance running(programFolder);
    std::vector<QString> tokens;
    running.OnAnotherStart = [&tokens](const QString& token) { tokens.push_back(token); };
    ASSERT_EQ(running.ClaimFolder(), SingleInstance::Claim::Run);

    const QString longest(512, QLatin1Char('t'));
    struct Row {
        QString given, handed;
    };
    for (const Row& row : {Row{"", ""}, Row{"sway-1a2b3c_d.e:f/g", "sway-1a2b3c_d.e:f/g"},
                           Row{longest, longest}, Row{longest + "t", ""}, Row{"two words", ""},
                           Row{"line\nfront", ""}, Row{QString::fromUtf8("t\u00f6ken"), ""}}) {
        SCOPED_TRACE(row.given.toStdString());
        tokens.clear();
        SingleInstance second(programFolder);
        second.ActivationToken = [&row] { return row.given; };
        EXPECT_EQ(second.ClaimFolder(), SingleInstance::Claim::AnotherRuns);
        EXPECT_TRUE(Until([&] { return !tokens.empty(); }, 3000));
        EXPECT_EQ(tokens, std::vector<QString>{row.handed});
    }
}

// What the running program reads as a request, and the token it carries.
TEST(SingleInstance, OnlyOneWellFormedLineIsAFrontRequest) {
    struct Row {
        QByteArray text;
        std::optional<QString> token;
    };
    for (const Row& row :
         {Row{"front\n", QString()}, Row{"front abc-1\n", QString("abc-1")},
          Row{"front a b\n", QString()}, Row{"front\x01\n", std::nullopt},
          Row{"front", std::nullopt}, Row{"fronts\n", std::nullopt},
          Row{"front abc\nfront\n", QString()},
          Row{"front " + QByteArray(700, 'x') + "\n", std::nullopt}, Row{"", std::nullopt}}) {
        SCOPED_TRACE(row.text.left(40).toStdString());
        EXPECT_EQ(SingleInstance::ReadFrontRequest(row.text), row.token);
    }
}

}  // namespace
}  // namespace brindle::qt
