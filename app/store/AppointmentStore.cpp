#include "store/AppointmentStore.h"

#include <string>

#include "Program.h"
#include "platform/FileIo.h"
#include "startup/DataFiles.h"
#include "startup/Settings.h"
#include "store/AppointmentFile.h"

namespace brindle {

AppointmentStoreFull::AppointmentStoreFull()
    : std::overflow_error("The appointment store is full: it holds " +
                          std::to_string(kMaxAppointmentCount) +
                          " appointments, the most Brindle can keep. Delete some before adding "
                          "new ones.") {}

namespace {

std::filesystem::path AppointmentFilePath(const Program& program) {
    return program.ProgramFolder / kAppointmentFileName;
}

// Takes the count from the settings; a negative one (a damaged VOD.amc) becomes 0.
std::size_t StoredCount(Program& program) {
    const std::int16_t count = program.Settings.AppointmentCount;
    if (count >= 0)
        return static_cast<std::size_t>(count);
    program.desktop.ShowMessage("The settings file \"" +
                                (program.ProgramFolder / kSettingsFileName).string() +
                                "\" is damaged: it gives " + std::to_string(count) +
                                " as the number of appointments. Brindle starts with no "
                                "appointments.");
    program.Settings.AppointmentCount = 0;
    return 0;
}

}  // namespace

void LoadAppointments(Program& program) {
    AppointmentStore& store = program.Store;
    const std::size_t count = StoredCount(program);
    const auto path = AppointmentFilePath(program);
    Bytes data;
    store.FileUnreadable = false;
    try {
        data = ReadFileBytes(path);
    } catch (const FileError& e) {
        store.FileUnreadable = true;
        program.desktop.ShowMessage(
            std::string("Brindle cannot read its appointment file, so it starts without your "
                        "appointments and will not save any until the file can be read.\n\n") +
            e.what());
    }
    AppointmentFileContents contents = DecodeAppointmentFile(data, count + 1);
    store.Appointments = std::move(contents.Records);
    if (!store.FileUnreadable && contents.WholeRecords < count) {
        program.desktop.ShowMessage(
            "The appointment file \"" + path.string() + "\" is shorter than it should be: it " +
            "holds " + std::to_string(contents.WholeRecords) + " of the " + std::to_string(count) +
            " appointments the settings file counts. The missing ones "
            "are left blank.");
    }
}

void SaveAppointments(Program& program) {
    AppointmentStore& store = program.Store;
    if (store.Appointments.empty())
        store.Appointments.resize(1);
    if (store.FileUnreadable) {
        program.desktop.ShowMessage(
            "Brindle did not save your appointments, because it could "
            "not read the appointment file \"" +
            AppointmentFilePath(program).string() + "\" when it started and would write over it.");
        return;
    }
    Bytes bytes;
    try {
        bytes = EncodeAppointmentFile(store.Appointments);
    } catch (const RecordTooLong& e) {
        program.desktop.ShowMessage(std::string("Brindle did not save your appointments. ") +
                                    e.what());
        return;
    }
    if (!WriteDataFile(program, kAppointmentFileName, bytes, "appointments"))
        return;
    // The settings count always describes the file just written.
    program.Settings.AppointmentCount = static_cast<std::int16_t>(store.Appointments.size() - 1);
    SaveSettings(program);
}

bool FindAppointmentForDate(Program& program) {
    AppointmentStore& store = program.Store;
    const std::string& date = store.WorkingAppointment.EventDate;
    for (std::size_t i = 0; i < store.Appointments.size(); ++i) {
        if (store.Appointments[i].EventDate == date) {
            store.FoundIndex = static_cast<std::int16_t>(i);
            return true;
        }
    }
    store.FoundIndex = 0;
    return false;
}

void StoreWorkingAppointment(Program& program) {
    AppointmentStore& store = program.Store;
    if (store.Appointments.empty())
        store.Appointments.resize(1);
    if (FindAppointmentForDate(program)) {
        store.Appointments[static_cast<std::size_t>(store.FoundIndex)] = store.WorkingAppointment;
        return;
    }
    const std::size_t upper = store.Appointments.size() - 1;
    if (upper >= static_cast<std::size_t>(kMaxAppointmentCount))
        throw AppointmentStoreFull();
    store.Appointments[upper] = store.WorkingAppointment;
    store.Appointments.emplace_back();
    program.Settings.AppointmentCount = static_cast<std::int16_t>(upper + 1);
}

}  // namespace brindle
