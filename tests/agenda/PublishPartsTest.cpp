/*
 * Tests the pieces that publish is built from, with no server involved: SplitCalendar cutting one
 * export into one resource per UID, the publish state file's encoding and its error messages, the
 * check for a CalDAV calendar in a multistatus answer, and the checks on collection URLs and
 * resource names. Crlf, kTimezone and Calendar build a CRLF calendar that holds a recurring event,
 * its moved occurrence and a journal. Count tallies occurrences of a text. Failures are checked
 * through the thrown exception's status and message, and a missing throw is reported with
 * ADD_FAILURE.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "agenda/AgendaStore.h"
#include "agenda/CalDav.h"
#include "agenda/Publish.h"
#include "agenda/PublishState.h"
#include "fakes/TempFolder.h"

namespace brindle::agenda {
namespace {

// Puts a "\r" before every "\n", so "a\nb\n" becomes "a\r\nb\r\n"; a "\r" already in the input is
// kept as it is.
std::string Crlf(std::string_view lines) {
    std::string out;
    for (const char c : lines) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// One STANDARD rule is enough. Both UIDs use this zone, so each split resource must carry its own
// copy.
const std::string kTimezone =
    "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
    "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n";

// `stamp` only fills the DTSTAMPs and `summary` only the first VEVENT's SUMMARY, so two calls can
// differ in exactly one of them. The override (RECURRENCE-ID of 10 March) comes after the
// VJOURNAL, so splitting must gather components by UID, not by position. The journal's DESCRIPTION
// is folded onto a line that starts with a space.
std::string Calendar(const std::string& stamp, const std::string& summary) {
    return Crlf(
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Brindle//test//EN\nX-WR-CALNAME:Brindle\n" +
        kTimezone + "BEGIN:VEVENT\nUID:series-1\nDTSTAMP:" + stamp +
        "\nDTSTART;TZID=Europe/Berlin:20250303T090000\nRRULE:FREQ=WEEKLY;COUNT=3\n"
        "SUMMARY:" +
        summary +
        "\nEND:VEVENT\n"
        "BEGIN:VJOURNAL\nUID:main\nDTSTAMP:" +
        stamp +
        "\nDESCRIPTION:ToDo: a line folded\n  where it was\nEND:VJOURNAL\n"
        "BEGIN:VEVENT\nUID:series-1\nDTSTAMP:" +
        stamp +
        "\nRECURRENCE-ID;TZID=Europe/Berlin:20250310T090000\n"
        "DTSTART;TZID=Europe/Berlin:20250311T090000\nSUMMARY:Moved\nEND:VEVENT\n"
        "END:VCALENDAR\n");
}

// The next search starts one past the last hit, so overlapping hits count: Count("aaa", "aa") is
// 2.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One resource per UID, an event with its override together, each with the time zones and the
// calendar's VERSION and PRODID but not the store's own calendar properties.
TEST(PublishSplit, OneCalendarPerUidWithItsTimezones) {
    // The resources come in order of each UID's first appearance: series-1, then main.
    const std::vector<CalendarResource> r = SplitCalendar(Calendar("20250101T000000Z", "Course"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Uid, "series-1");
    EXPECT_EQ(r[1].Uid, "main");
    // Both VEVENTs of series-1, the override included, share one resource.
    EXPECT_EQ(Count(r[0].Text, "BEGIN:VEVENT"), 2u);
    EXPECT_EQ(Count(r[0].Text, "BEGIN:VJOURNAL"), 0u);
    EXPECT_EQ(Count(r[1].Text, "BEGIN:VJOURNAL"), 1u);
    EXPECT_EQ(Count(r[1].Text, "BEGIN:VEVENT"), 0u);
    for (const CalendarResource& one : r) {
        EXPECT_TRUE(one.Text.starts_with("BEGIN:VCALENDAR\r\n")) << one.Text;
        EXPECT_EQ(Count(one.Text, "BEGIN:VTIMEZONE"), 1u);
        EXPECT_EQ(Count(one.Text, "PRODID:-//Brindle//test//EN\r\n"), 1u);
        EXPECT_EQ(Count(one.Text, "VERSION:2.0\r\n"), 1u);
        EXPECT_EQ(Count(one.Text, "X-WR-CALNAME"), 0u);
        // Equal counts mean no bare "\n" is left: every line ends in CRLF.
        EXPECT_EQ(Count(one.Text, "\n"), Count(one.Text, "\r\n"));
    }
    EXPECT_EQ(Count(r[0].Text, "RECURRENCE-ID;TZID=Europe/Berlin:20250310T090000"), 1u);
    // The components go out as they were written, folds and all.
    EXPECT_EQ(r[1].Text,
              Crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Brindle//test//EN\n" + kTimezone +
                   "BEGIN:VJOURNAL\nUID:main\nDTSTAMP:20250101T000000Z\n"
                   "DESCRIPTION:ToDo: a line folded\n  where it was\nEND:VJOURNAL\n"
                   "END:VCALENDAR\n"));

    // The hash follows the content, not the time stamp of the save.
    const std::vector<CalendarResource> later =
        SplitCalendar(Calendar("20260101T120000Z", "Course"));
    const std::vector<CalendarResource> edited =
        SplitCalendar(Calendar("20250101T000000Z", "Course, room 2"));
    // Only DTSTAMP moved between these two exports, so no hash may change.
    EXPECT_EQ(later[0].Hash, r[0].Hash);
    EXPECT_EQ(later[1].Hash, r[1].Hash);
    // The new summary is in series-1 alone, so the journal's hash stays the same.
    EXPECT_NE(edited[0].Hash, r[0].Hash);
    EXPECT_EQ(edited[1].Hash, r[1].Hash);
}

// `without` removes the first occurrence of a part. Each damaged text must raise AgendaError with
// kExitUnreadable and a message naming the damage. Two whole calendars joined together also count
// as incomplete.
TEST(PublishSplit, RefusesWhatDoesNotReadBack) {
    const std::string good = Calendar("20250101T000000Z", "Course");
    auto without = [&](const std::string& part) {
        std::string text = good;
        text.erase(text.find(part), part.size());
        return text;
    };
    const std::pair<std::string, const char*> cases[] = {
        {without("UID:main\r\n"), "a VJOURNAL without a UID"},
        {without("END:VCALENDAR\r\n"), "it is no complete VCALENDAR"},
        {without("BEGIN:VCALENDAR\r\n"), "it is no complete VCALENDAR"},
        {good + good, "it is no complete VCALENDAR"},
    };
    for (const auto& [text, message] : cases) {
        try {
            SplitCalendar(text);
            // Reached only when SplitCalendar did not throw.
            ADD_FAILURE() << "split: " << message;
        } catch (const AgendaError& e) {
            EXPECT_EQ(e.Status, kExitUnreadable);
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// The keys hold a space, a percent sign, a non-ASCII letter and a lone "-". One ETag is empty and
// one collection has no resources. Encoding and then decoding must still give an equal state.
TEST(PublishState, ReadsBackWhatItWrote) {
    PublishState state;
    state.Collections["https://cal.example/u/a b/"]["brindle-1"] = {"\"abc\"",
                                                                    0x0123456789ABCDEFull};
    state.Collections["https://cal.example/u/a b/"]["odd uid %-é"] = {"", 1};
    state.Collections["https://cal.example/u/a b/"]["-"] = {"-", 0};
    state.Collections["http://127.0.0.1:5232/x/"] = {};
    const std::string text = EncodePublishState(state);
    EXPECT_EQ(DecodePublishState(text), state) << text;
    // A space in a collection URL is written as %20, and a hash as 16 upper-case hex digits.
    EXPECT_NE(text.find("collection https://cal.example/u/a%20b/\n"), std::string::npos) << text;
    EXPECT_NE(text.find("resource brindle-1 \"abc\" 0123456789ABCDEF\n"), std::string::npos);

    test::TempFolder folder;
    // A folder without a state file reads as an empty state rather than an error.
    EXPECT_EQ(ReadPublishState(folder.Path()), PublishState{});
    WritePublishState(folder.Path(), state);
    EXPECT_EQ(ReadPublishState(folder.Path()), state);
}

// Decoding errors are std::runtime_error, and the message must match exactly, naming the line from
// 1. The cases are a wrong version header, a resource before any collection, an 8-digit hash, a
// broken escape "a%2", a non-hex digit, an unknown keyword and a last line without its newline.
TEST(PublishState, NamesTheLineOfDamage) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "the file is empty"},
        {"brindle-publish 2\n", "line 1: not a publish state file"},
        {"brindle-publish 1\nresource a \"e\" 0000000000000000\n",
         "line 2: a resource before any collection"},
        {"brindle-publish 1\ncollection http://h/\nresource a \"e\" 00000000\n",
         "line 3: a damaged resource line"},
        {"brindle-publish 1\ncollection http://h/\nresource a%2 \"e\" 0000000000000000\n",
         "line 3: a damaged resource line"},
        {"brindle-publish 1\ncollection http://h/\nresource a \"e\" 000000000000000g\n",
         "line 3: a damaged resource line"},
        {"brindle-publish 1\ncollection http://h/\nsomething\n", "line 3: unknown line"},
        {"brindle-publish 1\ncollection http://h/", "line 2 is cut short"},
    };
    for (const auto& [text, message] : cases) {
        try {
            DecodePublishState(text);
            ADD_FAILURE() << "read: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message) << text;
        }
    }
}

// A calendar must be a CalDAV-namespace element directly inside DAV resourcetype, whatever prefix
// binds it: the default, "C", or one declared on the element itself. A principal, an address book,
// a calendar of another namespace, one beside resourcetype, one inside a comment, empty text and
// broken XML all give false rather than an exception.
TEST(PublishCalDav, FindsTheCalendarInTheResourceType) {
    const std::pair<const char*, bool> cases[] = {
        {R"(<?xml version="1.0"?><multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response><href>/a/b/</href><propstat><prop><resourcetype><C:calendar /><collection /></resourcetype></prop></propstat></response></multistatus>)",
         true},
        {R"(<d:multistatus xmlns:d="DAV:"><d:response><d:propstat><d:prop><d:resourcetype><d:collection/><cal:calendar xmlns:cal='urn:ietf:params:xml:ns:caldav'/></d:resourcetype></d:prop></d:propstat></d:response></d:multistatus>)",
         true},
        // A principal's collection, an address book, a calendar element of another namespace,
        // or one outside the resource type.
        {R"(<multistatus xmlns="DAV:"><response><propstat><prop><resourcetype><collection/><principal/></resourcetype></prop></propstat></response></multistatus>)",
         false},
        {R"(<multistatus xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav"><response><propstat><prop><resourcetype><collection/><CR:addressbook/></resourcetype></prop></propstat></response></multistatus>)",
         false},
        {R"(<multistatus xmlns="DAV:" xmlns:X="urn:example"><response><propstat><prop><resourcetype><X:calendar/></resourcetype></prop></propstat></response></multistatus>)",
         false},
        {R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response><propstat><prop><resourcetype/><C:calendar/></prop></propstat></response></multistatus>)",
         false},
        {R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><response><propstat><prop><resourcetype><!-- <C:calendar/> --></resourcetype></prop></propstat></response></multistatus>)",
         false},
        {"", false},
        {"<a b=", false},
    };
    for (const auto& [xml, calendar] : cases)
        EXPECT_EQ(IsCalendarCollection(xml), calendar) << xml;
}

// CollectionUrl adds a missing trailing slash and keeps the scheme's case as given. URLs with no
// scheme, no host, user info, a query or a space are refused with kExitUsage, and the message must
// not repeat the "u:p" credentials.
TEST(PublishCalDav, CollectionUrlAndResourceNames) {
    EXPECT_EQ(CollectionUrl("https://cal.example/u/brindle"), "https://cal.example/u/brindle/");
    EXPECT_EQ(CollectionUrl("HTTP://127.0.0.1:5232/u/b/"), "HTTP://127.0.0.1:5232/u/b/");
    for (const char* bad : {"cal.example/u/b/", "https://", "https://u:p@cal.example/b/",
                            "https://cal.example/b/?x=1", "https://cal.example/a b/"}) {
        try {
            CollectionUrl(bad);
            ADD_FAILURE() << bad;
        } catch (const AgendaError& e) {
            EXPECT_EQ(e.Status, kExitUsage) << bad;
            EXPECT_EQ(std::string(e.what()).find("u:p"), std::string::npos) << e.what();
        }
    }
    // Letters, digits and "-" stay as they are, and ".ics" is added. "/", space, "@" and each
    // UTF-8 byte of "é" become upper-case percent escapes.
    EXPECT_EQ(ResourceName("brindle-20250305"), "brindle-20250305.ics");
    EXPECT_EQ(ResourceName("a/b c@é"), "a%2Fb%20c%40%C3%A9.ics");
}

}  // namespace
}  // namespace brindle::agenda
