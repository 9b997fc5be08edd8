#include "store/AppointmentStore.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "store/AppointmentFile.h"

namespace brindle {

AppointmentStoreFull::AppointmentStoreFull()
    : std::overflow_error("The appointment store is full: it holds " +
                          std::to_string(kMaxAppointmentCount) +
                          " appointments, the most Brindle can keep. Delete some before adding "
                          "new ones.") {}

namespace {

std::string Quote(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// Why the settings' count was not used, as the end of a sentence on the settings file.
std::string WhyNotUsed(const AppointmentStore& store, const SettingsRecord& settings,
                       const RecordCount& c) {
    if (store.SettingsFile == SettingsFileState::Missing)
        return "is missing";
    if (store.SettingsFile == SettingsFileState::Damaged)
        return "is damaged: it cannot be read as a settings record";
    if (settings.AppointmentCount < 0)
        return "is damaged: it gives " + std::to_string(settings.AppointmentCount) +
               " as the number of appointments";
    return "is damaged: it counts " + std::to_string(settings.AppointmentCount) +
           " appointments, but the appointment file holds only " + std::to_string(c.WholeRecords) +
           " whole records";
}

// The settings file's count could not be used and `count` records were taken from the
// appointment file: the damaged file is kept aside, settings it could not give sensibly take
// their defaults, and the user is told.
void RecoverCount(AppointmentStore& store, SettingsRecord& settings, DataFolder& folder,
                  Desktop& desktop, const RecordCount& c) {
    const auto settingsPath = folder.Path / kSettingsFileName;
    const std::string why = WhyNotUsed(store, settings, c);
    settings.AppointmentCount = static_cast<std::int16_t>(c.Count);
    // New series must not take the number of one already stored.
    for (std::size_t i = 0; i < c.Count; ++i)
        settings.LastSeriesNumber =
            std::max(settings.LastSeriesNumber, store.Appointments.SeriesNumber(i));
    if (settings.AutoReturn != 0 && settings.AutoReturn != 1)
        settings.AutoReturn = 0;
    if (settings.SnoozeMinutes != 0 && settings.SnoozeMinutes != 10 &&
        settings.SnoozeMinutes != 20 && settings.SnoozeMinutes != 30) {
        settings.SnoozeMinutes = 0;
    }
    const bool missing = store.SettingsFile == SettingsFileState::Missing;
    if (missing && c.Count == 0)
        return;  // a first start: nothing to recover, nothing to say
    if (store.SettingsFile == SettingsFileState::Damaged && c.Count == 0) {
        // No appointment to recover: the settings file is written whole with what it gave.
        store.SettingsWriteAnew = true;
        return;
    }
    std::string kept;
    if (!missing) {
        store.SettingsWriteAnew = true;
        try {
            // Of a file larger than any settings record, what a record could hold is kept.
            std::uint64_t size = 0;
            const Bytes damaged = ReadSetMemberStart(*folder.Files, folder.Path, kSettingsFileName,
                                                     kMostSettingsBytes + 1, &size);
            if (!damaged.empty()) {
                const auto copy = WriteFreshFileSynced(
                    *folder.Files, folder.Path / (std::string(kSettingsFileName) + ".damaged"),
                    damaged);
                kept = " The damaged file is kept as " + Quote(copy) +
                       (size > damaged.size() ? " (its first " + std::to_string(damaged.size()) +
                                                    " of " + std::to_string(size) + " bytes)"
                                              : std::string()) +
                       ".";
            }
        } catch (const FileError& e) {
            kept = std::string(" The damaged file could not be kept: ") + e.what();
        }
    }
    desktop.ShowMessage("The settings file " + Quote(settingsPath) + " " + why +
                        ". Brindle took the number of "
                        "appointments from the appointment file " +
                        Quote(folder.Path / kAppointmentFileName) + " instead: it holds " +
                        std::to_string(c.Count) +
                        " appointments, and every one of them is kept. The settings that could "
                        "be read are kept; the others are set to their defaults." +
                        kept);
}

// Records holding control bytes in their texts, which the program never writes there (its texts
// are hex digits, dates and times), hold garbage from a fault of the disk or another file's
// bytes: that is said once, and the file is kept aside before the first save writes over it.
bool Garbled(const AppointmentView& r) {
    for (const std::string_view text :
         {r.VideoFile, r.StartTime, r.EndTime, r.EventDate, r.Heading, r.Body}) {
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return true;
        }
    }
    return false;
}

void TellGarbledRecords(AppointmentStore& store, DataFolder& folder, Desktop& desktop,
                        std::size_t count) {
    std::size_t garbled = 0;
    for (std::size_t i = 0; i < count; ++i)
        garbled += Garbled(store.Appointments.View(i)) ? 1 : 0;
    store.KeepDamagedCopy = garbled > 0;
    if (garbled == 0)
        return;
    desktop.ShowMessage(
        "The appointment file " + Quote(folder.Path / kAppointmentFileName) +
        " is damaged: " + std::to_string(garbled) + " of its " + std::to_string(count) +
        " appointments hold texts Brindle never writes, so they show garbled. "
        "Before Brindle saves the file, it keeps it as it is now as " +
        Quote(folder.Path / (std::string(kAppointmentFileName) + ".damaged")) + ".");
}

}  // namespace

void LoadAppointments(AppointmentStore& store, SettingsRecord& settings, DataFolder& folder,
                      Desktop& desktop) {
    Bytes data;
    store.FileUnreadable = false;
    store.Unsaved = false;
    store.CountPending = false;
    const bool settingsWhole = store.SettingsFile == SettingsFileState::Whole;
    try {
        data = ReadAppointmentFileStart(*folder.Files, folder.Path, settingsWhole,
                                        settings.AppointmentCount)
                   .Data;
    } catch (const FileError& e) {
        store.FileUnreadable = true;
        desktop.ShowMessage(
            std::string("Brindle cannot read its appointment file, so it starts without your "
                        "appointments and will not save any until the file can be read.\n\n") +
            e.what());
    }
    if (store.FileUnreadable) {
        // Nothing to check the count against: a count that may be damaged stays on disk as it
        // is until the appointment file can be read.
        store.CountPending = !settingsWhole || settings.AppointmentCount < 0;
        const int count = std::max<int>(0, settings.AppointmentCount);
        store.Appointments = DecodeAppointmentFile({}, std::size_t(count) + 1).Records;
        store.SavedCount = count;
        return;
    }
    const RecordCount c = CountToRead(settingsWhole, settings.AppointmentCount, data);
    AppointmentFileContents contents = DecodeAppointmentFile(std::move(data), c.Count + 1);
    store.Appointments = std::move(contents.Records);
    store.SavedCount = static_cast<int>(c.Count);
    if (c.FromFile)
        RecoverCount(store, settings, folder, desktop, c);
    TellGarbledRecords(store, folder, desktop, c.Count);
    // The count is settled: what ReadSettings found no longer applies to later loads.
    store.SettingsFile = SettingsFileState::Whole;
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
    // The records are written straight from the store's buffer; only the settings record and
    // the old bytes behind the records are read into buffers of their own.
    std::vector<FileContents> pair;
    Bytes tail;
    try {
        if (store.KeepDamagedCopy) {
            const Bytes damaged = ReadSetMemberStart(
                *folder.Files, folder.Path, kAppointmentFileName, kMostAppointmentBytes, nullptr);
            WriteFreshFileSynced(*folder.Files,
                                 folder.Path / (std::string(kAppointmentFileName) + ".damaged"),
                                 damaged);
            store.KeepDamagedCopy = false;
        }
        Bytes settingsBytes = EncodeSettings(counted);
        if (keep && !store.SettingsWriteAnew)
            settingsBytes = WithOldTail(folder, kSettingsFileName, std::move(settingsBytes));
        std::vector<ByteSpan> records = store.Appointments.Pieces();
        if (keep) {
            std::size_t length = 0;
            for (const ByteSpan& p : records)
                length += p.size();
            tail = ReadSetMemberFrom(*folder.Files, folder.Path, kAppointmentFileName, length);
            if (!tail.empty())
                records.emplace_back(tail);
        }
        pair.reserve(2);
        pair.emplace_back(kSettingsFileName, std::move(settingsBytes));
        pair.emplace_back(kAppointmentFileName, std::move(records));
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
    store.SettingsWriteAnew = false;
    return true;
}

bool SaveSettingsFile(const SettingsRecord& settings, AppointmentStore& store, DataFolder& folder,
                      Desktop& desktop) {
    if (store.CountPending)
        return false;
    SettingsRecord onDisk = settings;
    onDisk.AppointmentCount = static_cast<std::int16_t>(store.SavedCount);
    Bytes bytes = EncodeSettings(onDisk);
    try {
        if (!store.SettingsWriteAnew)
            bytes = WithOldTail(folder, kSettingsFileName, std::move(bytes));
    } catch (const FileError& e) {
        TellCannotSave(folder, desktop, "settings", e.what());
        return false;
    }
    if (!WriteDataFiles(folder, desktop, {{kSettingsFileName, std::move(bytes)}}, "settings"))
        return false;
    store.SettingsWriteAnew = false;
    return true;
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
