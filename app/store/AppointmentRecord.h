#pragma once

#include <cstdint>
#include <string>

namespace brindle {

// One appointment occurrence, as kept in Details.amc. VideoFile, Heading and Body are held
// scrambled; the flags hold 0 or 1.
struct AppointmentRecord {
    std::string VideoFile{};
    float ClipStart = 0;
    float ClipEnd = 0;
    std::int16_t FullScreen = 0;
    std::int16_t VideoAspect = 0;
    std::int16_t LoopVideo = 0;
    std::string StartTime{};
    std::string EndTime{};
    std::int16_t AllDay = 0;
    std::int16_t VideoReminder = 0;
    std::int16_t MemoReminder = 0;
    std::string EventDate{};
    std::int16_t Cancelled = 0;
    std::string Heading{};
    std::string Body{};
    std::int32_t SeriesNumber = 0;
    bool operator==(const AppointmentRecord&) const = default;
};

// The date text of the main video record.
inline constexpr const char* kMainVideoDate = "00/00/00";

}  // namespace brindle
