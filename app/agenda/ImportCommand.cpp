/*
 * Imports an iCalendar file into a folder's agenda store. The file is read and parsed before the
 * folder is touched, so a bad file changes nothing. The command then refuses while another process
 * holds the folder, loads the existing store or starts a new one, and gives series numbers. It
 * appends the records whose dates are free, up to the store's limit, and saves settings and
 * appointments together through SaveFileSet. Notes and left-out items are reported, and the
 * returned status tells whether anything was left out.
 */
#include "agenda/ImportCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "agenda/Agenda.h"
#include "agenda/AgendaStore.h"
#include "agenda/FolderLock.h"
#include "agenda/ICalendarImport.h"
#include "agenda/StoreIdentity.h"
#include "platform/DataFiles.h"
#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "store/AppointmentFile.h"
#include "store/AppointmentStore.h"

namespace brindle::agenda {

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

constexpr int kExitBusy = 4;

// lstat does not follow symlinks, so a dangling link still counts as existing.
bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The main video record's marker date gets a phrase, a date StoredDate can parse is written in ISO
// form, and anything else is quoted as stored.
std::string DayName(std::string_view eventDate) {
    if (eventDate == kMainVideoDate)
        return "the main video record";
    std::string out;
    if (const std::optional<CalendarDate> d = StoredDate(eventDate))
        AppendIsoDate(out, *d);
    else
        out = "\"" + std::string(eventDate) + "\"";
    return out;
}

// The first lines of a report, each after `prefix`, and how many more there are.
void ListBounded(Output& out, const char* prefix, const std::vector<std::string>& lines,
                 const char* what) {
    // With 25 lines, the first 20 are printed, followed by one line "5 more ...".
    constexpr std::size_t kListed = 20;
    for (std::size_t i = 0; i < lines.size() && i < kListed; ++i)
        out << prefix << lines[i] << "\n";
    if (lines.size() > kListed)
        out << prefix << std::to_string(lines.size() - kListed) << " more " << what
            << " (the first " << std::to_string(kListed) << " are listed)\n";
}

}  // namespace

int ImportIcs(const fs::path& folder, const fs::path& file, year_month_day today, Output& out,
              Output& err) {
    const ScramblingKeys keys;
    ImportedCalendar calendar;
    try {
        // Checked first so that a missing file gets a plain "no such file" message and the usage
        // status.
        if (!Exists(file))
            throw AgendaError(kExitUsage, "cannot read \"" + file.string() + "\": no such file");
        const Bytes data = ReadFileBytes(file);
        calendar = ReadICalendar(
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), keys, today);
    } catch (const IcsSyntaxError& e) {
        // Syntax errors become usage errors that carry file:line, so the user can find the line
        // the reader stopped at.
        throw AgendaError(kExitUsage, file.string() + ":" + std::to_string(e.Line) + ": " +
                                          e.what() + "; nothing was imported");
    } catch (const FileError& e) {
        throw AgendaError(kExitUsage, e.what());
    }

    // A missing folder is accepted and is created at save time; only an existing non-folder is
    // rejected.
    if (Exists(folder) && !fs::is_directory(folder))
        throw AgendaError(kExitUnreadable, "\"" + folder.string() + "\" is not a folder");
    if (const std::optional<std::string> holder = FolderHeldBy(folder)) {
        err << "brindle-agenda: " << *holder << " holds \"" << folder.string()
            << "\": close Brindle first; nothing was imported\n";
        return kExitBusy;
    }

    // The store as it is, or a new one for a folder without data files.
    const bool isNew =
        !Exists(folder / kSettingsFileName) && !Exists(folder / kAppointmentFileName);
    AgendaStore store;
    try {
        // Completes a save of the two data files that was left half done, before the store is
        // loaded or replaced.
        if (Exists(folder))
            FinishInterruptedSave(RealFileSystem(), folder,
                                  {kSettingsFileName, kAppointmentFileName});
    } catch (const FileError& e) {
        throw AgendaError(kExitUnreadable, e.what());
    }
    if (isNew) {
        store.Folder = folder;
        // A new store takes the export's settings when the file carries them, otherwise defaults.
        // Any size letter other than L, M or S becomes L.
        store.Settings = calendar.Settings ? *calendar.Settings : SettingsRecord{};
        if (store.Settings.SizeLetter != "L" && store.Settings.SizeLetter != "M" &&
            store.Settings.SizeLetter != "S")
            store.Settings.SizeLetter = "L";
        // The list starts with one empty record. The loop below fills the record at Count and then
        // pushes another empty one, so one empty record always follows the used ones.
        store.Records = AppointmentList{AppointmentRecord{}};
    } else {
        store = LoadAgendaStore(folder);
        // A damaged store is refused before any record is added, so nothing is written.
        const std::string damage = ShortFileDamage(store);
        if (!damage.empty())
            throw AgendaError(kExitUnreadable, "damaged store: " + damage +
                                                   " (see brindle-agenda check); nothing was "
                                                   "imported");
    }

    // Series numbers: kept when the store holds nothing yet, else new ones after the last.
    const bool keepNumbers = store.Count == 0;
    SettingsRecord& settings = store.Settings;
    // When numbers are kept, LastSeriesNumber rises to the highest of the store's value, the
    // file's settings and every own series key. For example, 3, 7 and a key of 9 give 9, so
    // numbers handed out later cannot collide.
    if (keepNumbers) {
        if (calendar.Settings)
            settings.LastSeriesNumber =
                std::max(settings.LastSeriesNumber, calendar.Settings->LastSeriesNumber);
        for (const ImportedRecord& r : calendar.Records) {
            if (r.OwnSeries)
                settings.LastSeriesNumber =
                    std::max<std::int64_t>(settings.LastSeriesNumber, r.SeriesKey);
        }
    }
    // The bool in the key keeps Brindle's series 5 apart from another calendar's series 5, so each
    // gets its own new number.
    std::map<std::pair<bool, std::int64_t>, std::int32_t> numbers;
    // Key 0 means no series. With the last number at 12, file keys (own 3), (other 1), (own 3) get
    // 13, 14 and 13 when not kept.
    auto seriesOf = [&](const ImportedRecord& r) -> std::int32_t {
        if (r.SeriesKey == 0)
            return 0;
        if (keepNumbers && r.OwnSeries)
            return static_cast<std::int32_t>(r.SeriesKey);
        const auto [it, added] = numbers.try_emplace({r.OwnSeries, r.SeriesKey}, 0);
        if (added) {
            // Checked before the increment; because saving only happens after the loop, throwing
            // here leaves the files as they were.
            if (settings.LastSeriesNumber == INT32_MAX)
                throw AgendaError(kExitUnreadable,
                                  "every series number has been handed out; nothing was imported");
            it->second = ++settings.LastSeriesNumber;
        }
        return it->second;
    };

    std::size_t imported = 0, full = 0;
    std::vector<std::string> taken = std::move(calendar.NotImported);
    for (ImportedRecord& r : calendar.Records) {
        const std::string& date = r.Record.EventDate;
        // A date counts as taken only when it is found among the first Count records; the trailing
        // empty record does not count.
        if (const std::optional<std::size_t> at = store.Records.FindDate(date);
            at && *at < store.Count) {
            // A clash on the main video record is reported on its own and not added to taken, so
            // it does not change the status.
            if (date == kMainVideoDate) {
                out << "kept this store's main video record; the file's was not imported\n";
                continue;
            }
            taken.push_back(DayName(date) + " is taken by \"" +
                            DecodeText(keys.TextKey, store.Records.Heading(*at)) + "\": \"" +
                            r.Heading + "\" was not imported");
            continue;
        }
        if (store.Count >= static_cast<std::size_t>(kMaxAppointmentCount)) {
            ++full;
            continue;
        }
        // Series numbers are given only to records that are actually stored, so skipped events use
        // up no numbers.
        r.Record.SeriesNumber = seriesOf(r);
        store.Records.Set(store.Count, r.Record);
        store.Records.push_back({});
        ++store.Count;
        ++imported;
    }

    // When nothing was imported, nothing is saved and a missing folder is not created.
    if (imported > 0) {
        settings.AppointmentCount = static_cast<std::int16_t>(store.Count);
        try {
            fs::create_directories(folder);
            DataFolder data{folder};
            std::vector<FileContents> pair = {
                {kSettingsFileName, WithOldTail(data, kSettingsFileName, EncodeSettings(settings))},
                {kAppointmentFileName,
                 WithOldTail(data, kAppointmentFileName, store.Records.Encode())}};
            SaveFileSet(RealFileSystem(), folder, pair);
        } catch (const std::exception& e) {
            throw AgendaError(kExitUnreadable, std::string("cannot save the store: ") + e.what() +
                                                   "; nothing was imported");
        }
        std::string note;
        // StoreIdentity may leave a message in note; a non-empty one is shown on err.
        StoreIdentity(folder, note);
        if (!note.empty())
            err << "brindle-agenda: " << note << "\n";
    }
    // Records that did not fit become one line, adding 1 to taken.size(): 3 over the limit give "3
    // appointments: ...".
    if (full > 0)
        taken.push_back(std::to_string(full) + " appointments: the store holds at most " +
                        std::to_string(kMaxAppointmentCount));
    ListBounded(out, "note: ", calendar.Notes, "notes");
    ListBounded(out, "not imported: ", taken, "appointments not imported");
    out << "imported " << std::to_string(imported) << " appointments into \"" << folder.string()
        << "\"";
    if (!taken.empty())
        out << "; " << std::to_string(taken.size()) << " were left out";
    out << "\n";
    // Any left-out item gives kExitDamaged, even when other records were imported.
    return taken.empty() ? kExitOk : kExitDamaged;
}

}  // namespace brindle::agenda
