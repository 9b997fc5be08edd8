#pragma once

#include <cstdint>

namespace brindle {

struct Program;

// Monday = 1 ... Sunday = 7, the weekday of the 1st of the month.
int FirstWeekdayNumber(int month, int year);
// 31, 30, or for February 29 in years divisible by 4 and 28 otherwise (the calendar's own rule).
int MonthLength(int month, int year);

// Today's day, month and year; they also become today and the shown month.
void GetToday(Program& program, std::int16_t& day, std::int16_t& month, std::int16_t& year);
// Mouse buttons: 1 next, 2 previous, anything else no step (but the month is redrawn).
void StepMonth(Program& program, int button);
void StepYear(Program& program, int button);
void GoToToday(Program& program);
// Follows the calendar across midnight; run on every tick.
void CheckDateRollover(Program& program);

inline constexpr int kLowestYear = 1002;
inline constexpr int kHighestYear = 2998;

}  // namespace brindle
