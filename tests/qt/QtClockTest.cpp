// The wall clock reads the zone once a minute, yet a change of zone shows at once.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "fakes/PinnedZone.h"
#include "qt/QtClock.h"

namespace brindle::qt {
namespace {

LocalDateTime LibcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    LocalDateTime now;
    now.Date = std::chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
    now.TimeOfDay = std::chrono::seconds{local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec};
    return now;
}

TEST(QtClockTest, ShowsTheLocalTimeOfEachZoneItIsSwitchedTo) {
    const QtClock clock;
    // One clock through zones of whole, half and three-quarter hours either side of UTC, back and
    // forth within the same minute.
    for (const char* zone : {"UTC", "Asia/Kolkata", "America/St_Johns", "Pacific/Chatham",
                             "Pacific/Kiritimati", "Pacific/Pago_Pago", "UTC", "Asia/Kolkata"}) {
        SCOPED_TRACE(zone);
        const PinnedZone pinned(zone);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const LocalDateTime before = LibcNow();
            const LocalDateTime now = clock.Now();
            const LocalDateTime after = LibcNow();
            if (before != after)
                continue;  // a second went by: read again
            EXPECT_EQ(now, before);
            break;
        }
    }
}

}  // namespace
}  // namespace brindle::qt
