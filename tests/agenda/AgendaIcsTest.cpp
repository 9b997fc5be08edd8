#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "agenda/AgendaFixture.h"
#include "agenda/RecurrenceRule.h"
#include "agenda/SampleStore.h"
#include "agenda/StoreIdentity.h"
#include "fakes/PinnedZone.h"

namespace brindle {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves its shadow memory at start, so a bound on the address space
// stops the program before it runs; its checks also make the program slower.
constexpr bool kBoundAddressSpace = false;
constexpr double kSlowerBy = 4;
#else
constexpr bool kBoundAddressSpace = true;
constexpr double kSlowerBy = 1;
#endif

using namespace std::chrono;
using test::AsBytes;
using test::RunAgenda;
using test::RunProgram;
using test::RunResult;
using test::TempFolder;

// The records of a series as the program stores them: `first` and every date after it.
std::vector<AppointmentRecord> Series(AppointmentRecord first,
                                      const std::vector<const char*>& dates) {
    std::vector<AppointmentRecord> out;
    for (const char* d : dates) {
        first.EventDate = d;
        out.push_back(first);
    }
    return out;
}

void Append(std::vector<AppointmentRecord>& to, const std::vector<AppointmentRecord>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

TEST(AgendaIcs, RuleOnlyWhenItGivesExactlyTheStoredDays) {
    struct Row {
        std::vector<year_month_day> days;
        std::optional<std::string> rule;
    };
    const Row rows[] = {
        {{2025y / 3 / 3, 2025y / 3 / 10, 2025y / 3 / 17, 2025y / 3 / 24}, "FREQ=WEEKLY;COUNT=4"},
        {{2024y / 3 / 1, 2024y / 3 / 15, 2024y / 3 / 29}, "FREQ=WEEKLY;COUNT=3;INTERVAL=2"},
        {{2024y / 1 / 30, 2024y / 1 / 31, 2024y / 2 / 1}, "FREQ=DAILY;COUNT=3"},
        // The program's months: the 31st returns in every month that has one, the last day in
        // the others; from the 29th or 30th a shorter month is passed on its last day.
        {{2024y / 1 / 31, 2024y / 2 / 29, 2024y / 3 / 31}, "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=-1"},
        {{2025y / 1 / 30, 2025y / 2 / 28, 2025y / 3 / 30},
         "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=30,-1;BYSETPOS=1"},
        {{2024y / 1 / 30, 2024y / 2 / 29, 2024y / 3 / 30, 2024y / 4 / 30},
         "FREQ=MONTHLY;COUNT=4;BYMONTHDAY=30,-1;BYSETPOS=1"},
        {{2025y / 1 / 29, 2025y / 2 / 28, 2025y / 3 / 29},
         "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=29,-1;BYSETPOS=1"},
        {{2024y / 12 / 30, 2025y / 2 / 28, 2025y / 4 / 30},
         "FREQ=MONTHLY;COUNT=3;INTERVAL=2;BYMONTHDAY=30,-1;BYSETPOS=1"},
        {{2025y / 4 / 30, 2025y / 5 / 30, 2025y / 6 / 30}, "FREQ=MONTHLY;COUNT=3"},
        {{2025y / 12 / 30, 2026y / 1 / 30, 2026y / 2 / 28},
         "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=30,-1;BYSETPOS=1"},
        {{2024y / 2 / 29, 2025y / 2 / 28, 2026y / 2 / 28, 2027y / 2 / 28, 2028y / 2 / 29},
         "FREQ=YEARLY;COUNT=5;BYMONTHDAY=-1;BYMONTH=2"},
        // The 30th and then the 31st: no rule.
        {{2025y / 1 / 30, 2025y / 2 / 28, 2025y / 3 / 31}, std::nullopt},
        {{2025y / 1 / 15, 2025y / 2 / 15, 2025y / 3 / 15}, "FREQ=MONTHLY;COUNT=3"},
        {{2024y / 2 / 29, 2025y / 2 / 28}, "FREQ=YEARLY;COUNT=2;BYMONTHDAY=-1;BYMONTH=2"},
        {{2024y / 5 / 4, 2025y / 5 / 4, 2026y / 5 / 4}, "FREQ=YEARLY;COUNT=3"},
        // A date of the series replaced by a later save leaves a gap.
        {{2025y / 3 / 3, 2025y / 3 / 10, 2025y / 3 / 24}, std::nullopt},
    };
    for (const Row& row : rows) {
        std::vector<sys_days> days(row.days.begin(), row.days.end());
        const std::optional<std::string> rule = agenda::RuleForDays(days);
        EXPECT_EQ(rule, row.rule) << (rule ? *rule : "none");
    }
}

// The data folder and configuration of a khal that reads one calendar folder.
struct Khal {
    TempFolder work;
    std::string config = (work.Path() / "config").string();

    Khal() {
        std::filesystem::create_directory(work.Path() / "calendar");
        const std::string text =
            "[calendars]\n[[brindle]]\npath = " + (work.Path() / "calendar").string() +
            "\ntype = calendar\n[locale]\ntimeformat = %H:%M\n"
            "dateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
            "datetimeformat = %Y-%m-%d %H:%M\n"
            "longdatetimeformat = %Y-%m-%d %H:%M\n"
            "local_timezone = UTC\ndefault_timezone = UTC\n[sqlite]\npath = " +
            (work.Path() / "khal.db").string() + "\n";
        work.Write("config", AsBytes(text));
    }
    RunResult Import(const std::string& ics, const std::string& name) {
        work.Write(name, AsBytes(ics));
        return RunProgram({"khal", "-c", config, "import", "--batch", "-a", "brindle",
                           (work.Path() / name).string()});
    }
    std::vector<std::string> List(const char* from, const char* to) {
        const RunResult r = RunProgram({"khal", "-c", config, "list", "--format",
                                        "{start-date}|{start-time}-{end-time}|{title}",
                                        "--day-format", "", from, to});
        EXPECT_EQ(r.Status, 0) << r.Err;
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = r.Out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            if (end > start)
                lines.push_back(r.Out.substr(start, end - start));
        }
        return lines;
    }
};

// khal, given the exports of two stores, lists exactly the days each store holds: a weekly
// series (one event with a rule), a monthly one from the 30th (RDATEs), a series with one
// changed occurrence (an override), and the other store's appointments on days the first
// store uses too, which stay beside its own.
TEST(AgendaIcs, KhalListsEachStoresDaysAndKeepsBothOfASharedDate) {
    std::vector<AppointmentRecord> a;
    Append(a, Series({.StartTime = "09:00",
                      .EndTime = "10:00",
                      .MemoReminder = 1,
                      .Heading = "Swimming",
                      .SeriesNumber = 1},
                     {"3/03/2025", "10/03/2025", "17/03/2025", "24/03/2025"}));
    Append(a, Series({.StartTime = "00:00",
                      .EndTime = "23:59:59",
                      .AllDay = 1,
                      .Heading = "Rent",
                      .SeriesNumber = 2},
                     {"30/01/2025", "28/02/2025", "30/03/2025"}));
    std::vector<AppointmentRecord> course =
        Series({.StartTime = "18:00", .EndTime = "19:00", .Heading = "Course", .SeriesNumber = 3},
               {"4/03/2025", "11/03/2025", "18/03/2025"});
    course[1].StartTime = "19:00";
    course[1].EndTime = "20:00";
    course[1].Heading = "Course (late)";
    Append(a, course);
    a.push_back({.StartTime = "08:00",
                 .EndTime = "09:00",
                 .EventDate = "25/03/2025",
                 .Heading = "Dentist"});
    TempFolder storeA, storeB;
    test::WriteStore(storeA, a, {.SizeLetter = "L", .LastSeriesNumber = 3});
    test::WriteStore(storeB, {{.StartTime = "12:00",
                               .EndTime = "13:00",
                               .EventDate = "10/03/2025",
                               .Heading = "Lunch with Ana"},
                              {.StartTime = "00:00",
                               .EndTime = "23:59:59",
                               .AllDay = 1,
                               .EventDate = "25/03/2025",
                               .Heading = "Haircut"}});
    const PinnedZone utc("UTC");
    const RunResult icsA = RunAgenda(storeA.Path(), {"export-ics"});
    const RunResult icsB = RunAgenda(storeB.Path(), {"export-ics"});
    ASSERT_EQ(icsA.Status, 0) << icsA.Err;
    ASSERT_EQ(icsB.Status, 0) << icsB.Err;
    EXPECT_NE(icsA.Out.find("RRULE:FREQ=WEEKLY;COUNT=4\r\n"), std::string::npos) << icsA.Out;
    EXPECT_NE(icsA.Out.find("RRULE:FREQ=MONTHLY;COUNT=3;BYMONTHDAY=30,-1;BYSETPOS=1\r\n"),
              std::string::npos)
        << icsA.Out;
    EXPECT_NE(icsA.Out.find("RECURRENCE-ID;TZID=UTC:20250311T180000\r\n"), std::string::npos)
        << icsA.Out;
    // Each store's UIDs carry its own id, kept in the folder.
    for (const auto& [store, ics] : {std::pair{&storeA, &icsA}, std::pair{&storeB, &icsB}}) {
        const Bytes id = store->Read(agenda::kStoreIdFileName);
        ASSERT_EQ(id.size(), 33u);
        EXPECT_NE(ics->Out.find("UID:brindle-" + std::string(id.begin(), id.end() - 1) + "-"),
                  std::string::npos);
    }
    EXPECT_NE(storeA.Read(agenda::kStoreIdFileName), storeB.Read(agenda::kStoreIdFileName));

    Khal khal;
    for (const auto& [ics, name] : {std::pair{icsA.Out, "a.ics"}, std::pair{icsB.Out, "b.ics"}}) {
        const RunResult imported = khal.Import(ics, name);
        ASSERT_EQ(imported.Status, 0) << imported.Out << imported.Err;
    }
    std::vector<std::string> listed = khal.List("2025-01-01", "2025-12-31");
    std::sort(listed.begin(), listed.end());
    const std::vector<std::string> expected = {
        "2025-01-30|-|Rent",
        "2025-02-28|-|Rent",
        "2025-03-03|09:00-10:00|Swimming",
        "2025-03-04|18:00-19:00|Course",
        "2025-03-10|09:00-10:00|Swimming",
        "2025-03-10|12:00-13:00|Lunch with Ana",
        "2025-03-11|19:00-20:00|Course (late)",
        "2025-03-17|09:00-10:00|Swimming",
        "2025-03-18|18:00-19:00|Course",
        "2025-03-24|09:00-10:00|Swimming",
        "2025-03-25|-|Haircut",
        "2025-03-25|08:00-09:00|Dentist",
        "2025-03-30|-|Rent",
    };
    EXPECT_EQ(listed, expected);
}

// A calendar another program wrote with Python's icalendar package imports to the dates and
// times of the local zone: a daily rule with COUNT=3, an all-day event, 09:00 in Berlin, a UTC
// time with a reminder, a trip of three days kept on its first day, and a weekly rule with an
// EXDATE, an RDATE and a moved occurrence (RECURRENCE-ID).
TEST(AgendaIcs, ForeignCalendarImportsToLocalDatesAndTimes) {
    TempFolder work;
    const std::string file = (work.Path() / "foreign.ics").string();
    const RunResult written =
        RunProgram({BRINDLE_PYTHON, BRINDLE_AGENDA_TEST_DIR "/foreign_calendar.py", file});
    ASSERT_EQ(written.Status, 0) << written.Err;
    struct Row {
        const char* zone;
        const char* berlin;
        const char* dentist;
    };
    const Row rows[] = {
        {"Europe/Berlin", "2025-03-11  09:00-10:00", "2025-03-25  15:00-15:30"},
        // New York has gone over to summer time on 9 March, Berlin not yet.
        {"America/New_York", "2025-03-11  04:00-05:00", "2025-03-25  10:00-10:30"},
        {"Asia/Tokyo", "2025-03-11  17:00-18:00", "2025-03-25  23:00-23:30"},
    };
    for (const Row& row : rows) {
        PinnedZone zone(row.zone);
        TempFolder parent;
        const std::filesystem::path folder = parent.Path() / "new store";
        const RunResult imported = RunAgenda(folder, {"import-ics", file});
        ASSERT_EQ(imported.Status, 0) << row.zone << imported.Out << imported.Err;
        EXPECT_NE(imported.Out.find("2025-03-20 \"Trip\": goes on past its first day"),
                  std::string::npos)
            << imported.Out;
        const RunResult list = RunAgenda(folder, {"--today", "2025-03-01", "list"});
        const std::string expected = std::string(
                                         "2025-03-03  09:30-09:45  Stand-up\n"
                                         "2025-03-04  09:30-09:45  Stand-up\n"
                                         "2025-03-05  09:30-09:45  Stand-up\n"
                                         "2025-03-08  all day  Holiday\n") +
                                     row.berlin + "  Call with Berlin\n" +
                                     "2025-03-20  all day  Trip\n" + row.dentist + "  Dentist\n" +
                                     "2025-04-01  18:00-19:00  Yoga\n"
                                     "2025-04-10  18:00-19:00  Yoga\n"
                                     "2025-04-15  19:00-20:00  Yoga (late)\n"
                                     "2025-04-22  18:00-19:00  Yoga\n";
        EXPECT_EQ(list.Out, expected) << row.zone;
        // The three stand-ups are one new series; the reminder is a memo reminder.
        const AppointmentFileContents contents =
            DecodeAppointmentFile(AsBytes(test::ReadText(folder / kAppointmentFileName)), 11);
        ASSERT_EQ(contents.WholeRecords, 11u);
        for (std::size_t i = 7; i < 11; ++i)
            EXPECT_EQ(contents.Records.SeriesNumber(i), 2) << i;
        EXPECT_EQ(contents.Records.SeriesNumber(0), 1);
        EXPECT_EQ(contents.Records.SeriesNumber(1), 1);
        EXPECT_EQ(contents.Records.SeriesNumber(2), 1);
        EXPECT_EQ(contents.Records.SeriesNumber(3), 0);
        EXPECT_EQ(contents.Records.Get(6).MemoReminder, 1);
        EXPECT_EQ(contents.Records.Get(3).MemoReminder, 0);
    }
}

std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Hostile//EN\r\n" + body +
           "END:VCALENDAR\r\n";
}

std::string VEvent(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

// The days of 2025 and after, as iCalendar dates: day 0 is 1 January 2025.
std::string IcsDay(int n) {
    const year_month_day d{sys_days{2025y / 1 / 1} + days{n}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(d.year()), unsigned(d.month()),
                  unsigned(d.day()));
    return text;
}

// Files that once crashed the import, ran for minutes or took gigabytes: each ends within its
// time and address space, is refused at its line (the store unchanged) or imported with a note,
// prints a short report, and leaves a store that `check` accepts.
TEST(AgendaIcs, HostileFilesEndSoonInLittleMemory) {
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        out.reserve(s.size() * std::size_t(n));
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    std::string exdates, rdates;
    for (int i = 0; i < 100000; ++i) {
        exdates += "EXDATE;VALUE=DATE:" + IcsDay(2 * (i % 15000) + 1) + "\r\n";
        rdates += "RDATE;VALUE=DATE:" + IcsDay(i % 20000) + "\r\n";
    }
    std::string manyRules;
    for (int k = 1; k <= 300; ++k)
        manyRules += "RRULE:FREQ=DAILY;INTERVAL=" + std::to_string(k) + ";COUNT=40000\r\n";
    std::string minutely;
    for (int k = 0; k < 200; ++k)
        minutely += VEvent("m" + std::to_string(k),
                           "DTSTART:20250301T000000\r\nRRULE:FREQ=MINUTELY;COUNT=40000\r\n"
                           "SUMMARY:Tick\r\n");
    std::string leapDays;
    for (int k = 0; k < 300; ++k)
        leapDays += VEvent("h" + std::to_string(k),
                           "DTSTART;TZID=America/New_York:20250101T090000\r\n"
                           "RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=29;COUNT=40000\r\n"
                           "SUMMARY:Leap\r\n");
    struct Row {
        const char* what;
        std::string text;
        int status;
        std::string said;          // in the output (status 0, 1) or the message (status 2)
        std::size_t appointments;  // in the store afterwards, the file's and the one there
        double seconds;
        long megabytes;
    };
    const Row rows[] = {
        {"nested components",
         Calendar(repeat("BEGIN:X-A\r\n", 300000) + repeat("END:X-A\r\n", 300000)), 2,
         ":19: components nested more than 16 deep", 1, 2, 100},
        {"a rule by the second that never matches",
         Calendar(VEvent("s",
                         "DTSTART:20250101T000000\r\n"
                         "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:Never\r\n")),
         0, "\"Never\" repeats without end", 2, 2, 100},
        {"a rule by the minute",
         Calendar(VEvent("m",
                         "DTSTART:20250301T000000\r\n"
                         "RRULE:FREQ=MINUTELY;COUNT=40000\r\n"
                         "SUMMARY:Tick\r\n")),
         0, "imported 28 appointments", 29, 2, 100},
        {"200 rules by the minute", Calendar(minutely), 0,
         "note: 5572 occurrences fall on a date an earlier event of the file has", 29, 3, 150},
        // Hourly on 29 February in a zone: 6,700 years of leap days, each looked up in the zone.
        {"300 rules by the hour on leap days", Calendar(leapDays), 0, "imported 3334 appointments",
         3335, 4, 150},
        {"300 rules on one event",
         Calendar(VEvent("r", "DTSTART;VALUE=DATE:20250101\r\n" + manyRules + "SUMMARY:Often\r\n")),
         1, "the store holds at most 32767", 32767, 4, 300},
        {"100,000 EXDATEs",
         Calendar(VEvent("x", "DTSTART;VALUE=DATE:20250101\r\nRRULE:FREQ=DAILY;COUNT=30000\r\n" +
                                  exdates + "SUMMARY:Every other day\r\n")),
         0, "imported 15000 appointments", 15001, 3, 300},
        {"100,000 RDATEs",
         Calendar(VEvent("y", "DTSTART;VALUE=DATE:20250101\r\n" + rdates + "SUMMARY:Listed\r\n")),
         0, "imported 20000 appointments", 20001, 3, 300},
        {"a 10 MB description",
         Calendar(VEvent(
             "t", "DTSTART:20250306T090000\r\nDESCRIPTION:" + std::string(10 << 20, 'a') + "\r\n")),
         2, ":8: the line of DESCRIPTION is longer than 131072 bytes", 1, 2, 150},
        {"a description longer than the store keeps",
         Calendar(VEvent(
             "t", "DTSTART:20250306T090000\r\nDESCRIPTION:" + std::string(40000, 'a') + "\r\n")),
         2, ":8: the text of DESCRIPTION holds 40000 bytes; an appointment keeps at most 32767", 1,
         2, 100},
        {"a duration of 99999999 weeks",
         Calendar(VEvent("w",
                         "DTSTART:20250306T090000\r\nDURATION:P99999999W\r\n"
                         "SUMMARY:Forever\r\n")),
         0, "note: 2025-03-06 \"Forever\": goes on past its first day", 2, 2, 100},
        {"a negative duration",
         Calendar(VEvent("n", "DTSTART:20250306T090000\r\nDURATION:-PT1H\r\nSUMMARY:Back\r\n")), 0,
         "1 events end before they start (line 8 \"Back\")", 2, 2, 100},
        {"an end before the start",
         Calendar(VEvent("e",
                         "DTSTART:20250306T090000\r\nDTEND:20250306T080000\r\n"
                         "SUMMARY:Back\r\n")),
         0, "1 events end before they start (line 8 \"Back\")", 2, 2, 100},
        {"Brindle values the program never writes",
         Calendar(VEvent("b",
                         "DTSTART:20250306T090000\r\nSUMMARY:Odd\r\n"
                         "X-BRINDLE-EVENT-DATE:zzzzzzzz\r\nX-BRINDLE-START-TIME:09:00\r\n"
                         "X-BRINDLE-END-TIME:10:00\r\n") +
                  VEvent("c",
                         "DTSTART:20250307T090000\r\nSUMMARY:Odd flag\r\n"
                         "X-BRINDLE-EVENT-DATE:7/03/2025\r\nX-BRINDLE-START-TIME:09:00\r\n"
                         "X-BRINDLE-END-TIME:10:00\r\nX-BRINDLE-CANCELLED:7\r\n")),
         1, "not imported: line 9: a Brindle record the program never writes (the date is no date)",
         1, 2, 100},
    };
    for (const Row& row : rows) {
        PinnedZone zone("UTC");
        TempFolder store, work;
        test::WriteStore(store, {{.StartTime = "09:00",
                                  .EndTime = "10:00",
                                  .EventDate = "5/03/2024",
                                  .Heading = "Dentist"}});
        const Bytes details = store.Read(kAppointmentFileName);
        work.Write("in.ics", AsBytes(row.text));
        const std::string file = (work.Path() / "in.ics").string();
        // The memory bound is on the address space, which holds more than the memory used.
        std::vector<std::string> argv = {
            BRINDLE_AGENDA_EXE, "--folder", store.Path().string(), "--today", "2025-01-01",
            "import-ics",       file};
        if (kBoundAddressSpace)
            argv.insert(argv.begin(), {"prlimit", "--as=" + std::to_string(row.megabytes << 20)});
        const RunResult m = RunProgram(argv);
        EXPECT_EQ(m.Status, row.status) << row.what << "\n" << m.Out << m.Err;
        EXPECT_LT(m.Seconds, row.seconds * kSlowerBy) << row.what;
        std::cout << row.what << ": " << m.Seconds << " s\n";
        const std::string& said = row.status == 2 ? m.Err : m.Out;
        EXPECT_NE(said.find(row.said), std::string::npos) << row.what << "\n"
                                                          << said.substr(0, 2000);
        EXPECT_LT(m.Out.size() + m.Err.size(), 8000u) << row.what;
        if (row.status == 2) {
            EXPECT_EQ(store.Read(kAppointmentFileName), details) << row.what;
        }
        const RunResult check = RunAgenda(store.Path(), {"check"});
        EXPECT_EQ(check.Status, 0) << row.what << check.Out << check.Err;
        SettingsRecord settings;
        DecodeSettings(store.Read(kSettingsFileName), settings);
        EXPECT_EQ(std::size_t(settings.AppointmentCount), row.appointments) << row.what;
    }
}

// Calendars shaped as other programs write them come in as a reference expansion
// (python-icalendar with recurring-ical-events) lists them, in several zones; files the
// reference cannot read (their values break the standard) come in as listed here, with a note.
TEST(AgendaIcs, ForeignShapesComeInAsTheReferenceExpandsThem) {
    struct Row {
        const char* file;
        const char* note;      // in the output, or empty
        const char* expected;  // for files the reference cannot read; in UTC
    };
    const Row rows[] = {
        {"allday-override-zoned.ics", "", nullptr},
        {"override-duration.ics", "", nullptr},
        {"timezone-after-event.ics", "", nullptr},
        {"several-calendars.ics", "", nullptr},
        {"rules-by-day.ics", "", nullptr},
        {"unknown-properties.ics",
         "note: skipped what Brindle does not keep: 5 properties (X-LIC-ERROR, SUBCALENDAR-ID, "
         "LINK, RELATED-TO)",
         nullptr},
        {"unknown-component.ics",
         "note: skipped what Brindle does not keep: 3 components (UNKNOWN, VTODO, X-VENDOR-DATA)",
         nullptr},
        {"rdate-date-with-z.ics",
         "note: took the date of 1 RDATE or EXDATE values written as a date with \"Z\"",
         "2013-12-03  all day  Choir\n2013-12-10  all day  Choir\n"},
        {"alarm-bad-trigger.ics", "note: left out 1 alarms whose TRIGGER cannot be read",
         "2025-03-11  17:00-18:00  Badminton\n2025-03-12  17:00-18:00  Squash\n"},
    };
    const std::string dir = BRINDLE_AGENDA_TEST_DIR "/calendars/";
    for (const Row& row : rows) {
        for (const char* z :
             {"UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo", "Pacific/Kiritimati"}) {
            if (row.expected && std::string_view(z) != "UTC")
                continue;
            PinnedZone zone(z);
            TempFolder parent;
            const std::filesystem::path folder = parent.Path() / "store";
            const RunResult imported = RunAgenda(folder, {"import-ics", dir + row.file});
            EXPECT_EQ(imported.Status, 0) << row.file << " " << z << imported.Out << imported.Err;
            EXPECT_NE(imported.Out.find(row.note), std::string::npos) << row.file << imported.Out;
            std::string expected;
            if (row.expected) {
                expected = row.expected;
            } else {
                const RunResult reference =
                    RunProgram({BRINDLE_PYTHON, BRINDLE_AGENDA_TEST_DIR "/ics_reference.py",
                                dir + row.file, "2000-01-01", "2100-01-01"});
                ASSERT_EQ(reference.Status, 0) << reference.Err;
                expected = reference.Out;
            }
            const RunResult list = RunAgenda(folder, {"--today", "2000-01-01", "list"});
            EXPECT_EQ(list.Out, expected) << row.file << " in " << z;
        }
    }
}

// Alarm offsets cannot be stored: an import that meets one says so; the alarm's reminder is
// kept, at the start.
TEST(AgendaIcs, ImportSaysAlarmOffsetsAreNotKept) {
    TempFolder parent;
    const RunResult imported =
        RunAgenda(parent.Path() / "store",
                  {"import-ics", BRINDLE_AGENDA_TEST_DIR "/calendars/alarm-bad-trigger.ics"});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_NE(imported.Out.find("note: 1 events have reminders before or after their start: "
                                "Brindle reminds at the start, so their offsets were not kept"),
              std::string::npos)
        << imported.Out;
    const AppointmentFileContents contents = DecodeAppointmentFile(
        AsBytes(test::ReadText(parent.Path() / "store" / kAppointmentFileName)), 2);
    EXPECT_EQ(contents.Records.Get(0).MemoReminder, 0);  // its alarm could not be read
    EXPECT_EQ(contents.Records.Get(1).MemoReminder, 1);
}

// Local times the clocks skip or pass twice (RFC 5545, 3.3.5): a skipped time is the time as
// long after the gap, a doubled one the first of the two. Listed in UTC.
TEST(AgendaIcs, SkippedAndDoubledLocalTimes) {
    struct Row {
        const char* zone;
        const char* start;  // local time in `zone`
        const char* rule;   // or empty
        const char* listed;
    };
    const Row rows[] = {
        {"Europe/Berlin", "20250701T120000", "", "2025-07-01  10:00-11:00"},
        {"Europe/Berlin", "20250330T023000", "", "2025-03-30  01:30-02:30"},
        {"Europe/Berlin", "20251026T023000", "", "2025-10-26  00:30-01:30"},
        {"America/New_York", "20250309T023000", "", "2025-03-09  07:30-08:30"},
        {"America/New_York", "20251102T013000", "", "2025-11-02  05:30-06:30"},
        {"Europe/Berlin", "20250323T023000", "FREQ=WEEKLY;COUNT=3",
         "2025-03-23  01:30-02:30\n2025-03-30  01:30-02:30\n2025-04-06  00:30-01:30"},
        {"Europe/Berlin", "20251019T023000", "FREQ=WEEKLY;COUNT=3",
         "2025-10-19  00:30-01:30\n2025-10-26  00:30-01:30\n2025-11-02  01:30-02:30"},
    };
    for (const Row& row : rows) {
        PinnedZone zone("UTC");
        TempFolder parent, work;
        std::string lines = std::string("DTSTART;TZID=") + row.zone + ":" + row.start +
                            "\r\nDURATION:PT1H\r\nSUMMARY:Call\r\n";
        if (*row.rule)
            lines += std::string("RRULE:") + row.rule + "\r\n";
        work.Write("in.ics", AsBytes(Calendar(VEvent("dst", lines))));
        const std::filesystem::path folder = parent.Path() / "store";
        const RunResult imported =
            RunAgenda(folder, {"import-ics", (work.Path() / "in.ics").string()});
        ASSERT_EQ(imported.Status, 0) << imported.Out << imported.Err;
        std::string expected;
        for (std::string_view rest = row.listed; !rest.empty();) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            expected += std::string(rest.substr(0, end)) + "  Call\n";
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        EXPECT_EQ(RunAgenda(folder, {"--today", "2025-01-01", "list"}).Out, expected)
            << row.zone << " " << row.start;
    }
}

// The export with the store's id and the time of its last change taken out.
std::string WithoutIdAndStamp(const std::string& ics) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; (end = ics.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = ics.substr(start, end + 2 - start);
        if (line.rfind("DTSTAMP:", 0) == 0)
            continue;
        if (line.rfind("UID:brindle-", 0) == 0)
            line.replace(12, 32, "ID");
        out += line;
    }
    return out;
}

// Brindle's own export imported into a new folder gives the same data files, byte for byte, and
// exports again as it was (but for the new store's id): series with a rule, with RDATEs and with
// an override, the calendar's own 29/02/2100, control characters, the main video record, a
// series in the year 5000; in the floating form and with the times in a zone that changes to
// summer time. Records the program never writes (a text that is no UTF-8, a date that is no day)
// are named and left out, so that the copy is a store `check` accepts.
TEST(AgendaIcs, ExportImportExportLosesNothing) {
    std::vector<AppointmentRecord> records = test::SampleStore();
    std::vector<AppointmentRecord> rent = Series({.StartTime = "00:00",
                                                  .EndTime = "23:59:59",
                                                  .AllDay = 1,
                                                  .VideoReminder = 1,
                                                  .Heading = "Rent",
                                                  .SeriesNumber = 8},
                                                 {"30/01/2025", "28/02/2025", "30/03/2025"});
    rent[2].Cancelled = 1;
    Append(records, rent);
    records.push_back({.VideoFile = "/tmp/a\tb.mp4",
                       .ClipStart = 0.1f,
                       .StartTime = "10:00",
                       .EndTime = "09:00",
                       .EventDate = "29/02/2100",
                       .Heading = "caf\xC3\xA9",
                       .Body = "Line 1\r\nLine 2\x01"});
    // Past the last year libical writes.
    Append(
        records,
        Series(
            {.StartTime = "07:00", .EndTime = "07:30", .Heading = "Far ahead", .SeriesNumber = 9},
            {"2/01/5000", "9/01/5000"}));
    std::vector<AppointmentRecord> withDamaged = records;
    withDamaged.push_back({.StartTime = "10:00",
                           .EndTime = "11:00",
                           .EventDate = "1/03/2100",
                           .Heading = "caf\xE9 (not UTF-8)"});
    withDamaged.push_back({.StartTime = "x", .EventDate = "31/02/2025", .Heading = "No day"});
    SettingsRecord settings = test::kSampleSettings;
    settings.LastSeriesNumber = 9;
    for (const std::string zone : {"", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        // brindle-agenda in that zone; the floating form without one.
        auto agenda = [&](const std::filesystem::path& folder, std::vector<std::string> args) {
            if (zone.empty() && args[0] == "export-ics")
                args.insert(args.begin(), "--floating");
            args.insert(args.begin(), {"env", "TZ=" + (zone.empty() ? "UTC" : zone),
                                       BRINDLE_AGENDA_EXE, "--folder", folder.string()});
            return RunProgram(args);
        };
        const std::string tzid = zone.empty() ? "" : ";TZID=" + zone;
        TempFolder store, damagedStore;
        test::WriteStore(store, records, settings);
        test::WriteStore(damagedStore, withDamaged, settings);
        const RunResult first = agenda(store.Path(), {"export-ics"});
        ASSERT_EQ(first.Status, 0) << first.Err;
        EXPECT_NE(first.Out.find("DTSTART" + tzid + ":50000102T070000\r\nDTEND" + tzid +
                                 ":50000102T073000\r\nRDATE" + tzid + ":50000109T070000\r\n"),
                  std::string::npos);
        EXPECT_EQ(first.Out.find("BEGIN:VTIMEZONE") != std::string::npos, !zone.empty());
        const RunResult withDamage = agenda(damagedStore.Path(), {"export-ics"});
        ASSERT_EQ(withDamage.Status, 0) << withDamage.Err;

        struct Row {
            const std::string* ics;
            int status;
            std::size_t named;
        };
        for (const Row& row : {Row{&first.Out, 0, 0}, Row{&withDamage.Out, 1, 2}}) {
            TempFolder work, parent;
            work.Write("store.ics", AsBytes(*row.ics));
            const std::filesystem::path copy = parent.Path() / "copy";
            const RunResult imported =
                agenda(copy, {"import-ics", (work.Path() / "store.ics").string()});
            ASSERT_EQ(imported.Status, row.status) << imported.Out << imported.Err;
            std::size_t named = 0;
            for (std::size_t at = 0;
                 (at = imported.Out.find("a Brindle record the program never writes", at)) !=
                 std::string::npos;
                 ++at)
                ++named;
            EXPECT_EQ(named, row.named) << imported.Out;
            EXPECT_EQ(test::ReadText(copy / kAppointmentFileName),
                      test::ReadText(store.Path() / kAppointmentFileName));
            EXPECT_EQ(test::ReadText(copy / kSettingsFileName),
                      test::ReadText(store.Path() / kSettingsFileName));
            const RunResult second = agenda(copy, {"export-ics"});
            ASSERT_EQ(second.Status, 0) << second.Err;
            EXPECT_NE(second.Out, first.Out);  // another store, other UIDs
            EXPECT_EQ(WithoutIdAndStamp(second.Out), WithoutIdAndStamp(first.Out));
        }
    }
}

// Another store's series comes into a store that has series of its own under a new number, so
// that deleting all occurrences of one never takes the other's.
TEST(AgendaIcs, ImportedSeriesGetANumberOfTheirOwn) {
    TempFolder other, store, work;
    test::WriteStore(
        other,
        Series({.StartTime = "09:00", .EndTime = "10:00", .Heading = "Swimming", .SeriesNumber = 7},
               {"3/03/2025", "10/03/2025"}),
        {.SizeLetter = "L", .LastSeriesNumber = 7});
    test::WriteStore(
        store,
        Series({.StartTime = "12:00", .EndTime = "13:00", .Heading = "Lunch", .SeriesNumber = 7},
               {"4/03/2025", "11/03/2025"}),
        {.SizeLetter = "M", .LastSeriesNumber = 7, .SnoozeMinutes = 20});
    const RunResult ics = RunAgenda(other.Path(), {"export-ics"});
    ASSERT_EQ(ics.Status, 0) << ics.Err;
    work.Write("other.ics", AsBytes(ics.Out));
    const RunResult r =
        RunAgenda(store.Path(), {"import-ics", (work.Path() / "other.ics").string()});
    ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
    const AppointmentFileContents contents =
        DecodeAppointmentFile(store.Read(kAppointmentFileName), 4);
    const std::int32_t series[] = {7, 7, 8, 8};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(contents.Records.SeriesNumber(i), series[i]) << i;
    SettingsRecord settings;
    DecodeSettings(store.Read(kSettingsFileName), settings);
    EXPECT_EQ(
        settings,
        (SettingsRecord{
            .SizeLetter = "M", .AppointmentCount = 4, .LastSeriesNumber = 8, .SnoozeMinutes = 20}));
}

// The event of a taken date is never written: the command names every such date, imports the
// rest and ends with status 1; when every date is taken no byte of the store changes.
TEST(AgendaIcs, TakenDatesAreNamedAndNeverOverwritten) {
    const std::vector<AppointmentRecord> held = {
        {.StartTime = "09:00", .EndTime = "10:00", .EventDate = "5/03/2025", .Heading = "Dentist"},
        {.StartTime = "00:00",
         .EndTime = "23:59:59",
         .AllDay = 1,
         .EventDate = "10/03/2025",
         .Heading = "Holiday"}};
    auto event = [](const char* uid, const char* start, const char* summary) {
        return std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:20250101T000000Z\r\n" +
               "DTSTART:" + start + "\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\n";
    };
    const std::string taken = event("a", "20250305T170000", "Concert") +
                              "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20250101T000000Z\r\n"
                              "DTSTART:20250309T080000\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
                              "SUMMARY:Run\r\nEND:VEVENT\r\n";
    struct Row {
        std::string events;
        std::size_t added;
    };
    const Row rows[] = {
        {taken, 1},  // the run of 9 March is free
        {event("c", "20250305T170000", "Concert") + event("d", "20250310", "Fair"), 0},
    };
    for (const Row& row : rows) {
        PinnedZone zone("Europe/Berlin");
        TempFolder store, work;
        test::WriteStore(store, held);
        const Bytes details = store.Read(kAppointmentFileName);
        const Bytes settings = store.Read(kSettingsFileName);
        work.Write("in.ics", AsBytes("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + row.events +
                                     "END:VCALENDAR\r\n"));
        const RunResult r =
            RunAgenda(store.Path(), {"import-ics", (work.Path() / "in.ics").string()});
        EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
        EXPECT_NE(r.Out.find("not imported: 2025-03-05 is taken by \"Dentist\""), std::string::npos)
            << r.Out;
        EXPECT_NE(r.Out.find("not imported: 2025-03-10 is taken by \"Holiday\""), std::string::npos)
            << r.Out;
        const RunResult list = RunAgenda(store.Path(), {"--today", "2025-03-01", "list"});
        if (row.added == 0) {
            EXPECT_EQ(store.Read(kAppointmentFileName), details);
            EXPECT_EQ(store.Read(kSettingsFileName), settings);
        } else {
            EXPECT_EQ(list.Out,
                      "2025-03-05  09:00-10:00  Dentist\n2025-03-09  08:00-08:00  Run\n"
                      "2025-03-10  all day  Holiday\n");
            // The records that were there keep their bytes, in front.
            const Bytes now = store.Read(kAppointmentFileName);
            EXPECT_TRUE(std::equal(details.begin(), details.end() - 38, now.begin()));
        }
    }
}

// A file that is no calendar, or one libical cannot read, changes nothing: status 2 and the
// line the import stopped at.
TEST(AgendaIcs, BadFileChangesNothingAndNamesItsLine) {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
    const std::string ok =
        "BEGIN:VEVENT\r\nUID:ok\r\nDTSTART:20250306T090000\r\n"
        "SUMMARY:Fine\r\nEND:VEVENT\r\n";
    struct Row {
        std::string text;
        int line;
        const char* why;
    };
    const Row rows[] = {
        {"hello\r\n", 1, "not an iCalendar content line"},
        {"", 0, "no calendar in the file"},
        {head + ok + "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:2025xx\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         11, "libical cannot read the property DTSTART"},
        {head + ok + "BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:No start\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         9, "an event without DTSTART"},
        {head + ok +
             "BEGIN:VEVENT\r\nUID:x\r\nDTSTART;TZID=Mars/Olympus:20250307T090000\r\n"
             "END:VEVENT\r\nEND:VCALENDAR\r\n",
         11, "unknown time zone \"Mars/Olympus\""},
        {head + ok +
             "BEGIN:VEVENT\r\nUID:x\r\nDTSTART;VALUE=DATE:20250230\r\n"
             "END:VEVENT\r\nEND:VCALENDAR\r\n",
         11, "no valid date"},
        {head + ok + "END:VTODO\r\nEND:VCALENDAR\r\n", 9, "END:VTODO closes no BEGIN:VTODO"},
        {head + ok, 8, "the file ends inside BEGIN:VCALENDAR"},
    };
    for (const Row& row : rows) {
        TempFolder store, work;
        test::WriteStore(store, {{.StartTime = "09:00",
                                  .EndTime = "10:00",
                                  .EventDate = "5/03/2025",
                                  .Heading = "Dentist"}});
        const Bytes details = store.Read(kAppointmentFileName);
        work.Write("in.ics", AsBytes(row.text));
        const std::string file = (work.Path() / "in.ics").string();
        const RunResult r = RunAgenda(store.Path(), {"import-ics", file});
        EXPECT_EQ(r.Status, 2) << row.why;
        EXPECT_NE(r.Err.find(file + ":" + std::to_string(row.line) + ": " + row.why),
                  std::string::npos)
            << r.Err;
        EXPECT_EQ(store.Read(kAppointmentFileName), details) << row.why;
        EXPECT_FALSE(store.Exists(agenda::kStoreIdFileName)) << row.why;
    }
}

}  // namespace
}  // namespace brindle
