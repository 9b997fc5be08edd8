/*
 * Reads a program folder's settings and appointment files into an AgendaStore without writing
 * them, and takes the folder lock for commands that write. LoadAgendaStore checks the folder,
 * stats both files, reads the settings record and the start of the appointment file, lets
 * CountToRead settle the appointment count, words the reason when that count came from the file,
 * and decodes Count + 1 records. FileError from the readers becomes AgendaError with
 * kExitUnreadable. ShortFileDamage only returns the text LoadAgendaStore left in CountDamage.
 */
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
    // Only stat is used, so an entry of any kind by that name counts as present; on success its
    // modification time goes to changedAt when one is given.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if (changedAt)
        *changedAt = static_cast<std::int64_t>(info.st_mtime);
    return true;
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
    // The settings file's time is written first and the appointment file's overwrites it when that
    // file is there, so ChangedAt ends as the appointment file's time, else the settings file's,
    // else 0.
    const bool settingsThere = IsFile(settingsPath, &store.ChangedAt);
    store.DetailsMissing = !IsFile(folder / kAppointmentFileName, &store.ChangedAt);
    // Only both missing is fatal; with one of them there, loading goes on and CountToRead settles
    // the count.
    if (!settingsThere && store.DetailsMissing) {
        throw AgendaError(kExitUnreadable,
                          "no " + std::string(kSettingsFileName) + " in \"" + folder.string() +
                              "\": without it the number of appointments is unknown");
    }
    SettingsFileStart settings;
    AppointmentFileStart details;
    try {
        // Without the settings file, settings and store.Settings keep their default state, and
        // that is what ReadAppointmentFileStart is given.
        if (settingsThere)
            settings = ReadSettingsFile(RealFileSystem(), folder, store.Settings);
        details = ReadAppointmentFileStart(RealFileSystem(), folder, settings.Whole,
                                           store.Settings.AppointmentCount);
    } catch (const FileError& e) {
        throw AgendaError(kExitUnreadable, e.what());
    }
    const bool whole = settings.Whole;
    store.DetailsSize = static_cast<std::size_t>(details.FileSize);
    // The count the program starts with: the settings' count when the appointment file holds
    // that many records, else the records the file holds.
    const RecordCount c = CountToRead(whole, store.Settings.AppointmentCount, details.Data);
    store.Count = c.Count;
    // The branches run from the most basic cause down, so the message names the first that
    // applies: settings missing, too large or unreadable as a record, a negative count, the
    // appointment file missing, and last a file shorter than the count.
    if (c.FromFile) {
        std::string why;
        if (!settingsThere)
            why = std::string(kSettingsFileName) + " is missing";
        else if (!whole && settings.FileSize > kMostSettingsBytes)
            why = settingsPath.string() + " is damaged: its " + std::to_string(settings.FileSize) +
                  " bytes are more than any settings record";
        else if (!whole)
            why = settingsPath.string() + " is damaged: its " + std::to_string(settings.FileSize) +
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
    // Count + 1 asks for the blank spare at index Count as well as the appointments.
    AppointmentFileContents contents =
        DecodeAppointmentFile(std::move(details.Data), store.Count + 1);
    store.Records = std::move(contents.Records);
    store.WholeRecords = contents.WholeRecords;
    return store;
}

std::string ShortFileDamage(const AgendaStore& store) {
    return store.CountDamage;
}

FolderLock TakeStoreLock(const fs::path& folder, const std::string& command,
                         std::chrono::milliseconds wait, Output& err) {
    FolderLock lock =
        FolderLock::Take(folder, "brindle-agenda " + command, wait, [&](const std::string& who) {
            err << "brindle-agenda: waiting for " << who << " to let go of \"" << folder.string()
                << "\"\n";
            err.Flush();
        });
    // A held lock with a Problem is kept and the command goes on; a lock not held is returned
    // unchanged.
    if (lock.Held() && !lock.Problem().empty())
        err << "brindle-agenda: " << lock.Problem() << "; going on without it\n";
    return lock;
}

}  // namespace brindle::agenda
