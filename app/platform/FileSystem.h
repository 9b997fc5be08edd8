#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

namespace brindle {

// The file calls the data files are written with, one virtual member per system call, with the
// system's conventions (-1 and errno on failure). The program uses the real one; tests put one in
// between that fails or ends the process at a chosen call.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
    // Reads at `offset` without moving the file position.
    virtual ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) = 0;
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    // Writes `count` pieces in order. Unless overridden, one Write call a piece, stopping at the
    // first that writes less than its piece (so a file system put in between sees every call).
    virtual ssize_t Writev(int fd, const iovec* pieces, int count);
    virtual int Fstat(int fd, struct stat* info) = 0;
    virtual int Fsync(int fd) = 0;
    // Flushes each of `count` files; `results[i]` is 0 or the errno of file i's flush. Unless
    // overridden, one Fsync call a file in the order given (so a file system put in between sees
    // every call); the real one flushes them at once, so the disk may take them in one go.
    virtual void FsyncEach(const int* fds, int count, int* results);
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
};

// The operating system's own calls.
FileSystem& RealFileSystem();

}  // namespace brindle
