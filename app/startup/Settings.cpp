/*
 * Stores the settings record as its size letter followed by four integers, in the order
 * EncodeSettings writes and DecodeSettings reads, so the two must change together. Reading fills
 * program.Settings and hands the letter back to start-up. Saving takes the letter from the
 * calendar window being shown.
 */
#include "startup/Settings.h"

#include "Program.h"
#include "platform/FileIo.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"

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

void DecodeSettings(const Bytes& data, SettingsRecord& record) {
    ByteReader r(data);
    record.SizeLetter = r.ReadText();
    // A number the file does not hold keeps the value it had.
    auto keep = [&](auto& field, auto value) {
        // The read has already advanced the position, so a position past the end means the number
        // was cut off. Worked: a file holding only the letter and AppointmentCount keeps the other
        // three numbers at their prior values.
        if (r.Position() <= data.size())
            field = value;
    };
    keep(record.AppointmentCount, r.ReadInt16());
    keep(record.LastSeriesNumber, r.ReadInt32());
    keep(record.AutoReturn, r.ReadInt16());
    keep(record.SnoozeMinutes, r.ReadInt16());
}

void ReadSettings(Program& program, std::string& letter) {
    const auto path = program.ProgramFolder / kSettingsFileName;
    Bytes data;
    try {
        data = ReadFileBytes(path);
    } catch (const FileError& e) {
        // Decoding still runs, over empty data, so the numbers it cannot read keep the values they
        // held.
        program.desktop.ShowMessage(std::string("Brindle cannot read its settings file. ") +
                                    e.what());
    }
    program.Settings.SizeLetter.clear();
    DecodeSettings(data, program.Settings);
    letter = program.Settings.SizeLetter;
}

void SaveSettings(Program& program) {
    program.Settings.SizeLetter = CurrentSizeLetter(program);
    WriteDataFile(program, kSettingsFileName, EncodeSettings(program.Settings), "settings");
}

}  // namespace brindle
