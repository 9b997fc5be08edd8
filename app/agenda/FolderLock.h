#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brindle::agenda {

inline constexpr const char* kLockFileName = "Brindle.lock";

// Whether a running Brindle holds the program folder: its lock file "Brindle.lock" is there and
// names, on its first line, a process that is alive and is Brindle (a number the system has
// given to another program since, or a process that ended, leaves a stale lock that holds
// nothing). A lock file that names no process is taken as held. Returns what holds the folder,
// for the message, or none.
std::optional<std::string> FolderHeldBy(const std::filesystem::path& folder);

}  // namespace brindle::agenda
