#pragma once

#include <bitset>
#include <chrono>
#include <optional>
#include <string>

#include "store/AppointmentList.h"

namespace brindle {

struct CalendarForm;

// The next appointment, as the reminder scanner watches it.
struct NextAppointment {
    int NextAppointmentIndex = 0;
    int NextDay = 0;
    int NextMonth = 0;
    int NextYear = 0;
    std::string NextStartTime;
    std::string NextEndTime;
};

inline constexpr int kNextAppointmentHorizonDays = 900;

// The days of (month, year) that hold at least one stored record: bit d - 1 for day d. Every
// record counts, whatever its other fields say; a day outside 1-31 counts for none.
std::bitset<31> AppointmentDays(const AppointmentList& records, int month, int year);

// Shows the marker of every day of (month, year) that holds at least one stored record.
void MarkAppointmentDays(CalendarForm& window, const AppointmentList& records, int month, int year);

// The record dated `today` or up to 900 days ahead whose date is nearest (the higher index wins a
// tie); index 0 when none. Every date the calendar lets the user pick counts, 29 February of
// every fourth year included. With it come its date pieces and times; when nothing qualifies the
// pieces are record 0's, or the last record scanned when record 0 has no date.
NextAppointment FindNextAppointment(const AppointmentList& records,
                                    std::chrono::year_month_day today);

// Days from `today` to day/month/year of the calendar; none when the calendar has no such day
// (a month of 1-12, a day up to the month's length by the calendar's own rule).
std::optional<long> CalendarDaysFrom(std::chrono::year_month_day today, int day, int month,
                                     int year);

// Next := FindNextAppointment(records, today).
void RefreshNextAppointment(NextAppointment& next, const AppointmentList& records,
                            std::chrono::year_month_day today);

}  // namespace brindle
