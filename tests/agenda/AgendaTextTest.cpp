/*
 * Checks the agenda's text and date helpers and its upcoming-appointment list against fixed
 * tables. The text tests pass one string through the plain-line, JSON and iCalendar encoders and
 * compare each result. They also check that long properties fold into short lines without
 * splitting a multi-byte character, and that standard properties come out byte for byte as libical
 * writes them. The date and time tests cover parsing and the stored form. The list tests show
 * which records `UpcomingEntries` and `NextEntry` return, and in what order.
 */
#include <gtest/gtest.h>
#include <libical/ical.h>

#include "agenda/Agenda.h"
#include "agenda/ICalendar.h"
#include "agenda/TextForms.h"

namespace brindle::agenda {
namespace {

TEST(AgendaText, LineJsonAndIcalendarFormsOfOneText) {
    // Each row holds one input and its expected plain-line form, JSON form and unfolded iCalendar
    // value, plus whether `IcsText` should report the text as carried over exactly.
    struct Row {
        std::string text;
        std::string line;
        std::string json;
        std::string ics;
        bool exact;
    };
    // Rows with `exact` false are those whose text `IcsText` changes: a CR, other control bytes,
    // or bytes that are not valid UTF-8.
    const Row rows[] = {
        {"plain", "plain", "\"plain\"", "plain", true},
        {"Grüße, 日本 🎉", "Grüße, 日本 🎉", "\"Grüße, 日本 🎉\"", "Grüße\\, 日本 🎉", true},
        {"a\\b\"c;d", "a\\\\b\"c;d", "\"a\\\\b\\\"c;d\"", "a\\\\b\"c\\;d", true},
        {"tab\tline\nend", "tab\\tline\\nend", "\"tab\\tline\\nend\"", "tab\tline\\nend", true},
        {"crlf\r\nlone\r.", "crlf\\r\\nlone\\r.", "\"crlf\\r\\nlone\\r.\"", "crlf\\nlone\\n.",
         false},
        {"bell\x07 del\x7F", "bell\\x07 del\\x7F", "\"bell\\u0007 del\\u007F\"", "bell del", false},
        {"next\xC2\x85line", "next\\u0085line", "\"next\xC2\x85line\"", "next\xC2\x85line", true},
        {"caf\xE9!", "caf\\xE9!", "\"caf\xEF\xBF\xBD!\"", "caf\xEF\xBF\xBD!", false},
        {"cut \xE6\x97", "cut \\xE6\\x97", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\"",
         "cut \xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\"",
         "overlong \xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80",
         "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"",
         "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
    };
    for (const Row& row : rows) {
        std::string line, json, safe;
        AppendLineText(line, row.text);
        AppendJsonString(json, row.text);
        // Only the return value is checked here; `safe` is used by the libical comparison further
        // down.
        const bool exact = IcsText(row.text, safe);
        // The line as written, unfolded, without its name and line end: an X- property's value
        // is TEXT too, escaped alike (a bare comma would cut it short for a strict reader).
        auto value = [&](const std::string& name) {
            std::string ics = IcsPropertyText(name, row.text);
            // Unfolds the output by removing each CRLF plus space, so that the result can be
            // compared with a single-line expectation.
            for (std::size_t fold; (fold = ics.find("\r\n ")) != std::string::npos;)
                ics.erase(fold, 3);
            // Drops the name, its colon and the final CRLF; for "SUMMARY:plain\r\n" (15 octets)
            // this is substr(8, 15 - 10) = "plain".
            return ics.substr(name.size() + 1, ics.size() - name.size() - 3);
        };
        EXPECT_EQ(line, row.line) << row.text;
        EXPECT_EQ(json, row.json) << row.text;
        EXPECT_EQ(value("SUMMARY"), row.ics) << row.text;
        EXPECT_EQ(value("X-BRINDLE-VIDEO-FILE"), row.ics) << row.text;
        EXPECT_EQ(exact, row.exact) << row.text;
        // `IsUtf8` should fail exactly when the JSON form had to substitute the three-byte
        // replacement sequence for some input bytes.
        EXPECT_EQ(IsUtf8(row.text), row.json.find("\xEF\xBF\xBD") == std::string::npos);
    }
}

// Long lines fold into lines of at most 75 octets, never inside a UTF-8 sequence, and unfold
// to the same line; X- properties too.
TEST(AgendaText, FoldingKeepsLinesShortAndCharactersWhole) {
    // The pieces are one-, two-, three- and four-byte characters and a mix, and the lengths sit on
    // either side of the 75-octet limit.
    for (const std::string name : {"DESCRIPTION", "X-BRINDLE-BODY-STORED"})
        for (const std::string piece : {"a", "é", "日", "🎉", "ab日"}) {
            for (std::size_t length :
                 {std::size_t(74), std::size_t(75), std::size_t(76), std::size_t(300)}) {
                std::string text;
                // The text grows by whole pieces, so it can overshoot `length`; four-byte pieces
                // reach 76 octets when the target is 74.
                while (text.size() < length)
                    text += piece;
                // None of these pieces needs TEXT escaping, so the unfolded line must equal the
                // raw name:text.
                const std::string line = name + ":" + text;
                const std::string folded = IcsPropertyText(name, text);
                std::string unfolded;
                std::size_t start = 0;
                for (;;) {
                    const std::size_t end = folded.find("\r\n", start);
                    // Every physical line, the last one included, has to end in CRLF.
                    ASSERT_NE(end, std::string::npos);
                    const std::string physical = folded.substr(start, end - start);
                    EXPECT_LE(physical.size(), 75u) << piece << length;
                    EXPECT_TRUE(IsUtf8(physical)) << piece << length;
                    // Continuation lines lose their leading space when unfolded.
                    unfolded += start == 0 ? physical : physical.substr(1);
                    start = end + 2;
                    // The loop stops when the last CRLF ends the output; otherwise the next
                    // physical line must begin with a space.
                    if (start == folded.size())
                        break;
                    EXPECT_EQ(folded[start], ' ');
                }
                EXPECT_EQ(unfolded, line) << piece << length;
            }
        }
}

// The standard properties fold where libical folds them (the export was once written by it, and
// keeps its bytes), but for one fault: a line whose rest is 73 octets libical cuts between the
// CR and the LF of its end, leaving a stray CR and a continuation line of nothing.
TEST(AgendaText, StandardPropertiesFoldAsLibicalDoes) {
    int lineEnds = 0;
    // The pieces include the characters that TEXT escapes (semicolon, comma, backslash), plus
    // spaces and colons, so that escaped lengths land on many fold positions.
    for (const std::string piece : {"a", "é", "日", "🎉", "a b", "x;y", "k:v", "ab日 ", "\\n,"}) {
        // Lengths 1 to 240 move the fold point across every offset within a 75-octet line, over
        // several lines.
        for (std::size_t length = 1; length <= 240; ++length) {
            std::string text;
            while (text.size() < length)
                text += piece;
            std::string safe;
            // libical is given the already escaped value, so both sides fold the same escaped
            // bytes.
            IcsText(text, safe);
            icalproperty* p = icalproperty_new_summary(safe.c_str());
            char* written = icalproperty_as_ical_string_r(p);
            // The string is copied before the buffer from the `_r` call is released with
            // `icalmemory_free_buffer`.
            const std::string libical = written;
            icalmemory_free_buffer(written);
            icalproperty_free(p);
            const std::string ours = IcsPropertyText("SUMMARY", text);
            const std::size_t cut = libical.find("\r\r\n \n");
            if (cut == std::string::npos) {
                EXPECT_EQ(ours, libical) << piece << " " << length;
                continue;
            }
            ++lineEnds;
            // Where libical's output shows the pattern described above, only its bytes before the
            // cut are compared, with a normal CRLF appended.
            EXPECT_EQ(ours, libical.substr(0, cut) + "\r\n") << piece << " " << length;
        }
    }
    // Makes sure that the cut case actually occurred, so the branch above is exercised.
    EXPECT_GT(lineEnds, 0);
}

TEST(AgendaText, StoredDatesAndTimes) {
    struct DateRow {
        const char* text;
        std::optional<CalendarDate> date;
        // Stored form means the day has no leading zero and the month has two digits: "7/03/2024"
        // is in stored form, but "07/03/2024" and "7/3/2024" are not.
        bool storedForm;
    };
    const DateRow dates[] = {
        {"7/03/2024", CalendarDate{7, 3, 2024}, true},
        {"25/12/2025", CalendarDate{25, 12, 2025}, true},
        {"07/03/2024", CalendarDate{7, 3, 2024}, false},
        {"7/3/2024", CalendarDate{7, 3, 2024}, false},
        {"29/02/2100", CalendarDate{29, 2, 2100}, true},  // the calendar's own rule
        {"29/02/2101", std::nullopt, false},
        {"31/04/2024", std::nullopt, false},
        {"00/00/00", std::nullopt, false},
        {"", std::nullopt, false},
        {"x/03/2024", std::nullopt, false},
        {"1/13/2024", std::nullopt, false},
    };
    for (const DateRow& row : dates) {
        const std::optional<CalendarDate> date = StoredDate(row.text);
        EXPECT_EQ(date, row.date) << row.text;
        // The stored-form check runs only on text that parsed to a date.
        if (date) {
            EXPECT_EQ(InStoredForm(row.text, *date), row.storedForm) << row.text;
        }
    }
    struct TimeRow {
        const char* text;
        std::optional<int> seconds;
    };
    // Times accept an hour of one or two digits, a two-digit minute and optional seconds; "9:30"
    // gives 9*3600 + 1800 = 34200. Hour 24, minute 60, a one-digit minute, extra fields and
    // suffixes are all rejected.
    const TimeRow times[] = {{"09:00", 9 * 3600},           {"9:30", 9 * 3600 + 1800},
                             {"23:59:59", 86399},           {"00:00", 0},
                             {"24:00", std::nullopt},       {"9:60", std::nullopt},
                             {"09:00 AM", std::nullopt},    {"0900", std::nullopt},
                             {"09:00:00:00", std::nullopt}, {"", std::nullopt},
                             {"123:00", std::nullopt},      {"9:5", std::nullopt}};
    for (const TimeRow& row : times)
        EXPECT_EQ(TimeOfDay(row.text), row.seconds) << row.text;
}

// The event screen's order: dated records from today on, by date, those of one day in their
// stored order; the main video record, blanks and records without a day are never listed.
TEST(AgendaList, UpcomingAppointmentsInTheEventScreensOrder) {
    using namespace std::chrono;
    AgendaStore store;
    // The trailing empty record sits after index 9 and is left outside `Count`.
    store.Records = AppointmentList{{.EventDate = "3/01/2025"},   // 0
                                    {.EventDate = "00/00/00"},    // 1
                                    {.EventDate = "2/01/2024"},   // 2
                                    {.EventDate = "9/03/2024"},   // 3 yesterday
                                    {.EventDate = "10/03/2024"},  // 4 today
                                    {.EventDate = "3/01/2025"},   // 5 same day as 0
                                    {.EventDate = "31/02/2024"},  // 6 no day
                                    {.EventDate = "1/03/2100"},   // 7
                                    {.EventDate = "29/02/2100"},  // 8
                                    {.EventDate = "11/03/2024"},  // 9
                                    {}};
    store.Count = store.Records.size() - 1;
    // `days` limits how far ahead entries are listed; `std::nullopt` lists every entry from today
    // on.
    auto indexes = [&](std::optional<long> days) {
        std::vector<std::size_t> out;
        for (const AgendaEntry& e : UpcomingEntries(store, 2024y / 3 / 10, days))
            out.push_back(e.Index);
        return out;
    };
    // Records 0 and 5 share a day and keep their stored order. Records 1, 2, 3, 6 and the trailing
    // blank are left out.
    EXPECT_EQ(indexes(std::nullopt), (std::vector<std::size_t>{4, 9, 0, 5, 8, 7}));
    // Record 4 is today (offset 0) and record 9 is offset 1, so a one-day window holds only record
    // 4 and a two-day window adds record 9.
    EXPECT_EQ(indexes(1), (std::vector<std::size_t>{4}));
    EXPECT_EQ(indexes(2), (std::vector<std::size_t>{4, 9}));
    // 3/01/2025 is 299 days after 10/03/2024, inside a 300-day window; the 2100 records fall
    // outside it.
    EXPECT_EQ(indexes(300), (std::vector<std::size_t>{4, 9, 0, 5}));
    const std::optional<AgendaEntry> next = NextEntry(store, 2024y / 3 / 10);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Index, 4u);
    // After 4/01/2025, only the 2100 records are left, and `NextEntry` returns none of them.
    EXPECT_FALSE(NextEntry(store, 2025y / 1 / 4));  // 2100 is beyond 900 days
}

}  // namespace
}  // namespace brindle::agenda
