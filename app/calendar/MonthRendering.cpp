/*
 * Turns a month and a year into picture numbers on the calendar window. The weekday of the 1st
 * picks the letter pictures, the month's length picks a cover and disables days 29-31 as needed,
 * and the month and the year each get their own pictures. A month outside 1-12 leaves the month
 * pictures as they were, but its year is still drawn.
 */
#include "calendar/MonthRendering.h"

#include <chrono>

#include "calendar/CalendarForm.h"
#include "store/CalendarDates.h"

namespace brindle {

int FirstWeekdayNumber(int month, int year) {
    using namespace std::chrono;
    const weekday wd{sys_days{std::chrono::year{year} / month / 1}};
    const int w = static_cast<int>(wd.c_encoding()) + 1;  // Sunday = 1 ... Saturday = 7
    // Sunday is 1 + 5 = 6, then 6 % 7 + 1 = 7; Monday is 2 + 5 = 7, then 0 + 1 = 1.
    return ((w + 5) % 7) + 1;
}

void DrawMonth(CalendarForm& w, int month, int year) {
    if (month >= 1 && month <= 12) {
        const int k = FirstWeekdayNumber(month, year);
        w.ImgLeftLetters.Picture = k;
        w.ImgRightLetters.Picture = k;
        w.ImgBottomLetters.Picture = k;
    }
    ShowMonthLength(w, month, year);
    DrawMonthName(w, month);
    DrawYear(w, year);
}

void ShowMonthLength(CalendarForm& w, int month, int year) {
    if (month < 1 || month > 12)
        return;
    const int length = DaysInMonth(year, month);
    w.ImgCover1.Visible = length == 30;
    w.ImgCover2.Visible = length == 29;
    w.ImgCover3.Visible = length == 28;
    for (int day = 29; day <= 31; ++day)
        w.DaySelect[day - 1].Enabled = day <= length;
}

void DrawMonthName(CalendarForm& w, int month) {
    if (month < 1 || month > 12)
        return;
    w.ImgMonth.Picture = month;
}

void DrawYear(CalendarForm& w, int year) {
    auto& digits = w.ImgYearPos;
    for (auto& d : digits)
        d.Visible = false;
    // A 0 digit uses picture 10, so 2024 gives pictures 2, 10, 2, 4 from the left.
    auto picture = [](int digit) { return digit == 0 ? 10 : digit; };
    digits[3].Picture = picture(year % 10);
    digits[2].Picture = picture((year / 10) % 10);
    digits[1].Picture = picture((year / 100) % 10);
    digits[0].Picture = picture((year / 1000) % 10);
    for (auto& d : digits)
        d.Visible = true;
}

void PlaceDayIndicator(CalendarForm& w, int day) {
    // A day outside 1-31 leaves the indicator where it is.
    if (day >= 32 || day <= 0)
        return;
    w.ImgDayIndicator.Left = w.DaySelect[day - 1].Left;
    w.ImgDayIndicator.Top = w.DaySelect[day - 1].Top;
}

}  // namespace brindle
