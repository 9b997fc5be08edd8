#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fakes/FaultyFileSystem.h"
#include "fakes/TempFolder.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"

namespace brindle {
namespace {

using test::FaultyFileSystem;
using test::TempFolder;

// The real flush runs the files at once; each file's result is its own, in the order given.
TEST(FlushTogether, EachFileGetsItsOwnResult) {
    TempFolder folder;
    std::vector<int> fds;
    for (const char* name : {"a", "b"}) {
        folder.Write(name, {1, 2, 3});
        fds.push_back(::open((folder.Path() / name).c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_GE(fds.back(), 0);
    }
    fds.insert(fds.begin() + 1, -1);  // no file: its flush fails
    std::vector<int> results(fds.size(), -7);
    RealFileSystem().FsyncEach(fds.data(), static_cast<int>(fds.size()), results.data());
    EXPECT_EQ(results, (std::vector<int>{0, EBADF, 0}));
    for (int fd : fds) {
        if (fd >= 0)
            ::close(fd);
    }
}

// A flush that fails for any one file of the set leaves none of them behind.
TEST(FlushTogether, AFailedFlushRemovesEveryFileOfTheSet) {
    TempFolder folder;
    const Bytes data = {'x', 'y'};
    for (const char* failing : {"one", "two", "three"}) {
        SCOPED_TRACE(failing);
        FaultyFileSystem files;
        files.FailWhere(
            [&](const std::string& call, const std::string& path) {
                return call == "fsync" && path == (folder.Path() / failing).string();
            },
            EIO);
        std::vector<FileToWrite> set;
        for (const char* name : {"one", "two", "three"})
            set.push_back({folder.Path() / name, {ByteSpan(data)}});
        EXPECT_THROW(WriteFilesSynced(files, set), FileError);
        EXPECT_TRUE(files.Hit());
        for (const char* name : {"one", "two", "three"})
            EXPECT_FALSE(folder.Exists(name)) << name;
    }
    WriteFilesSynced(RealFileSystem(), {{folder.Path() / "one", {ByteSpan(data)}}});
    EXPECT_EQ(folder.Read("one"), data);
}

}  // namespace
}  // namespace brindle
