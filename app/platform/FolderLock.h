#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace brindle {

// The lock of a program folder: whoever writes the store (the running program for as long as it
// runs, brindle-agenda for one read-change-write) holds an exclusive flock on the file
// "Brindle.lock" in it. Only the lock counts: the system lets go of it when its holder ends,
// however it ends, so nothing left in or under that name (no file, an empty or garbled one, a
// folder, a FIFO, a link) keeps anyone out. What the file says (process, computer, which
// command) is only for the message of whoever has to wait.
inline constexpr const char* kFolderLockName = "Brindle.lock";

// An exclusive lock on the file at `path`, without waiting: the open descriptor, or -1 with
// errno EWOULDBLOCK when another holds it and another errno when it cannot be made. The file is
// made when missing; something other than a file under that name (a link, a FIFO, an empty
// folder, a device) is left from a crash or someone else and is replaced by a file first; an
// existing file is locked even where it cannot be written. A file that was removed or replaced
// while this process locked it is tried again, so that two holders never lock two different
// files.
int TryLockFile(const std::filesystem::path& path);

// Writes who holds the lock into the locked file at `fd`: "<process>\n<computer>\n" and, when
// `what` is given, `what` on a third line (the command of brindle-agenda).
void TellHolder(int fd, const std::string& what);

// Who holds the lock of the file at `path`, as its holder wrote it: "Brindle (process 12 on
// host)" or "brindle-agenda import-ics (process 12 on host)"; "another program" when the file
// says nothing readable.
std::string LockHolder(const std::filesystem::path& path);

// Whether the holder written in the file at `path` is a command that ends on its own (a
// brindle-agenda writer) rather than a running program.
bool HeldByCommand(const std::filesystem::path& path);

// The folder lock held by a command for one read-change-write of the store:
//
//     FolderLock lock = FolderLock::Take(folder, "brindle-agenda import-ics", 10s);
//     if (!lock.Held()) ... lock.Holder() names who has the folder ...
//
// Take waits while another holds the lock, up to `wait`, calling `waiting` once when it has to
// wait. Where no lock can be made at all (a folder nobody may write, a non-empty folder named
// "Brindle.lock"), the lock is taken as held and Problem() says why: nobody else could lock
// the folder either. Released (and its file removed) when the object goes.
class FolderLock {
  public:
    static FolderLock Take(const std::filesystem::path& folder, const std::string& what,
                           std::chrono::milliseconds wait,
                           const std::function<void(const std::string& holder)>& waiting = {});
    // The same on another lock file, for a file of the folder that is not the store.
    static FolderLock TakeFile(const std::filesystem::path& lockFile, const std::string& what,
                               std::chrono::milliseconds wait,
                               const std::function<void(const std::string& holder)>& waiting = {});
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool Held() const { return held_; }
    const std::string& Holder() const { return holder_; }    // when not held
    const std::string& Problem() const { return problem_; }  // when held without a lock
    void Release();

  private:
    FolderLock() = default;
    std::filesystem::path path_;
    int fd_ = -1;
    bool held_ = false;
    std::string holder_;
    std::string problem_;
};

}  // namespace brindle
