#pragma once

#include <span>
#include <string>
#include <string_view>

#include "calendar/CalendarDesign.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"

namespace brindle {

struct CalendarForm;

// Loads the calendar window of `design`, makes it the current calendar window and runs its load
// steps: the small window's marker layout, the day cells' cursor, centring, closing the other
// windows but `sideScreens` and the tray icon. Unloading it later closes every other window but
// the calendar window that replaced it, and clears `current` when it is still the current one.
CalendarForm& LoadCalendarWindow(Forms& forms, Desktop& desktop, CalendarForm*& current,
                                 const CalendarDesign& design,
                                 std::span<const std::string_view> sideScreens);

// The size letter of a calendar window's design, "L", "M" or "S"; empty for none.
std::string CurrentSizeLetter(const CalendarForm* window);

}  // namespace brindle
