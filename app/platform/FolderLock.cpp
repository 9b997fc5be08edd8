/*
 * Takes the folder lock as an flock on a named file. TryLockFile clears any non-file under the
 * name, opens or makes the file, locks it without blocking and checks that the path still names
 * the file it locked. TakeFile repeats that every 50 ms until its deadline, writes its own lines
 * with TellHolder on success and reads another holder's with LockHolder while waiting. Release
 * removes the file before closing it, which is why the inodes are compared.
 */
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace brindle {
namespace fs = std::filesystem;

namespace {

// O_NOFOLLOW makes a link under the name fail with ELOOP instead of locking its target, O_NONBLOCK
// keeps opening a FIFO from waiting for a reader, and O_CLOEXEC keeps started programs from
// inheriting, and so holding, the lock.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// The first lines of the lock file, up to a few hundred bytes of it.
std::vector<std::string> LockLines(const fs::path& path) {
    std::vector<std::string> lines;
    const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        return lines;
    struct stat info {};
    char buffer[512];
    ssize_t n = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    std::string line;
    // Split on newlines; text after the last newline is dropped, so "12\nhost\nbri" gives two
    // lines.
    for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += buffer[i];
        }
    }
    return lines;  // a last line without its end was cut off or is still being written
}

bool IsProcessNumber(const std::string& text) {
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Something other than a regular file under the lock's name, removed so that a file can take
// its place; false (errno set) when it cannot be.
bool RemoveStale(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    // rmdir removes only an empty folder; a non-empty one fails, and TakeFile then reports a
    // problem. ENOENT means it went meanwhile.
    const int r = S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    return r == 0 || errno == ENOENT;
}

}  // namespace

int TryLockFile(const fs::path& path) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!RemoveStale(path))
            return -1;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0) {
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO)
                continue;  // replaced by something else meanwhile
            return -1;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat named {};
        // A holder's Release unlinks the file; if that happened after this open, an orphan was
        // locked while a newcomer makes a new file, so only a matching device and inode counts.
        if (::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
        ::close(fd);  // the one that held it before removed the file meanwhile
    }
    // On Linux EAGAIN equals EWOULDBLOCK, so TakeFile treats five lost races as a busy lock and
    // keeps waiting.
    errno = EAGAIN;
    return -1;
}

void TellHolder(int fd, const std::string& what) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string who = std::to_string(::getpid()) + '\n' + host + '\n';
    if (!what.empty())
        who += what + '\n';
    // Truncating first leaves no tail of a longer text written earlier; a failure is ignored.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, who.data(), who.size(), 0) < 0) {
        // a lock file that cannot be written still locks
    }
}

std::string LockHolder(const fs::path& path) {
    const std::vector<std::string> lines = LockLines(path);
    // Lines {"12", "host"} give "Brindle (process 12 on host)"; a first line that is not 1 to 10
    // digits reads as unknown.
    if (lines.size() < 2 || !IsProcessNumber(lines[0]))
        return "another program";
    const std::string what = lines.size() >= 3 && !lines[2].empty() ? lines[2] : "Brindle";
    return what + " (process " + lines[0] + " on " + lines[1] + ")";
}

bool HeldByCommand(const fs::path& path) {
    const std::vector<std::string> lines = LockLines(path);
    return lines.size() >= 3 && lines[2].starts_with("brindle-agenda");
}

FolderLock FolderLock::Take(const fs::path& folder, const std::string& what,
                            std::chrono::milliseconds wait,
                            const std::function<void(const std::string&)>& waiting) {
    return TakeFile(folder / kFolderLockName, what, wait, waiting);
}

FolderLock FolderLock::TakeFile(const fs::path& lockFile, const std::string& what,
                                std::chrono::milliseconds wait,
                                const std::function<void(const std::string&)>& waiting) {
    using Clock = std::chrono::steady_clock;
    FolderLock lock;
    lock.path_ = lockFile;
    // A wait of zero still makes one attempt before the deadline is checked.
    const Clock::time_point until = Clock::now() + wait;
    bool told = false;
    for (;;) {
        const int fd = TryLockFile(lock.path_);
        if (fd >= 0) {
            TellHolder(fd, what);
            lock.fd_ = fd;
            lock.held_ = true;
            return lock;
        }
        // Any other error counts as held with a problem; fd_ stays -1, so Release removes no file.
        if (errno != EWOULDBLOCK) {
            lock.problem_ = "cannot lock \"" + lock.path_.string() + "\": " + std::strerror(errno);
            lock.held_ = true;
            return lock;
        }
        lock.holder_ = LockHolder(lock.path_);
        if (Clock::now() >= until)
            return lock;
        // waiting runs at most once, after a lost attempt and only while time remains.
        if (!told && waiting)
            waiting(lock.holder_);
        told = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept {
    *this = std::move(other);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The other is left with fd -1 and not held, so its destructor releases nothing; the move
        // constructor relies on fd_ starting at -1.
        Release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        held_ = std::exchange(other.held_, false);
        holder_ = std::move(other.holder_);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    held_ = false;
    if (fd_ < 0)
        return;
    // Removed while still held: one that opened it meanwhile finds it gone and tries anew.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace brindle
