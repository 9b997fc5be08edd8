#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brindle {

// A rectangle in pixels of the window's client area. Positions may be fractional, as the
// designs give them; the platform rounds when it places a real widget.
struct Rect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool operator==(const Rect&) const = default;
};

// The mouse cursors the windows use.
enum class Cursor { Default, Select };

// A control placed on a form: what the behaviour reads and sets of it.
struct Control {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool Visible = true;
    bool Enabled = true;
    Cursor MousePointer = Cursor::Default;

    void Place(const Rect& r) {
        Left = r.Left;
        Top = r.Top;
        Width = r.Width;
        Height = r.Height;
    }
    bool operator==(const Control&) const = default;
};

// A control that shows one picture of a picture list. Picture numbers are 1-based;
// 0 is the picture of the window's design.
struct PictureControl : Control {
    int Picture = 0;
    bool operator==(const PictureControl&) const = default;
};

// The tray icon of a calendar window.
struct TrayIconControl {
    bool InTray = false;
    std::string TrayTip;
    bool operator==(const TrayIconControl&) const = default;
};

// The shaping of a window: pixels of MaskColor are cut out of the window while Transparent.
struct ShapingControl {
    std::uint32_t MaskColor = 0xFFFFFF;
    bool Transparent = true;
};

struct TimerControl {
    bool Enabled = false;
    int Interval = 1000;  // ms
    bool operator==(const TimerControl&) const = default;
};

// A text box (one line, or several when its window's design says so). Locked: the user cannot
// edit it. MaxLength 0: no limit.
struct TextBoxControl : Control {
    std::string Text;
    bool Locked = false;
    int MaxLength = 0;
    bool operator==(const TextBoxControl&) const = default;
};

// A check box. Value: 0 unchecked, 1 checked, 2 grayed (set from code only; a click checks it).
struct CheckBoxControl : Control {
    std::string Caption;
    int Value = 0;

    // The user's click: an unchecked or grayed box becomes checked, a checked one unchecked.
    void Click() { Value = Value == 1 ? 0 : 1; }
    bool operator==(const CheckBoxControl&) const = default;
};

// An option button; the option buttons of one container form a group with one of them chosen.
struct OptionButtonControl : Control {
    std::string Caption;
    bool Value = false;
    bool operator==(const OptionButtonControl&) const = default;
};

// The user chooses `chosen` among the option buttons of its container, `group`: it is set and
// every other one of the group cleared.
void ChooseOption(const std::vector<OptionButtonControl*>& group, OptionButtonControl& chosen);

// A drop-down list. ListIndex -1: nothing chosen; Text is the chosen item's text.
struct ComboBoxControl : Control {
    std::vector<std::string> List;
    int ListIndex = -1;
    std::string Text;
    bool operator==(const ComboBoxControl&) const = default;
};

// A slider between Min and Max.
struct SliderControl : Control {
    int Min = 0;
    int Max = 10;
    int Value = 0;
    bool operator==(const SliderControl&) const = default;
};

// A line of text the user cannot edit.
struct LabelControl : Control {
    std::string Caption;
    bool operator==(const LabelControl&) const = default;
};

// A push button with its caption.
// A push button with its caption. Return presses a dialog's default button, Escape its cancel
// button.
struct CommandButtonControl : Control {
    std::string Caption;
    bool Default = false;
    bool Cancel = false;
    bool operator==(const CommandButtonControl&) const = default;
};

// The button of `buttons` that a key presses in a dialog: Return (13) the default button, Escape
// (27) the cancel button; null for any other key, or when that button is hidden or disabled.
const CommandButtonControl* ButtonForKey(const std::vector<const CommandButtonControl*>& buttons,
                                         int keyCode);

// The forms are designed in twips: 15 to a pixel.
inline constexpr double kTwipsPerPixel = 15.0;

// Places `c` at a rectangle given in twips.
inline void PlaceTwips(Control& c, double left, double top, double width, double height) {
    c.Left = left / kTwipsPerPixel;
    c.Top = top / kTwipsPerPixel;
    c.Width = width / kTwipsPerPixel;
    c.Height = height / kTwipsPerPixel;
}

// One line of a form's design: a control with a caption, at a rectangle in twips.
template <class C>
void DesignTwips(C& c, const char* caption, double left, double top, double width, double height) {
    c.Caption = caption;
    PlaceTwips(c, left, top, width, height);
}

}  // namespace brindle
