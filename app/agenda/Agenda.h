#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agenda/AgendaStore.h"

namespace brindle::agenda {

// A day of the calendar, by its own rule (29 February of every year divisible by 4 is a day).
struct CalendarDate {
    int Day = 0;
    int Month = 0;
    int Year = 0;
    bool operator==(const CalendarDate&) const = default;
};

// The day a stored date text names, read as the program reads it (split at "/", the leading
// number of each piece); none for an empty text, the main video record's "00/00/00", and
// pieces that name no day of the calendar in the years 1 to 9999.
std::optional<CalendarDate> StoredDate(std::string_view text);

// The text is exactly what the program writes for the day it names (7/03/2024, not 07/03/2024),
// so that looking that day up finds it.
bool InStoredForm(std::string_view text, const CalendarDate& date);

// Orders the days of the calendar (29/02/2100 between 28/02/2100 and 1/03/2100).
inline long DateKey(const CalendarDate& d) {
    return (long(d.Year) * 100 + d.Month) * 100 + d.Day;
}
CalendarDate FromChrono(std::chrono::year_month_day date);

// "YYYY-MM-DD", a real date; none for anything else.
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);
// YYYY-MM-DD, for the years 1 to 9999.
void AppendIsoDate(std::string& out, const CalendarDate& date);

// The seconds since midnight of a stored time text: "H:MM", "HH:MM" or "HH:MM:SS" of a 24-hour
// clock. None for anything else.
std::optional<int> TimeOfDay(std::string_view text);

// One appointment to show: its index in the store and its day.
struct AgendaEntry {
    std::size_t Index = 0;
    CalendarDate Date;
};

// The appointment the program watches: the nearest dated today or up to 900 days ahead (the
// higher index wins a tie). None when there is no such appointment.
std::optional<AgendaEntry> NextEntry(const AgendaStore& store, std::chrono::year_month_day today);

// The appointments dated today or later, or, with `days` given, from today for that many days
// (today included): in date order, appointments of one day in their stored order.
std::vector<AgendaEntry> UpcomingEntries(const AgendaStore& store,
                                         std::chrono::year_month_day today,
                                         std::optional<long> days);

}  // namespace brindle::agenda
