#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "agenda/Agenda.h"
#include "agenda/AgendaFixture.h"
#include "agenda/SampleStore.h"
#include "agenda/TextForms.h"

namespace brindle {
namespace {

using test::RunAgenda;
using test::RunProgram;
using test::RunResult;
using test::TempFolder;

void Field(std::string& out, const char* name, std::string_view text) {
    out += ", \"";
    out += name;
    out += "\": ";
    agenda::AppendJsonString(out, text);
}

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
    std::string out = "{\"settings\": {\"appointmentCount\": " + std::to_string(plain.size());
    Field(out, "sizeLetter", settings.SizeLetter);
    Field(out, "lastSeries", settings.LastSeriesNumber);
    Field(out, "autoReturn", settings.AutoReturn);
    Field(out, "snoozeMinutes", settings.SnoozeMinutes);
    out += "}, \"records\": [";
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const AppointmentRecord& r = plain[i];
        const AppointmentRecord s = test::Scrambled(r);
        out += i ? ",\n{" : "\n{";
        out += "\"index\": " + std::to_string(i);
        if (const auto d = agenda::StoredDate(r.EventDate)) {
            using namespace std::chrono;
            // The calendar's 29 February of a year the world has none is 1 March.
            const year_month_day real{sys_days{year{d->Year} / d->Month / 1} + days{d->Day - 1}};
            char iso[16];
            std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", int(real.year()),
                          unsigned(real.month()), unsigned(real.day()));
            Field(out, "day", iso);
        }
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

Bytes AsBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The export read back by an independent reader (Python's icalendar package): every field of
// every record is found again, texts iCalendar cannot carry exactly in their stored form.
TEST(AgendaExport, IcalendarReadsEveryFieldOfEveryRecordBack) {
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
    TempFolder store;
    test::WriteStore(store, records, test::kSampleSettings);
    const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
    ASSERT_EQ(ics.Status, 0) << ics.Err;
    TempFolder work;
    work.Write("store.ics", AsBytes(ics.Out));
    work.Write("expected.json", AsBytes(ExpectedJson(records, test::kSampleSettings)));
    const RunResult compared = RunProgram(
        {BRINDLE_PYTHON, BRINDLE_AGENDA_TEST_DIR "/ics_roundtrip.py",
         (work.Path() / "store.ics").string(), (work.Path() / "expected.json").string()});
    EXPECT_EQ(compared.Status, 0) << compared.Out << compared.Err;
    EXPECT_NE(compared.Out.find(std::to_string(records.size()) + " records compared"),
              std::string::npos)
        << compared.Out;
    // The same store exports the same bytes.
    EXPECT_EQ(RunAgenda(store.Path(), {"export-ics"}).Out, ics.Out);
}

// Imported by another calendar program into an empty data folder, the export gives an agenda
// with the same appointments as brindle-agenda's own list.
TEST(AgendaExport, AnotherCalendarListsTheSameAppointments) {
    TempFolder store;
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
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
    EXPECT_NE(compared.Out.find("7 appointments listed alike"), std::string::npos) << compared.Out;
}

}  // namespace
}  // namespace brindle
