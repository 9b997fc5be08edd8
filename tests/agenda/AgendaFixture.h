#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/TempFolder.h"
#include "store/AppointmentFile.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

extern char** environ;

namespace brindle::test {

// A record with its texts in the clear, scrambled the way the program stores them.
inline AppointmentRecord Scrambled(AppointmentRecord plain) {
    const ScramblingKeys keys;
    plain.VideoFile = EncodeText(keys.PathKey, plain.VideoFile);
    plain.Heading = EncodeText(keys.TextKey, plain.Heading);
    plain.Body = EncodeText(keys.TextKey, plain.Body);
    return plain;
}

// Writes VOD.amc counting the records and Details.amc holding them, as they are given, and the
// blank spare, with the program's own encoders.
inline void WriteStoredRecords(const TempFolder& folder,
                               const std::vector<AppointmentRecord>& stored,
                               SettingsRecord settings = {.SizeLetter = "L"}) {
    AppointmentList list(stored);
    list.push_back({});
    settings.AppointmentCount = static_cast<std::int16_t>(stored.size());
    folder.Write(kAppointmentFileName, EncodeAppointmentFile(list));
    folder.Write(kSettingsFileName, EncodeSettings(settings));
}

// The same with records whose texts are in the clear, scrambled as the program stores them.
inline void WriteStore(const TempFolder& folder, const std::vector<AppointmentRecord>& plain,
                       SettingsRecord settings = {.SizeLetter = "L"}) {
    std::vector<AppointmentRecord> stored;
    for (const AppointmentRecord& r : plain)
        stored.push_back(Scrambled(r));
    WriteStoredRecords(folder, stored, settings);
}

inline Bytes AsBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

struct RunResult {
    int Status = -1;
    std::string Out;
    std::string Err;
    long MaxRssKb = 0;   // the most memory it held, in kB
    double Seconds = 0;  // how long it ran
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A program started with stdin empty, its output going to files; Finish waits for it.
class StartedProgram {
  public:
    explicit StartedProgram(const std::vector<std::string>& argv) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, OutPath().c_str(), O_WRONLY | O_CREAT, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT, 0644);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        began_ = std::chrono::steady_clock::now();
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~StartedProgram() { Finish(); }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // What it has written so far.
    std::string OutSoFar() const { return ReadText(OutPath()); }
    std::string ErrSoFar() const { return ReadText(ErrPath()); }

    // Ends it (SIGTERM) and waits for it.
    void Stop() {
        if (pid_ != 0)
            kill(pid_, SIGTERM);
        Finish();
    }

    RunResult Finish() {
        if (pid_ != 0) {
            int status = 0;
            rusage usage{};
            wait4(pid_, &status, 0, &usage);
            result_.Seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
            result_.MaxRssKb = usage.ru_maxrss;
            result_.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            result_.Out = ReadText(OutPath());
            result_.Err = ReadText(ErrPath());
            pid_ = 0;
        }
        return result_;
    }

  private:
    std::string OutPath() const { return (files_.Path() / "out").string(); }
    std::string ErrPath() const { return (files_.Path() / "err").string(); }
    TempFolder files_;
    pid_t pid_ = 0;
    std::chrono::steady_clock::time_point began_;
    RunResult result_;
};

// Runs a program with stdin empty and returns its exit status and output.
inline RunResult RunProgram(const std::vector<std::string>& argv) {
    return StartedProgram(argv).Finish();
}

// brindle-agenda on `folder`, started and left running.
inline std::vector<std::string> AgendaCommand(const std::filesystem::path& folder,
                                              std::vector<std::string> args) {
    args.insert(args.begin(), {BRINDLE_AGENDA_EXE, "--folder", folder.string()});
    return args;
}

// brindle-agenda itself, on `folder`.
inline RunResult RunAgenda(const std::filesystem::path& folder, std::vector<std::string> args) {
    return RunProgram(AgendaCommand(folder, std::move(args)));
}

}  // namespace brindle::test
