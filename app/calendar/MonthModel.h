#pragma once

#include <chrono>

#include "calendar/DayMarkers.h"
#include "calendar/MonthState.h"
#include "store/AppointmentList.h"

namespace brindle {

struct CalendarForm;

// `today` becomes today and the shown month.
void GetToday(MonthState& m, std::chrono::year_month_day today);

// What the month stepping works on: the calendar window, its month and the store it marks.
struct MonthView {
    MonthState& Month;
    CalendarForm& Window;
    const AppointmentList& Appointments;
};

// Mouse buttons: 1 next, 2 previous, anything else no step (but the month is redrawn).
void StepMonth(const MonthView& view, std::chrono::year_month_day today, int button);
void StepYear(const MonthView& view, std::chrono::year_month_day today, int button);
void GoToToday(const MonthView& view, std::chrono::year_month_day today);

// The keyboard's way through the calendar. The day focus starts on today in today's month, else
// on the 1st; moving it past either end of the month shows the month it lands in. Months step
// across the turn of the year, within the calendar's years.
int DayFocusStart(const MonthState& m);
void MoveDayFocus(const MonthView& view, std::chrono::year_month_day today, int days);
void StepShownMonth(const MonthView& view, std::chrono::year_month_day today, int months);
// Follows the calendar across midnight; run on every tick. Waits while the editor is shown.
void CheckDateRollover(const MonthView& view, bool editorShown, NextAppointment& next,
                       std::chrono::year_month_day today);

inline constexpr int kLowestYear = 1002;
inline constexpr int kHighestYear = 2998;

}  // namespace brindle
