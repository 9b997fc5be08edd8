#pragma once

namespace brindle {

struct Program;

// Key codes as the behaviour numbers them (the platform translates its own keys to these).
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF10 = 121;
inline constexpr int kKeyMenu = 93;  // the context-menu ("application") key
// Shift states as the behaviour numbers them (bits, combined).
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// What a key pressed on a calendar window asks of the platform.
enum class KeyOutcome {
    NotHandled,       // the platform does its default
    Handled,          // the behaviour has done what the key asks
    OpenOptionsMenu,  // the platform opens the options menu (the tray icon's), for desktops without
                      // a tray
};

// F1 opens the help; the Menu key and Shift+F10 ask for the options menu (whatever else is held);
// the space bar plays or pauses the clip in the window's player. Without Ctrl or Alt: the arrow
// keys move the day focus (a week up and down), Return opens the editor for the focused day,
// Page Up and Page Down show the previous and next month, Home today's month with the focus on
// today.
KeyOutcome OnCalendarKeyDown(Program& program, int keyCode, int shift);

}  // namespace brindle
