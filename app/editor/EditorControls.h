#pragma once

#include <string>

#include "platform/Controls.h"

namespace brindle {

// A push button with its caption.
struct CommandButtonControl : Control {
    std::string Caption;
};

// A slider that also shows a selected range: SelLength positions from SelStart (a negative
// length reaches back from SelStart).
struct RangeSliderControl : SliderControl {
    int SelStart = 0;
    int SelLength = 0;
};

// A frame drawn around a group of controls.
struct ShapeControl : Control {};

// The editor measures in twips: 15 to a pixel.
inline constexpr double kTwipsPerPixel = 15.0;

// Places `c` at a rectangle given in twips.
inline void PlaceTwips(Control& c, double left, double top, double width, double height) {
    c.Left = left / kTwipsPerPixel;
    c.Top = top / kTwipsPerPixel;
    c.Width = width / kTwipsPerPixel;
    c.Height = height / kTwipsPerPixel;
}

}  // namespace brindle
