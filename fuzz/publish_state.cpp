// The reader of publish's state file on any bytes: it accepts the file or names the line, and
// what it accepts writes back to the same state.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "agenda/PublishState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    brindle::agenda::PublishState state;
    try {
        state = brindle::agenda::DecodePublishState(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!(brindle::agenda::DecodePublishState(brindle::agenda::EncodePublishState(state)) == state))
        __builtin_trap();
    return 0;
}
