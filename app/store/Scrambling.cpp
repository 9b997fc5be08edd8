#include "store/Scrambling.h"

namespace brindle {
namespace {

// The key character for 1-based position i: (i mod L) + 1, 1-based; 0 for an empty key.
unsigned KeyCode(std::string_view key, std::size_t i) {
    if (key.empty())
        return 0;
    return static_cast<unsigned char>(key[i % key.size()]);
}

// The value of one hex digit, or -1.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string EncodeText(std::string_view key, std::string_view plain) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(plain.size() * 2);
    for (std::size_t i = 1; i <= plain.size(); ++i) {
        const unsigned x = (static_cast<unsigned char>(plain[i - 1]) ^ KeyCode(key, i)) & 0xFF;
        out.push_back(kDigits[x >> 4]);
        out.push_back(kDigits[x & 0xF]);
    }
    return out;
}

std::string DecodeText(std::string_view key, std::string_view scrambled) {
    const std::size_t pairs = scrambled.size() / 2;
    std::string out;
    out.reserve(pairs);
    for (std::size_t i = 1; i <= pairs; ++i) {
        const int high = HexValue(scrambled[2 * i - 2]);
        const int low = HexValue(scrambled[2 * i - 1]);
        const unsigned v = (high < 0 || low < 0) ? 0u : unsigned(high * 16 + low);
        out.push_back(static_cast<char>((v ^ KeyCode(key, i)) & 0xFF));
    }
    return out;
}

}  // namespace brindle
