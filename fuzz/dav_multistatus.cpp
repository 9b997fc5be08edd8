// The reader of a CalDAV server's PROPFIND answer on any bytes: it decides and never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "agenda/CalDav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brindle::agenda::IsCalendarCollection(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
