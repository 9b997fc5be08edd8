#pragma once

#include "calendar/CalendarDesign.h"

namespace brindle {

struct Program;
struct CalendarForm;

// Loads the calendar window of `design` and runs its load steps: the small window's marker
// layout, the day cells' cursor, centring, closing the other windows and the tray icon.
CalendarForm& LoadCalendarWindow(Program& program, const CalendarDesign& design);

// The handlers every calendar window forwards its events to.
void OnMonthSelectMouseDown(Program& program, int button);
void OnYearSelectMouseDown(Program& program, int button);
void OnWindowMouseDown(Program& program, int button);
// One tick of Timer1.
void OnCalendarTick(Program& program);

}  // namespace brindle
