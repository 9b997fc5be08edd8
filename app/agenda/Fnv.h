#pragma once

#include <cstdint>
#include <string_view>

namespace brindle::agenda {

// FNV-1a over 64 bits: the fingerprint that tells whether a text changed and the seed of a
// derived id. It is no guard against anyone who chooses the text.
inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

// `hash` carried on over the bytes of `text`.
inline std::uint64_t FnvAdd(std::uint64_t hash, std::string_view text) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace brindle::agenda
