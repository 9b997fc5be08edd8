#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace brindle::agenda {

// Exit statuses of publish, beside those of every command (AgendaStore.h).
inline constexpr int kExitUnreachable = 4;      // the server cannot be reached
inline constexpr int kExitUnauthorized = 5;     // 401: the user name or password is refused
inline constexpr int kExitForbidden = 6;        // 403: the user may not write there
inline constexpr int kExitNoCalendar = 7;       // the URL names no calendar collection
inline constexpr int kExitConflict = 8;         // 412: changed on the server; left alone
inline constexpr int kExitServerError = 9;      // any other refusal by the server
inline constexpr int kExitTimedOut = 10;        // it did not end within its time (--timeout)
inline constexpr int kExitAnswerTooLarge = 11;  // an answer larger than any it needs

// How long a publish or a sync may take in all, unless --timeout says otherwise, and how much of
// one answer of the server is read.
inline constexpr std::chrono::seconds kPublishTimeout{300};
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{16} << 20;

// What the server answered.
struct DavReply {
    long Status = 0;
    std::string ETag;      // the ETag header, as sent
    std::string Location;  // the Location header of a redirect
    std::string Body;
    bool CutShort = false;  // the body was longer than is read (kMaxAnswerBytes)
};

// One connection to a CalDAV server over HTTP or HTTPS, kept open between requests. The user
// name and password come from the environment (BRINDLE_CALDAV_USER, BRINDLE_CALDAV_PASSWORD)
// or from ~/.netrc, and go only to the host named; redirects are not followed.
class DavClient {
  public:
    DavClient();
    ~DavClient();
    DavClient(const DavClient&) = delete;
    DavClient& operator=(const DavClient&) = delete;

    // From now on, all requests together end within `total` (AgendaError kExitTimedOut). An
    // answer is read up to kMaxAnswerBytes: one that goes on is cut there (its transfer ends)
    // and marked CutShort, or, with `cutFails`, ends the command (kExitAnswerTooLarge).
    void SetLimits(std::chrono::seconds total, bool cutFails);

    // The requests raise AgendaError (kExitUnreachable) when no answer comes.
    DavReply Propfind(const std::string& url, std::string_view body, int depth = 0);
    DavReply Report(const std::string& url, std::string_view body, int depth);
    // With `ifMatch` empty: only when nothing is there yet (If-None-Match: *).
    DavReply Put(const std::string& url, std::string_view calendar, const std::string& ifMatch);
    DavReply Delete(const std::string& url, const std::string& ifMatch);
    DavReply Head(const std::string& url);

  private:
    struct Request;
    DavReply Perform(const Request& request);
    void* curl_;
    std::chrono::seconds total_{0};
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    bool cutFails_ = false;
};

// The answer of a PROPFIND for DAV:resourcetype names a CalDAV calendar collection.
bool IsCalendarCollection(std::string_view multistatus);

// `uid` as the last segment of a resource URL: "<uid>.ics", everything but letters, digits and
// "-._~" written as %XX.
std::string ResourceName(std::string_view uid);

// "401 Unauthorized", "412 Precondition Failed", or just the number.
std::string StatusText(long status);

}  // namespace brindle::agenda
