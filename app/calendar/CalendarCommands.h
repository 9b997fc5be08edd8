#pragma once

namespace brindle {

struct Program;

// The window-level commands of the calendar window: its tray menu and leaving the program.

// Shows the current calendar window on top of the others without keeping it there.
void BringToFront(Program& program);
// Closes every other window, saves the settings and unloads the calendar window; with no window
// left the program ends.
void ExitProgram(Program& program);
// "Maximise": restores and shows the window and closes every other window.
void RestoreCalendarWindow(Program& program);
// "Minimise": hides the window (the tray icon stays) and closes every other window. Without a
// system tray the window is iconified instead, so that it can be brought back.
void MinimiseCalendarWindow(Program& program);
// "Help": opens the help file.
void ShowHelp(Program& program);

}  // namespace brindle
