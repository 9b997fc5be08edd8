#include "store/AppointmentStore.h"

#include <optional>
#include <string>

#include "platform/FileIo.h"
#include "store/AppointmentFile.h"

namespace brindle {

AppointmentStoreFull::AppointmentStoreFull()
    : std::overflow_error("The appointment store is full: it holds " +
                          std::to_string(kMaxAppointmentCount) +
                          " appointments, the most Brindle can keep. Delete some before adding "
                          "new ones.") {}

namespace {

// Takes the count from the settings; a negative one (a damaged VOD.amc) becomes 0.
std::size_t StoredCount(SettingsRecord& settings, const DataFolder& folder, Desktop& desktop) {
    const std::int16_t count = settings.AppointmentCount;
    if (count >= 0)
        return static_cast<std::size_t>(count);
    desktop.ShowMessage("The settings file \"" + (folder.Path / kSettingsFileName).string() +
                        "\" is damaged: it gives " + std::to_string(count) +
                        " as the number of appointments. Brindle starts with no "
                        "appointments.");
    settings.AppointmentCount = 0;
    return 0;
}

}  // namespace

void LoadAppointments(AppointmentStore& store, SettingsRecord& settings, DataFolder& folder,
                      Desktop& desktop) {
    const std::size_t count = StoredCount(settings, folder, desktop);
    const auto path = folder.Path / kAppointmentFileName;
    Bytes data;
    store.FileUnreadable = false;
    store.Unsaved = false;
    try {
        data = ReadSetMember(*folder.Files, folder.Path, kAppointmentFileName);
    } catch (const FileError& e) {
        store.FileUnreadable = true;
        desktop.ShowMessage(
            std::string("Brindle cannot read its appointment file, so it starts without your "
                        "appointments and will not save any until the file can be read.\n\n") +
            e.what());
    }
    AppointmentFileContents contents = DecodeAppointmentFile(std::move(data), count + 1);
    store.Appointments = std::move(contents.Records);
    store.SavedCount = static_cast<int>(count);
    if (!store.FileUnreadable && contents.WholeRecords < count) {
        store.SavedCount = static_cast<int>(contents.WholeRecords);
        desktop.ShowMessage(
            "The appointment file \"" + path.string() + "\" is shorter than it should be: it " +
            "holds " + std::to_string(contents.WholeRecords) + " of the " + std::to_string(count) +
            " appointments the settings file counts. The missing ones "
            "are left blank.");
    }
}

bool SaveAppointments(AppointmentStore& store, SettingsRecord& settings, DataFolder& folder,
                      Desktop& desktop, OldBytes old) {
    if (store.Appointments.empty())
        store.Appointments.resize(1);
    if (store.FileUnreadable) {
        desktop.ShowMessage(
            "Brindle did not save your appointments, because it could "
            "not read the appointment file \"" +
            (folder.Path / kAppointmentFileName).string() +
            "\" when it started and would write over it.");
        return false;
    }
    const auto count = static_cast<std::int16_t>(store.Appointments.size() - 1);
    SettingsRecord counted = settings;
    counted.AppointmentCount = count;
    const bool keep = old == OldBytes::Keep && !store.WriteAnew;
    auto withOld = [&](const char* name, Bytes head) {
        return keep ? WithOldTail(folder, name, std::move(head)) : head;
    };
    std::vector<FileContents> pair;
    try {
        pair = {{kSettingsFileName, withOld(kSettingsFileName, EncodeSettings(counted))},
                {kAppointmentFileName, withOld(kAppointmentFileName, store.Appointments.Encode())}};
    } catch (const RecordTooLong& e) {
        store.Unsaved = true;
        desktop.ShowMessage(std::string("Brindle did not save your appointments. ") + e.what());
        return false;
    } catch (const FileError& e) {
        store.Unsaved = true;
        TellCannotSave(folder, desktop, "appointments", e.what());
        return false;
    }
    if (!WriteDataFiles(folder, desktop, pair, "appointments")) {
        store.Unsaved = true;
        return false;
    }
    settings.AppointmentCount = count;
    store.SavedCount = count;
    store.Unsaved = false;
    store.WriteAnew = false;
    return true;
}

bool SaveSettingsFile(const SettingsRecord& settings, const AppointmentStore& store,
                      DataFolder& folder, Desktop& desktop) {
    SettingsRecord onDisk = settings;
    onDisk.AppointmentCount = static_cast<std::int16_t>(store.SavedCount);
    Bytes bytes;
    try {
        bytes = WithOldTail(folder, kSettingsFileName, EncodeSettings(onDisk));
    } catch (const FileError& e) {
        TellCannotSave(folder, desktop, "settings", e.what());
        return false;
    }
    return WriteDataFiles(folder, desktop, {{kSettingsFileName, std::move(bytes)}}, "settings");
}

bool FindAppointmentForDate(AppointmentStore& store) {
    const std::optional<std::size_t> found =
        store.Appointments.FindDate(store.WorkingAppointment.EventDate);
    store.FoundIndex = found ? static_cast<int>(*found) : 0;
    return found.has_value();
}

void StoreWorkingAppointment(AppointmentStore& store, SettingsRecord& settings) {
    if (store.Appointments.empty())
        store.Appointments.resize(1);
    if (FindAppointmentForDate(store)) {
        store.Appointments.Set(static_cast<std::size_t>(store.FoundIndex),
                               store.WorkingAppointment);
        store.Unsaved = true;
        return;
    }
    const std::size_t upper = store.Appointments.size() - 1;
    if (upper >= static_cast<std::size_t>(kMaxAppointmentCount))
        throw AppointmentStoreFull();
    store.Appointments.Set(upper, store.WorkingAppointment);
    store.Appointments.resize(upper + 2);  // a new blank spare
    settings.AppointmentCount = static_cast<std::int16_t>(upper + 1);
    store.Unsaved = true;
}

}  // namespace brindle
