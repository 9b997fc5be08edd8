#pragma once

// The largest control and picture the library shows. A stored set that would need more is
// refused before anything is allocated for it.
//
// 16384 pixels a side is wider than any screen; 2^25 = 33,554,432 pixels in all (16384 x 2048,
// more than an 8K screen's 7680 x 4320) is 128 MiB at 4 bytes a pixel, and the control keeps a
// few images of its size (picture, drawing layer, shown pixels).

#include <QString>
#include <cstdint>

namespace masklib {

inline constexpr std::int64_t kMaxSide = 16384;
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 25;

inline bool WithinBounds(std::int64_t width, std::int64_t height) {
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

inline QString BoundsText() {
    return QStringLiteral("at most %1 pixels a side and %2 pixels in all")
        .arg(kMaxSide)
        .arg(kMaxPixels);
}

}  // namespace masklib
