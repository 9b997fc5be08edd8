/*
 * Checks EncodeText, DecodeText and DecodeTextInto from the outside. Encoding XORs each byte with
 * a key character, starting at the key's second character and wrapping, and writes each result as
 * two uppercase hex digits; decoding reverses this. Hand-worked rows, the default ScramblingKeys,
 * every byte value and damaged input are each tried.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/Scrambling.h"

namespace brindle {
namespace {

// Key codes 1, 2, 3 make each pair's value easy to check by hand: 'a' is 0x61.
const std::string kSmallKey = "\x01\x02\x03";

// Each row is checked both ways, so a row proves the round trip as well as the encoding.
TEST(Scrambling, EncodesByTable) {
    struct Row {
        const char* what;
        std::string key;
        std::string plain;
        std::string scrambled;
    };
    // For "aaaaa" the key positions run 1, 2, 0, 1, 2, so 0x61 becomes 0x63, 0x62, 0x60, 0x63,
    // 0x62.
    const Row rows[] = {
        {"empty text", kSmallKey, "", ""},
        {"one character uses the second key character", kSmallKey, "a", "63"},
        {"the key cycles from its second character", kSmallKey, "aaaaa", "6362606362"},
        {"XOR below 16 keeps its leading zero", kSmallKey, "\x0C", "0E"},
        {"equal codes give 00", kSmallKey, "\x02", "00"},
        {"codes above 127", kSmallKey, "\xFD", "FF"},
        {"an empty key leaves the codes", "", "Hi", "4869"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EncodeText(row.key, row.plain), row.scrambled) << row.what;
        EXPECT_EQ(DecodeText(row.key, row.scrambled), row.plain) << row.what;
    }
}

TEST(Scrambling, DefaultKeysHaveTheirLengthsAndCycleThroughEveryCharacter) {
    const ScramblingKeys keys;
    ASSERT_EQ(keys.PathKey.size(), 8u);
    ASSERT_EQ(keys.TextKey.size(), 15u);
    for (const std::string& key : {keys.PathKey, keys.TextKey}) {
        // Zero codes scramble to the key characters themselves: positions 1 .. L-1 take key
        // characters 2 .. L, position L the first, position L+1 the second again.
        const std::string plain(key.size() + 1, '\0');
        // With L = 8 this is key characters 2..8, then 1 and 2: nine characters for the nine zero
        // bytes.
        const std::string expectedKeyOrder = key.substr(1) + key.substr(0, 2);
        // Decoding with an empty key only turns hex pairs back into bytes, so the key order
        // compares as raw characters.
        EXPECT_EQ(DecodeText("", EncodeText(key, plain)), expectedKeyOrder);
        for (char c : key) {
            EXPECT_TRUE(c > 0x20 && c < 0x7F) << "key characters are printable ASCII";
        }
    }
}

TEST(Scrambling, EveryByteRoundTripsAsUppercaseHex) {
    std::string plain;
    for (int c = 0; c < 256; ++c)
        plain.push_back(static_cast<char>(c));
    const ScramblingKeys keys;
    for (const std::string& key : {keys.PathKey, keys.TextKey}) {
        const std::string scrambled = EncodeText(key, plain);
        ASSERT_EQ(scrambled.size(), 512u);
        EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(DecodeText(key, scrambled), plain);
    }
}

TEST(Scrambling, DamagedTextDecodesWithoutFailing) {
    struct Row {
        const char* what;
        std::string scrambled;
        std::string plain;
    };
    // In "6G63" the damaged pair reads as 0 and XORs with key code 2 to give 0x02; "63" meets key
    // code 3 and gives 0x60, a backquote.
    const Row rows[] = {
        {"a trailing odd character is dropped", "636", "a"},
        {"a lone character gives nothing", "6", ""},
        {"lowercase hex digits are read", "6f", "m"},
        {"a pair with a non-hex character stands for 0", "6G63", "\x02`"},
        {"bytes above 127 in the text", "\xFF\xFF", "\x02"},
    };
    // Starting from longer text shows that DecodeTextInto replaces the whole string instead of
    // writing over its start.
    std::string reused = "a longer text held before";
    for (const Row& row : rows) {
        EXPECT_EQ(DecodeText(kSmallKey, row.scrambled), row.plain) << row.what;
        DecodeTextInto(kSmallKey, row.scrambled, reused);
        EXPECT_EQ(reused, row.plain) << row.what;
    }
}

}  // namespace
}  // namespace brindle
