#pragma once

#include "platform/Desktop.h"
#include "platform/Forms.h"

namespace brindle {

struct CalendarForm;

// The window-level commands of the calendar window's tray menu. Each does nothing without a
// calendar window.

// Shows the calendar window on top of the others without keeping it there.
void BringToFront(Desktop& desktop, CalendarForm* window);
// "Maximise": restores and shows the window and closes every other window.
void RestoreCalendarWindow(Forms& forms, CalendarForm* window);
// "Minimise": hides the window (the tray icon stays) and closes every other window. Without a
// system tray the window is iconified instead, so that it can be brought back.
void MinimiseCalendarWindow(Forms& forms, Desktop& desktop, CalendarForm* window);

}  // namespace brindle
