#pragma once

#include <string>

#include "calendar/MonthState.h"

namespace brindle {

struct CalendarForm;

// What the calendar window's controls are called where a person hears rather than sees them (a
// screen reader): a day cell by its full date and whether it holds an appointment, the selectors
// by what a click does, with the month they show.

// Day `index` + 1 of the shown month, e.g. "Tuesday 5 March 2024, appointment".
std::string DayCellName(const MonthState& m, const CalendarForm& window, int index);
// "March 2024".
std::string ShownMonthName(const MonthState& m);

inline constexpr const char* kMonthSelectorName = "Next month";
inline constexpr const char* kMonthSelectorHint = "Right-click for the previous month";
inline constexpr const char* kYearSelectorName = "Next year";
inline constexpr const char* kYearSelectorHint = "Right-click for the previous year";
inline constexpr const char* kPreferencesPictureName = "Preferences";

}  // namespace brindle
