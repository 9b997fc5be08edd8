/*
 * Turns the one settings record into bytes and back, and reads it from the settings file of a
 * folder. EncodeSettings and DecodeSettings share a single field order, so the two must change
 * together. ReadSettingsFile reads the start of the file, decodes it into the caller's record, and
 * judges whether the file is whole.
 */
#include "store/SettingsFile.h"

#include "platform/FileSet.h"

namespace brindle {

Bytes EncodeSettings(const SettingsRecord& record) {
    Bytes out;
    ByteWriter w(out);
    w.WriteText(record.SizeLetter);
    w.WriteInt16(record.AppointmentCount);
    w.WriteInt32(record.LastSeriesNumber);
    w.WriteInt16(record.AutoReturn);
    w.WriteInt16(record.SnoozeMinutes);
    return out;
}

bool DecodeSettings(const Bytes& data, SettingsRecord& record) {
    ByteReader r(data);
    record.SizeLetter = r.ReadText();
    // A number the file does not hold keeps the value it had.
    auto keep = [&](auto& field, auto value) {
        if (!r.Overran())
            field = value;
    };
    // Each read runs before keep is called, so Overran tells whether this very number was cut
    // short.
    keep(record.AppointmentCount, r.ReadInt16());
    keep(record.LastSeriesNumber, r.ReadInt32());
    keep(record.AutoReturn, r.ReadInt16());
    keep(record.SnoozeMinutes, r.ReadInt16());
    return !r.Overran();
}

SettingsFileStart ReadSettingsFile(FileSystem& files, const std::filesystem::path& folder,
                                   SettingsRecord& record) {
    SettingsFileStart start;
    // One byte past the largest record is read so that a file too long to be any record shows up
    // as larger than kMostSettingsBytes.
    start.Data = ReadSetMemberStart(files, folder, kSettingsFileName, kMostSettingsBytes + 1,
                                    &start.FileSize);
    start.Whole = DecodeSettings(start.Data, record) && start.Data.size() <= kMostSettingsBytes;
    return start;
}

}  // namespace brindle
