#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace brindle {
namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int err) {
    throw FileError(what + " \"" + path.string() + "\": " + Reason(err));
}

}  // namespace

Bytes ReadFileBytes(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        Fail("Cannot open", path, errno);
    }
    Bytes data;
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            Fail("Cannot read", path, err);
        }
        if (n == 0)
            break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return data;
}

void WriteFileAtomically(const std::filesystem::path& path, const Bytes& data) {
    std::filesystem::path tmp = path;
    tmp += ".tmp-XXXXXX";
    std::string name = tmp.string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        Fail("Cannot write to the folder of", path, errno);
    auto failWith = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(name.c_str());
        Fail(what, path, err);
    };
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWith("Cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0)
        failWith("Cannot write", errno);
    if (::fsync(fd) != 0)
        failWith("Cannot write", errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.c_str());
        Fail("Cannot write", path, err);
    }
    if (::rename(name.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(name.c_str());
        Fail("Cannot replace", path, err);
    }
}

void OverwriteFileStart(const std::filesystem::path& path, const Bytes& head) {
    Bytes data = ReadFileBytes(path);
    if (data.size() < head.size())
        data.resize(head.size());
    std::copy(head.begin(), head.end(), data.begin());
    WriteFileAtomically(path, data);
}

}  // namespace brindle
