/*
 * Turns Qt key codes, mouse button flags and keyboard modifier flags into the library's 16-bit
 * codes. Letters and digits keep Qt's own value, F1 to F24 map onto a run starting at kKeyF1, and
 * a fixed table covers the other named keys. Any other key gives kKeyNone. Button and shift codes
 * are bit masks, built by OR-ing one constant for each recognised flag that is present.
 */
#include "masklib/QtCodes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace masklib {

namespace {

// The keys whose codes are neither their characters' nor a function key's.
constexpr std::array<std::pair<int, std::int16_t>, 22> kNamedKeys{{
    {Qt::Key_Backspace, kKeyBack},    {Qt::Key_Tab, kKeyTab},       {Qt::Key_Return, kKeyReturn},
    {Qt::Key_Enter, kKeyReturn},      {Qt::Key_Shift, kKeyShift},   {Qt::Key_Control, kKeyControl},
    {Qt::Key_Alt, kKeyAlt},           {Qt::Key_Pause, kKeyPause},   {Qt::Key_CapsLock, kKeyCapital},
    {Qt::Key_Escape, kKeyEscape},     {Qt::Key_Space, kKeySpace},   {Qt::Key_PageUp, kKeyPageUp},
    {Qt::Key_PageDown, kKeyPageDown}, {Qt::Key_End, kKeyEnd},       {Qt::Key_Home, kKeyHome},
    {Qt::Key_Left, kKeyLeft},         {Qt::Key_Up, kKeyUp},         {Qt::Key_Right, kKeyRight},
    {Qt::Key_Down, kKeyDown},         {Qt::Key_Insert, kKeyInsert}, {Qt::Key_Delete, kKeyDelete},
    {Qt::Key_Menu, kKeyMenu},
}};

}  // namespace

// Letters and digits are checked first, then function keys, then the table. For example,
// Qt::Key_F3 gives kKeyF1 + 2, and both Key_Return and Key_Enter give kKeyReturn.
std::int16_t KeyCodeOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<std::int16_t>(qtKey);  // Qt numbers them by their characters too
    }
    // Qt numbers F1 to F24 consecutively, so the offset from Key_F1 carries over.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<std::int16_t>(kKeyF1 + (qtKey - Qt::Key_F1));
    }
    const auto* named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                     [qtKey](const auto& entry) { return entry.first == qtKey; });
    // A linear search over the 22 pairs; an unlisted key such as Key_Meta gives kKeyNone.
    return named != kNamedKeys.end() ? named->second : kKeyNone;
}

std::int16_t ButtonCodeOf(Qt::MouseButtons buttons) {
    // Only the left, right and middle buttons count. For example, left and middle together give
    // kLeftButton | kMiddleButton, and no button gives 0.
    return static_cast<std::int16_t>((buttons & Qt::LeftButton ? kLeftButton : 0) |
                                     (buttons & Qt::RightButton ? kRightButton : 0) |
                                     (buttons & Qt::MiddleButton ? kMiddleButton : 0));
}

// Shift, Control and Alt are the only modifiers mapped; Meta, keypad and the rest contribute
// nothing.
std::int16_t ShiftCodeOf(Qt::KeyboardModifiers modifiers) {
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? kShiftMask : 0) |
                                     (modifiers & Qt::ControlModifier ? kCtrlMask : 0) |
                                     (modifiers & Qt::AltModifier ? kAltMask : 0));
}

}  // namespace masklib
