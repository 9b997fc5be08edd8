#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace brindle::agenda {

// A recurrence rule (RRULE value) whose occurrences from the first of `dates` are exactly `dates`
// (ascending, two or more): a step of days or weeks, of months or years on the same day of the
// month, on the month's last day, or on the 29th or 30th and the last day of a shorter month
// (BYMONTHDAY=30,-1;BYSETPOS=1, as the program's monthly series from the 30th). None when no such
// rule gives exactly these dates (a date of the series replaced by a later save leaves a gap).
// Every rule offered is checked by expanding it with libical, and given as libical writes it.
std::optional<std::string> RuleForDays(const std::vector<std::chrono::sys_days>& dates);

}  // namespace brindle::agenda
