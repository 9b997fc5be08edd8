#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "agenda/Output.h"

namespace brindle::agenda {

// brindle-agenda's iCalendar half: what needs libical (and with it ICU). The program loads it
// from kICalendarLibrary beside its executable only for the commands and checks that need it
// (ICalendarLoader.cpp); the library itself and the unit tests link the real functions
// (ICalendarCommands.cpp, RecurrenceRule.cpp).
inline constexpr const char* kICalendarLibrary = "libbrindle-ical.so";

// Runs a command of the iCalendar half (AgendaCommandNeedsICalendar) with the whole command line,
// as RunAgenda does.
int RunICalendarCommand(const std::vector<std::string>& args, Output& out, Output& err);

// The entry points of the library, with C linkage so that the program finds them by name; what
// crosses is plain data, never an exception.
extern "C" {
using ICalendarCommandFn = int (*)(int argc, const char* const* argv, int outFd, int errFd);
// Writes the rule, NUL-ended, into `rule` (of `size` bytes) and returns its length; 0 for none.
using ICalendarRuleFn = std::size_t (*)(const long* days, std::size_t count, char* rule,
                                        std::size_t size);
}
inline constexpr const char* kICalendarCommandSymbol = "brindle_agenda_icalendar_command";
inline constexpr const char* kICalendarRuleSymbol = "brindle_agenda_icalendar_rule";

}  // namespace brindle::agenda
