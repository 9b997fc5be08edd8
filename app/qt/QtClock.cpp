/*
 * Turns the real-time clock into a local date and time. It re-reads the zone's UTC offset only
 * when the UTC minute or the TZ value has changed since the last call.
 */
#include "qt/QtClock.h"

#include <chrono>
#include <cstdlib>

namespace brindle::qt {

LocalDateTime QtClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::time_t minute = now.tv_sec / 60;
    const char* zone = std::getenv("TZ");
    const bool sameZone = zone ? hadZone_ && zone_ == zone : !hadZone_;
    if (minute != minute_ || !sameZone) {
        tzset();  // the zone as it is now: TZ, or the system's zone file
        std::tm local{};
        localtime_r(&now.tv_sec, &local);
        offset_ = local.tm_gmtoff;
        minute_ = minute;
        hadZone_ = zone != nullptr;
        zone_ = zone ? zone : "";
    }
    using namespace std::chrono;
    // Example: tv_sec 3600 with offset_ 7200 gives local second 10800, which is day 1970-01-01 at
    // 3:00.
    const sys_seconds local{seconds{now.tv_sec + offset_}};
    const sys_days day = floor<days>(local);
    LocalDateTime result;
    result.Date = year_month_day{day};
    result.TimeOfDay = local - day;
    return result;
}

}  // namespace brindle::qt
