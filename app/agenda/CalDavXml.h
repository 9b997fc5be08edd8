#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brindle::agenda {

// One <D:response> of a WebDAV multistatus answer, with the properties the server found (those
// of a propstat whose status is other than 2xx are left out; one without a status counts).
struct DavResponse {
    std::string Href;          // as the server wrote it
    long Status = 0;           // the response's own status (a removed member: 404); 0 when none
    std::string ETag;          // DAV:getetag
    std::string CalendarData;  // CalDAV calendar-data
    bool IsCalendar = false;   // DAV:resourcetype holds CalDAV calendar
};

struct Multistatus {
    std::vector<DavResponse> Responses;
    std::string SyncToken;  // DAV:sync-token of a sync-collection answer
};

// Reads a multistatus answer with an XML parser that resolves namespaces, whatever prefixes the
// server chose. Raises std::runtime_error, naming the line, for text that is not well-formed XML
// or holds no DAV:multistatus.
Multistatus ReadMultistatus(std::string_view xml);

// The status code of an HTTP status line such as "HTTP/1.1 404 Not Found"; 0 when none.
long StatusLineCode(std::string_view line);

// `text` with &, <, > and quotes written as entities, for a request body.
std::string XmlEscaped(std::string_view text);

}  // namespace brindle::agenda
