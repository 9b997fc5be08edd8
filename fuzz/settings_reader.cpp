// The settings reader on any bytes: it must read what it can and never fail.
#include <cstddef>
#include <cstdint>

#include "store/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const brindle::Bytes bytes(data, data + size);
    brindle::SettingsRecord record;
    brindle::DecodeSettings(bytes, record);
    // What was read writes back to a record of the same start.
    const brindle::Bytes again = brindle::EncodeSettings(record);
    brindle::SettingsRecord back;
    brindle::DecodeSettings(again, back);
    if (!(back == record))
        __builtin_trap();
    return 0;
}
