// The parts of sync that need no server: reading multistatus answers and the sync state.
#include <gtest/gtest.h>

#include "agenda/CalDavXml.h"
#include "agenda/SyncState.h"

namespace brindle::agenda {
namespace {

// Answers as servers write them: other prefixes, a default namespace, comments, CDATA,
// entities, a propstat of properties the server lacks, a member removed since the token.
TEST(SyncMultistatus, ReadsHrefsEtagsCalendarDataAndTokens) {
    // Each case pairs an answer with the responses expected in order and the sync token. The
    // initializers give href, status, ETag, calendar data and a flag; the loop below never
    // compares the flag.
    struct Case {
        const char* What;
        const char* Xml;
        std::vector<DavResponse> Responses;
        const char* Token;
    };
    // Status stays 0 where a response has statuses only inside its propstats, and is 404 where the
    // response itself carries one. The response inside the XML comment must not count. An ETag in
    // the urn:x namespace leaves ETag empty.
    const Case cases[] = {
        {"prefixes of its own, a sync token",
         R"(<?xml version="1.0"?><x:multistatus xmlns:x="DAV:"><x:response><x:href>/a/b/e%201.ics</x:href><x:propstat><x:prop><x:getetag>"1"</x:getetag></x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response><x:sync-token>http://t/sync/7</x:sync-token></x:multistatus>)",
         {{"/a/b/e%201.ics", 0, "\"1\"", "", false}},
         "http://t/sync/7"},
        {"calendar data in CDATA and with entities; a 404 propstat is left out",
         "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><response>"
         "<href>/c/1.ics</href><propstat><prop><getetag>\"a\"</getetag><C:calendar-data>"
         "<![CDATA[BEGIN:VCALENDAR\r\nX:<&>\r\n]]>END:VCALENDAR&#13;\n</C:calendar-data></prop>"
         "<status>HTTP/1.1 200 OK</status></propstat><propstat><prop><getetag>\"wrong\""
         "</getetag></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
         "<!-- <response><href>/c/2.ics</href></response> --></multistatus>",
         // XML reads every line end as a line feed; a carriage return only as &#13;.
         {{"/c/1.ics", 0, "\"a\"", "BEGIN:VCALENDAR\nX:<&>\nEND:VCALENDAR\r\n", false}},
         ""},
        {"a member removed since the token",
         R"(<D:multistatus xmlns:D="DAV:"><D:response><D:href>/c/gone.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response><D:sync-token>2</D:sync-token></D:multistatus>)",
         {{"/c/gone.ics", 404, "", "", false}},
         "2"},
        {"an element of another namespace named like DAV's is not read",
         R"(<multistatus xmlns="DAV:" xmlns:X="urn:x"><response><href>/c/1.ics</href><propstat><prop><X:getetag>"x"</X:getetag></prop></propstat></response></multistatus>)",
         {{"/c/1.ics", 0, "", "", false}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Multistatus m = ReadMultistatus(c.Xml);
        // Checked first so that the indexed comparisons below stay in range.
        ASSERT_EQ(m.Responses.size(), c.Responses.size());
        for (std::size_t i = 0; i < c.Responses.size(); ++i) {
            EXPECT_EQ(m.Responses[i].Href, c.Responses[i].Href);
            EXPECT_EQ(m.Responses[i].Status, c.Responses[i].Status);
            EXPECT_EQ(m.Responses[i].ETag, c.Responses[i].ETag);
            EXPECT_EQ(m.Responses[i].CalendarData, c.Responses[i].CalendarData);
        }
        // An answer without a sync-token element gives an empty token.
        EXPECT_EQ(m.SyncToken, c.Token);
    }
}

TEST(SyncMultistatus, RefusesWhatIsNoMultistatus) {
    // The first two messages carry the line of the XML error; the others come from checks on a
    // parsed document.
    const std::pair<const char*, const char*> cases[] = {
        {"", "line 1: no element found"},
        {"<multistatus xmlns=\"DAV:\"><response></multistatus>", "line 1: mismatched tag"},
        {"<error xmlns=\"DAV:\"><valid-sync-token/></error>",
         "the answer holds no DAV:multistatus"},
        // Entities defined in the answer are not expanded.
        {"<!DOCTYPE m [<!ENTITY e \"x\">]><multistatus xmlns=\"DAV:\"><response><href>&e;&e;"
         "</href></response></multistatus>",
         "the answer holds a document type declaration"},
    };
    // Each case must throw runtime_error with exactly this message. Returning normally records a
    // failure instead.
    for (const auto& [xml, message] : cases) {
        try {
            ReadMultistatus(xml);
            ADD_FAILURE() << "read: " << xml;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message) << xml;
        }
    }
}

TEST(SyncState, ReadsBackWhatItWrites) {
    SyncState state;
    // The URL key holds a space, so the round trip must keep it as written.
    SyncedCollection& c = state.Collections["http://h/a b/"];
    c.Token = "http://radicale.org/ns/sync/ab12";
    // The calendar data mixes CRLF, a folded line, bare line feeds and a blank line. The 64-bit
    // value has a distinct byte in each place, so truncation or a byte swap would show.
    c.Events["brindle-x-20250305"] = {
        "brindle-x-20250305",
        "\"e1\"",
        "BEGIN:VCALENDAR\r\nSUMMARY:two\r\n lines\n\nEND:VCALENDAR\r\n",
        "date:5/03/2025",
        0x0123456789ABCDEFull,
        false};
    // The key is percent-encoded while the stored name is not; the other fields are empty or zero
    // and the flag is set.
    c.Events["phone%20event"] = {"phone event", "", "", "", 0, true};
    // operator[] alone adds a collection with no events.
    state.Collections["http://h/other/"];
    EXPECT_EQ(DecodeSyncState(EncodeSyncState(state)), state);
    // An empty state must also survive the round trip.
    EXPECT_EQ(DecodeSyncState(EncodeSyncState({})), SyncState{});
}

TEST(SyncState, NamesTheLineOfDamage) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "line 0: not a sync state file"},
        {"brindle-publish 1\n", "line 1: not a sync state file"},
        {"brindle-sync 1\nevent a b c d 0 0 0\n\n", "line 2: an event before any collection"},
        {"brindle-sync 1\ncollection http://h/ -\nevent a b c d 0 0 9\nshort\n",
         "line 3: a damaged event line"},
        {"brindle-sync 1\ncollection http://h/ -\nevent a b c d 0 2 0\n\n",
         "line 3: a damaged event line"},
        {"brindle-sync 1\ncollection http://h/ -\nevent a b c d 0 0 5\nab\ncd\nmore\n",
         "line 6: unknown line"},
        {"brindle-sync 1\ncollection http://h/ -", "line 2 is cut short"},
    };
    for (const auto& [text, message] : cases) {
        try {
            DecodeSyncState(text);
            ADD_FAILURE() << "read: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message) << text;
        }
    }
}

}  // namespace
}  // namespace brindle::agenda
