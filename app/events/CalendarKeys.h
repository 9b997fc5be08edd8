#pragma once

// Key and shift codes: masklib/Codes.h.

namespace brindle {

struct Program;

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
// today, P opens the preferences.
KeyOutcome OnCalendarKeyDown(Program& program, int keyCode, int shift);

}  // namespace brindle
