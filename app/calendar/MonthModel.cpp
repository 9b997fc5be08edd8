/*
 * Keeps the calendar window's shown month and today in a MonthState and moves them on mouse steps,
 * keyboard focus moves and midnight. Each step first changes the state, then StepTail clamps the
 * focused day to the new month's length, shows the today marker only in today's month, redraws the
 * month's pictures and re-marks its appointment days. GetToday has to run first so that the Today
 * fields hold a date for CheckDateRollover to compare against on each tick. StepYear, MoveDayFocus
 * and StepShownMonth keep the year within kLowestYear to kHighestYear, while StepMonth wraps the
 * month without touching the year.
 */
#include "calendar/MonthModel.h"

#include <algorithm>

#include "calendar/CalendarForm.h"
#include "calendar/MonthRendering.h"
#include "masklib/Codes.h"
#include "store/CalendarDates.h"

namespace brindle {

using namespace std::chrono;

namespace {

int DayOf(year_month_day d) {
    return static_cast<int>(static_cast<unsigned>(d.day()));
}
int MonthOf(year_month_day d) {
    return static_cast<int>(static_cast<unsigned>(d.month()));
}
int YearOf(year_month_day d) {
    return static_cast<int>(d.year());
}

void StepTail(const MonthView& v, year_month_day today) {
    MonthState& m = v.Month;
    // A focus of 31 in a 30-day month becomes 30; a focus of 0 (none yet) stays 0.
    m.FocusedDay = std::min(m.FocusedDay, DaysInMonth(m.ShownYear, m.ShownMonth));
    v.Window.ImgDayIndicator.Visible =
        MonthOf(today) == m.ShownMonth && YearOf(today) == m.ShownYear;
    DrawMonth(v.Window, m.ShownMonth, m.ShownYear);
    MarkAppointmentDays(v.Window, v.Appointments, m.ShownMonth, m.ShownYear);
}

}  // namespace

void GetToday(MonthState& m, year_month_day today) {
    m.TodayDay = DayOf(today);
    m.TodayMonth = MonthOf(today);
    m.TodayYear = YearOf(today);
    m.ShownMonth = m.TodayMonth;
    m.ShownYear = m.TodayYear;
}

void StepMonth(const MonthView& v, year_month_day today, int button) {
    MonthState& m = v.Month;
    // A state that GetToday has not filled is treated as January, so a right-click wraps it to
    // December.
    if (m.ShownMonth == 0)
        m.ShownMonth = 1;
    if (button == masklib::kLeftButton) {
        ++m.ShownMonth;
        if (m.ShownMonth > 12)
            m.ShownMonth = 1;
    }
    if (button == masklib::kRightButton) {
        --m.ShownMonth;
        if (m.ShownMonth <= 0)
            m.ShownMonth = 12;
    }
    StepTail(v, today);
}

void StepYear(const MonthView& v, year_month_day today, int button) {
    MonthState& m = v.Month;
    if (button == masklib::kLeftButton && m.ShownYear < kHighestYear)
        ++m.ShownYear;
    if (button == masklib::kRightButton && m.ShownYear > kLowestYear)
        --m.ShownYear;
    StepTail(v, today);
}

void GoToToday(const MonthView& v, year_month_day today) {
    MonthState& m = v.Month;
    m.ShownMonth = MonthOf(today);
    m.ShownYear = YearOf(today);
    m.FocusedDay = std::min(m.FocusedDay, DaysInMonth(m.ShownYear, m.ShownMonth));
    DrawMonth(v.Window, m.ShownMonth, m.ShownYear);
    MarkAppointmentDays(v.Window, v.Appointments, m.ShownMonth, m.ShownYear);
    v.Window.ImgDayIndicator.Visible = true;
    PlaceDayIndicator(v.Window, DayOf(today));
}

int DayFocusStart(const MonthState& m) {
    if (m.FocusedDay > 0)
        return m.FocusedDay;
    // With no key pressed yet: today's day when today's month is shown, else 1.
    return m.ShownMonth == m.TodayMonth && m.ShownYear == m.TodayYear ? m.TodayDay : 1;
}

void MoveDayFocus(const MonthView& v, year_month_day today, int days) {
    MonthState& m = v.Month;
    // For example, 1 March 2024 moved by -1 gives day 0, so the first loop steps back to February
    // and adds its 29 days, landing on 29 February 2024.
    int day = DayFocusStart(m) + days;
    int month = m.ShownMonth;
    int year = m.ShownYear;
    while (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += DaysInMonth(year, month);
    }
    while (day > DaysInMonth(year, month)) {
        day -= DaysInMonth(year, month);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // Leaving the calendar's years keeps both the focused day and the shown month as they were.
    if (year < kLowestYear || year > kHighestYear)
        return;  // the calendar ends there: the focus stays
    m.FocusedDay = day;
    // A move within the shown month changes only FocusedDay, and nothing is redrawn.
    if (month != m.ShownMonth || year != m.ShownYear) {
        m.ShownMonth = month;
        m.ShownYear = year;
        StepTail(v, today);
    }
}

void StepShownMonth(const MonthView& v, year_month_day today, int months) {
    MonthState& m = v.Month;
    const int focus = DayFocusStart(m);
    // Months are counted from year 0, so December 2024 plus 1 gives 2024*12 + 11 + 1 = 24300,
    // which is January 2025.
    const int index = m.ShownYear * 12 + (m.ShownMonth - 1) + months;
    if (index / 12 < kLowestYear || index / 12 > kHighestYear)
        return;
    m.ShownYear = index / 12;
    m.ShownMonth = index % 12 + 1;
    // The focus is carried over and then clamped by StepTail, so 31 January stepped by one month
    // focuses the last day of February.
    m.FocusedDay = focus;
    StepTail(v, today);
}

void CheckDateRollover(const MonthView& v, bool editorShown, NextAppointment& next,
                       year_month_day today) {
    MonthState& m = v.Month;
    // Only the day number is compared, and any crossing of midnight changes it.
    if (DayOf(today) == m.TodayDay)
        return;
    // TodayDay is left as it was, so the next tick tries again once the editor has closed.
    if (editorShown)
        return;
    PlaceDayIndicator(v.Window, DayOf(today));
    if (MonthOf(today) != m.TodayMonth) {
        // A new month also moves the view to today's month, whatever month was shown; within the
        // same month the shown month stays.
        GetToday(m, today);
        DrawMonth(v.Window, m.TodayMonth, m.TodayYear);
        MarkAppointmentDays(v.Window, v.Appointments, m.TodayMonth, m.TodayYear);
    } else {
        m.TodayDay = DayOf(today);
    }
    RefreshNextAppointment(next, v.Appointments, today);
}

}  // namespace brindle
