#include "calendar/MonthModel.h"

#include <chrono>

#include "Program.h"
#include "calendar/CalendarForm.h"
#include "calendar/DayMarkers.h"
#include "calendar/MonthRendering.h"

namespace brindle {

using namespace std::chrono;

int FirstWeekdayNumber(int month, int year) {
    const weekday wd{sys_days{std::chrono::year{year} / month / 1}};
    const int w = static_cast<int>(wd.c_encoding()) + 1;  // Sunday = 1 ... Saturday = 7
    return ((w + 5) % 7) + 1;
}

int MonthLength(int month, int year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return year % 4 == 0 ? 29 : 28;
        default:
            return 31;
    }
}

void GetToday(Program& program, std::int16_t& day, std::int16_t& month, std::int16_t& year) {
    const LocalDateTime now = program.clock.Now();
    day = static_cast<std::int16_t>(now.Day());
    month = static_cast<std::int16_t>(now.Month());
    year = static_cast<std::int16_t>(now.Year());
    MonthState& m = program.Month;
    m.TodayDay = day;
    m.TodayMonth = month;
    m.TodayYear = year;
    m.ShownMonth = month;
    m.ShownYear = year;
}

namespace {

void StepTail(Program& program) {
    const LocalDateTime now = program.clock.Now();
    MonthState& m = program.Month;
    program.CalendarWindow->ImgDayIndicator.Visible =
        now.Month() == m.ShownMonth && now.Year() == m.ShownYear;
    DrawMonth(program, m.ShownMonth, m.ShownYear);
    MarkAppointmentDays(program, m.ShownMonth, m.ShownYear);
}

}  // namespace

void StepMonth(Program& program, int button) {
    MonthState& m = program.Month;
    if (m.ShownMonth == 0)
        m.ShownMonth = 1;
    if (button == 1) {
        ++m.ShownMonth;
        if (m.ShownMonth > 12)
            m.ShownMonth = 1;
    }
    if (button == 2) {
        --m.ShownMonth;
        if (m.ShownMonth <= 0)
            m.ShownMonth = 12;
    }
    StepTail(program);
}

void StepYear(Program& program, int button) {
    MonthState& m = program.Month;
    if (button == 1 && m.ShownYear < kHighestYear)
        ++m.ShownYear;
    if (button == 2 && m.ShownYear > kLowestYear)
        --m.ShownYear;
    StepTail(program);
}

void GoToToday(Program& program) {
    const LocalDateTime now = program.clock.Now();
    MonthState& m = program.Month;
    m.ShownMonth = static_cast<std::int16_t>(now.Month());
    m.ShownYear = static_cast<std::int16_t>(now.Year());
    DrawMonth(program, m.ShownMonth, m.ShownYear);
    MarkAppointmentDays(program, m.ShownMonth, m.ShownYear);
    program.CalendarWindow->ImgDayIndicator.Visible = true;
    PlaceDayIndicator(program, static_cast<std::int16_t>(now.Day()));
}

void CheckDateRollover(Program& program) {
    const LocalDateTime now = program.clock.Now();
    MonthState& m = program.Month;
    if (now.Day() == m.TodayDay)
        return;
    if (const Form* editor = program.forms.Find("VideoForm"); editor && editor->Visible)
        return;
    PlaceDayIndicator(program, static_cast<std::int16_t>(now.Day()));
    if (now.Month() != m.TodayMonth) {
        std::int16_t d = 0, mo = 0, y = 0;
        GetToday(program, d, mo, y);
        DrawMonth(program, mo, y);
        MarkAppointmentDays(program, mo, y);
    } else {
        m.TodayDay = static_cast<std::int16_t>(now.Day());
    }
    RefreshNextAppointment(program);
}

}  // namespace brindle
