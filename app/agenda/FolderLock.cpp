/*
 * Decides whether a live Brindle holds a folder. It reads the lock file's first line as a process
 * id, probes that process with signal 0, and checks its name in /proc/<pid>/comm. A lock file that
 * cannot be read or names no process is returned as a holder description.
 */
#include "agenda/FolderLock.h"

#include <signal.h>

#include <cerrno>
#include <charconv>

#include "platform/FileIo.h"

namespace brindle::agenda {
namespace fs = std::filesystem;

namespace {

// Reads the whole file and returns the text before the first '\n', or all of it when there is
// none; ReadFileBytes' FileError passes through.
std::string FirstLine(const fs::path& path) {
    const Bytes data = ReadFileBytes(path);
    std::string text(data.begin(), data.end());
    return text.substr(0, text.find('\n'));
}

}  // namespace

std::optional<std::string> FolderHeldBy(const fs::path& folder) {
    const fs::path lock = folder / kLockFileName;
    std::error_code ec;
    // symlink_status counts a dangling symlink as a present lock; a status error counts as no
    // lock.
    if (!fs::exists(fs::symlink_status(lock, ec)))
        return std::nullopt;
    std::string line;
    try {
        line = FirstLine(lock);
    } catch (const FileError&) {
        return "the lock file \"" + lock.string() + "\", which cannot be read";
    }
    long pid = 0;
    const auto r = std::from_chars(line.data(), line.data() + line.size(), pid);
    // "123" passes, while "123 ", "12x", "0" and "-5" fail, because the parse must consume the
    // whole line and give a positive number.
    if (line.empty() || r.ec != std::errc{} || r.ptr != line.data() + line.size() || pid <= 0)
        return "the lock file \"" + lock.string() + "\", which names no process";
    // Only ESRCH means gone; EPERM (alive, owned by another user) still counts as held.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return std::nullopt;  // the program that took it has ended
    // The process's name, as the system keeps it (up to 15 characters).
    std::string name;
    try {
        // An unreadable comm leaves name empty, which is treated as Brindle.
        name = FirstLine("/proc/" + std::to_string(pid) + "/comm");
    } catch (const FileError&) {
    }
    if (!name.empty() && name != "brindle")
        return std::nullopt;  // the number now belongs to another program
    return "Brindle (process " + std::to_string(pid) + ", lock file \"" + lock.string() + "\")";
}

}  // namespace brindle::agenda
