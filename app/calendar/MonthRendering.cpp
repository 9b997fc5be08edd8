#include "calendar/MonthRendering.h"

#include "Program.h"
#include "calendar/CalendarForm.h"
#include "calendar/MonthModel.h"

namespace brindle {

void DrawMonth(Program& program, int month, int year) {
    CalendarForm& w = *program.CalendarWindow;
    if (month >= 1 && month <= 12) {
        const int k = FirstWeekdayNumber(month, year);
        w.ImgLeftLetters.Picture = k;
        w.ImgRightLetters.Picture = k;
        w.ImgBottomLetters.Picture = k;
    }
    ShowMonthLength(program, month, year);
    DrawMonthName(program, month);
    DrawYear(program, year);
}

void ShowMonthLength(Program& program, int month, int year) {
    if (month < 1 || month > 12)
        return;
    CalendarForm& w = *program.CalendarWindow;
    const int length = MonthLength(month, year);
    w.ImgCover1.Visible = length == 30;
    w.ImgCover2.Visible = length == 29;
    w.ImgCover3.Visible = length == 28;
    for (int day = 29; day <= 31; ++day)
        w.DaySelect[day - 1].Enabled = day <= length;
}

void DrawMonthName(Program& program, int month) {
    if (month < 1 || month > 12)
        return;
    program.CalendarWindow->ImgMonth.Picture = month;
}

void DrawYear(Program& program, int year) {
    auto& digits = program.CalendarWindow->ImgYearPos;
    for (auto& d : digits)
        d.Visible = false;
    auto picture = [](int digit) { return digit == 0 ? 10 : digit; };
    digits[3].Picture = picture(year % 10);
    digits[2].Picture = picture((year / 10) % 10);
    digits[1].Picture = picture((year / 100) % 10);
    digits[0].Picture = picture((year / 1000) % 10);
    for (auto& d : digits)
        d.Visible = true;
}

void PlaceDayIndicator(Program& program, int day) {
    if (day >= 32 || day <= 0)
        return;
    CalendarForm& w = *program.CalendarWindow;
    w.ImgDayIndicator.Left = w.DaySelect[day - 1].Left;
    w.ImgDayIndicator.Top = w.DaySelect[day - 1].Top;
}

}  // namespace brindle
