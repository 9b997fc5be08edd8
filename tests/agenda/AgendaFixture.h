#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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

struct RunResult {
    int Status = -1;
    std::string Out;
    std::string Err;
    double Seconds = 0;  // how long it ran
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program with stdin empty and returns its exit status and output.
inline RunResult RunProgram(const std::vector<std::string>& argv) {
    TempFolder out;
    const std::string outPath = (out.Path() / "out").string();
    const std::string errPath = (out.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    const auto began = std::chrono::steady_clock::now();
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    posix_spawn_file_actions_destroy(&actions);
    result.Out = ReadText(outPath);
    result.Err = ReadText(errPath);
    return result;
}

// brindle-agenda itself, on `folder`.
inline RunResult RunAgenda(const std::filesystem::path& folder, std::vector<std::string> args) {
    args.insert(args.begin(), {BRINDLE_AGENDA_EXE, "--folder", folder.string()});
    return RunProgram(args);
}

}  // namespace brindle::test
