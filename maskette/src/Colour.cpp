#include <array>

#include "masklib/Types.h"

namespace masklib {

namespace {

// The classic system colour scheme, by system colour number, as 0xRRGGBB.
constexpr std::array<QRgb, 25> kSystemColours = {
    0xC0C0C0,  // 0 scroll bars
    0x008080,  // 1 desktop
    0x000080,  // 2 active title bar
    0x808080,  // 3 inactive title bar
    0xC0C0C0,  // 4 menu bar
    0xFFFFFF,  // 5 window background
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 title bar text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x000080,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive title bar text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3-D dark shadow
    0xDFDFDF,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xFFFFE1,  // 24 tooltip background
};

}  // namespace

QRgb ToRgb(Colour colour) {
    if ((colour & 0x80000000u) != 0) {
        const std::uint32_t n = colour & 0xFFu;
        return 0xFF000000u | (n < kSystemColours.size() ? kSystemColours[n] : 0u);
    }
    const std::uint32_t r = colour & 0xFF;
    const std::uint32_t g = (colour >> 8) & 0xFF;
    const std::uint32_t b = (colour >> 16) & 0xFF;
    return qRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

Colour FromRgb(QRgb rgb) {
    return static_cast<Colour>(qRed(rgb)) | (static_cast<Colour>(qGreen(rgb)) << 8) |
           (static_cast<Colour>(qBlue(rgb)) << 16);
}

}  // namespace masklib
