#include "events/Settings.h"

#include <algorithm>

#include "events/Program.h"
#include "platform/FileIo.h"
#include "platform/Windows.h"

namespace brindle {

void ReadSettings(Program& program, std::string& letter) {
    Bytes data;
    try {
        data = ReadSetMember(*program.Data.Files, program.Data.Path, kSettingsFileName);
    } catch (const FileError& e) {
        program.desktop.ShowMessage(std::string("Brindle cannot read its settings file. ") +
                                    e.what());
    }
    program.Settings.SizeLetter.clear();
    DecodeSettings(data, program.Settings);
    // Until the appointment file is read, the count on disk is the one the settings give.
    program.Store.SavedCount = std::max<int>(0, program.Settings.AppointmentCount);
    letter = program.Settings.SizeLetter;
}

void SaveSettings(Program& program) {
    program.Settings.SizeLetter = CurrentSizeLetter(program.CalendarWindow);
    SaveSettingsFile(program.Settings, program.Store, program.Data, program.desktop);
}

bool SaveAppointments(Program& program) {
    program.Settings.SizeLetter = CurrentSizeLetter(program.CalendarWindow);
    return SaveAppointments(program.Store, program.Settings, program.Data, program.desktop);
}

}  // namespace brindle
