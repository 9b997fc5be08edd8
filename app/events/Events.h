#pragma once

#include <functional>

namespace brindle {

struct Program;

// What the calendar windows' events and tray menu run. Each hands the operation the parts of the
// program it works on; none does anything without a calendar window.

void OnMonthSelectMouseDown(Program& program, int button);
void OnYearSelectMouseDown(Program& program, int button);
// A right click on the window's frame returns to today.
void OnWindowMouseDown(Program& program, int button);
// One tick of Timer1.
void OnCalendarTick(Program& program);

// Runs one handler as one event of the program: the boundary where a clip that could not be
// started or stopped ends the program, with its message first and then the normal exit. Every
// other failure passes on to the caller.
void RunEvent(Program& program, const std::function<void(Program&)>& handler);

// "Exit": closes every other window, saves the settings and unloads the calendar window; with no
// window left the program ends. Appointments that could not be saved are offered for saving
// again first: the user tries again until it works or chooses to leave without them.
void ExitProgram(Program& program);
void RestoreCalendarWindow(Program& program);
void MinimiseCalendarWindow(Program& program);
void BringToFront(Program& program);
// Another start of the program on the same folder asked for this one: the calendar window is
// shown (from the tray or the task bar) and brought to the front.
void ComeToFront(Program& program);
// "Help": opens the help file.
void ShowHelp(Program& program);

}  // namespace brindle
