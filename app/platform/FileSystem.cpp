#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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
    int Fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileSystem& RealFileSystem() {
    static PosixFileSystem real;
    return real;
}

}  // namespace brindle
