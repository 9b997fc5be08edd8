#pragma once

#include <string>
#include <vector>

#include "platform/Controls.h"

namespace brindle {

// A push button with its caption. Return presses a dialog's default button, Escape its cancel
// button.
struct CommandButtonControl : Control {
    std::string Caption;
    bool Default = false;
    bool Cancel = false;
};

// The button of `buttons` that a key presses in a dialog: Return (13) the default button, Escape
// (27) the cancel button; null for any other key, or when that button is hidden or disabled.
const CommandButtonControl* ButtonForKey(const std::vector<const CommandButtonControl*>& buttons,
                                         int keyCode);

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
