#pragma once

// Qt's keys, mouse buttons and keyboard modifiers as the codes of masklib/Codes.h: what the
// control's surface passes in its events, and what a host turns its own widgets' events into.

#include <Qt>
#include <cstdint>

#include "masklib/Codes.h"
#include "masklib/Export.h"

namespace masklib {

// The code of a Qt key (Qt::Key_F1 112, Qt::Key_Menu 93, Qt::Key_A 65, ...); kKeyNone for a key
// that has none.
MASKLIB_EXPORT std::int16_t KeyCodeOf(int qtKey);
// The button bits of the buttons given; 0 for none of left, right and middle.
MASKLIB_EXPORT std::int16_t ButtonCodeOf(Qt::MouseButtons buttons);
MASKLIB_EXPORT std::int16_t ShiftCodeOf(Qt::KeyboardModifiers modifiers);

}  // namespace masklib
