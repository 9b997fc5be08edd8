/*
 * Puts the operating system's calls behind the FileSystem interface through one process-wide
 * instance. It also gives the defaults that other FileSystem kinds inherit: Writev as one Write
 * per piece and FsyncEach as one Fsync per file in order. The real one forwards each call
 * unchanged, except that its FsyncEach flushes several descriptors on separate threads at once.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

namespace brindle {
namespace {

class PosixFileSystem final : public FileSystem {
  public:
    int Open(const char* path, int flags, mode_t mode) override {
        return ::open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
    ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
        return ::pread(fd, buffer, size, offset);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return ::write(fd, data, size);
    }
    ssize_t Writev(int fd, const iovec* pieces, int count) override {
        return ::writev(fd, pieces, count);
    }
    int Fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
    int Fsync(int fd) override { return ::fsync(fd); }
    void FsyncEach(const int* fds, int count, int* results) override {
        // errno is per thread, so each flush reads its own error, and each writes only its own
        // slot of results.
        auto sync = [&](int i) { results[i] = ::fsync(fds[i]) == 0 ? 0 : errno; };
        // Flushes issued together let the file system commit them in one journal transaction.
        std::vector<std::thread> others;
        // File 0 is flushed on the calling thread, so at most count - 1 threads are needed; a
        // count of 0 or less reserves none.
        others.reserve(count > 1 ? std::size_t(count - 1) : 0);
        for (int i = 1; i < count; ++i) {
            try {
                others.emplace_back(sync, i);
            } catch (const std::system_error&) {
                sync(i);  // no thread to be had: flush it here
            }
        }
        if (count > 0)
            sync(0);
        for (std::thread& t : others)
            t.join();
    }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

ssize_t FileSystem::Writev(int fd, const iovec* pieces, int count) {
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        const ssize_t n = Write(fd, pieces[i].iov_base, pieces[i].iov_len);
        // An error after some bytes were written reports those bytes, as a short write does:
        // pieces of 10 and 20 bytes whose second Write fails return 10.
        if (n < 0)
            return total > 0 ? total : n;
        total += n;
        if (static_cast<size_t>(n) < pieces[i].iov_len)
            break;
    }
    return total;
}

void FileSystem::FsyncEach(const int* fds, int count, int* results) {
    for (int i = 0; i < count; ++i)
        results[i] = Fsync(fds[i]) == 0 ? 0 : errno;
}

FileSystem& RealFileSystem() {
    static PosixFileSystem real;
    return real;
}

}  // namespace brindle
