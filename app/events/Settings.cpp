/*
 * Ties the settings file's read and saves to the program's state. The read decides how the store
 * treats the file, and each save first records the size letter of the current calendar window.
 */
#include "events/Settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "calendar/CalendarWindow.h"
#include "events/Program.h"
#include "platform/FileIo.h"

namespace brindle {

void ReadSettings(Program& program, std::string& letter) {
    bool readable = true;
    bool whole = false;
    // It is emptied before the read so that an earlier letter cannot remain, and emptied again in
    // the catch so that a failed read gives no letter.
    program.Settings.SizeLetter.clear();
    try {
        whole = ReadSettingsFile(*program.Data.Files, program.Data.Path, program.Settings).Whole;
    } catch (const FileError& e) {
        readable = false;
        program.Settings.SizeLetter.clear();
        program.desktop.ShowMessage(std::string("Brindle cannot read its settings file. ") +
                                    e.what());
    }
    // An unreadable file counts as existing, so it is judged Damaged rather than Missing. For
    // example, a whole read gives Whole, and an absent file gives Missing. ec keeps a failed
    // status check from throwing.
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(
                            program.Data.Path / kSettingsFileName, ec)) ||
                        !readable;
    AppointmentStore& store = program.Store;
    store.SettingsFile = whole && readable ? SettingsFileState::Whole
                         : exists          ? SettingsFileState::Damaged
                                           : SettingsFileState::Missing;
    // The count is checked against the appointment file by its load; until then nothing writes
    // the settings file.
    store.CountPending = true;
    // A negative count in the file is taken as 0.
    store.SavedCount = std::max<int>(0, program.Settings.AppointmentCount);
    letter = program.Settings.SizeLetter;
}

void SaveSettings(Program& program) {
    // The letter is taken at save time, so the record holds the window shown now.
    program.Settings.SizeLetter = CurrentSizeLetter(program.CalendarWindow);
    SaveSettingsFile(program.Settings, program.Store, program.Data, program.desktop);
}

bool SaveAppointments(Program& program) {
    program.Settings.SizeLetter = CurrentSizeLetter(program.CalendarWindow);
    return SaveAppointments(program.Store, program.Settings, program.Data, program.desktop);
}

}  // namespace brindle
