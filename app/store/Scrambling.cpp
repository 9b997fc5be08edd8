/*
 * Scrambles text reversibly. Each byte is XORed with a key byte chosen by its 1-based position and
 * written as two uppercase hex digits, so the output is twice as long. DecodeTextInto undoes this
 * using the same key positions, and IsScrambledText tells whether a text has that form.
 */
#include "store/Scrambling.h"

#include <array>

namespace brindle {
namespace {

// The key character for 1-based position i: (i mod L) + 1, 1-based; 0 for an empty key.
unsigned KeyCode(std::string_view key, std::size_t i) {
    if (key.empty())
        return 0;
    return static_cast<unsigned char>(key[i % key.size()]);
}

}  // namespace

std::string EncodeText(std::string_view key, std::string_view plain) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(plain.size() * 2);
    for (std::size_t i = 1; i <= plain.size(); ++i) {
        // With a three-byte key, positions 1, 2, 3 and 4 use key bytes 1, 2, 0 and 1.
        const unsigned x = (static_cast<unsigned char>(plain[i - 1]) ^ KeyCode(key, i)) & 0xFF;
        out.push_back(kDigits[x >> 4]);
        out.push_back(kDigits[x & 0xF]);
    }
    return out;
}

std::string DecodeText(std::string_view key, std::string_view scrambled) {
    std::string out;
    DecodeTextInto(key, scrambled, out);
    return out;
}

void DecodeTextInto(std::string_view key, std::string_view scrambled, std::string& plain) {
    // Hex digit values by character, -1 for any other character.
    static const auto kValues = [] {
        std::array<signed char, 256> v{};
        for (int c = 0; c < 256; ++c)
            v[std::size_t(c)] = static_cast<signed char>(HexValue(static_cast<char>(c)));
        return v;
    }();
    // An odd trailing character forms no pair and is ignored.
    const std::size_t pairs = scrambled.size() / 2;
    plain.resize(pairs);
    const auto* in = reinterpret_cast<const unsigned char*>(scrambled.data());
    std::size_t k = key.empty() ? 0 : 1 % key.size();  // the key position of character 1
    for (std::size_t i = 0; i < pairs; ++i) {
        const int high = kValues[in[2 * i]];
        const int low = kValues[in[2 * i + 1]];
        // A pair with a non-hex character decodes as 0 before the key byte is applied.
        const unsigned v = (high < 0 || low < 0) ? 0u : unsigned(high * 16 + low);
        const unsigned code = key.empty() ? 0u : static_cast<unsigned char>(key[k]);
        plain[i] = static_cast<char>((v ^ code) & 0xFF);
        // Stepping k by one and wrapping gives the same position as KeyCode's i % key.size()
        // without a division per character.
        if (!key.empty() && ++k == key.size())
            k = 0;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Only uppercase digits pass, as EncodeText writes them, although HexValue and decoding also
// accept lowercase; an empty text passes.
bool IsScrambledText(std::string_view text) {
    if (text.size() % 2 != 0)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

}  // namespace brindle
