/*
 * Synchronises the agenda store two ways with a CalDAV collection. SyncStore takes the folder
 * lock, finishes any interrupted save, and runs one Syncer. Syncer::Run then refuses a damaged
 * store, lists what changed on the server, fetches those events in multiget batches, decides each
 * event against the saved sync state, saves the store and state as one set, pushes the store's
 * changes, and saves the state again. Store records are grouped by key (series number, or date for
 * single appointments) with a hash of their fields. A store-side change shows as a hash that
 * differs from the one the state kept; a server-side change shows as a different ETag. Conflicts
 * are left alone, reported, and make the exit code kExitConflict.
 */
#include "agenda/Sync.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "agenda/Agenda.h"
#include "agenda/AgendaStore.h"
#include "agenda/CalDav.h"
#include "agenda/CalDavXml.h"
#include "agenda/Fnv.h"
#include "agenda/ICalendar.h"
#include "agenda/ICalendarImport.h"
#include "agenda/Publish.h"
#include "agenda/PublishState.h"
#include "agenda/StoreCheck.h"
#include "agenda/StoreIdentity.h"
#include "agenda/SyncState.h"
#include "platform/DataFiles.h"
#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "store/AppointmentFile.h"
#include "store/AppointmentStore.h"

namespace brindle::agenda {

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// FetchSome splits a batch in halves when the answer for it is cut short.
constexpr std::size_t kFetchBatch = 100;  // events asked for in one calendar-multiget

// These namespace declarations give every request body its D: and C: prefixes.
constexpr std::string_view kDav = "xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"";

// ---- The store's side: the records of one event, found by their key.

std::string SeriesKey(std::int32_t number) {
    return "series:" + std::to_string(number);
}
std::string DateKey(std::string_view date) {
    return "date:" + std::string(date);
}

// Holds the indexes of the records that share one key, in store order, and a running hash of their
// fields. The hash changes when any field changes or the records' order changes.
struct StoreItem {
    std::vector<std::size_t> Indexes;
    std::uint64_t Hash = kFnvOffset;
};

void HashIn(std::uint64_t& h, std::string_view bytes) {
    // The separator byte keeps neighbouring fields apart: "ab" then "c" hashes differently from
    // "a" then "bc".
    h = FnvAdd(FnvAdd(h, bytes), "\xFF");  // between fields
}

void AddRecord(StoreItem& item, const AppointmentRecord& r, std::size_t index) {
    item.Indexes.push_back(index);
    for (const std::string_view text :
         {std::string_view(r.VideoFile), std::string_view(r.StartTime), std::string_view(r.EndTime),
          std::string_view(r.EventDate), std::string_view(r.Heading), std::string_view(r.Body)})
        HashIn(item.Hash, text);
    // SeriesNumber is not hashed here because the key already carries it.
    const std::string numbers = std::to_string(r.ClipStart) + ' ' + std::to_string(r.ClipEnd) +
                                ' ' + std::to_string(r.FullScreen) + std::to_string(r.VideoAspect) +
                                std::to_string(r.LoopVideo) + std::to_string(r.AllDay) +
                                std::to_string(r.VideoReminder) + std::to_string(r.MemoReminder) +
                                std::to_string(r.Cancelled);
    HashIn(item.Hash, numbers);
}

std::string KeyOf(const AppointmentRecord& r) {
    // A series number of 0 marks a single appointment, which is keyed by its date.
    return r.SeriesNumber != 0 ? SeriesKey(r.SeriesNumber) : DateKey(r.EventDate);
}

// The dated appointments of the store, by key: a series by its number, a single one by its date.
std::unordered_map<std::string, StoreItem> StoreItems(const AgendaStore& store) {
    std::unordered_map<std::string, StoreItem> items;
    for (std::size_t i = 0; i < store.Count; ++i) {
        // Undated records get no key, so they never reach the server.
        if (!StoredDate(store.Records.EventDate(i)))
            continue;
        const AppointmentRecord r = store.Records.Get(i);
        // operator[] creates the item for the first record of a key.
        AddRecord(items[KeyOf(r)], r, i);
    }
    return items;
}

// The UID the export gives the records of `key`.
std::string ExportUid(std::string_view storeId, const std::string& key) {
    std::string uid = "brindle-" + std::string(storeId) + "-";
    // substr(7) drops "series:" and substr(5) drops "date:". A series key gives
    // "brindle-<id>-series-<n>". A date key gives the year, month and day as 4, 2 and 2
    // zero-padded digits.
    if (key.starts_with("series:"))
        return uid + "series-" + key.substr(7);
    const std::optional<CalendarDate> d = StoredDate(std::string_view(key).substr(5));
    if (!d)
        return {};
    char digits[9];
    // digits holds the eight digits plus the terminator.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", d->Year, d->Month, d->Day);
    return uid + digits;
}

// ---- Calendar text.

std::string LineNameOf(std::string_view line) {
    std::string name;
    // The name ends at the first ':', ';' or line break and is upper-cased, so "dtstart;TZID=..."
    // gives DTSTART.
    for (const char c : line.substr(0, line.find_first_of(":;\r\n")))
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Calls `f(name, line)` for every content line of `text` with its folded lines, as written.
template <typename F>
void ForEachLine(std::string_view text, F f) {
    // A content line runs through its newline and through each following line that starts with a
    // space or tab (a fold). So `line` keeps its folds and line endings; a text with no final
    // newline ends at the end of text.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        do {
            const std::size_t nl = text.find('\n', end);
            end = nl == std::string_view::npos ? text.size() : nl + 1;
        } while (end < text.size() && (text[end] == ' ' || text[end] == '\t'));
        const std::string_view line = text.substr(at, end - at);
        f(LineNameOf(line), line);
        at = end;
    }
}

// The text without Brindle's own X-BRINDLE- properties: what another client changed in the
// standard ones is then what is read.
std::string WithoutOwnFields(std::string_view text) {
    std::string out;
    // Every other line is copied unchanged, with its folds and line ending.
    ForEachLine(text, [&](const std::string& name, std::string_view line) {
        if (!name.starts_with("X-BRINDLE-"))
            out += line;
    });
    return out;
}

// The text with every UID property replaced by `uid`.
std::string WithUid(std::string_view text, std::string_view uid) {
    std::string out;
    ForEachLine(text, [&](const std::string& name, std::string_view line) {
        // A folded UID comes here as one line, so it is replaced whole by the fresh UID line.
        if (name == "UID")
            out += IcsPropertyText("UID", uid);
        else
            out += line;
    });
    return out;
}

std::string UidOf(std::string_view text) {
    std::string uid;
    ForEachLine(text, [&](const std::string& name, std::string_view line) {
        // Only the first UID counts; later UID lines are skipped.
        if (name != "UID" || !uid.empty())
            return;
        // With no colon, npos + 1 wraps to 0 and nothing is removed.
        line.remove_prefix(std::min(line.find(':') + 1, line.size()));
        // This unfolds the value: a run of CR and LF characters is dropped together with one
        // following space or tab. The value's final line ending is dropped too.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\r' || line[i] == '\n') {
                while (i + 1 < line.size() && (line[i + 1] == '\r' || line[i + 1] == '\n'))
                    ++i;
                if (i + 1 < line.size() && (line[i + 1] == ' ' || line[i + 1] == '\t'))
                    ++i;
                continue;
            }
            uid += line[i];
        }
    });
    return uid;
}

// What an event on the server holds that the store cannot keep, and would be lost if the store's
// version replaced it; empty when nothing. Bookkeeping of other clients (sequence numbers,
// times of change, their own X- properties) is not counted.
std::string MoreThanStoreKeeps(std::string_view text) {
    // These properties are carried by the store or its export, or are other clients' bookkeeping.
    // Any other property is named in the result.
    static const std::set<std::string> kKept = {
        "BEGIN",       "END",     "VERSION", "PRODID",   "CALSCALE", "METHOD",
        "UID",         "DTSTAMP", "DTSTART", "DTEND",    "DURATION", "SUMMARY",
        "DESCRIPTION", "STATUS",  "RRULE",   "RDATE",    "EXDATE",   "RECURRENCE-ID",
        "ACTION",      "TRIGGER", "COMMENT", "SEQUENCE", "CREATED",  "LAST-MODIFIED",
        "TRANSP",      "CLASS",   "PRIORITY"};
    std::vector<std::string> found;
    auto add = [&](const std::string& what) {
        if (std::find(found.begin(), found.end(), what) == found.end())
            found.push_back(what);
    };
    int alarms = 0;
    bool inZone = false;
    ForEachLine(text, [&](const std::string& name, std::string_view line) {
        // This is the value's first word, upper-cased. That is enough to tell VTIMEZONE and VALARM
        // apart from other components.
        const std::string value =
            LineNameOf(line.substr(std::min(line.find(':') + 1, line.size())));
        if (name == "BEGIN" || name == "END")
            inZone = value == "VTIMEZONE" ? name == "BEGIN" : inZone;
        if (inZone || kKept.contains(name) || name.starts_with("X-"))
            alarms += name == "BEGIN" && value == "VALARM";
        else if (name == "ATTENDEE")
            add("attendees");
        else if (name == "ORGANIZER")
            add("an organizer");
        else if (name == "ATTACH")
            add("attachments");
        else
            add(name);
    });
    if (alarms > 2)
        add("more alarms than a memo and a video reminder");
    std::sort(found.begin(), found.end());  // servers write properties in orders of their own
    std::string out;
    for (const std::string& f : found)
        out += (out.empty() ? "" : ", ") + f;
    return out;
}

// The standard fields of appointments, comparable between a store and a calendar text.
using Standard = std::vector<
    std::tuple<std::string, std::string, std::string, int, int, std::string, std::string>>;

// Store texts and imported texts are decoded and run through IcsText, so both are compared in one
// form.
std::string Plain(const ScramblingKeys& keys, const std::string& scrambled) {
    std::string shown;
    IcsText(DecodeText(keys.TextKey, scrambled), shown);
    return shown;
}

// The tuple holds the date, start time, end time, all-day flag, cancelled flag, heading and body.
// Clip and reminder settings are left out, so events that differ only in them still agree.
void AddStandard(Standard& s, const ScramblingKeys& keys, const AppointmentRecord& r) {
    s.emplace_back(r.EventDate, r.StartTime, r.EndTime, r.AllDay, r.Cancelled,
                   Plain(keys, r.Heading), Plain(keys, r.Body));
}

std::string ResourceNameOf(std::string_view href) {
    // Trailing slashes are dropped. If no slash is left, rfind gives npos, npos + 1 is 0, and the
    // whole text is kept.
    while (href.ends_with('/'))
        href.remove_suffix(1);
    std::string_view last = href.substr(href.rfind('/') + 1);
    // Written the one way ResourceName writes a UID, whatever escapes the server chose.
    std::string decoded;
    for (std::size_t i = 0; i < last.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it. A lone '%' stays as written.
        if (last[i] == '%' && i + 2 < last.size() && HexValue(last[i + 1]) >= 0 &&
            HexValue(last[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(last[i + 1]) * 16 + HexValue(last[i + 2]));
            i += 2;
        } else {
            decoded += last[i];
        }
    }
    // The name is spelled as ResourceName spells it, which is the same spelling PutNew uses for
    // the names it puts.
    std::string name = ResourceName(decoded);
    name.resize(name.size() - 4);  // without the ".ics" it adds
    return name;
}

// The path of a URL: what comes after its server.
std::string UrlPath(const std::string& url) {
    // With no "://" the search starts at 0. A URL with nothing after its server gives "/".
    const std::size_t scheme = url.find("://");
    const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return path == std::string::npos ? "/" : url.substr(path);
}

// Gives an empty text for anything that is no stored date.
std::string DayText(std::string_view date) {
    std::string out;
    if (const std::optional<CalendarDate> d = StoredDate(date))
        AppendIsoDate(out, *d);
    return out;
}

// ---- The run.

struct ServerEvent {
    // ETag is empty when the server gave none. DecideKnown counts that as a change.
    std::string ETag;
    std::string Text;
};

// Holds one sync run; SyncStore makes one Syncer per run. Its members fill in as Run's steps go:
// the listing sets changed_ and removed_, Fetch sets fetched_, Decide sets puts_ and deletes_, and
// Push reads them.
class Syncer {
  public:
    Syncer(const fs::path& folder, std::string collection, year_month_day today,
           std::chrono::seconds timeout, Output& out)
        : folder_(folder), collection_(std::move(collection)), today_(today), out_(out) {
        dav_.SetLimits(timeout, false);
    }

    int Run(Output& err) {
        // The data files' identity is taken before loading, so SaveAll can tell whether anything
        // wrote to them during the run.
        loaded_ = DataFilesNow();
        store_ = LoadAgendaStore(folder_);
        // Nothing is written into a store check finds damaged.
        const std::string damage = DamageRefusingWrites(store_, keys_);
        if (!damage.empty())
            throw AgendaError(kExitDamaged, "damaged store: " + damage +
                                                " (see brindle-agenda check); nothing was synced");
        std::string note;
        storeId_ = StoreIdentity(folder_, note);
        if (!note.empty())
            err << "brindle-agenda: " << note << "\n";
        state_ = ReadSyncState(folder_);
        // operator[] makes an empty entry for a collection that was never synced. known_ points
        // into state_ for the rest of the run.
        known_ = &state_.Collections[collection_];

        CheckCollection(dav_, collection_);
        List();
        Fetch();
        Decide();
        // Saving comes before pushing, so events brought in are on disk before anything is sent.
        // SaveState then records the ETags that the pushes received.
        SaveAll();
        Push();
        SaveState();

        out_ << "synced with " << collection_
             << ": from the server " + std::to_string(pulled_[0]) + " new, " +
                    std::to_string(pulled_[1]) + " changed, " + std::to_string(pulled_[2]) +
                    " deleted; to the server " + std::to_string(pushed_[0]) + " new, " +
                    std::to_string(pushed_[1]) + " changed, " + std::to_string(pushed_[2]) +
                    " deleted";
        if (!leftAlone_.empty())
            out_ << "; " << std::to_string(leftAlone_.size()) << " left alone";
        out_ << "\n";
        for (const std::string& n : notes_)
            out_ << "note: " << n << "\n";
        for (const std::string& l : leftAlone_)
            out_ << "left alone: " << l << "\n";
        return leftAlone_.empty() ? kExitOk : kExitConflict;
    }

  private:
    std::string Url(const std::string& name) const { return collection_ + name; }
    std::string Href(const std::string& name) const { return UrlPath(Url(name)); }
    std::string Quoted(const std::string& name) const { return "\"" + name + "\""; }

    // ---- What changed on the server.

    void List() {
        // The saved token is tried first, then a full report with an empty token, then a PROPFIND
        // of every ETag. A failed report returns before any Listed call, so the next way starts
        // from an empty listing.
        if (ListBySyncReport(known_->Token) || (!known_->Token.empty() && ListBySyncReport({})))
            return;
        ListByEtags();
    }

    // Notes a member of the collection the server named, with its ETag.
    void Listed(const DavResponse& r) {
        // This skips the collection itself and any sub-collection. Their hrefs still give a name
        // because ResourceNameOf drops trailing slashes.
        const std::string name = ResourceNameOf(r.Href);
        if (name.empty() || r.Href.ends_with('/') || UrlPath(collection_) == r.Href)
            return;
        // A 404 in a listing means the server removed the member.
        if (r.Status == 404) {
            removed_.insert(name);
            return;
        }
        listed_.insert(name);
        const auto known = known_->Events.find(name);
        // An event is read when it is new to the state, left pending, or has a missing or
        // different ETag. A known event with an unchanged ETag is not fetched.
        if (known == known_->Events.end() || known->second.Pending || r.ETag.empty() ||
            known->second.ETag != r.ETag)
            changed_[name] = r.Href;
    }

    // A full listing: what the state knows and the server no longer holds was removed there.
    void RemovedUnlisted() {
        // This is only right after a full listing. After an incremental report, an unlisted event
        // is unchanged, not gone.
        for (const auto& [name, e] : known_->Events) {
            if (!listed_.contains(name))
                removed_.insert(name);
        }
    }

    bool ListBySyncReport(const std::string& token) {
        const std::string body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<D:sync-collection " +
            std::string(kDav) + "><D:sync-token>" + XmlEscaped(token) +
            "</D:sync-token><D:sync-level>1</D:sync-level><D:prop>"
            "<D:getetag/></D:prop></D:sync-collection>\n";
        const DavReply reply = dav_.Report(collection_, body, 0);
        if (reply.Status == 401)
            Refused(reply, "read", collection_);
        if (reply.Status != 207 || reply.CutShort)
            return false;
        Multistatus m;
        try {
            m = ReadMultistatus(reply.Body);
        } catch (const std::runtime_error&) {
            return false;
        }
        for (const DavResponse& r : m.Responses)
            Listed(r);
        // Only an empty token gives a full listing.
        if (token.empty())
            RemovedUnlisted();
        // Events left undecided are read again.
        for (const auto& [name, e] : known_->Events) {
            if (e.Pending && !removed_.contains(name))
                changed_.try_emplace(name, Href(name));
        }
        // This becomes the collection's token when the state is encoded.
        newToken_ = m.SyncToken;
        return true;
    }

    void ListByEtags() {
        const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:propfind " +
                                 std::string(kDav) +
                                 "><D:prop><D:getetag/></D:prop></D:propfind>\n";
        const DavReply reply = dav_.Propfind(collection_, body, 1);
        if (reply.Status != 207)
            Refused(reply, "read", collection_);
        // A cut-short listing would make unlisted events look removed, so the run stops instead.
        if (reply.CutShort)
            throw AgendaError(kExitServerError, "the listing of " + collection_ +
                                                    " is too long to read; nothing was synced");
        try {
            for (const DavResponse& r : ReadMultistatus(reply.Body).Responses)
                Listed(r);
        } catch (const std::runtime_error& e) {
            throw AgendaError(kExitServerError, "the server's listing of " + collection_ +
                                                    " cannot be read: " + e.what() +
                                                    "; nothing was synced");
        }
        RemovedUnlisted();
        // An empty new token keeps the saved token (see StateBytes).
        newToken_.clear();
    }

    void Fetch() {
        // changed_ is a map, so the batches run in name order.
        const std::vector<std::pair<std::string, std::string>> wanted(changed_.begin(),
                                                                      changed_.end());
        for (std::size_t from = 0; from < wanted.size(); from += kFetchBatch)
            FetchSome(wanted, from, std::min(wanted.size(), from + kFetchBatch));
        // Listed as changed and not given (nor named as gone): read again next time.
        for (const auto& [name, href] : wanted) {
            // An event the server answered with 404 counts as removed, not pending.
            if (fetched_.contains(name) || removed_.contains(name))
                continue;
            // A name new to the state gets a pending entry here. The next incremental listing
            // reads it again through the pending loop.
            known_->Events[name].Pending = true;
            notes_.push_back(Quoted(name) +
                             " was not given by the server; it is read again at the next sync");
        }
    }

    // Reads the events [from, to) of `wanted` with one calendar-multiget; an answer too long to
    // keep is asked for again in halves.
    void FetchSome(const std::vector<std::pair<std::string, std::string>>& wanted, std::size_t from,
                   std::size_t to) {
        std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<C:calendar-multiget " +
                           std::string(kDav) + "><D:prop><D:getetag/><C:calendar-data/></D:prop>";
        for (std::size_t i = from; i < to; ++i)
            body += "<D:href>" + XmlEscaped(wanted[i].second) + "</D:href>";
        body += "</C:calendar-multiget>\n";
        const DavReply reply = dav_.Report(collection_, body, 1);
        if (reply.Status != 207)
            Refused(reply, "read", collection_);
        if (reply.CutShort) {
            // With a single event left, an answer that is still cut short gives it up, and Fetch
            // marks it pending. Halving goes 100, then 50 and 50, then 25 and 25, until the
            // answers fit.
            if (to - from == 1)
                return;  // named as not given
            const std::size_t half = from + (to - from) / 2;
            FetchSome(wanted, from, half);
            FetchSome(wanted, half, to);
            return;
        }
        Multistatus m;
        try {
            m = ReadMultistatus(reply.Body);
        } catch (const std::runtime_error& e) {
            throw AgendaError(kExitServerError, "the server's answer for the events of " +
                                                    collection_ + " cannot be read: " + e.what() +
                                                    "; nothing was synced");
        }
        for (const DavResponse& r : m.Responses) {
            const std::string name = ResourceNameOf(r.Href);
            // A response with neither 404 nor calendar data is neither fetched nor removed, so
            // Fetch marks it pending.
            if (r.Status == 404)
                removed_.insert(name);
            else if (!r.CalendarData.empty())
                fetched_[name] = {r.ETag, r.CalendarData};
        }
    }

    // ---- Deciding, event by event.

    void Decide() {
        items_ = StoreItems(store_);
        // try_emplace keeps the first record of each date, in store order.
        for (std::size_t i = 0; i < store_.Count; ++i)
            liveDates_.try_emplace(std::string(store_.Records.EventDate(i)), i);
        std::set<std::string> claimed;  // store keys the state links to a server event
        for (const auto& [name, e] : known_->Events) {
            if (!e.StoreKey.empty())
                claimed.insert(e.StoreKey);
        }
        // The names are copied first because DecideKnown can erase entries from known_->Events.
        std::vector<std::string> names;
        for (const auto& [name, e] : known_->Events)
            names.push_back(name);
        for (const std::string& name : names)
            DecideKnown(name);
        // New on the server.
        std::unordered_map<std::string, std::string> byExportUid;
        // These are the store items that no state entry claims, keyed by the UID the export gives
        // them. A server event with that UID is matched to its item instead of being brought in as
        // new.
        for (const auto& [key, item] : items_) {
            if (!claimed.contains(key))
                byExportUid[ExportUid(storeId_, key)] = key;
        }
        for (const auto& [name, event] : fetched_) {
            // Events the state knew were handled by DecideKnown.
            if (known_->Events.contains(name))
                continue;
            const std::string uid = UidOf(event.Text);
            const auto mine = byExportUid.find(uid);
            if (mine != byExportUid.end()) {
                // Put there from this store before the state knew it (by publish, or a sync
                // cut short): the same when both say the same.
                SyncedEvent& e = known_->Events[name];
                // The entry gets the UID and the store key, with no ETag, no text and hash 0, and
                // is pending. An empty Text marks a pair that was never agreed until Settled fills
                // it.
                e = {uid, "", "", mine->second, 0, true};
                if (Agree(event.Text, mine->second)) {
                    Settled(name, event);
                } else {
                    leftAlone_.push_back(Quoted(name) + DifferMessage());
                }
                // Erasing the match means a second server event with the same UID is brought in as
                // a new event.
                byExportUid.erase(mine);
                continue;
            }
            SyncedEvent& e = known_->Events[name];
            e = {uid, "", "", "", 0, true};
            // created is true here, so the event is read with its X-BRINDLE- properties, as
            // import-ics reads it.
            Bring(name, event, true);
        }
    }

    static const char* DifferMessage() {
        return " is on the server and in the store, and they differ; both are left as they are "
               "(delete it on one side to take the other's)";
    }

    void DecideKnown(const std::string& name) {
        SyncedEvent& e = known_->Events.at(name);
        const auto fetched = fetched_.find(name);
        const ServerEvent* now = fetched == fetched_.end() ? nullptr : &fetched->second;
        // A 404 counts as a removal only if the event was not also fetched.
        const bool serverRemoved = removed_.contains(name) && !now;
        // The server side changed when the event was removed, or when it was fetched with no ETag,
        // a different ETag, or no text ever agreed on.
        const bool serverChanged =
            serverRemoved || (now && (now->ETag.empty() || now->ETag != e.ETag || e.Text.empty()));
        const auto item = e.StoreKey.empty() ? items_.end() : items_.find(e.StoreKey);
        const bool inStore = item != items_.end();
        // The store side changed when the key's records are gone or their hash differs from the
        // one kept at the last agreement.
        const bool storeChanged =
            !e.StoreKey.empty() && (!inStore || item->second.Hash != e.StoreHash);

        if (e.StoreKey.empty()) {  // a server event the store does not hold
            if (serverRemoved)
                known_->Events.erase(name);
            else if (now && (serverChanged || e.Pending))
                Bring(name, *now, e.Text.empty());
            return;
        }
        if (e.Text.empty()) {  // on both sides, and never agreed on: until they say the same
            if (!inStore) {    // the server's comes in
                e.StoreKey.clear();
                if (serverRemoved)
                    known_->Events.erase(name);
                else if (now)
                    Bring(name, *now, true);
            } else if (serverRemoved) {  // the store's goes up as a new event
                // Erasing the entry leaves the store key unclaimed, so Push puts the store's
                // records up as a new event.
                known_->Events.erase(name);
            } else if (now && Agree(now->Text, e.StoreKey)) {
                Settled(name, *now);
            } else {
                leftAlone_.push_back(Quoted(name) + DifferMessage());
            }
            return;
        }
        if (!serverChanged && !storeChanged)
            return;
        if (serverChanged && storeChanged) {
            if (serverRemoved && !inStore) {
                known_->Events.erase(name);
            } else if (!serverRemoved && inStore && Agree(now->Text, e.StoreKey)) {
                Settled(name, *now);
            } else {
                // Marking the event pending keeps it in the next sync's reads until one side is
                // deleted or both agree.
                e.Pending = true;
                leftAlone_.push_back(Quoted(name) + " was " +
                                     (serverRemoved ? "deleted" : "changed") +
                                     " on the server and " + (inStore ? "changed" : "deleted") +
                                     " in the store since the last sync; both are left as they "
                                     "are");
            }
            return;
        }
        if (serverChanged) {
            if (serverRemoved) {
                // The server removed the event, so the records it stood for are marked gone and
                // counted as deleted from the server.
                RemoveRecords(e.StoreKey);
                known_->Events.erase(name);
                ++pulled_[2];
            } else {
                // created is false, so Brindle's own properties are dropped and Bring keeps the
                // clip settings from the store's old records.
                Bring(name, *now, false);
            }
            return;
        }
        // Changed in the store only.
        if (!inStore) {
            // The store dropped the records, so the event is deleted on the server.
            deletes_.push_back(name);
            return;
        }
        // The text last agreed on is checked, not a fresh copy. The server did not change the
        // event, so that text is still what it holds.
        const std::string more = MoreThanStoreKeeps(e.Text);
        if (!more.empty()) {
            leftAlone_.push_back(Quoted(name) + " on the server holds " + more +
                                 ", which the store cannot keep; the store's change is not "
                                 "put there");
            return;
        }
        puts_.push_back(name);
    }

    // The event on the server says what the store's records of `key` say.
    bool Agree(const std::string& text, const std::string& key) {
        const auto item = items_.find(key);
        if (item == items_.end())
            return false;
        Standard mine, theirs;
        for (const std::size_t i : item->second.Indexes)
            AddStandard(mine, keys_, store_.Records.Get(i));
        try {
            // Own properties are dropped, so only standard fields decide whether the two sides
            // agree.
            for (const ImportedRecord& r :
                 ReadICalendar(WithoutOwnFields(text), keys_, today_).Records)
                AddStandard(theirs, keys_, r.Record);
        } catch (const std::exception&) {
            // An event text that cannot be read never agrees with the store.
            return false;
        }
        // Sorting makes the comparison ignore the order of records and occurrences.
        std::sort(mine.begin(), mine.end());
        std::sort(theirs.begin(), theirs.end());
        return mine == theirs;
    }

    void Settled(const std::string& name, const ServerEvent& event) {
        // The store hash is not taken here. RefreshHashes takes it once removed records are out
        // and the indexes are final.
        SyncedEvent& e = known_->Events.at(name);
        e.ETag = event.ETag;
        e.Text = event.Text;
        e.Pending = false;
        settled_.insert(name);
    }

    // Brings the server's event into the store in place of the records it stood for: all of it
    // or nothing. `created`: new on the server, read as import-ics reads it.
    void Bring(const std::string& name, const ServerEvent& event, bool created) {
        SyncedEvent& e = known_->Events.at(name);
        if (e.Uid.empty())
            e.Uid = UidOf(event.Text);
        const std::string oldKey = e.StoreKey;
        ImportedCalendar calendar;
        try {
            calendar =
                ReadICalendar(created ? event.Text : WithoutOwnFields(event.Text), keys_, today_);
        } catch (const IcsSyntaxError& x) {
            e.Pending = true;
            leftAlone_.push_back(Quoted(name) + " cannot be read (line " + std::to_string(x.Line) +
                                 ": " + x.what() + ")");
            return;
        }
        std::vector<ImportedRecord> records;
        // Only occurrences with a stored date can become records.
        for (ImportedRecord& r : calendar.Records) {
            if (StoredDate(r.Record.EventDate))
                records.push_back(std::move(r));
        }
        if (records.empty()) {  // nothing for the store (a to-do, the main video record)
            Settled(name, event);
            e.StoreKey.clear();
            return;
        }
        for (const std::string& n : calendar.Notes)
            notes_.push_back(Quoted(name) + ": " + n);
        for (const std::string& n : calendar.NotImported)
            notes_.push_back(Quoted(name) + ": not taken: " + n);

        std::vector<std::size_t> old;
        // old holds the indexes of the records this event stood for. It is empty for an event new
        // to the store.
        if (const auto item = items_.find(oldKey); !oldKey.empty() && item != items_.end())
            old = item->second.Indexes;
        std::vector<AppointmentRecord> before;
        for (const std::size_t i : old)
            before.push_back(store_.Records.Get(i));
        // A client that dropped Brindle's own properties keeps them: the clip and its settings,
        // and the texts exactly as stored when the event says the same.
        if (!created && !before.empty()) {
            for (ImportedRecord& r : records) {
                const auto same = std::find_if(before.begin(), before.end(), [&](const auto& b) {
                    return b.EventDate == r.Record.EventDate;
                });
                // Records are matched by date. A record on a new date takes its settings from the
                // first old record.
                const AppointmentRecord& was = same != before.end() ? *same : before.front();
                AppointmentRecord& now = r.Record;
                now.VideoFile = was.VideoFile;
                now.ClipStart = was.ClipStart;
                now.ClipEnd = was.ClipEnd;
                now.FullScreen = was.FullScreen;
                now.VideoAspect = was.VideoAspect;
                now.LoopVideo = was.LoopVideo;
                now.VideoReminder = was.VideoReminder;
                // A scrambled text that decodes to the same plain text is kept as stored, so an
                // unchanged text stays byte for byte.
                if (Plain(keys_, now.Heading) == Plain(keys_, was.Heading))
                    now.Heading = was.Heading;
                if (Plain(keys_, now.Body) == Plain(keys_, was.Body))
                    now.Body = was.Body;
            }
        }
        // One appointment per date.
        std::set<std::string> dates;
        for (const ImportedRecord& r : records) {
            const std::string& date = r.Record.EventDate;
            std::string why;
            // Two imported records on one date, or a date held by a live record outside `old`,
            // stop the whole event before anything is changed.
            if (!dates.insert(date).second) {
                why = "holds two events on " + DayText(date);
            } else if (const auto at = liveDates_.find(date);
                       at != liveDates_.end() &&
                       std::find(old.begin(), old.end(), at->second) == old.end()) {
                why = "falls on " + DayText(date) + ", which is taken by \"" +
                      DecodeText(keys_.TextKey, store_.Records.Heading(at->second)) + "\"";
            }
            if (!why.empty()) {
                e.Pending = true;
                leftAlone_.push_back(Quoted(name) + " (\"" + r.Heading + "\") " + why +
                                     "; it is not " + (created ? "brought in" : "changed") +
                                     " in the store");
                return;
            }
        }
        // The check counts the store after this run's removals and this replacement. For example,
        // 10 records with 2 marked gone, 1 old and 3 new gives 10 − 2 − 1 + 3 = 10.
        if (store_.Count - gone_.size() - old.size() + records.size() >
            static_cast<std::size_t>(kMaxAppointmentCount)) {
            e.Pending = true;
            leftAlone_.push_back(Quoted(name) + " would make the store hold more than " +
                                 std::to_string(kMaxAppointmentCount) + " appointments");
            return;
        }
        std::int32_t series = 0;
        // A series number is needed when there are several records or the import names a series. A
        // replaced series keeps its number; otherwise the next number is handed out and stored in
        // the settings.
        if (records.size() > 1 || records.front().SeriesKey != 0) {
            if (oldKey.starts_with("series:")) {
                series = static_cast<std::int32_t>(std::stol(oldKey.substr(7)));
            } else {
                if (store_.Settings.LastSeriesNumber == INT32_MAX) {
                    e.Pending = true;
                    leftAlone_.push_back(Quoted(name) + ": every series number is handed out");
                    return;
                }
                series = ++store_.Settings.LastSeriesNumber;
            }
        }
        // The old records are only marked here, so every index stays valid until TakeOutRemoved.
        RemoveRecords(oldKey);
        for (ImportedRecord& r : records) {
            r.Record.SeriesNumber = series;
            // New records go at index Count, after all existing ones, including those marked gone.
            store_.Records.Set(store_.Count, r.Record);
            store_.Records.push_back({});
            liveDates_[r.Record.EventDate] = store_.Count;
            AddRecord(items_[KeyOf(r.Record)], r.Record, store_.Count);
            ++store_.Count;
        }
        storeChanged_ = true;
        e.StoreKey = KeyOf(records.front().Record);
        // An event that held no store records before counts as new (index 0); otherwise it counts
        // as changed (index 1).
        ++pulled_[created || oldKey.empty() ? 0 : 1];
        Settled(name, event);
    }

    // The records stay where they are, marked, while the events are decided (so that the
    // indexes hold), and are taken out together afterwards.
    void RemoveRecords(const std::string& key) {
        const auto item = items_.find(key);
        if (key.empty() || item == items_.end())
            return;
        for (const std::size_t i : item->second.Indexes) {
            gone_.insert(i);
            const auto date = liveDates_.find(std::string(store_.Records.EventDate(i)));
            // The date is freed only when it points at this record. A later record on the same
            // date keeps it.
            if (date != liveDates_.end() && date->second == i)
                liveDates_.erase(date);
        }
        items_.erase(item);
        storeChanged_ = true;
    }

    void TakeOutRemoved() {
        if (gone_.empty())
            return;
        // EraseIf returns how many records went, and Count drops by that number.
        store_.Count -=
            store_.Records.EraseIf(store_.Count, [&](std::size_t i) { return gone_.contains(i); });
        gone_.clear();
    }

    // ---- Saving: the store and the state as one set.

    void RefreshHashes() {
        // Removed records go first, so the keys, indexes and hashes match what is saved.
        TakeOutRemoved();
        items_ = StoreItems(store_);
        for (const std::string& name : settled_) {
            const auto e = known_->Events.find(name);
            if (e == known_->Events.end())
                continue;
            const auto item = items_.find(e->second.StoreKey);
            // A settled event linked to no records gets hash 0.
            e->second.StoreHash = item == items_.end() ? 0 : item->second.Hash;
        }
        settled_.clear();
    }

    Bytes StateBytes() {
        // An empty new token replaces only an empty saved one. A run that listed by PROPFIND keeps
        // the token it had.
        if (!newToken_.empty() || known_->Token.empty())
            known_->Token = newToken_;
        const std::string text = EncodeSyncState(state_);
        return Bytes(text.begin(), text.end());
    }

    // What identifies the data files as they are: a save replaces them (another inode) or
    // writes them (another time of change).
    std::vector<std::tuple<long, long, long, long>> DataFilesNow() const {
        // A missing file gives all zeros, so a file that appears or disappears also counts as a
        // change.
        std::vector<std::tuple<long, long, long, long>> files;
        for (const char* name : {kSettingsFileName, kAppointmentFileName}) {
            struct stat info {};
            if (::stat((folder_ / name).c_str(), &info) != 0)
                info = {};
            files.emplace_back(static_cast<long>(info.st_ino), static_cast<long>(info.st_size),
                               static_cast<long>(info.st_mtim.tv_sec),
                               static_cast<long>(info.st_mtim.tv_nsec));
        }
        return files;
    }

    void SaveAll() {
        // Nothing is saved over a store that was changed since it was read.
        if (DataFilesNow() != loaded_)
            throw AgendaError(kExitBusy,
                              "the store in \"" + folder_.string() +
                                  "\" was changed while sync ran (close Brindle first); nothing "
                                  "was synced");
        RefreshHashes();
        std::vector<FileContents> set;
        try {
            if (storeChanged_) {
                // The settings' count is set from Count so the two files describe the same
                // records.
                store_.Settings.AppointmentCount = static_cast<std::int16_t>(store_.Count);
                DataFolder data{folder_};
                set.emplace_back(kSettingsFileName, WithOldTail(data, kSettingsFileName,
                                                                EncodeSettings(store_.Settings)));
                set.emplace_back(kAppointmentFileName,
                                 WithOldTail(data, kAppointmentFileName, store_.Records.Encode()));
            }
            // The state is saved even when the store is unchanged. It carries the new token and
            // the newly settled events, as one set with the data files.
            set.emplace_back(kSyncStateName, StateBytes());
            SaveFileSet(RealFileSystem(), folder_, set);
        } catch (const std::exception& x) {
            throw AgendaError(kExitUnreadable, std::string("cannot save the store: ") + x.what() +
                                                   "; nothing was synced");
        }
    }

    void SaveState() {
        try {
            SaveFileSet(RealFileSystem(), folder_, {{kSyncStateName, StateBytes()}});
        } catch (const std::exception& x) {
            throw AgendaError(kExitUnreadable,
                              std::string("cannot record what was synced: ") + x.what());
        }
    }

    // ---- The store's changes to the server.

    void Push() {
        std::string icalendar;
        {
            Output capture(icalendar);
            const SystemZone zone = SystemZone::Local();
            // The store is exported as an export would write it, with the same store id, so the
            // resources' UIDs are the ones ExportUid gives.
            WriteICalendar(store_, keys_, storeId_, &zone, capture);
        }
        std::unordered_map<std::string, CalendarResource> byUid;
        for (CalendarResource& r : SplitCalendar(icalendar))
            byUid.emplace(r.Uid, std::move(r));
        // Claims are taken again after Decide, so events brought in this run are claimed and not
        // put back as new.
        std::set<std::string> claimed;
        for (const auto& [name, e] : known_->Events) {
            if (!e.StoreKey.empty())
                claimed.insert(e.StoreKey);
        }
        try {
            for (const std::string& name : puts_)
                PutChanged(name, byUid);
            for (const std::string& name : deletes_)
                DeleteGone(name);
            std::vector<std::string> fresh;
            for (const auto& [key, item] : items_) {
                if (!claimed.contains(key))
                    fresh.push_back(key);
            }
            std::sort(fresh.begin(), fresh.end());
            for (const std::string& key : fresh)
                PutNew(key, byUid);
        } catch (...) {
            SaveState();
            throw;
        }
    }

    const CalendarResource* ExportOf(
        const std::string& key, const std::unordered_map<std::string, CalendarResource>& byUid) {
        const auto r = byUid.find(ExportUid(storeId_, key));
        return r == byUid.end() ? nullptr : &r->second;
    }

    std::string EtagAfterPut(DavReply& reply, const std::string& url) {
        // When the PUT's answer carries no ETag, a HEAD of the URL supplies it.
        if (reply.ETag.empty())
            reply.ETag = dav_.Head(url).ETag;
        return reply.ETag;
    }

    // Whether the server did what was asked (a deletion of what is gone counts); a refusal by
    // the ETag (412) is named, `why` following the name, and leaves the event to the next sync.
    bool Accepted(const DavReply& reply, const std::string& method, const std::string& name,
                  const char* why) {
        if (reply.Status == 412) {
            if (const auto e = known_->Events.find(name); e != known_->Events.end())
                e->second.Pending = true;
            leftAlone_.push_back(Quoted(name) + why);
            return false;
        }
        // A 404 on a delete means the event is already gone, and that counts as done.
        if ((reply.Status < 200 || reply.Status >= 300) &&
            !(method == "delete" && reply.Status == 404))
            Refused(reply, method, Url(name));
        return true;
    }

    void PutChanged(const std::string& name,
                    const std::unordered_map<std::string, CalendarResource>& byUid) {
        SyncedEvent& e = known_->Events.at(name);
        const CalendarResource* r = ExportOf(e.StoreKey, byUid);
        if (!r)
            return;
        // The server event keeps its own UID, which can differ from the export's. This happens for
        // an event first made elsewhere.
        const std::string text = r->Uid == e.Uid ? r->Text : WithUid(r->Text, e.Uid);
        const std::string url = Url(name);
        // The put is conditioned on the last known ETag, or on "*" when none is known. A change on
        // the server since then gets 412.
        DavReply reply = dav_.Put(url, text, e.ETag.empty() ? "*" : e.ETag);
        if (!Accepted(reply, "write", name,
                      " was changed on the server while this sync ran; the store's change is "
                      "not put there"))
            return;
        e.ETag = EtagAfterPut(reply, url);
        e.Text = text;
        // items_ was rebuilt by SaveAll, so this hash matches the saved records.
        e.StoreHash = items_.at(e.StoreKey).Hash;
        ++pushed_[1];
    }

    void DeleteGone(const std::string& name) {
        const SyncedEvent& e = known_->Events.at(name);
        const std::string url = Url(name);
        const DavReply reply = dav_.Delete(url, e.ETag.empty() ? "*" : e.ETag);
        if (!Accepted(reply, "delete", name,
                      " was changed on the server while this sync ran; it is not deleted there"))
            return;
        known_->Events.erase(name);
        ++pushed_[2];
    }

    void PutNew(const std::string& key,
                const std::unordered_map<std::string, CalendarResource>& byUid) {
        const CalendarResource* r = ExportOf(key, byUid);
        if (!r)
            return;
        const std::string name = ResourceName(r->Uid);
        // An event name the state already knows is never overwritten by a new put.
        if (known_->Events.contains(name))
            return;
        const std::string url = Url(name);
        // No ETag is given for a new event. A 412 means someone else put one under that name
        // first.
        DavReply reply = dav_.Put(url, r->Text, {});
        if (!Accepted(reply, "write", name,
                      " is on the server already, put there by someone else; the store's "
                      "appointment is not put there"))
            return;
        // The new event is recorded as agreed, with the text sent and the store hash, and not
        // pending.
        known_->Events[name] = {r->Uid, EtagAfterPut(reply, url), r->Text,
                                key,    items_.at(key).Hash,      false};
        ++pushed_[0];
    }

    fs::path folder_;
    std::string collection_;
    year_month_day today_;
    Output& out_;
    ScramblingKeys keys_;
    AgendaStore store_;
    std::vector<std::tuple<long, long, long, long>> loaded_;  // the data files when read
    std::string storeId_;
    SyncState state_;
    SyncedCollection* known_ = nullptr;
    DavClient dav_;
    std::string newToken_;

    // listed_ holds the names in the server's listing; removed_ holds those named as gone.
    std::set<std::string> listed_, removed_;
    std::map<std::string, std::string> changed_;  // name -> href to read
    std::map<std::string, ServerEvent> fetched_;
    std::unordered_map<std::string, StoreItem> items_;
    std::set<std::size_t> gone_;                              // records to take out
    std::unordered_map<std::string, std::size_t> liveDates_;  // the record of each date
    std::set<std::string> settled_;  // agreed now: their store hash is taken when saving
    // puts_ holds events to write to the server and deletes_ holds events to delete, both in the
    // order Decide chose them.
    std::vector<std::string> puts_, deletes_;
    bool storeChanged_ = false;
    std::size_t pulled_[3] = {}, pushed_[3] = {};  // new, changed, deleted
    std::vector<std::string> leftAlone_, notes_;
};

}  // namespace

int SyncStore(const fs::path& folder, std::string_view url, year_month_day today,
              std::chrono::seconds timeout, std::chrono::milliseconds wait, Output& out,
              Output& err) {
    const std::string collection = CollectionUrl(url, "sync");
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw AgendaError(kExitUnreadable, "\"" + folder.string() + "\" is no program folder");
    // The folder's lock for the whole run: no start or other writer comes between reading the
    // store and saving it.
    const FolderLock lock = TakeStoreLock(folder, "sync", wait, err);
    if (!lock.Held()) {
        err << "brindle-agenda: " << lock.Holder() << " holds \"" << folder.string()
            << "\": close Brindle first; nothing was synced\n";
        return kExitBusy;
    }
    try {
        // A save an earlier run left half done is finished before the store is read.
        FinishInterruptedSave(RealFileSystem(), folder,
                              {kSettingsFileName, kAppointmentFileName, kSyncStateName});
    } catch (const FileError& e) {
        throw AgendaError(kExitUnreadable, e.what());
    }
    Syncer syncer(folder, collection, today, timeout, out);
    return syncer.Run(err);
}

}  // namespace brindle::agenda
