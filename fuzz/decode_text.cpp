// The text unscrambling on any input and key: it never fails, and a scrambled text always
// unscrambles to what was scrambled.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/Scrambling.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t keyLength = size ? data[0] % 20 : 0;
    if (size < 1 + keyLength)
        return 0;
    const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::string_view text(reinterpret_cast<const char*>(data + 1 + keyLength),
                                size - 1 - keyLength);
    const std::string plain = brindle::DecodeText(key, text);
    if (plain.size() != text.size() / 2)
        __builtin_trap();
    if (brindle::DecodeText(key, brindle::EncodeText(key, text)) != text)
        __builtin_trap();
    return 0;
}
