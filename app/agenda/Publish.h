#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agenda/AgendaStore.h"
#include "agenda/CalDav.h"
#include "agenda/Output.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

// One resource of a calendar collection: the components of one UID in a VCALENDAR of their own.
struct CalendarResource {
    std::string Uid;
    std::string Text;
    std::uint64_t Hash = 0;  // of Text without its DTSTAMP lines, which follow every save
};

// Splits an iCalendar object into one VCALENDAR per UID (an event and its overrides stay
// together), in the order the UIDs first appear. Each keeps VERSION, PRODID and CALSCALE, and
// every VTIMEZONE. Raises AgendaError (kExitUnreadable) for text the iCalendar reader rejects
// or a component without a UID.
std::vector<CalendarResource> SplitCalendar(std::string_view icalendar);

// The collection URL publish works on: http:// or https://, no user name or password in it, no
// query, ending in "/". Raises AgendaError (kExitUsage) otherwise.
// `command` starts the message.
std::string CollectionUrl(std::string_view url, std::string_view command = "publish");

class DavClient;
struct DavReply;

// Raises the AgendaError an answer other than success stands for: 401 kExitUnauthorized, 403
// kExitForbidden, anything else kExitServerError; `method` says what was asked ("read", "write").
[[noreturn]] void Refused(const DavReply& reply, const std::string& method, const std::string& url);

// Raises AgendaError (kExitNoCalendar, or as Refused) unless `url` is a calendar collection.
void CheckCollection(DavClient& dav, const std::string& url);

// Puts the store on the calendar collection at `url`, one resource per UID: new ones with
// If-None-Match, changed ones with If-Match and the ETag recorded when they were put, and
// deletes (If-Match) those it put before that are gone from the store. Resources it did not put
// are never touched, and unchanged ones are not sent again. What was put is recorded in the
// program folder (kPublishStateName), under a lock of its own (kPublishLockName) that keeps a
// second publish of the folder waiting up to `limits.Wait` (then kExitBusy). A resource
// published before and removed on the server since is put back. Writes a summary to `out`; raises
// AgendaError with the exit statuses of CalDav.h, after recording what was done, when something
// failed, and with kExitConflict when resources were changed on the server (those are left as they
// are there).
struct PublishLimits {
    std::chrono::seconds Timeout = kPublishTimeout;  // all requests together
    std::chrono::milliseconds Wait{0};               // for another publish of the folder
};
inline constexpr const char* kPublishLockName = "Brindle.publish.lock";
int PublishStore(const AgendaStore& store, const ScramblingKeys& keys, std::string_view storeId,
                 std::string_view url, const PublishLimits& limits, Output& out, Output& err);

}  // namespace brindle::agenda
