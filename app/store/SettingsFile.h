#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Bytes.h"
#include "platform/FileSystem.h"

namespace brindle {

// The one settings record, kept in VOD.amc in the program folder.
struct SettingsRecord {
    std::string SizeLetter;             // "L", "M" or "S"
    std::int16_t AppointmentCount = 0;  // upper bound of Appointments
    std::int32_t LastSeriesNumber = 0;  // last recurrence series handed out
    std::int16_t AutoReturn = 0;        // 1: back to the main video after a reminder or an edit
    std::int16_t SnoozeMinutes = 0;     // 10, 20, 30; 0 = no delayed reminder
    bool operator==(const SettingsRecord&) const = default;
};

inline constexpr const char* kSettingsFileName = "VOD.amc";

// The record's bytes: a 2-byte length and the letter(s), then the four numbers, little-endian.
Bytes EncodeSettings(const SettingsRecord& record);
// Reads a record from byte 0. Fields beyond the end read as empty text; numbers beyond the end
// keep the values `record` held. Tells whether the data held the whole record.
bool DecodeSettings(const Bytes& data, SettingsRecord& record);

// The largest settings record there can be: the longest letter text and the four numbers. A
// settings file larger than that is damaged.
inline constexpr std::size_t kMostSettingsBytes = 2 + 65535 + 2 + 4 + 2 + 2;

// The settings file of `folder` as a load reads it (ReadSetMember), no more of it than the
// largest record and a byte: Whole when it held a whole record and is not larger than any
// record. Raises FileError when it cannot be read.
struct SettingsFileStart {
    Bytes Data;
    std::uint64_t FileSize = 0;
    bool Whole = false;
};
SettingsFileStart ReadSettingsFile(FileSystem& files, const std::filesystem::path& folder,
                                   SettingsRecord& record);

}  // namespace brindle
