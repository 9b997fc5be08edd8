#pragma once

#include <string>

namespace brindle {

struct Program;

inline constexpr const char* kHelpFileName = "BDHelp.chm";

// The start-up sequence: an interrupted save finished or undone, help file, settings, the
// calendar window of the stored size, today's month, run state, appointments, the main video in
// the player, markers and the next appointment.
void RunStartup(Program& program);

// Opens (loading it when needed) and shows the calendar window of `letter` ("L", "M" or "S"),
// makes it current and saves the settings.
void ShowCalendarWindow(Program& program, const std::string& letter);

// The calendar window of `letter` shown on today's month, the run state reset and the store read
// from the program folder; what shows the store is brought up to date by the caller.
void OpenCalendarOnToday(Program& program, const std::string& letter);

// Player flags cleared, the timer on, the store cut to its spare, no reminder fired.
void ResetRunState(Program& program);

}  // namespace brindle
