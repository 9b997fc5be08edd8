#pragma once

// Real CalDAV servers for the tests, started on localhost with storage folders of their own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "agenda/AgendaFixture.h"
#include "fakes/ScopedEnv.h"

namespace brindle::test {

inline sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A port nobody listens on at the moment.
inline int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

using Env = ScopedEnv;

// Starts `argv` with its output in `log`, and waits until it accepts connections on `port`.
// Returns its process id; 0 (with `why`) when it did not come up.
inline pid_t StartServer(std::vector<std::string> argv, int port, const std::string& log,
                         std::string& why) {
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = "cannot start " + argv[0];
        return 0;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Accepts(port)) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            why = argv[0] + " did not start: " + ReadText(log);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pid;
}

// Radicale on `port`, keeping its collections, configuration and log in `folder`; `users` are
// "name:password" lines, each allowed only their own collections.
inline pid_t StartRadicale(const TempFolder& folder, int port, const std::string& users,
                           std::string& why) {
    folder.Write("users", Bytes(users.begin(), users.end()));
    const std::string config =
        "[server]\nhosts = 127.0.0.1:" + std::to_string(port) +
        "\n[auth]\ntype = htpasswd\nhtpasswd_filename = " + (folder.Path() / "users").string() +
        "\nhtpasswd_encryption = plain\ndelay = 0\n[rights]\ntype = owner_only\n[storage]\n"
        "filesystem_folder = " +
        (folder.Path() / "collections").string() + "\n[logging]\nlevel = warning\n";
    folder.Write("config", Bytes(config.begin(), config.end()));
    return StartServer(
        {BRINDLE_PYTHON, "-m", "radicale", "--config", (folder.Path() / "config").string()}, port,
        (folder.Path() / "log").string(), why);
}

inline void StopServer(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace brindle::test
