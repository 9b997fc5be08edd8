#pragma once

#include <string>

#include "platform/Bytes.h"
#include "store/AppointmentRecord.h"

namespace brindle::test {

// A record with every field set, and its bytes laid out by hand.
inline AppointmentRecord SampleRecord() {
    return {.VideoFile = "1F",
            .ClipStart = 1.5f,
            .ClipEnd = 2.0f,
            .FullScreen = 1,
            .VideoAspect = 0,
            .LoopVideo = 1,
            .StartTime = "09:00",
            .EndTime = "10:00",
            .AllDay = 0,
            .VideoReminder = 1,
            .MemoReminder = 1,
            .EventDate = "7/03/2024",
            .Cancelled = 1,
            .Heading = "4A",
            .Body = "",
            .SeriesNumber = -2};
}

inline const Bytes kSampleRecordBytes = {
    0x02, 0x00, '1',  'F',                                        // VideoFile
    0x00, 0x00, 0xC0, 0x3F,                                       // ClipStart 1.5
    0x00, 0x00, 0x00, 0x40,                                       // ClipEnd 2.0
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00,                           // FullScreen, VideoAspect, Loop
    0x05, 0x00, '0',  '9',  ':',  '0',  '0',                      // StartTime
    0x05, 0x00, '1',  '0',  ':',  '0',  '0',                      // EndTime
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00,                           // AllDay, VideoRem, MemoRem
    0x09, 0x00, '7',  '/',  '0',  '3',  '/', '2', '0', '2', '4',  // EventDate
    0x01, 0x00,                                                   // Cancelled
    0x02, 0x00, '4',  'A',                                        // Heading
    0x00, 0x00,                                                   // Body
    0xFE, 0xFF, 0xFF, 0xFF,                                       // SeriesNumber -2
};

// The bytes of a record whose only non-blank field is its date.
inline Bytes DateOnlyRecordBytes(const std::string& date) {
    Bytes out(26, 0);  // VideoFile .. MemoReminder
    out.push_back(static_cast<std::uint8_t>(date.size()));
    out.push_back(0);
    out.insert(out.end(), date.begin(), date.end());
    out.insert(out.end(), 10, 0);  // Cancelled .. SeriesNumber
    return out;
}

}  // namespace brindle::test
