#pragma once

#include <cstdint>
#include <string>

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
};

// A control that shows one picture of a picture list. Picture numbers are 1-based;
// 0 is the picture of the window's design.
struct PictureControl : Control {
    int Picture = 0;
};

// The tray icon of a calendar window.
struct TrayIconControl {
    bool InTray = false;
    std::string TrayTip;
};

// The shaping of a window: pixels of MaskColor are cut out of the window while Transparent.
struct ShapingControl {
    std::uint32_t MaskColor = 0xFFFFFF;
    bool Transparent = true;
};

struct TimerControl {
    bool Enabled = false;
    int Interval = 1000;  // ms
};

}  // namespace brindle
