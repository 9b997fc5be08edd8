#pragma once

#include <QRgb>

namespace brindle::art {

// See-through colours of the masked pictures, as 0xRRGGBB.
inline constexpr QRgb kYearMaskColor = 0xC1C1C1;
inline constexpr QRgb kIndicatorMaskColor = 0xBDBDBD;
inline constexpr QRgb kPreferencesMaskColor = 0xB9B9B9;
// The colour cut out of the calendar windows' outline.
inline constexpr QRgb kWindowMaskColor = 0xFFFFFF;

}  // namespace brindle::art
