#include "agenda/AgendaStore.h"

#include <sys/stat.h>

#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "platform/FileSystem.h"
#include "store/AppointmentFile.h"

namespace brindle::agenda {
namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path, std::int64_t* changedAt) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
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
    if (!IsFile(settingsPath, &store.ChangedAt)) {
        throw AgendaError(kExitUnreadable,
                          "no " + std::string(kSettingsFileName) + " in \"" + folder.string() +
                              "\": without it the number of appointments is unknown");
    }
    const Bytes settings = ReadMember(folder, kSettingsFileName);
    // The size letter's length and text, then the count.
    const std::size_t letterBytes =
        settings.size() >= 2 ? std::size_t(settings[0]) | (std::size_t(settings[1]) << 8) : 0;
    if (settings.size() < 2 + letterBytes + 2) {
        throw AgendaError(kExitUnreadable, settingsPath.string() +
                                               " is damaged: " + std::to_string(settings.size()) +
                                               " bytes are too few to hold the count");
    }
    store.Settings.AppointmentCount = -1;
    DecodeSettings(settings, store.Settings);
    if (store.Settings.AppointmentCount < 0) {
        throw AgendaError(kExitUnreadable, settingsPath.string() + " is damaged: it counts " +
                                               std::to_string(store.Settings.AppointmentCount) +
                                               " appointments");
    }
    store.Count = static_cast<std::size_t>(store.Settings.AppointmentCount);

    store.DetailsMissing = !IsFile(folder / kAppointmentFileName, &store.ChangedAt);
    Bytes details = ReadMember(folder, kAppointmentFileName);
    store.DetailsSize = details.size();
    AppointmentFileContents contents = DecodeAppointmentFile(std::move(details), store.Count + 1);
    store.Records = std::move(contents.Records);
    store.WholeRecords = contents.WholeRecords;
    return store;
}

std::string ShortFileDamage(const AgendaStore& store) {
    // The spare reads blank whether the file holds it or not.
    if (store.WholeRecords >= store.Count)
        return {};
    const std::string counted = std::to_string(store.Count) + " appointments";
    if (store.DetailsMissing)
        return std::string(kAppointmentFileName) + " is missing, but " + kSettingsFileName +
               " counts " + counted;
    return std::string(kAppointmentFileName) + " is short: it holds " +
           std::to_string(store.WholeRecords) + " whole records of the " + counted + " " +
           kSettingsFileName + " counts; the rest read blank";
}

}  // namespace brindle::agenda
