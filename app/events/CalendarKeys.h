#pragma once

namespace brindle {

struct Program;

// Key codes as the behaviour numbers them (the platform translates its own keys to these).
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
// the space bar plays or pauses the clip in the window's player.
KeyOutcome OnCalendarKeyDown(Program& program, int keyCode, int shift);

}  // namespace brindle
