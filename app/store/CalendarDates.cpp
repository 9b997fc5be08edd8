/*
 * Converts between calendar dates and day numbers counted from 1/01/0001, which is day 0, so
 * carrying, adding days and adding months become plain arithmetic mapped back to a date. DayNumber
 * goes from a year and month to a count. FromDayNumber goes back by four-year blocks.
 * DateOfDayNumber guards the calendar's bounds for every public function that ends in a day
 * number.
 */
#include "store/CalendarDates.h"

#include "store/DateText.h"

namespace brindle {
namespace {

constexpr long long kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr long long kDaysInFourYears = 4 * 365 + 1;

// Rounds toward minus infinity rather than toward zero, so years and month totals below zero still
// split correctly: FloorDiv(-1, 4) is 0 - 1 = -1, where -1 / 4 alone gives 0.
long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool IsLeapYear(long long year) {
    return year - 4 * FloorDiv(year, 4) == 0;
}

// Days from 1/01/0001 to the first day of `month` (1-12) of `year`, which may lie outside the
// calendar.
long long DayNumber(long long year, int month) {
    const long long before = year - 1;
    return 365 * before + FloorDiv(before, 4) + kDaysBeforeMonth[month - 1] +
           (month > 2 && IsLeapYear(year) ? 1 : 0);
}

// The day number of 31/12/9999, the highest that DateOfDayNumber accepts.
const long long kLastDayNumber = DayNumber(kLastCalendarYear, 12) + 30;

// The date of a day number within the calendar.
CalendarDate FromDayNumber(long long n) {
    const long long cycle = n / kDaysInFourYears;
    const long long rest = n % kDaysInFourYears;
    // Each block of 1461 days holds three 365-day years and then the leap year, and the cap keeps
    // that year's 366th day inside it: rest 1460 gives 1460 / 365 = 4, capped to 3, so day of year
    // 365 is 31/12.
    const long long inCycle = rest / 365 < 3 ? rest / 365 : 3;
    const int year = static_cast<int>(4 * cycle + inCycle + 1);
    long long dayOfYear = rest - 365 * inCycle;
    int month = 1;
    // The loop never passes December, so whatever days remain fall in it.
    while (month < 12 && dayOfYear >= DaysInMonth(year, month)) {
        dayOfYear -= DaysInMonth(year, month);
        ++month;
    }
    return {year, month, static_cast<int>(dayOfYear + 1)};
}

std::optional<CalendarDate> DateOfDayNumber(long long n) {
    if (n < 0 || n > kLastDayNumber)
        return std::nullopt;
    return FromDayNumber(n);
}

}  // namespace

int DaysInMonth(int year, int month) {
    switch (month) {
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

std::optional<CalendarDate> CarryDate(long long year, long long month, long long day) {
    // Far outside the calendar already: no carry of a day brings such a year back.
    constexpr long long kFar = 10'000'000;
    // These bounds keep year * 12 and the day sum below well within long long.
    if (year < -kFar || year > kFar || month < -kFar || month > kFar || day < -kFar * 400 ||
        day > kFar * 400)
        return std::nullopt;
    // Months carry into years first: month 13 of 2023 gives 2024 * 12, so y 2024 and m 1, while
    // month 0 of 2024 gives y 2023 and m 12.
    const long long months = year * 12 + (month - 1);
    const long long y = FloorDiv(months, 12);
    const int m = static_cast<int>(months - 12 * y) + 1;
    return DateOfDayNumber(DayNumber(y, m) + (day - 1));
}

std::optional<CalendarDate> AddDays(const CalendarDate& date, long long days) {
    // A step beyond this leaves the calendar from any date in it, and rejecting it first keeps the
    // sum below from overflowing.
    if (days < -kLastDayNumber - 1 || days > kLastDayNumber + 1)
        return std::nullopt;
    return DateOfDayNumber(DayNumber(date.Year, date.Month) + (date.Day - 1) + days);
}

std::optional<CalendarDate> AddMonthsClamped(const CalendarDate& date, long long months) {
    const long long total = static_cast<long long>(date.Year) * 12 + (date.Month - 1) + months;
    const long long y = FloorDiv(total, 12);
    if (y < kFirstCalendarYear || y > kLastCalendarYear)
        return std::nullopt;
    const int year = static_cast<int>(y);
    const int month = static_cast<int>(total - 12 * y) + 1;
    const int last = DaysInMonth(year, month);
    // The day is clamped to the month's length: 31/01/2023 plus 1 month lands in a 28-day
    // February, giving 28/02/2023.
    return CalendarDate{year, month, date.Day < last ? date.Day : last};
}

std::string DateTextOf(const CalendarDate& date) {
    return MakeDateText(date.Day, date.Month, date.Year);
}

}  // namespace brindle
