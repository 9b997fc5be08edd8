#pragma once

#include <string>
#include <vector>

#include "platform/Controls.h"

namespace brindle {

// A slider that also shows a selected range: SelLength positions from SelStart (a negative
// length reaches back from SelStart).
struct RangeSliderControl : SliderControl {
    int SelStart = 0;
    int SelLength = 0;
    bool operator==(const RangeSliderControl&) const = default;
};

// A frame drawn around a group of controls.
struct ShapeControl : Control {
    bool operator==(const ShapeControl&) const = default;
};

}  // namespace brindle
