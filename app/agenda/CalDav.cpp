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

namespace brindle::agenda {

namespace {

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
    static const CurlLibrary curl = [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            throw AgendaError(kExitUnreachable,
                              std::string("cannot load the HTTP client (libcurl.so.4 of the "
                                          "package libcurl4): ") +
                                  dlerror());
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

// The body of an answer, kept up to its limit; one that goes past it ends the transfer.
struct BodyLimit {
    std::string& Body;
    std::size_t Most;
    bool Over = false;
};

std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* limit = static_cast<BodyLimit*>(user);
    const std::size_t n = size * count;
    if (n > limit->Most - limit->Body.size()) {
        limit->Over = true;
        return 0;  // libcurl stops with a write error
    }
    limit->Body.append(data, n);
    return n;
}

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
    line.remove_prefix(nameSize + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    return std::string(line);
}

std::size_t KeepHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<DavReply*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {  // a new answer (after a 100 Continue, say)
        reply->ETag.clear();
        reply->Location.clear();
    } else if (HeaderIs(line, "etag")) {
        reply->ETag = HeaderValue(line, 4);
    } else if (HeaderIs(line, "location")) {
        reply->Location = HeaderValue(line, 8);
    }
    return size * count;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace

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

void DavClient::SetLimits(std::chrono::seconds total, std::size_t answerBytes) {
    total_ = total;
    deadline_ = std::chrono::steady_clock::now() + total;
    answerBytes_ = answerBytes;
}

DavReply DavClient::Perform(const Request& request) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline_ - steady_clock::now());
    auto tooLong = [&] {
        return AgendaError(kExitTimedOut,
                           "publish did not end within " + std::to_string(total_.count()) +
                               " seconds (--timeout); it stopped at " + request.Method + " " +
                               request.Url + "; what was published so far is recorded");
    };
    if (left.count() <= 0)
        throw tooLong();
    const CurlLibrary& curl = Curl();
    CURL* c = Handle(curl_);
    curl.Reset(c);  // keeps the open connection
    DavReply reply;
    char error[CURL_ERROR_SIZE] = "";
    curl_slist* headers = nullptr;
    for (const std::string& h : request.Headers)
        headers = curl.ListAppend(headers, h.c_str());
    headers = curl.ListAppend(headers, "Expect:");
    curl.SetOption(c, CURLOPT_URL, request.Url.c_str());
    curl.SetOption(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.SetOption(c, CURLOPT_ERRORBUFFER, error);
    curl.SetOption(c, CURLOPT_NOSIGNAL, 1L);
    curl.SetOption(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl.SetOption(c, CURLOPT_LOW_SPEED_LIMIT, 1L);  // a server silent for a minute is gone
    curl.SetOption(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl.SetOption(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl.SetOption(c, CURLOPT_USERAGENT, "brindle-agenda");
    curl.SetOption(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    if (const std::optional<std::string> user = Environment("BRINDLE_CALDAV_USER"))
        curl.SetOption(c, CURLOPT_USERNAME, user->c_str());
    if (const std::optional<std::string> password = Environment("BRINDLE_CALDAV_PASSWORD"))
        curl.SetOption(c, CURLOPT_PASSWORD, password->c_str());
    curl.SetOption(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl.SetOption(c, CURLOPT_CUSTOMREQUEST, request.Method);
    if (request.NoBody) {
        curl.SetOption(c, CURLOPT_NOBODY, 1L);
    } else if (!request.Body.empty()) {
        curl.SetOption(c, CURLOPT_POSTFIELDS, request.Body.data());
        curl.SetOption(c, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.Body.size()));
    }
    curl.SetOption(c, CURLOPT_HTTPHEADER, headers);
    curl.SetOption(c, CURLOPT_WRITEFUNCTION, KeepBody);
    BodyLimit body{reply.Body, answerBytes_};
    curl.SetOption(c, CURLOPT_WRITEDATA, &body);
    curl.SetOption(c, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl.SetOption(c, CURLOPT_HEADERDATA, &reply);
    const CURLcode result = curl.Perform(c);
    curl.ListFree(headers);
    if (body.Over)
        throw AgendaError(kExitAnswerTooLarge,
                          "the server's answer to " + std::string(request.Method) + " " +
                              request.Url + " is larger than " +
                              std::to_string(answerBytes_ >> 20) +
                              " MB, more than any answer publish needs; it stopped there");
    // libcurl's clock and this one differ by a little: a request cut within a moment of the
    // deadline was cut by it.
    if (result == CURLE_OPERATION_TIMEDOUT && steady_clock::now() + 500ms >= deadline_)
        throw tooLong();
    if (result != CURLE_OK) {
        std::string why = *error ? error : curl.ErrorText(result);
        throw AgendaError(kExitUnreachable, "cannot reach the server of " + request.Url + ": " +
                                                why + "; nothing more was published");
    }
    curl.GetInfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
    return reply;
}

DavReply DavClient::Propfind(const std::string& url, std::string_view body) {
    return Perform(
        {"PROPFIND", url, body, {"Depth: 0", "Content-Type: application/xml; charset=utf-8"}});
}

DavReply DavClient::Put(const std::string& url, std::string_view calendar,
                        const std::string& ifMatch) {
    return Perform({"PUT",
                    url,
                    calendar,
                    {"Content-Type: text/calendar; charset=utf-8",
                     ifMatch.empty() ? "If-None-Match: *" : "If-Match: " + ifMatch}});
}

DavReply DavClient::Delete(const std::string& url, const std::string& ifMatch) {
    return Perform({"DELETE", url, {}, {"If-Match: " + ifMatch}});
}

DavReply DavClient::Head(const std::string& url) {
    return Perform({"HEAD", url, {}, {}, true});
}

// A small reader of XML start and end tags with their namespaces: enough to find
// <C:calendar/> inside <D:resourcetype> whatever prefixes the server chose.
bool IsCalendarCollection(std::string_view xml) {
    struct Element {
        std::string Namespace, Name;
        std::vector<std::pair<std::string, std::string>> Prefixes;  // declared here
    };
    std::vector<Element> open;
    auto resolve = [&](std::string_view prefix) -> std::string {
        for (auto e = open.rbegin(); e != open.rend(); ++e) {
            for (const auto& [p, uri] : e->Prefixes) {
                if (p == prefix)
                    return uri;
            }
        }
        return {};
    };
    auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t at = xml.find(end, from);
        return at == std::string_view::npos ? xml.size() : at + end.size();
    };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while ((i = xml.find('<', i)) != std::string_view::npos) {
        ++i;
        if (xml.substr(i).starts_with("!--")) {
            i = skipPast(i, "-->");
        } else if (xml.substr(i).starts_with("![CDATA[")) {
            i = skipPast(i, "]]>");
        } else if (i < xml.size() && (xml[i] == '?' || xml[i] == '!')) {
            i = skipPast(i, ">");
        } else if (i < xml.size() && xml[i] == '/') {
            if (!open.empty())
                open.pop_back();
            i = skipPast(i, ">");
        } else {
            Element e;
            std::size_t n = i;
            while (n < xml.size() && !isSpace(xml[n]) && xml[n] != '/' && xml[n] != '>')
                ++n;
            const std::string_view qname = xml.substr(i, n - i);
            bool selfClosing = false;
            // Attributes: name="value" or name='value'.
            while (n < xml.size() && xml[n] != '>') {
                if (xml[n] == '/') {
                    selfClosing = true;
                    ++n;
                    continue;
                }
                if (isSpace(xml[n])) {
                    ++n;
                    continue;
                }
                const std::size_t eq = xml.find('=', n);
                if (eq == std::string_view::npos || eq + 1 >= xml.size())
                    return false;
                std::string_view name = xml.substr(n, eq - n);
                while (!name.empty() && isSpace(name.back()))
                    name.remove_suffix(1);
                std::size_t q = eq + 1;
                while (q < xml.size() && isSpace(xml[q]))
                    ++q;
                if (q >= xml.size() || (xml[q] != '"' && xml[q] != '\''))
                    return false;
                const std::size_t close = xml.find(xml[q], q + 1);
                if (close == std::string_view::npos)
                    return false;
                const std::string value(xml.substr(q + 1, close - q - 1));
                if (name == "xmlns")
                    e.Prefixes.emplace_back("", value);
                else if (name.starts_with("xmlns:"))
                    e.Prefixes.emplace_back(name.substr(6), value);
                n = close + 1;
                selfClosing = false;
            }
            i = n + 1;
            const std::size_t colon = qname.find(':');
            const std::string_view prefix =
                colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon);
            e.Name = qname.substr(colon == std::string_view::npos ? 0 : colon + 1);
            open.push_back(std::move(e));
            open.back().Namespace = resolve(prefix);
            if (open.back().Namespace == "urn:ietf:params:xml:ns:caldav" &&
                open.back().Name == "calendar" && open.size() >= 2 &&
                open[open.size() - 2].Namespace == "DAV:" &&
                open[open.size() - 2].Name == "resourcetype")
                return true;
            if (selfClosing)
                open.pop_back();
        }
    }
    return false;
}

std::string ResourceName(std::string_view uid) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : uid) {
        const auto c = static_cast<unsigned char>(ch);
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
    std::string text = std::to_string(status);
    for (const auto& [code, reason] : kReasons) {
        if (code == status)
            return text + " " + reason;
    }
    return text;
}

}  // namespace brindle::agenda
