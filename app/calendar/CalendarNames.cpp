/*
 * Builds English names for the shown month and for each day cell, giving weekday, date and whether
 * the day is marked.
 */
#include "calendar/CalendarNames.h"

#include "calendar/CalendarForm.h"
#include "calendar/MonthRendering.h"
#include "calendar/MonthState.h"

namespace brindle {

namespace {

constexpr const char* kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

}  // namespace

std::string ShownMonthName(const MonthState& m) {
    // A month outside 1 to 12 has no name, so only the year is given.
    if (m.ShownMonth < 1 || m.ShownMonth > 12)
        return std::to_string(m.ShownYear);
    return std::string(kMonths[m.ShownMonth - 1]) + " " + std::to_string(m.ShownYear);
}

std::string DayCellName(const MonthState& m, const CalendarForm& window, int index) {
    const int day = index + 1;
    std::string name;
    if (m.ShownMonth >= 1 && m.ShownMonth <= 12) {
        // The weekday as the calendar draws it (its own February rule included).
        const int weekday = (FirstWeekdayNumber(m.ShownMonth, m.ShownYear) - 1 + index) % 7;
        name = std::string(kWeekdays[weekday]) + " ";
    }
    name += std::to_string(day) + " " + ShownMonthName(m);
    // An index outside the 31 cells is never read and counts as no appointment; a visible marker
    // means an appointment.
    const bool marked = index >= 0 && index < 31 && window.Underscore[index].Visible;
    return name + (marked ? ", appointment" : ", no appointment");
}

}  // namespace brindle
