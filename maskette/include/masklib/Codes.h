#pragma once

// The codes that the control's events carry: KeyCode of KeyDown and KeyUp, Button and Shift of
// the mouse events. Plain C++ with nothing of Qt, so that a host's own logic can name them too;
// masklib/QtCodes.h turns Qt's keys, buttons and modifiers into them.

#include <cstdint>

namespace masklib {

// Key codes. Letters and digits are their characters' codes ('A' 65 .. 'Z' 90, '0' 48 .. '9'
// 57); the function keys run from F1 (112) to F24 (135). 0 is a key without a code.
inline constexpr std::int16_t kKeyNone = 0;
inline constexpr std::int16_t kKeyBack = 8;
inline constexpr std::int16_t kKeyTab = 9;
inline constexpr std::int16_t kKeyReturn = 13;
inline constexpr std::int16_t kKeyShift = 16;
inline constexpr std::int16_t kKeyControl = 17;
inline constexpr std::int16_t kKeyAlt = 18;
inline constexpr std::int16_t kKeyPause = 19;
inline constexpr std::int16_t kKeyCapital = 20;  // Caps Lock
inline constexpr std::int16_t kKeyEscape = 27;
inline constexpr std::int16_t kKeySpace = 32;
inline constexpr std::int16_t kKeyPageUp = 33;
inline constexpr std::int16_t kKeyPageDown = 34;
inline constexpr std::int16_t kKeyEnd = 35;
inline constexpr std::int16_t kKeyHome = 36;
inline constexpr std::int16_t kKeyLeft = 37;
inline constexpr std::int16_t kKeyUp = 38;
inline constexpr std::int16_t kKeyRight = 39;
inline constexpr std::int16_t kKeyDown = 40;
inline constexpr std::int16_t kKeyInsert = 45;
inline constexpr std::int16_t kKeyDelete = 46;
inline constexpr std::int16_t kKeyMenu = 93;  // the context-menu ("application") key
inline constexpr std::int16_t kKeyF1 = 112;
inline constexpr std::int16_t kKeyF10 = 121;
inline constexpr std::int16_t kKeyF24 = 135;

// Mouse buttons, bits: one button for MouseDown and MouseUp, those held for MouseMove.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;

// Shift states, bits, combined.
inline constexpr std::int16_t kShiftMask = 1;
inline constexpr std::int16_t kCtrlMask = 2;
inline constexpr std::int16_t kAltMask = 4;

}  // namespace masklib
