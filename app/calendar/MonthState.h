#pragma once

namespace brindle {

// The shown month and today, as the calendar window knows them.
struct MonthState {
    int ShownMonth = 0;
    int ShownYear = 0;
    int TodayDay = 0;
    int TodayMonth = 0;
    int TodayYear = 0;
};

}  // namespace brindle
