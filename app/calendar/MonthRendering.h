#pragma once

namespace brindle {

struct CalendarForm;

// Monday = 1 ... Sunday = 7, the weekday of the 1st of the month.
int FirstWeekdayNumber(int month, int year);

// Drawing a month swaps pictures on the calendar window; no day ever moves.
void DrawMonth(CalendarForm& window, int month, int year);
void ShowMonthLength(CalendarForm& window, int month, int year);
void DrawMonthName(CalendarForm& window, int month);
void DrawYear(CalendarForm& window, int year);
void PlaceDayIndicator(CalendarForm& window, int day);

}  // namespace brindle
