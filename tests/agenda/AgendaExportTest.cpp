/*
 * Tests brindle-agenda's iCalendar export by running the program on stores written with the
 * program's own encoders and handing its output to readers outside the program. ExpectedJson
 * describes what a store holds, and a Python script reads the export back and checks every record
 * against that description. A second script loads the export into another calendar program and
 * compares that agenda with the program's own JSON list. A third test compares the floating export
 * of RichStore with a saved file, byte for byte. Each test builds its store in a fresh TempFolder
 * and runs the program as a separate process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "agenda/Agenda.h"
#include "agenda/AgendaFixture.h"
#include "agenda/SampleStore.h"
#include "agenda/StoreIdentity.h"
#include "agenda/TextForms.h"

namespace brindle {
namespace {

using test::AsBytes;
using test::RunAgenda;
using test::RunProgram;
using test::RunResult;
using test::TempFolder;

// Appends `, "name": ` and the text as a JSON string. Every field starts with a comma, so the
// first member of an object must be written by hand, as ExpectedJson does with appointmentCount
// and index.
void Field(std::string& out, const char* name, std::string_view text) {
    out += ", \"";
    out += name;
    out += "\": ";
    agenda::AppendJsonString(out, text);
}

// "%.9g" gives nine significant digits, enough to bring a float back exactly. For example, ClipEnd
// 0.1f prints as 0.100000001.
void Field(std::string& out, const char* name, double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", value);
    out += ", \"";
    out += name;
    out += "\": ";
    out += buf;
}

// What the store holds, field by field, for the reader that compares it with the export.
std::string ExpectedJson(const std::vector<AppointmentRecord>& plain,
                         const SettingsRecord& settings) {
    // The count is plain.size() and matches the AppointmentCount that WriteStore stores; the blank
    // spare record it adds is not counted.
    std::string out = "{\"settings\": {\"appointmentCount\": " + std::to_string(plain.size());
    Field(out, "sizeLetter", settings.SizeLetter);
    Field(out, "lastSeries", settings.LastSeriesNumber);
    Field(out, "autoReturn", settings.AutoReturn);
    Field(out, "snoozeMinutes", settings.SnoozeMinutes);
    out += "}, \"records\": [";
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const AppointmentRecord& r = plain[i];
        // Scrambled gives the texts as the store holds them, so the reader can also check the
        // stored form of texts that iCalendar cannot carry exactly.
        const AppointmentRecord s = test::Scrambled(r);
        out += i ? ",\n{" : "\n{";
        out += "\"index\": " + std::to_string(i);
        // A record whose date StoredDate does not read gets no "day" field, only its eventDate
        // string.
        if (const auto d = agenda::StoredDate(r.EventDate)) {
            using namespace std::chrono;
            // The calendar's 29 February of a year the world has none is 1 March.
            const year_month_day real{sys_days{year{d->Year} / d->Month / 1} + days{d->Day - 1}};
            // The day is counted from the 1st of the month, so a day past the month's end rolls
            // on: 29/02/2100 gives 1 Feb 2100 + 28 days = 2100-03-01. Sixteen bytes hold
            // "YYYY-MM-DD" and its terminator.
            char iso[16];
            std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", int(real.year()),
                          unsigned(real.month()), unsigned(real.day()));
            Field(out, "day", iso);
        }
        // The date and times also go out as their stored strings, so values that name no time
        // (such as "x", or an end before the start) can still be matched.
        Field(out, "eventDate", r.EventDate);
        Field(out, "startTime", r.StartTime);
        Field(out, "endTime", r.EndTime);
        Field(out, "heading", r.Heading);
        Field(out, "headingStored", s.Heading);
        Field(out, "body", r.Body);
        Field(out, "bodyStored", s.Body);
        Field(out, "videoFile", r.VideoFile);
        Field(out, "videoFileStored", s.VideoFile);
        Field(out, "clipStart", r.ClipStart);
        Field(out, "clipEnd", r.ClipEnd);
        Field(out, "allDay", r.AllDay);
        Field(out, "fullScreen", r.FullScreen);
        Field(out, "videoAspect", r.VideoAspect);
        Field(out, "loopVideo", r.LoopVideo);
        Field(out, "videoReminder", r.VideoReminder);
        Field(out, "memoReminder", r.MemoReminder);
        Field(out, "cancelled", r.Cancelled);
        Field(out, "series", r.SeriesNumber);
        out += "}";
    }
    out += "]}\n";
    return out;
}

// The export read back by an independent reader (Python's icalendar package): every field of
// every record is found again, texts iCalendar cannot carry exactly in their stored form.
TEST(AgendaExport, IcalendarReadsEveryFieldOfEveryRecordBack) {
    // The added records cover a second record on one day, a heading that is not UTF-8, control
    // characters, a tab in a path, an end before the start, 29/02/2100, a date that names no day
    // and a monthly series.
    std::vector<AppointmentRecord> records = test::SampleStore();
    records.push_back({.StartTime = "07:00",
                       .EndTime = "07:15",
                       .EventDate = "5/03/2025",  // a second record of one day
                       .Heading = "caf\xE9 (not UTF-8)",
                       .Body = "Line 1\r\nLine 2\x01"});
    records.push_back({.VideoFile = "/tmp/a\tb.mp4",
                       .ClipEnd = 0.1f,
                       .StartTime = "10:00",
                       .EndTime = "09:00",  // ends before it starts
                       .EventDate = "29/02/2100",
                       .Heading = "The calendar's own leap day"});
    records.push_back({.StartTime = "x", .EventDate = "31/02/2025", .Heading = "No day"});
    // A monthly series from the 30th, out as a rule the reader expands itself.
    for (const char* date : {"30/12/2025", "30/01/2026", "28/02/2026", "30/03/2026"}) {
        // The 30th each month, but 28 Feb 2026 because February has no 30th. The rule checked
        // below takes, in each month, the first of the 30th and the last day: only the 28th in
        // February. COUNT=4 matches the four records.
        records.push_back({.StartTime = "12:00",
                           .EndTime = "12:30",
                           .EventDate = date,
                           .Heading = "Pay day",
                           .SeriesNumber = 8});
    }
    TempFolder store;
    test::WriteStore(store, records, test::kSampleSettings);
    const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
    ASSERT_EQ(ics.Status, 0) << ics.Err;
    TempFolder work;
    work.Write("store.ics", AsBytes(ics.Out));
    work.Write("expected.json", AsBytes(ExpectedJson(records, test::kSampleSettings)));
    // The script gets the export and the expected JSON as file paths and returns status 0 only
    // when every field matches.
    const RunResult compared = RunProgram(
        {BRINDLE_PYTHON, BRINDLE_AGENDA_TEST_DIR "/ics_roundtrip.py",
         (work.Path() / "store.ics").string(), (work.Path() / "expected.json").string()});
    EXPECT_EQ(compared.Status, 0) << compared.Out << compared.Err;
    // The count must equal records.size(), so a reader that skipped records would fail here. The
    // export is then run again to show the same store gives the same bytes.
    EXPECT_NE(compared.Out.find(std::to_string(records.size()) + " records compared"),
              std::string::npos)
        << compared.Out;
    // The same store exports the same bytes.
    EXPECT_EQ(RunAgenda(store.Path(), {"export-ics"}).Out, ics.Out);
    EXPECT_NE(ics.Out.find("RRULE:FREQ=MONTHLY;COUNT=4;BYMONTHDAY=30,-1;BYSETPOS=1"),
              std::string::npos);
}

// Imported by another calendar program into an empty data folder, the export gives an agenda
// with the same appointments as brindle-agenda's own list.
TEST(AgendaExport, AnotherCalendarListsTheSameAppointments) {
    TempFolder store;
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
    // --today pins the list's start to the first day of the window handed to the script below.
    const RunResult list = RunAgenda(store.Path(), {"--today", "2025-03-01", "--json", "list"});
    ASSERT_EQ(ics.Status, 0);
    ASSERT_EQ(list.Status, 0);
    TempFolder work;
    work.Write("store.ics", AsBytes(ics.Out));
    work.Write("list.json", AsBytes(list.Out));
    const RunResult compared =
        RunProgram({BRINDLE_PYTHON, BRINDLE_AGENDA_TEST_DIR "/calcurse_agenda.py",
                    (work.Path() / "store.ics").string(), (work.Path() / "list.json").string(),
                    work.Path().string(), "2025-03-01", "2025-12-31"});
    EXPECT_EQ(compared.Status, 0) << compared.Out << compared.Err;
    // The figure 7 is the number of sample-store appointments the list shows in that window; a
    // change to SampleStore changes it.
    EXPECT_NE(compared.Out.find("7 appointments listed alike"), std::string::npos) << compared.Out;
}

// Every shape the export meets: the sample store, series of every step (month ends, the
// calendar's own leap day, a tie and overrides), a second record of one day, texts to escape and
// fold, times with seconds, dates past libical's last year and a date that names no day.
std::vector<AppointmentRecord> RichStore() {
    std::vector<AppointmentRecord> r = test::SampleStore();
    // The lambda takes base by value and pushes one copy per date, so only EventDate differs.
    // After a call, r.back() is that series' last record, which the lines below alter to make an
    // override.
    auto series = [&](AppointmentRecord base, std::vector<const char*> dates) {
        for (const char* d : dates) {
            base.EventDate = d;
            r.push_back(base);
        }
    };
    series({.StartTime = "07:30", .EndTime = "08:00", .Heading = "Run", .SeriesNumber = 11},
           {"3/02/2025", "4/02/2025", "5/02/2025"});
    series({.StartTime = "12:00", .EndTime = "13:00", .Heading = "Rent", .SeriesNumber = 12},
           {"31/01/2025", "28/02/2025", "31/03/2025", "30/04/2025"});
    series({.StartTime = "12:00", .EndTime = "12:30", .Heading = "Pay day", .SeriesNumber = 13},
           {"30/01/2025", "28/02/2025", "30/03/2025", "30/04/2025"});
    // 29 Feb 2024 and then 28 Feb 2025: a yearly series on the last day of February.
    series({.AllDay = 1, .Heading = "Leap", .SeriesNumber = 14}, {"29/02/2024", "28/02/2025"});
    series({.AllDay = 1, .Heading = "Bins", .SeriesNumber = 15},
           {"6/01/2025", "20/01/2025", "3/02/2025"});
    series({.StartTime = "18:00", .EndTime = "19:00", .Heading = "Choir", .SeriesNumber = 16},
           {"1/09/3001", "8/09/3001"});
    series({.AllDay = 1, .Heading = "Far fair", .SeriesNumber = 20}, {"1/10/3001", "3/10/3001"});
    series({.AllDay = 1, .Heading = "Far feast", .SeriesNumber = 21}, {"4/10/3001", "5/10/3001"});
    // The last "Far feast" occurrence gets its own body, so it differs from the rest of its
    // series.
    r.back().Body = "moved";
    series({.AllDay = 1, .Heading = "Odd days", .SeriesNumber = 17},
           {"1/06/2025", "2/06/2025", "9/06/2025"});
    series({.StartTime = "10:00", .EndTime = "11:00", .Heading = "Tie", .SeriesNumber = 18},
           {"1/07/2025", "8/07/2025"});
    r.back().Heading = "Tie, moved";
    series({.StartTime = "10:00", .EndTime = "11:00", .Heading = "Class", .SeriesNumber = 19},
           {"2/07/2025", "9/07/2025", "16/07/2025"});
    r.back().Cancelled = 1;
    // Times with seconds, a heading long enough to be folded with characters iCalendar escapes,
    // and a body of long runs of bytes.
    r.push_back({.StartTime = "08:15:30",
                 .EndTime = "09:45:10",
                 .EventDate = "29/02/2100",
                 .Heading = std::string(30, 'x') + " ; : , \\ and a tab\tin a long heading " +
                            std::string(40, 'y'),
                 .Body = std::string(200, 'z') + "\n" + std::string(50, '\xC3') + "\xA9"});
    // Hours 25 and 26 are no time of day.
    r.push_back({.StartTime = "25:00",
                 .EndTime = "26:00",
                 .EventDate = "2/01/2025",
                 .Heading = "Bad time"});
    r.push_back({.StartTime = "09:00",
                 .EndTime = "09:00",
                 .EventDate = "5/06/3001",
                 .Heading = "Far away"});
    r.push_back({.StartTime = "07:00",
                 .EndTime = "07:15",
                 .EventDate = "5/03/2025",
                 .Heading = "caf\xE9 (not UTF-8)",
                 .Body = "Line 1\r\nLine 2\x01"});
    r.push_back({.StartTime = "x", .EventDate = "31/02/2025", .Heading = "No day"});
    return r;
}

// The floating form keeps its bytes: the rich store against the export libical wrote for it,
// but for the series from the 30th, which now goes out as a rule.
TEST(AgendaExport, TheFloatingFormKeepsItsBytes) {
    TempFolder store;
    test::WriteStore(store, RichStore(), test::kSampleSettings);
    // A fixed store id keeps the UIDs the same on every run, as the byte comparison needs.
    const std::string id = "0123456789abcdef0123456789abcdef";
    store.Write(agenda::kStoreIdFileName, AsBytes(id + "\n"));
    // The appointment file's time is set to 2025-03-04 09:00 UTC, so the export does not depend on
    // when the store was written.
    const auto changed = std::filesystem::file_time_type::clock::from_sys(
        std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2025} / 3 / 4}} +
        std::chrono::hours{9});
    std::filesystem::last_write_time(store.Path() / kAppointmentFileName, changed);
    // --floating asks for the export's floating form.
    const RunResult ics = RunAgenda(store.Path(), {"--floating", "export-ics"});
    ASSERT_EQ(ics.Status, 0) << ics.Err;
    const std::string expected = test::ReadText(BRINDLE_AGENDA_TEST_DIR "/floating-export.ics");
    EXPECT_EQ(ics.Out, expected);
    // On a mismatch the export is also written to the temp directory so it can be inspected;
    // binary mode keeps its CRLF line ends.
    if (ics.Out != expected) {
        const std::filesystem::path got =
            std::filesystem::temp_directory_path() / "floating-export.got.ics";
        std::ofstream(got, std::ios::binary) << ics.Out;
        ADD_FAILURE() << "the export as it came: " << got;
    }
}

}  // namespace
}  // namespace brindle
