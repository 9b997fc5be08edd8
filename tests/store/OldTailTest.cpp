#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "fakes/FaultyFileSystem.h"
#include "fakes/TempFolder.h"
#include "platform/DataFiles.h"
#include "platform/FileIo.h"

namespace brindle {
namespace {

using test::FaultyFileSystem;

// A save keeps what the old file holds behind the new bytes, and reads nothing else of it.
TEST(OldTail, OnlyTheBytesBehindTheNewLengthAreReadAndKept) {
    test::TempFolder folder;
    FaultyFileSystem files;
    DataFolder data{folder.Path(), &files};
    Bytes old(10000);
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<std::uint8_t>(i * 7);
    folder.Write("f.amc", old);
    struct Row {
        std::size_t headSize;
        std::size_t keptFrom;  // the old bytes from here on follow the head
    };
    const Row rows[] = {{0, 0}, {1, 1}, {4096, 4096}, {9999, 9999}, {10000, 10000}, {12000, 10000}};
    for (const Row& row : rows) {
        const Bytes head(row.headSize, 0xEE);
        Bytes expected = head;
        expected.insert(expected.end(), old.begin() + std::ptrdiff_t(row.keptFrom), old.end());
        // Every byte read of the file is one the result keeps.
        std::size_t read = 0;
        files.FailWhere(
            [&](const std::string& call, const std::string&) {
                if (call == "read")
                    read = ~std::size_t(0);
                return false;
            },
            EIO);
        EXPECT_EQ(WithOldTail(data, "f.amc", head), expected) << row.headSize;
        EXPECT_EQ(read, 0u) << "the file was read from its start, head " << row.headSize;
    }
    EXPECT_EQ(WithOldTail(data, "missing.amc", Bytes(3, 1)), Bytes(3, 1));
    files.FailWhere([](const std::string& call, const std::string&) { return call == "pread"; },
                    EIO);
    EXPECT_THROW(WithOldTail(data, "f.amc", Bytes(5, 1)), FileError);
    EXPECT_EQ(WithOldTail(data, "f.amc", Bytes(10000, 1)), Bytes(10000, 1))
        << "nothing behind: nothing read";
}

}  // namespace
}  // namespace brindle
