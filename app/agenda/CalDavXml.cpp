/*
 * Reads WebDAV and CalDAV multistatus answers with expat into a Multistatus, and escapes text for
 * XML request bodies. Reader parses the whole answer in its constructor: Start and End track the
 * open elements in path_, gather each propstat's ETag, calendar data and calendar flag, and merge
 * them into the current response only when that propstat's status is missing or 2xx.
 * ReadMultistatus returns a Reader's Result and raises runtime_error on malformed XML, a document
 * type declaration or a missing multistatus root.
 */
#include "agenda/CalDavXml.h"

#include <expat.h>

#include <memory>
#include <stdexcept>

namespace brindle::agenda {

namespace {

// Expat gives a name in a namespace as "<namespace URI><separator><local name>".
constexpr char kSeparator = '\x01';

// Each name carries its namespace, so matching expat's names is plain string equality.
std::string Name(std::string_view space, std::string_view local) {
    std::string name(space);
    name += kSeparator;
    name += local;
    return name;
}

// With namespace processing the server's prefix does not matter: "d:href" and "D:href" bound to
// DAV: both arrive equal to kHref.
const std::string kMultistatus = Name("DAV:", "multistatus");
const std::string kResponse = Name("DAV:", "response");
const std::string kHref = Name("DAV:", "href");
const std::string kStatus = Name("DAV:", "status");
const std::string kPropstat = Name("DAV:", "propstat");
const std::string kResourceType = Name("DAV:", "resourcetype");
const std::string kGetEtag = Name("DAV:", "getetag");
const std::string kSyncToken = Name("DAV:", "sync-token");
const std::string kCalendar = Name("urn:ietf:params:xml:ns:caldav", "calendar");
const std::string kCalendarData = Name("urn:ietf:params:xml:ns:caldav", "calendar-data");

// Frees the parser when the unique_ptr goes out of scope, including when the constructor throws.
struct FreeParser {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

class Reader {
  public:
    explicit Reader(std::string_view xml) {
        const std::unique_ptr<XML_ParserStruct, FreeParser> parser(
            XML_ParserCreateNS("UTF-8", kSeparator));
        if (!parser)
            throw std::runtime_error("cannot start the XML parser");
        XML_Parser p = parser.get();
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, Start, End);
        XML_SetCharacterDataHandler(p, Text);
        // An answer with a document type declaration is refused: no server sends one, and its
        // entities would let a hostile one blow the text up.
        XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
        // Doctype stops the parser, XML_Parse then fails, and sawDoctype_ lets the message name
        // the cause instead of expat's generic error.
        XML_SetStartDoctypeDeclHandler(p, Doctype);
        parser_ = p;
        while (true) {
            // XML_Parse takes an int length, so the answer goes in pieces of at most 1 MiB: 2.5
            // MiB is fed as 1, 1 and 0.5 MiB, the last marked final. An empty answer makes one
            // final call with no data, which expat rejects.
            const std::size_t chunk = std::min<std::size_t>(xml.size(), 1 << 20);
            const bool last = chunk == xml.size();
            if (XML_Parse(p, xml.data(), static_cast<int>(chunk), last) != XML_STATUS_OK) {
                if (sawDoctype_)
                    throw std::runtime_error("the answer holds a document type declaration");
                throw std::runtime_error("line " + std::to_string(XML_GetCurrentLineNumber(p)) +
                                         ": " + XML_ErrorString(XML_GetErrorCode(p)));
            }
            xml.remove_prefix(chunk);
            if (last)
                break;
        }
        // Well-formed XML with another root element is refused as well.
        if (!sawMultistatus_)
            throw std::runtime_error("the answer holds no DAV:multistatus");
    }

    Multistatus Result;

  private:
    static void Doctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* r = static_cast<Reader*>(user);
        r->sawDoctype_ = true;
        XML_StopParser(r->parser_, XML_FALSE);
    }

    // The name is pushed before any test, so in Within level 0 is the element itself and level 1
    // its parent.
    static void Start(void* user, const XML_Char* name, const XML_Char**) {
        auto* r = static_cast<Reader*>(user);
        r->path_.emplace_back(name);
        // text_ is cleared at every start and end tag, so at an end tag it holds only the text
        // after the last child; for the leaf elements read here that is their whole content.
        r->text_.clear();
        const std::string& n = r->path_.back();
        if (n == kMultistatus && r->path_.size() == 1)
            r->sawMultistatus_ = true;
        if (n == kResponse && r->Within(kMultistatus, 1)) {
            r->Result.Responses.emplace_back();
        } else if (n == kPropstat && r->Within(kResponse, 1)) {
            r->propstat_ = DavResponse{};
            r->propstatStatus_ = 0;
        } else if (n == kCalendar && r->Within(kResourceType, 1) && r->Within(kPropstat, 3)) {
            r->propstat_.IsCalendar = true;
        }
    }

    static void End(void* user, const XML_Char*) {
        auto* r = static_cast<Reader*>(user);
        // The element is popped first, so from here on Within's level 0 is the parent.
        const std::string name = std::move(r->path_.back());
        r->path_.pop_back();
        // Taken again at each end tag, since adding responses can move the vector's storage.
        DavResponse* response = r->Result.Responses.empty() ? nullptr : &r->Result.Responses.back();
        if (name == kSyncToken && r->Within(kMultistatus, 0)) {
            r->Result.SyncToken = Trimmed(r->text_);
        } else if (response && name == kHref && r->Within(kResponse, 0)) {
            response->Href = Trimmed(r->text_);
        } else if (response && name == kStatus && r->Within(kResponse, 0)) {
            // A status directly under a response, as for a resource gone in a sync report, stays
            // on the response; one inside a propstat goes to propstatStatus_.
            response->Status = StatusLineCode(Trimmed(r->text_));
        } else if (name == kStatus && r->Within(kPropstat, 0)) {
            r->propstatStatus_ = StatusLineCode(Trimmed(r->text_));
        } else if (name == kGetEtag && r->Within(kPropstat, 1)) {
            r->propstat_.ETag = Trimmed(r->text_);
        } else if (name == kCalendarData && r->Within(kPropstat, 1)) {
            // Calendar data is kept untrimmed, as the server sent it.
            r->propstat_.CalendarData = r->text_;
        } else if (response && name == kPropstat && r->Within(kResponse, 0) &&
                   (r->propstatStatus_ == 0 ||
                    (r->propstatStatus_ >= 200 && r->propstatStatus_ < 300))) {
            // A propstat with a non-2xx status, such as 404 for a property the server lacks, is
            // not merged; an unreadable status (0) is. Non-empty values overwrite earlier ones and
            // the calendar flag is ORed.
            if (!r->propstat_.ETag.empty())
                response->ETag = r->propstat_.ETag;
            if (!r->propstat_.CalendarData.empty())
                response->CalendarData = std::move(r->propstat_.CalendarData);
            response->IsCalendar = response->IsCalendar || r->propstat_.IsCalendar;
        }
        r->text_.clear();
    }

    static void Text(void* user, const XML_Char* text, int size) {
        // expat may split one element's text over several calls, so the pieces are appended.
        static_cast<Reader*>(user)->text_.append(text, static_cast<std::size_t>(size));
    }

    // Whether the element `levels` above the current one (0: its parent) is `name`.
    bool Within(const std::string& name, std::size_t levels) const {
        return path_.size() >= levels + 1 && path_[path_.size() - 1 - levels] == name;
    }

    static std::string Trimmed(std::string_view s) {
        while (!s.empty() &&
               (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
            s.remove_prefix(1);
        while (!s.empty() &&
               (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
            s.remove_suffix(1);
        return std::string(s);
    }

    std::vector<std::string> path_;  // the open elements
    std::string text_;               // the text of the element being read
    DavResponse propstat_;           // what the propstat being read found
    long propstatStatus_ = 0;
    bool sawMultistatus_ = false;
    bool sawDoctype_ = false;
    // Lets the static Doctype callback stop this parse.
    XML_Parser parser_ = nullptr;
};

}  // namespace

Multistatus ReadMultistatus(std::string_view xml) {
    return Reader(xml).Result;
}

long StatusLineCode(std::string_view line) {
    const std::size_t space = line.find(' ');
    // "HTTP/1.1 207 Multi-Status" has its first space at 8 and digits at 9 to 11, giving 207; a
    // line without "HTTP/" at its start, without a space, or without three digits right after it
    // gives 0.
    if (!line.starts_with("HTTP/") || space == std::string_view::npos || line.size() < space + 4)
        return 0;
    long code = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

std::string XmlEscaped(std::string_view text) {
    std::string out;
    // All five of XML's predefined entities are replaced, so the result can stand in element text
    // and in attribute values quoted with either mark.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace brindle::agenda
