#pragma once

#include <optional>
#include <string>

namespace brindle {

// A day of the program's calendar. Its months have their usual lengths and February has 29 days
// in every year divisible by 4 (1900 and 2100 included), so every date the month view offers,
// 29/02/2100 among them, is a date here too. The calendar runs from 1/01/0001 to 31/12/9999.
struct CalendarDate {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    bool operator==(const CalendarDate&) const = default;
};

inline constexpr int kFirstCalendarYear = 1;
inline constexpr int kLastCalendarYear = 9999;

// 28 to 31, by the calendar's own February rule.
int DaysInMonth(int year, int month);

// The date built from a year, a month and a day that may lie outside their ranges: a month past
// 12 (or below 1) carries into the following (earlier) years, then a day past the month's length
// (or below 1) carries into the following (earlier) months, so 31/02/2024 is 2/03/2024 and
// 0/03/2024 is 29/02/2024. None when the result lies outside the calendar.
std::optional<CalendarDate> CarryDate(long long year, long long month, long long day);

// `date` moved by `days` (either way); none when that leaves the calendar.
std::optional<CalendarDate> AddDays(const CalendarDate& date, long long days);

// `date` moved by `months` (either way), keeping its day of the month when the target month has
// it and taking the month's last day when it does not (31/01 + 1 month is 29/02 or 28/02); none
// when that leaves the calendar.
std::optional<CalendarDate> AddMonthsClamped(const CalendarDate& date, long long months);

// The stored date text of `date`, such as 7/03/2024.
std::string DateTextOf(const CalendarDate& date);

}  // namespace brindle
