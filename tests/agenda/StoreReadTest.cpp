#include <gtest/gtest.h>

#include "fakes/TempFolder.h"
#include "platform/FileSet.h"
#include "platform/FileSystem.h"

namespace brindle {
namespace {

// A reader of the whole store holds each file once: read into a buffer of its size, which is
// never grown (and so copied) to find the end.
TEST(StoreRead, AFileIsReadIntoABufferOfItsSize) {
    test::TempFolder folder;
    for (std::size_t size : {std::size_t(0), std::size_t(38), std::size_t(3 << 20) + 5}) {
        Bytes data(size);
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<std::uint8_t>(i * 7);
        folder.Write("Details.amc", data);
        const Bytes read = ReadSetMember(RealFileSystem(), folder.Path(), "Details.amc");
        EXPECT_EQ(read, data) << size;
        EXPECT_EQ(read.capacity(), size) << size;
    }
}

}  // namespace
}  // namespace brindle
