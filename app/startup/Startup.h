#pragma once

#include <string>

namespace brindle {

struct Program;
struct CalendarForm;

inline constexpr const char* kHelpFileName = "BDHelp.chm";
inline constexpr const char* kToDoFormName = "frmToDo";
inline constexpr const char* kEventFormName = "frmEventDisplay";

// The start-up sequence: help file, settings, the calendar window of the stored size, today's
// month, run state, appointments, markers and the next appointment.
void RunStartup(Program& program);

// Opens (loading it when needed) and shows the calendar window of `letter` ("L", "M" or "S"),
// makes it current and saves the settings.
void ShowCalendarWindow(Program& program, const std::string& letter);

// "L", "M" or "S" for the current calendar window; empty when there is none.
std::string CurrentSizeLetter(const Program& program);

// Player flags cleared, the timer on, the store cut to its spare, no reminder fired.
void ResetRunState(Program& program);

// Unloads every loaded form but `name` and the ToDo and event screens.
void CloseOtherWindows(Program& program, const std::string& name);
// Unloads every loaded form but `name`.
void CloseAllOtherWindows(Program& program, const std::string& name);
// CloseOtherWindows with the current calendar window's name.
void KeepOnlyCalendarWindow(Program& program);

}  // namespace brindle
