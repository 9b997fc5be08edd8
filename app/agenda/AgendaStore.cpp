#include "agenda/AgendaStore.h"

#include <sys/stat.h>

#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "platform/FileSystem.h"
#include "store/AppointmentFile.h"

namespace brindle::agenda {
namespace fs = std::filesystem;

namespace {

// Whether something is there by that name (reading it then says whether it is a file).
bool IsFile(const fs::path& path, std::int64_t* changedAt) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if (changedAt)
        *changedAt = static_cast<std::int64_t>(info.st_mtime);
    return true;
}

Bytes ReadMember(const fs::path& folder, const char* name) {
    try {
        return ReadSetMember(RealFileSystem(), folder, name);
    } catch (const FileError& e) {
        throw AgendaError(kExitUnreadable, e.what());
    }
}

}  // namespace

AgendaStore LoadAgendaStore(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        throw AgendaError(kExitUnreadable, "folder \"" + folder.string() + "\" does not exist");
    if (!S_ISDIR(info.st_mode))
        throw AgendaError(kExitUnreadable, "\"" + folder.string() + "\" is not a folder");

    AgendaStore store;
    store.Folder = folder;
    const fs::path settingsPath = folder / kSettingsFileName;
    const bool settingsThere = IsFile(settingsPath, &store.ChangedAt);
    store.DetailsMissing = !IsFile(folder / kAppointmentFileName, &store.ChangedAt);
    if (!settingsThere && store.DetailsMissing) {
        throw AgendaError(kExitUnreadable,
                          "no " + std::string(kSettingsFileName) + " in \"" + folder.string() +
                              "\": without it the number of appointments is unknown");
    }
    const Bytes settings = settingsThere ? ReadMember(folder, kSettingsFileName) : Bytes{};
    const bool whole = DecodeSettings(settings, store.Settings);
    Bytes details = ReadMember(folder, kAppointmentFileName);
    store.DetailsSize = details.size();
    // The count the program starts with: the settings' count when the appointment file holds
    // that many records, else the records the file holds.
    const RecordCount c = CountToRead(whole, store.Settings.AppointmentCount, details);
    store.Count = c.Count;
    if (c.FromFile) {
        std::string why;
        if (!settingsThere)
            why = std::string(kSettingsFileName) + " is missing";
        else if (!whole)
            why = settingsPath.string() + " is damaged: its " + std::to_string(settings.size()) +
                  " bytes cannot be read as a settings record";
        else if (store.Settings.AppointmentCount < 0)
            why = settingsPath.string() + " is damaged: it counts " +
                  std::to_string(store.Settings.AppointmentCount) + " appointments";
        else if (store.DetailsMissing)
            why = std::string(kAppointmentFileName) + " is missing, but " + kSettingsFileName +
                  " counts " + std::to_string(store.Settings.AppointmentCount) + " appointments";
        else
            why = std::string(kAppointmentFileName) + " is short: it holds " +
                  std::to_string(c.WholeRecords) + " whole records of the " +
                  std::to_string(store.Settings.AppointmentCount) + " appointments " +
                  kSettingsFileName + " counts";
        store.CountDamage = why + "; the " + std::to_string(c.Count) + " appointments " +
                            kAppointmentFileName +
                            " holds are read instead, as Brindle does when it starts";
    }
    AppointmentFileContents contents = DecodeAppointmentFile(std::move(details), store.Count + 1);
    store.Records = std::move(contents.Records);
    store.WholeRecords = contents.WholeRecords;
    return store;
}

std::string ShortFileDamage(const AgendaStore& store) {
    return store.CountDamage;
}

}  // namespace brindle::agenda
