#include "platform/FileIo.h"

#include <fcntl.h>

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace brindle {

void FailWith(const std::string& what, const std::filesystem::path& path, int err) {
    throw FileError(what + " \"" + path.string() + "\": " + std::strerror(err));
}

Bytes ReadFileBytes(FileSystem& files, const std::filesystem::path& path) {
    return ReadFileFrom(files, path, 0);
}

Bytes ReadFileFrom(FileSystem& files, const std::filesystem::path& path, std::size_t offset) {
    return ReadFileRange(files, path, offset, SIZE_MAX, nullptr);
}

Bytes ReadFileRange(FileSystem& files, const std::filesystem::path& path, std::size_t offset,
                    std::size_t most, std::uint64_t* fileSize) {
    if (fileSize)
        *fileSize = 0;
    // Not blocking: opening a FIFO must not wait for a writer. Only a regular file is read.
    const int fd = files.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        FailWith("Cannot open", path, errno);
    }
    auto fail = [&](int err) {
        files.Close(fd);
        FailWith("Cannot read", path, err);
    };
    struct stat info {};
    if (files.Fstat(fd, &info) != 0)
        fail(errno);
    if (S_ISDIR(info.st_mode))
        fail(EISDIR);
    if (!S_ISREG(info.st_mode)) {
        files.Close(fd);
        throw FileError("Cannot read \"" + path.string() + "\": it is not a regular file");
    }
    // One buffer of the size the file has behind `offset` (up to `most`), read at once.
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    if (fileSize)
        *fileSize = static_cast<std::uint64_t>(size);
    Bytes data(std::min(size > offset ? size - offset : 0, most));
    std::size_t done = 0;
    std::uint8_t probe[4096];
    for (;;) {
        // Once the buffer is full, look for more in a small probe first, so that a file read
        // whole never grows (and copies) its buffer just to find its end; a file that grows
        // meanwhile is read to its new end.
        const bool full = done == data.size();
        if (full && ((offset > 0 && size <= offset) || done >= most))
            break;  // nothing behind `offset`, or all that was asked for
        std::uint8_t* into = full ? probe : data.data() + done;
        const ssize_t n =
            files.Pread(fd, into, full ? std::min(sizeof probe, most - done) : data.size() - done,
                        static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            break;
        if (full)
            data.insert(data.end(), probe, probe + n);
        done += static_cast<std::size_t>(n);
    }
    files.Close(fd);
    data.resize(done);
    return data;
}

void WriteFileSynced(FileSystem& files, const std::filesystem::path& path, const Bytes& data) {
    WriteFileSynced(files, path, std::vector<ByteSpan>{ByteSpan(data)});
}

namespace {

// Creates (or truncates) `path` and writes the pieces; gives the open file. On failure the file
// is removed again and FileError raised.
int WriteUnsynced(FileSystem& files, const std::filesystem::path& path,
                  const std::vector<ByteSpan>& pieces) {
    const int fd = files.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        FailWith("Cannot write", path, errno);
    auto fail = [&](int err) {
        files.Close(fd);
        files.Unlink(path.c_str());
        FailWith("Cannot write", path, err);
    };
    // The pieces go out in as few calls as the system takes (IOV_MAX pieces a call), straight
    // from where they are held.
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (const ByteSpan& p : pieces) {
        if (!p.empty())
            left.push_back({const_cast<std::uint8_t*>(p.data()), p.size()});
    }
    constexpr std::size_t kMostPerCall = 1024;
    std::size_t first = 0;
    while (first < left.size()) {
        const int count = static_cast<int>(std::min(left.size() - first, kMostPerCall));
        const ssize_t n = files.Writev(fd, left.data() + first, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            fail(ENOSPC);
        auto written = static_cast<std::size_t>(n);
        while (written > 0) {
            iovec& piece = left[first];
            const std::size_t step = std::min(written, piece.iov_len);
            piece.iov_base = static_cast<std::uint8_t*>(piece.iov_base) + step;
            piece.iov_len -= step;
            written -= step;
            if (piece.iov_len == 0)
                ++first;
        }
    }
    return fd;
}

}  // namespace

void WriteFileSynced(FileSystem& files, const std::filesystem::path& path,
                     const std::vector<ByteSpan>& pieces) {
    WriteFilesSynced(files, {FileToWrite{path, pieces}});
}

void WriteFilesSynced(FileSystem& files, const std::vector<FileToWrite>& set) {
    std::vector<int> fds;
    fds.reserve(set.size());
    // Closes what is open and removes every file of the set that was made.
    auto fail = [&](const std::filesystem::path& path, int err) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i] >= 0)
                files.Close(fds[i]);
            files.Unlink(set[i].Path.c_str());
        }
        FailWith("Cannot write", path, err);
    };
    for (const FileToWrite& f : set) {
        try {
            fds.push_back(WriteUnsynced(files, f.Path, f.Pieces));
        } catch (const FileError&) {
            for (std::size_t i = 0; i < fds.size(); ++i) {
                files.Close(fds[i]);
                files.Unlink(set[i].Path.c_str());
            }
            throw;
        }
    }
    std::vector<int> results(fds.size(), 0);
    files.FsyncEach(fds.data(), static_cast<int>(fds.size()), results.data());
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (results[i] != 0)
            fail(set[i].Path, results[i]);
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
        const int fd = fds[i];
        fds[i] = -1;
        if (files.Close(fd) != 0)
            fail(set[i].Path, errno);
    }
}

std::filesystem::path WriteFreshFileSynced(FileSystem& files, const std::filesystem::path& path,
                                           const Bytes& data) {
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path name = path;
        if (n > 0)
            name += "." + std::to_string(n);
        const int fd = files.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            FailWith("Cannot write", name, errno);
        }
        auto fail = [&](int err) {
            files.Close(fd);
            files.Unlink(name.c_str());
            FailWith("Cannot write", name, err);
        };
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t w = files.Write(fd, data.data() + done, data.size() - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                fail(w < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(w);
        }
        if (files.Fsync(fd) != 0)
            fail(errno);
        if (files.Close(fd) != 0) {
            const int err = errno;
            files.Unlink(name.c_str());
            FailWith("Cannot write", name, err);
        }
        return name;
    }
    FailWith("Cannot write", path, EEXIST);
}

void SyncFolder(FileSystem& files, const std::filesystem::path& folder) {
    const int fd = files.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        FailWith("Cannot sync the folder", folder, errno);
    if (files.Fsync(fd) != 0 && errno != EINVAL) {
        const int err = errno;
        files.Close(fd);
        FailWith("Cannot sync the folder", folder, err);
    }
    files.Close(fd);
}

}  // namespace brindle
