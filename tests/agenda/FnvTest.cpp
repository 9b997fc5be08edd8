#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "agenda/Fnv.h"

namespace brindle::agenda {
namespace {

// The published FNV-1a 64-bit values: a fingerprint that changed its function would make every
// stored fingerprint and derived id look changed.
TEST(Fnv, MatchesThePublishedValuesAndCarriesOn) {
    struct Row {
        std::string_view text;
        std::uint64_t expected;
    };
    const Row rows[] = {
        {"", 0xcbf29ce484222325ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},
        {"\xFF", 0xaf64724c8602eb6eULL},  // a byte above 127 counts as unsigned
    };
    for (const Row& r : rows)
        EXPECT_EQ(FnvAdd(kFnvOffset, r.text), r.expected) << r.text;
    EXPECT_EQ(FnvAdd(FnvAdd(kFnvOffset, "foo"), "bar"), FnvAdd(kFnvOffset, "foobar"));
}

}  // namespace
}  // namespace brindle::agenda
