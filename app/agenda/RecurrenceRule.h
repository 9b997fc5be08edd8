#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace brindle::agenda {

// A recurrence rule (RRULE value) whose occurrences from the first of `dates` are exactly `dates`
// (ascending, two or more): a step of days or weeks, of months or years on the same day of the
// month, or on the month's last day. None when no such rule gives exactly these dates (a monthly
// series from the 30th passes February on its last day; RFC 5545 would leave February out).
// Every rule offered is checked by expanding it with libical, and given as libical writes it.
std::optional<std::string> RuleForDays(const std::vector<std::chrono::sys_days>& dates);

}  // namespace brindle::agenda
