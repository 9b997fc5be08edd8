#pragma once

namespace brindle {

struct Program;

// The preferences dialog as the program's events reach it. None does anything without a
// calendar window.

// The preferences picture clicked: the memo goes, and a new preferences dialog is loaded, filled
// from the settings and the side screens, centred over the calendar window and shown modally.
void OnPreferencesPictureClick(Program& program);

// Snooze option `index` (0 to 3): 10, 20, 30 or 0 minutes, in memory until the next save.
void OnSnoozeOption(Program& program, int index);
// "Auto Return To Main Video": the box's value becomes AutoReturn, in memory until the next save.
void OnAutoReturnClick(Program& program);
// "Show ToDo Screen" and "Show Event Screen": the box's value becomes the screen's flag.
void OnToDoScreenClick(Program& program);
void OnEventScreenClick(Program& program);

// "Enter": saves the settings and closes the dialog; another size replaces the calendar window
// by the new one on today's month with the appointments reloaded and marked; the side screens
// follow their flags; the main video returns when asked and the reminder watch starts afresh.
void OnPreferencesEnter(Program& program);
// "Cancel": closes the dialog; what was clicked stays as it is.
void OnPreferencesCancel(Program& program);
// "Exit Program": closes the dialog and leaves the program as "Exit" does.
void OnPreferencesExit(Program& program);

}  // namespace brindle
