#pragma once

namespace brindle {

struct CalendarForm;

// Drawing a month swaps pictures on the calendar window; no day ever moves.
void DrawMonth(CalendarForm& window, int month, int year);
void ShowMonthLength(CalendarForm& window, int month, int year);
void DrawMonthName(CalendarForm& window, int month);
void DrawYear(CalendarForm& window, int year);
void PlaceDayIndicator(CalendarForm& window, int day);

}  // namespace brindle
