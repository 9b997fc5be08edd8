#pragma once

#include "platform/Clock.h"

namespace brindle::test {

// A clock the test sets by hand.
class FakeClock : public Clock {
  public:
    FakeClock() { Set(2025, 3, 10, 9, 0, 0); }
    LocalDateTime Now() const override { return now_; }

    void Set(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
        now_.Date = std::chrono::year{year} / month / day;
        now_.TimeOfDay =
            std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second};
    }
    // Moves the clock on, crossing midnight as the calendar does.
    void Advance(std::chrono::seconds by) {
        using namespace std::chrono;
        const auto total = sys_days{now_.Date} + now_.TimeOfDay + by;
        const auto day = floor<days>(total);
        now_.Date = year_month_day{day};
        now_.TimeOfDay = duration_cast<seconds>(total - day);
    }

  private:
    LocalDateTime now_;
};

}  // namespace brindle::test
