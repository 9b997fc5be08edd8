#pragma once

#include <chrono>

namespace brindle {

// A moment of local time, as the user's wall clock shows it.
struct LocalDateTime {
    std::chrono::year_month_day Date{};
    std::chrono::seconds TimeOfDay{0};  // since local midnight

    int Year() const { return static_cast<int>(Date.year()); }
    int Month() const { return static_cast<int>(static_cast<unsigned>(Date.month())); }
    int Day() const { return static_cast<int>(static_cast<unsigned>(Date.day())); }
    bool operator==(const LocalDateTime&) const = default;
};

// The one source of "now". Logic takes the time from here and never reads the system clock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

}  // namespace brindle
