/*
 * Passes each file call to the real file system, counting every one, and lets a test make a chosen
 * call fail with errno set or end the process on the spot. FailAt picks one call by its number
 * from now. FailWhere fails every call whose name and path a predicate accepts, and it is checked
 * first. Heal turns both off. Calls on a descriptor are matched on the path read back from /proc.
 */
#pragma once

#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/FileSystem.h"

namespace brindle::test {

// The real file calls, counted; at a chosen call it fails with an error or ends the process
// there, as a crash or a kill would.
class FaultyFileSystem : public FileSystem {
  public:
    enum class Fault { None, Error, Exit };

    // Call number `at` (1-based, counted from now) fails with `err`, or ends the process.
    void FailAt(int at, Fault fault, int err = EIO) {
        // Restarting the count makes `at` relative to this moment, so calls made earlier in the
        // test are not counted.
        calls_ = 0;
        hit_ = false;
        at_ = at;
        fault_ = fault;
        err_ = err;
    }
    // Every call that `match` accepts fails with `err` (for a full disk or a read-only folder).
    void FailWhere(std::function<bool(const std::string& call, const std::string& path)> match,
                   int err) {
        match_ = std::move(match);
        err_ = err;
    }
    void Heal() {
        fault_ = Fault::None;
        // calls_, hit_ and err_ keep their values.
        match_ = nullptr;
    }
    int Calls() const { return calls_; }
    bool Hit() const { return hit_; }

    int Open(const char* path, int flags, mode_t mode) override {
        if (Inject("open", path, flags))
            return -1;
        return real_.Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, size_t size) override {
        if (Inject("read", ""))
            return -1;
        return real_.Read(fd, buffer, size);
    }
    ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
        if (Inject("pread", PathOf(fd)))
            return -1;
        return real_.Pread(fd, buffer, size, offset);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (Inject("write", PathOf(fd)))
            return -1;
        return real_.Write(fd, data, size);
    }
    int Fstat(int fd, struct stat* info) override {
        if (Inject("fstat", PathOf(fd)))
            return -1;
        return real_.Fstat(fd, info);
    }
    int Fsync(int fd) override {
        if (Inject("fsync", PathOf(fd)))
            return -1;
        return real_.Fsync(fd);
    }
    int Close(int fd) override {
        // The path is read before the real close because the descriptor's /proc link is gone
        // afterwards. The real close always runs, so an injected close failure leaves the
        // descriptor already closed.
        const std::string path = PathOf(fd);
        const int result = real_.Close(fd);
        if (Inject("close", path))
            return -1;
        return result;
    }
    int Rename(const char* from, const char* to) override {
        // A rename is matched on its destination path.
        if (Inject("rename", to))
            return -1;
        return real_.Rename(from, to);
    }
    int Unlink(const char* path) override {
        if (Inject("unlink", path))
            return -1;
        return real_.Unlink(path);
    }

  private:
    static std::string PathOf(int fd) {
        char buf[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        // readlink writes no terminating zero, so the length it returns bounds the string; a
        // failed read gives an empty path.
        const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    }
    bool Inject(const char* call, const std::string& path, int flags = 0) {
        ++calls_;
        (void)flags;
        // A FailWhere match is tried before the numbered fault, and the call has already been
        // counted.
        if (match_ && match_(call, path)) {
            hit_ = true;
            errno = err_;
            return true;
        }
        if (fault_ == Fault::None || calls_ != at_)
            return false;
        hit_ = true;
        if (fault_ == Fault::Exit)
            ::_exit(0);
        errno = err_;
        return true;
    }

    FileSystem& real_ = RealFileSystem();
    int calls_ = 0;
    int at_ = 0;
    Fault fault_ = Fault::None;
    int err_ = EIO;
    bool hit_ = false;
    std::function<bool(const std::string&, const std::string&)> match_;
};

}  // namespace brindle::test
