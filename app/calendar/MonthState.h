#pragma once

namespace brindle {

// The shown month and today, as the calendar window knows them.
struct MonthState {
    int ShownMonth = 0;
    int ShownYear = 0;
    int TodayDay = 0;
    int TodayMonth = 0;
    int TodayYear = 0;
    // The day of the shown month that holds the keyboard focus; 0 until a key moves it.
    int FocusedDay = 0;
};

}  // namespace brindle
