#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace brindle {

// Pins the local time zone for the test and for the programs it starts, and puts the old one
// back.
struct PinnedZone {
    std::string old;
    bool had = false;
    explicit PinnedZone(const char* zone) {
        if (const char* tz = getenv("TZ")) {
            old = tz;
            had = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~PinnedZone() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;
};

}  // namespace brindle
