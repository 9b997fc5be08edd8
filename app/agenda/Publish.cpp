/*
 * Publishes the store to a CalDAV collection. PublishStore checks the URL and the store, then
 * writes the whole store as one iCalendar text. SplitCalendar cuts that text into one resource per
 * UID, each with a content hash. Under a file lock, Publisher then PUTs new or changed resources
 * and DELETEs those no longer in the store. The per-collection publish state (ETag and hash per
 * UID) decides what is unchanged and supplies If-Match preconditions, so resources changed on the
 * server are left alone as conflicts. The state is saved now and then and at the end, also when a
 * run fails.
 */
#include "agenda/Publish.h"

#include <libical/ical.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "agenda/CalDav.h"
#include "agenda/Fnv.h"
#include "agenda/ICalendar.h"
#include "agenda/PublishState.h"
#include "platform/FolderLock.h"

namespace brindle::agenda {

namespace {

// Lets a parsed component be freed on every path, including the throws from Unreadable.
struct FreeComponent {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, FreeComponent>;

[[noreturn]] void Unreadable(const std::string& what) {
    throw AgendaError(kExitUnreadable, "cannot split the store into calendar resources: " + what);
}

// FNV-1a over the lines of the text that do not start with DTSTAMP.
std::uint64_t ContentHash(std::string_view text) {
    // Each line is hashed with its line end. DTSTAMP lines are skipped so that a resource
    // differing only in its stamp hashes the same and counts as unchanged.
    std::uint64_t h = kFnvOffset;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end);
        if (line.starts_with("DTSTAMP:") || line.starts_with("DTSTAMP;"))
            continue;
        h = FnvAdd(h, line);
    }
    return h;
}

// The name of a content line: up to its first ':' or ';', in capitals.
std::string LineName(std::string_view line) {
    std::string name;
    // For "DTSTART;TZID=X:..." this gives "DTSTART". A line without ':', ';' or a line end is
    // taken whole.
    for (const char c : line.substr(0, line.find_first_of(":;\r\n"))) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// The text of an iCalendar object cut into the top-level components of its VCALENDAR (each
// with its nested ones, its lines as they are written, folds and line ends included) and the
// calendar's own properties.
struct CalendarText {
    bool Whole = false;                        // one VCALENDAR, every component ended
    std::vector<std::string_view> Properties;  // VERSION, PRODID and CALSCALE lines only
    std::vector<std::pair<std::string, std::string_view>> Components;  // name, text
};

// Depth 1 is inside the VCALENDAR, and each BEGIN reaching depth 2 starts a top-level component
// that takes in its nested ones. The views point into `all`, which must outlive the result. Any
// unbalanced END, unended text, second VCALENDAR or non-VCALENDAR outer BEGIN gives an empty
// result, whose Whole is false.
CalendarText CutCalendar(std::string_view all) {
    CalendarText cut;
    int depth = 0;
    std::string_view* current = nullptr;  // the component or kept property being read
    std::size_t at = 0;
    // Grows `current` up to the end of the line just read: its lines are one piece of `all`.
    auto extend = [&](std::size_t end) {
        if (current)
            *current =
                all.substr(current->data() - all.data(), end - (current->data() - all.data()));
    };
    while (at < all.size()) {
        std::size_t end = all.find('\n', at);
        end = end == std::string_view::npos ? all.size() : end + 1;
        const std::string_view line = all.substr(at, end - at);
        at = end;
        // A continuation line joins whatever is being kept; when current is null it is dropped
        // with the line it continues.
        if (line.starts_with(' ') || line.starts_with('\t')) {  // a folded line goes on
            extend(end);
            continue;
        }
        const std::string name = LineName(line);
        // The value is what follows the first ':', empty without one. "BEGIN:VEVENT\r\n" gives
        // "VEVENT\r\n", which LineName turns into "VEVENT".
        std::string_view value = line.substr(std::min(line.find(':'), line.size()));
        value.remove_prefix(value.empty() ? 0 : 1);
        if (name == "BEGIN") {
            // Whole is set after the first BEGIN, so a second top-level BEGIN, or one that is not
            // VCALENDAR, is rejected.
            if (depth == 0 && (cut.Whole || LineName(value) != "VCALENDAR"))
                return {};
            if (++depth == 2) {
                // The view starts empty at the BEGIN line and is grown by extend below. current is
                // re-pointed right after each push, so growth of the vector never leaves it stale.
                cut.Components.emplace_back(LineName(value), line.substr(0, 0));
                current = &cut.Components.back().second;
            }
            cut.Whole = true;
        }
        // Depth is lowered only after this, at the END check, so a component's own END line still
        // belongs to it.
        if (depth >= 2) {
            extend(end);
        } else if (depth == 1 && (name == "VERSION" || name == "PRODID" || name == "CALSCALE")) {
            cut.Properties.push_back(line);
            current = &cut.Properties.back();
        } else {
            current = nullptr;
        }
        if (name == "END" && --depth < 0)
            return {};
    }
    if (depth != 0)
        return {};
    return cut;
}

}  // namespace

std::vector<CalendarResource> SplitCalendar(std::string_view icalendar) {
    // The components are cut from the text as the export wrote them, byte for byte; the
    // iCalendar library reads each one (the whole object at once takes it far longer) for its
    // kind and its UID, unfolded and unescaped.
    const CalendarText cut = CutCalendar(icalendar);
    if (!cut.Whole)
        Unreadable("it is no complete VCALENDAR");
    std::vector<std::string> uids;  // of each component; empty for a VTIMEZONE
    uids.reserve(cut.Components.size());
    std::string one;
    for (const auto& [name, text] : cut.Components) {
        one.assign(text);
        // Each component is parsed on its own. Its kind must match the BEGIN name (any X-
        // component passes), and every kind but VTIMEZONE needs a non-empty UID.
        const Component c(icalparser_parse_string(one.c_str()));
        const icalcomponent_kind kind = c ? icalcomponent_isa(c.get()) : ICAL_NO_COMPONENT;
        if (kind == ICAL_NO_COMPONENT ||
            (kind != ICAL_X_COMPONENT && name != icalcomponent_kind_to_string(kind)))
            Unreadable("its " + name + " does not read back");
        const char* uid = icalcomponent_get_uid(c.get());
        if (kind != ICAL_VTIMEZONE_COMPONENT && (!uid || !*uid))
            Unreadable("a " + name + " without a UID");
        uids.emplace_back(kind == ICAL_VTIMEZONE_COMPONENT ? "" : uid);
    }

    // Every resource gets the same head: BEGIN, the kept properties and every VTIMEZONE, so each
    // resource carries all the zones.
    std::string head = "BEGIN:VCALENDAR\r\n";
    for (const std::string_view p : cut.Properties)
        head += p;
    for (std::size_t i = 0; i < uids.size(); ++i) {
        if (uids[i].empty())
            head += cut.Components[i].second;
    }
    // The components of each UID, in the order the UIDs first appear.
    std::vector<std::vector<std::size_t>> members;
    std::vector<CalendarResource> resources;
    // Keys are views into the strings of uids, which is not changed afterwards. Components that
    // share a UID, such as an event and its overrides, go into one resource, in the order of first
    // appearance.
    std::unordered_map<std::string_view, std::size_t> byUid;
    for (std::size_t i = 0; i < uids.size(); ++i) {
        if (uids[i].empty())
            continue;
        const auto [at, added] = byUid.try_emplace(uids[i], resources.size());
        if (added) {
            resources.push_back({uids[i], {}});
            members.emplace_back();
        }
        members[at->second].push_back(i);
    }
    constexpr std::string_view kEnd = "END:VCALENDAR\r\n";
    for (std::size_t r = 0; r < resources.size(); ++r) {
        // The size is summed first so each text is allocated once.
        std::size_t size = head.size() + kEnd.size();
        for (const std::size_t i : members[r])
            size += cut.Components[i].second.size();
        std::string& text = resources[r].Text;
        text.reserve(size);
        text = head;
        for (const std::size_t i : members[r])
            text += cut.Components[i].second;
        text += kEnd;
        // The hash covers the whole resource text, head included, so a changed time zone also
        // counts as a change.
        resources[r].Hash = ContentHash(text);
    }
    return resources;
}

// Any '@' in the URL keeps it out of messages. The scheme is matched without regard to case, and
// the authority runs from the scheme to the next '/'. A URL that passes gets a trailing '/' if it
// has none.
std::string CollectionUrl(std::string_view url, std::string_view command) {
    // The URL is not repeated when it may hold a password.
    const bool secret = url.find('@') != std::string_view::npos;
    auto bad = [&](const std::string& why) -> AgendaError {
        return AgendaError(kExitUsage, std::string(command) + ": " +
                                           (secret ? "the URL" : "'" + std::string(url) + "'") +
                                           " " + why + " (see brindle-agenda --help)");
    };
    std::string lower;
    for (const char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t scheme = lower.starts_with("https://")  ? 8
                               : lower.starts_with("http://") ? 7
                                                              : 0;
    if (scheme == 0)
        throw bad("is no http:// or https:// URL");
    for (const char c : url) {
        // Spaces, control bytes and DEL are all rejected.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            throw bad("holds blanks or control characters");
    }
    const std::size_t pathAt = std::min(url.find('/', scheme), url.size());
    const std::string_view authority = url.substr(scheme, pathAt - scheme);
    if (authority.empty())
        throw bad("names no server");
    if (authority.find('@') != std::string_view::npos)
        throw bad(
            "holds a user name; give the user name and password in ~/.netrc or in "
            "BRINDLE_CALDAV_USER and BRINDLE_CALDAV_PASSWORD, never on the command line");
    if (url.find_first_of("?#") != std::string_view::npos)
        throw bad("has a query or fragment; name the calendar collection itself");
    std::string collection(url);
    if (!collection.ends_with('/'))
        collection += '/';
    return collection;
}

namespace {

constexpr const char* kResourceTypeQuery =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>\n";

}  // namespace

// Always throws: 401 and 403 get their own statuses, a redirect with a Location names that
// address, and anything else is a server error.
[[noreturn]] void Refused(const DavReply& reply, const std::string& method,
                          const std::string& url) {
    const std::string status = StatusText(reply.Status);
    switch (reply.Status) {
        case 401:
            throw AgendaError(kExitUnauthorized,
                              "the server refused the user name and password for " + url + " (" +
                                  status +
                                  "); give them in ~/.netrc or in BRINDLE_CALDAV_USER and "
                                  "BRINDLE_CALDAV_PASSWORD");
        case 403:
            throw AgendaError(kExitForbidden, "the server does not allow this user to " + method +
                                                  " " + url + " (" + status + ")");
        default:
            break;
    }
    std::string message = "the server answered " + status + " to " + method + " " + url;
    if (reply.Status >= 300 && reply.Status < 400 && !reply.Location.empty())
        message += "; it points to " + reply.Location + ": use that address";
    throw AgendaError(kExitServerError, message);
}

void CheckCollection(DavClient& dav, const std::string& url) {
    // A PROPFIND for resourcetype must return 207 Multi-Status. 404 means there is no calendar
    // there, and a collection that is not a calendar is refused.
    const DavReply reply = dav.Propfind(url, kResourceTypeQuery);
    if (reply.Status == 404)
        throw AgendaError(kExitNoCalendar, "there is no calendar at " + url + " (" +
                                               StatusText(reply.Status) +
                                               "); create it on the server first");
    if (reply.Status != 207)
        Refused(reply, "read", url);
    if (!IsCalendarCollection(reply.Body))
        throw AgendaError(kExitNoCalendar, url +
                                               " is no calendar collection; name the address of "
                                               "a calendar on the server");
}

namespace {

bool Succeeded(long status) {
    return status >= 200 && status < 300;
}

class Publisher {
  public:
    // state_['s] operator[] creates an entry for a collection not seen before, so published_
    // always has something to refer to.
    Publisher(const AgendaStore& store, std::string collection, std::chrono::seconds timeout)
        : folder_(store.Folder),
          collection_(std::move(collection)),
          state_(ReadPublishState(folder_)),
          published_(state_.Collections[collection_]) {
        dav_.SetLimits(timeout, true);
    }

    std::string Run(const std::vector<CalendarResource>& resources) {
        CheckCollection(dav_, collection_);
        try {
            // The views point into the Uid of each resource, which outlives Run.
            std::unordered_set<std::string_view> inStore;
            for (const CalendarResource& r : resources) {
                inStore.insert(r.Uid);
                Put(r);
                SaveNowAndThen();
            }
            // UIDs to delete are gathered first, because Delete erases from published_, which
            // would break the loop over it.
            std::vector<std::string> gone;
            for (const auto& [uid, resource] : published_) {
                if (!inStore.contains(uid))
                    gone.push_back(uid);
            }
            for (const std::string& uid : gone) {
                Delete(uid);
                SaveNowAndThen();
            }
        } catch (...) {
            Save();
            throw;
        }
        Save();
        std::string summary = "published to " + collection_ + ": " + std::to_string(created_) +
                              " new, " + std::to_string(changed_) + " changed, " +
                              std::to_string(deleted_) + " deleted, " + std::to_string(unchanged_) +
                              " unchanged";
        if (restored_ > 0)
            summary += ", " + std::to_string(restored_) + " put back";
        if (!conflicts_.empty())
            summary += ", " + std::to_string(conflicts_.size()) + " left alone";
        return summary + "\n";
    }

    const std::vector<std::string>& Conflicts() const { return conflicts_; }

  private:
    std::string Url(const std::string& uid) const { return collection_ + ResourceName(uid); }

    // An unchanged resource costs one HEAD. If-Match is left empty for a new resource or for one
    // to restore, and is the stored ETag, or "*" without one, for a changed resource. A 412 on a
    // resource that HEAD shows gone is sent again without a precondition, and any other 412 is a
    // conflict.
    void Put(const CalendarResource& r) {
        const auto known = published_.find(r.Uid);
        const std::string url = Url(r.Uid);
        const bool same = known != published_.end() && known->second.Hash == r.Hash;
        // Unchanged here: sent again only when it was removed on the server since.
        if (same && dav_.Head(url).Status != 404) {
            ++unchanged_;
            return;
        }
        // A resource the server gave no ETag for is replaced as long as it is there.
        const std::string ifMatch = known == published_.end() || same ? std::string()
                                    : known->second.ETag.empty()      ? std::string("*")
                                                                      : known->second.ETag;
        DavReply reply = dav_.Put(url, r.Text, ifMatch);
        if (reply.Status == 412 && !ifMatch.empty() && dav_.Head(url).Status == 404) {
            // Removed on the server since: the store's version goes up again.
            reply = dav_.Put(url, r.Text, {});
        }
        if (reply.Status == 412) {
            conflicts_.push_back(
                known != published_.end()
                    ? url +
                          " was changed on the server since it was published; it is left as "
                          "it is there (remove it on the server to publish the store's version)"
                    : url +
                          " is on the server but was not published from here; it is left "
                          "alone");
            return;
        }
        if (!Succeeded(reply.Status))
            Refused(reply, "write", url);
        // When the PUT reply has no ETag, one is fetched with HEAD. It may still be empty, in
        // which case "*" is used the next time.
        if (reply.ETag.empty())
            reply.ETag = dav_.Head(url).ETag;
        // A restored resource counts as put back, one not known before as new, and any other as
        // changed.
        ++(same ? restored_ : known == published_.end() ? created_ : changed_);
        // The ETag and hash are recorded so the next run can compare and send If-Match.
        published_[r.Uid] = {reply.ETag, r.Hash};
    }

    void Delete(const std::string& uid) {
        const std::string url = Url(uid);
        const PublishedResource& was = published_.at(uid);
        // A 404 counts as deleted, because the resource is already gone.
        const DavReply reply = dav_.Delete(url, was.ETag.empty() ? "*" : was.ETag);
        if (reply.Status == 412) {
            conflicts_.push_back(url +
                                 " was changed on the server since it was published; it is not "
                                 "deleted");
            return;
        }
        if (!Succeeded(reply.Status) && reply.Status != 404)
            Refused(reply, "delete", url);
        published_.erase(uid);
        ++deleted_;
    }

    // What was done is recorded every few seconds, so that an interrupted run loses little, and
    // a long one does not spend its time rewriting the record.
    void SaveNowAndThen() {
        if (std::chrono::steady_clock::now() - lastSave_ >= std::chrono::seconds(5))
            Save();
    }
    void Save() {
        PublishState state = state_;
        // The empty entry is dropped from the copy only. state_ keeps it because published_ refers
        // into it.
        if (published_.empty())
            state.Collections.erase(collection_);
        WritePublishState(folder_, state);
        lastSave_ = std::chrono::steady_clock::now();
    }

    std::filesystem::path folder_;
    std::string collection_;
    PublishState state_;
    // Members are initialised in declaration order, so state_ must stay declared before this
    // reference, which binds into it.
    PublishedCollection& published_;
    DavClient dav_;
    std::size_t created_ = 0, changed_ = 0, deleted_ = 0, unchanged_ = 0, restored_ = 0;
    std::vector<std::string> conflicts_;
    std::chrono::steady_clock::time_point lastSave_ = std::chrono::steady_clock::now();
};

}  // namespace

int PublishStore(const AgendaStore& store, const ScramblingKeys& keys, std::string_view storeId,
                 std::string_view url, const PublishLimits& limits, Output& out, Output& err) {
    const std::string collection = CollectionUrl(url);
    const std::string damage = ShortFileDamage(store);
    if (!damage.empty())
        throw AgendaError(kExitDamaged, "damaged store: " + damage +
                                            " (see brindle-agenda check); nothing was published");
    std::string icalendar;
    {
        // The capture lives in its own block so that its destructor flushes the export into
        // icalendar before SplitCalendar reads it.
        Output capture(icalendar);
        const SystemZone zone = SystemZone::Local();
        WriteICalendar(store, keys, storeId, &zone, capture);
    }
    const std::vector<CalendarResource> resources = SplitCalendar(icalendar);
    // One publish of a folder at a time, from reading what was published to recording it. The
    // store itself is only read, so the running program does not hold it up.
    const FolderLock lock = FolderLock::TakeFile(
        store.Folder / kPublishLockName, "brindle-agenda publish", limits.Wait,
        [&](const std::string& who) {
            err << "brindle-agenda: waiting for " << who << " to finish publishing\n";
            err.Flush();
        });
    // If the lock is not taken within limits.Wait, another publish holds it and nothing is sent.
    if (!lock.Held())
        throw AgendaError(kExitBusy, lock.Holder() + " is publishing from \"" +
                                         store.Folder.string() + "\"; nothing was published");
    Publisher publisher(store, collection, limits.Timeout);
    out << publisher.Run(resources);
    const std::vector<std::string>& conflicts = publisher.Conflicts();
    // The summary is already on out. Conflicts then throw, listing each one: 2 give "2 resources
    // changed on the server ...".
    if (conflicts.empty())
        return kExitOk;
    std::string message = std::to_string(conflicts.size()) + " resource" +
                          (conflicts.size() == 1 ? "" : "s") +
                          " changed on the server (412 Precondition Failed):";
    for (const std::string& c : conflicts)
        message += "\n  " + c;
    throw AgendaError(kExitConflict, message);
}

}  // namespace brindle::agenda
