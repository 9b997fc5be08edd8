/*
 * Sends the WebDAV and CalDAV requests of publish and sync over one libcurl easy handle, and holds
 * helpers for their answers and URLs. libcurl is opened with dlopen on first use and its functions
 * looked up once into a CurlLibrary. Each request method builds a Request for Perform, which
 * resets the handle, sets every option again, gathers the body through KeepBody and the ETag and
 * Location headers through KeepHeader, and turns a timeout, an oversized answer or a transport
 * failure into AgendaError. SetLimits sets the deadline every later Perform counts down from.
 */
#include "agenda/CalDav.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "agenda/AgendaStore.h"
#include "agenda/CalDavXml.h"

namespace brindle::agenda {

namespace {

// DavClient keeps curl_ as void*; this restores the handle's type for the loaded functions.
CURL* Handle(void* p) {
    return static_cast<CURL*>(p);
}

// libcurl is loaded when publish first needs it: linked in, it and the libraries it brings (TLS,
// HTTP/2, Kerberos, LDAP ...) would be loaded at the start of every brindle-agenda command.
struct CurlLibrary {
    decltype(&curl_global_init) GlobalInit;
    decltype(&curl_easy_init) Init;
    decltype(&curl_easy_cleanup) Cleanup;
    decltype(&curl_easy_reset) Reset;
    decltype(&curl_easy_setopt) SetOption;
    decltype(&curl_easy_perform) Perform;
    decltype(&curl_easy_getinfo) GetInfo;
    decltype(&curl_easy_strerror) ErrorText;
    decltype(&curl_slist_append) ListAppend;
    decltype(&curl_slist_free_all) ListFree;
};

const CurlLibrary& Curl() {
    // The function-local static is set up on the first call only; if the lambda throws, nothing is
    // stored and the next call tries the load again. The library handle is never closed, so the
    // pointers stay valid for the whole process.
    static const CurlLibrary curl = [] {
        // RTLD_NOW resolves all of libcurl's symbols at load time; RTLD_LOCAL keeps them from
        // resolving symbols of libraries loaded later.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            throw AgendaError(kExitUnreachable,
                              std::string("cannot load the HTTP client (libcurl.so.4 of the "
                                          "package libcurl4): ") +
                                  dlerror());
        // The pointer type is taken from the member passed in, so dlsym's result is cast to
        // exactly that function's type; a missing symbol ends the load naming it.
        auto get = [lib](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(lib, name));
            if (!function)
                throw AgendaError(kExitUnreachable,
                                  std::string("the HTTP client libcurl.so.4 lacks ") + name);
        };
        CurlLibrary c{};
        get(c.GlobalInit, "curl_global_init");
        get(c.Init, "curl_easy_init");
        get(c.Cleanup, "curl_easy_cleanup");
        get(c.Reset, "curl_easy_reset");
        get(c.SetOption, "curl_easy_setopt");
        get(c.Perform, "curl_easy_perform");
        get(c.GetInfo, "curl_easy_getinfo");
        get(c.ErrorText, "curl_easy_strerror");
        get(c.ListAppend, "curl_slist_append");
        get(c.ListFree, "curl_slist_free_all");
        if (c.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw AgendaError(kExitUnreachable, "cannot start the HTTP client");
        return c;
    }();
    return curl;
}

std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<DavReply*>(user);
    const std::size_t n = size * count;
    // Written as a subtraction so the sum cannot overflow; Body never passes kMaxAnswerBytes, so
    // it cannot wrap either. With 100 bytes left and a 200-byte chunk, the whole chunk is dropped
    // and the body stays as it was.
    if (n > kMaxAnswerBytes - reply->Body.size()) {
        // Of an answer, no more is read: a sync's reports ask for a bounded number of events at a
        // time, and publish needs none this long.
        reply->CutShort = true;
        return 0;  // libcurl stops with a write error
    }
    reply->Body.append(data, n);
    return n;
}

// name must be lower case, since only the line's characters are lowered. The colon must follow
// directly, so "ETag: x" matches "etag" while "ETagX: x" and "ETag" do not.
bool HeaderIs(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i])
            return false;
    }
    return true;
}

std::string HeaderValue(std::string_view line, std::size_t nameSize) {
    // Skips the name and colon, then blanks around the value: "ETag: \"abc\"\r\n" gives "\"abc\"",
    // quotes kept as sent.
    line.remove_prefix(nameSize + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    return std::string(line);
}

// libcurl calls this once per header line, status lines included.
std::size_t KeepHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<DavReply*>(user);
    const std::string_view line(data, size * count);
    // Clearing at each status line keeps only the headers of the last answer of the transfer.
    if (line.starts_with("HTTP/")) {  // a new answer (after a 100 Continue, say)
        reply->ETag.clear();
        reply->Location.clear();
    } else if (HeaderIs(line, "etag")) {
        reply->ETag = HeaderValue(line, 4);
    } else if (HeaderIs(line, "location")) {
        reply->Location = HeaderValue(line, 8);
    }
    // Returning less than the full size would make libcurl end the transfer with an error.
    return size * count;
}

// A variable set to the empty string counts as unset, so no empty user name or password is sent.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace

// Url and Body refer to the caller's strings, which live through the whole Perform.
struct DavClient::Request {
    const char* Method;
    const std::string& Url;
    std::string_view Body;
    std::vector<std::string> Headers;
    bool NoBody = false;
};

DavClient::DavClient() : curl_(Curl().Init()) {
    if (!curl_)
        throw AgendaError(kExitUnreachable, "cannot start the HTTP client");
}

DavClient::~DavClient() {
    Curl().Cleanup(Handle(curl_));
}

void DavClient::SetLimits(std::chrono::seconds total, bool cutFails) {
    total_ = total;
    // total_ is kept only for the timeout message. Until SetLimits runs, deadline_ is the maximum
    // time point and requests have no overall limit.
    deadline_ = std::chrono::steady_clock::now() + total;
    cutFails_ = cutFails;
}

DavReply DavClient::Perform(const Request& request) {
    using namespace std::chrono;
    const bool limited = deadline_ != steady_clock::time_point::max();
    // With a 300-second total and 299.2 s spent, left is 800 ms, which becomes the transfer's own
    // timeout below; at 0 or less nothing is sent.
    const auto left =
        limited ? duration_cast<milliseconds>(deadline_ - steady_clock::now()) : milliseconds(0);
    auto tooLong = [&] {
        return AgendaError(kExitTimedOut,
                           "the command did not end within " + std::to_string(total_.count()) +
                               " seconds (--timeout); it stopped at " + request.Method + " " +
                               request.Url + "; what was done until then is recorded");
    };
    if (limited && left.count() <= 0)
        throw tooLong();
    const CurlLibrary& curl = Curl();
    CURL* c = Handle(curl_);
    // curl_easy_reset clears every option but keeps live connections and caches, so each option is
    // set again below.
    curl.Reset(c);  // keeps the open connection
    DavReply reply;
    char error[CURL_ERROR_SIZE] = "";
    curl_slist* headers = nullptr;
    for (const std::string& h : request.Headers)
        headers = curl.ListAppend(headers, h.c_str());
    // An empty "Expect:" header stops libcurl from sending Expect: 100-continue and waiting for
    // the server before sending a body.
    headers = curl.ListAppend(headers, "Expect:");
    curl.SetOption(c, CURLOPT_URL, request.Url.c_str());
    curl.SetOption(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.SetOption(c, CURLOPT_ERRORBUFFER, error);
    curl.SetOption(c, CURLOPT_NOSIGNAL, 1L);
    curl.SetOption(c, CURLOPT_CONNECTTIMEOUT, 20L);
    // A low-speed cut also ends with CURLE_OPERATION_TIMEDOUT; the deadline test after the
    // transfer tells it apart.
    curl.SetOption(c, CURLOPT_LOW_SPEED_LIMIT, 1L);  // a server silent for a minute is gone
    curl.SetOption(c, CURLOPT_LOW_SPEED_TIME, 60L);
    if (limited)
        curl.SetOption(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl.SetOption(c, CURLOPT_USERAGENT, "brindle-agenda");
    curl.SetOption(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    if (const std::optional<std::string> user = Environment("BRINDLE_CALDAV_USER"))
        curl.SetOption(c, CURLOPT_USERNAME, user->c_str());
    if (const std::optional<std::string> password = Environment("BRINDLE_CALDAV_PASSWORD"))
        curl.SetOption(c, CURLOPT_PASSWORD, password->c_str());
    curl.SetOption(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    // CUSTOMREQUEST puts the caller's method in place of the POST that POSTFIELDS would make.
    curl.SetOption(c, CURLOPT_CUSTOMREQUEST, request.Method);
    if (request.NoBody) {
        // Without NOBODY, a HEAD sent through CUSTOMREQUEST would wait for a body that never
        // comes.
        curl.SetOption(c, CURLOPT_NOBODY, 1L);
    } else if (!request.Body.empty()) {
        // libcurl does not copy POSTFIELDS, so the body must stay alive until the transfer ends;
        // the explicit size lets it hold any bytes. A DELETE sets neither branch and sends no
        // body.
        curl.SetOption(c, CURLOPT_POSTFIELDS, request.Body.data());
        curl.SetOption(c, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.Body.size()));
    }
    curl.SetOption(c, CURLOPT_HTTPHEADER, headers);
    curl.SetOption(c, CURLOPT_WRITEFUNCTION, KeepBody);
    curl.SetOption(c, CURLOPT_WRITEDATA, &reply);
    curl.SetOption(c, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl.SetOption(c, CURLOPT_HEADERDATA, &reply);
    const CURLcode result = curl.Perform(c);
    // Freed only after the transfer, since libcurl uses the list without copying it.
    curl.ListFree(headers);
    // Checked before result, because libcurl reports a cut as a write error that would otherwise
    // read as an unreachable server. Without cutFails the partial body is returned with the
    // server's status.
    if (reply.CutShort) {
        if (cutFails_)
            throw AgendaError(kExitAnswerTooLarge,
                              "the server's answer to " + std::string(request.Method) + " " +
                                  request.Url + " is larger than " +
                                  std::to_string(kMaxAnswerBytes >> 20) +
                                  " MB, more than any answer publish needs; it stopped there");
        curl.GetInfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
        return reply;
    }
    // libcurl's clock and this one differ by a little: a request cut within a moment of the
    // deadline was cut by it.
    if (result == CURLE_OPERATION_TIMEDOUT && limited && steady_clock::now() + 500ms >= deadline_)
        throw tooLong();
    // A timeout not near the deadline, such as a low-speed cut 30 s before it, ends here as
    // kExitUnreachable; one 300 ms before the deadline already raised tooLong.
    if (result != CURLE_OK) {
        // The error buffer usually holds a more specific message; the generic text for the code is
        // used only when it stayed empty.
        std::string why = *error ? error : curl.ErrorText(result);
        throw AgendaError(kExitUnreachable, "cannot reach the server of " + request.Url + ": " +
                                                why + "; nothing more was published");
    }
    curl.GetInfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
    return reply;
}

DavReply DavClient::Propfind(const std::string& url, std::string_view body, int depth) {
    return Perform(
        {"PROPFIND",
         url,
         body,
         {"Depth: " + std::to_string(depth), "Content-Type: application/xml; charset=utf-8"}});
}

DavReply DavClient::Report(const std::string& url, std::string_view body, int depth) {
    return Perform(
        {"REPORT",
         url,
         body,
         {"Depth: " + std::to_string(depth), "Content-Type: application/xml; charset=utf-8"}});
}

DavReply DavClient::Put(const std::string& url, std::string_view calendar,
                        const std::string& ifMatch) {
    // With an ETag, If-Match lets the server refuse (412) a resource changed since; with none,
    // If-None-Match: * lets it refuse when one already exists.
    return Perform({"PUT",
                    url,
                    calendar,
                    {"Content-Type: text/calendar; charset=utf-8",
                     ifMatch.empty() ? "If-None-Match: *" : "If-Match: " + ifMatch}});
}

DavReply DavClient::Delete(const std::string& url, const std::string& ifMatch) {
    // Deletes always carry If-Match, so the caller needs the resource's ETag.
    return Perform({"DELETE", url, {}, {"If-Match: " + ifMatch}});
}

DavReply DavClient::Head(const std::string& url) {
    return Perform({"HEAD", url, {}, {}, true});
}

bool IsCalendarCollection(std::string_view multistatus) {
    try {
        // True for the first response whose calendar resourcetype came from a propstat that
        // ReadMultistatus merged.
        for (const DavResponse& r : ReadMultistatus(multistatus).Responses) {
            if (r.IsCalendar)
                return true;
        }
    } catch (const std::runtime_error&) {
        // An answer that is no XML names no calendar.
    }
    return false;
}

std::string ResourceName(std::string_view uid) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : uid) {
        const auto c = static_cast<unsigned char>(ch);
        // The kept characters are RFC 3986's unreserved set; every other byte, each byte of a
        // multi-byte UTF-8 character included, becomes %XX in upper-case hex, so "a b@c" gives
        // "a%20b%40c.ics".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + ".ics";
}

std::string StatusText(long status) {
    static constexpr std::pair<long, const char*> kReasons[] = {
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {409, "Conflict"},
        {412, "Precondition Failed"},
        {415, "Unsupported Media Type"},
        {500, "Internal Server Error"},
        {507, "Insufficient Storage"},
    };
    // 412 gives "412 Precondition Failed"; 418, not in the table, gives "418".
    std::string text = std::to_string(status);
    for (const auto& [code, reason] : kReasons) {
        if (code == status)
            return text + " " + reason;
    }
    return text;
}

}  // namespace brindle::agenda
