#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "agenda/AgendaFixture.h"
#include "fakes/PinnedZone.h"

namespace brindle {
namespace {

using test::AsBytes;
using test::RunAgenda;
using test::RunProgram;
using test::RunResult;
using test::TempFolder;

// Appointments at noon across the years, and in the weeks around a change to summer time.
const std::vector<const char*> kDates = {"5/01/1975",  "1/07/1975",  "15/01/2000", "15/07/2000",
                                         "10/03/2019", "1/11/2019",  "5/03/2025",  "1/07/2025",
                                         "1/06/2034",  "1/12/2034",  "23/03/2025", "30/03/2025",
                                         "6/04/2025",  "30/03/2026", "1/07/2100",  "1/12/2100"};

std::vector<AppointmentRecord> NoonStore() {
    std::vector<AppointmentRecord> r;
    for (const char* d : kDates)
        r.push_back({.StartTime = "12:00", .EndTime = "13:30", .EventDate = d, .Heading = d});
    return r;
}

// The moment the system gives noon of a stored date in the zone pinned now.
std::time_t Noon(const std::string& date) {
    std::tm t{};
    std::sscanf(date.c_str(), "%d/%d/%d", &t.tm_mday, &t.tm_mon, &t.tm_year);
    t.tm_mon -= 1;
    t.tm_year -= 1900;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// libical reads the export's VTIMEZONE (its own zone data goes no further than 2035) and finds
// the moment the system gives each appointment, in zones of every kind: summer time north and
// south, half-hour and 45-minute offsets, summer time given up, Dublin's winter "daylight" time,
// and zones given as POSIX rules, whose TZID is quoted.
TEST(AgendaZone, TheVTimezoneGivesTheSystemsMoments) {
    for (const char* zone :
         {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata",
          "America/Sao_Paulo", "Europe/Dublin", "Pacific/Chatham", "UTC",
          "CET-1CEST,M3.5.0,M10.5.0/3", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"}) {
        SCOPED_TRACE(zone);
        const PinnedZone pinned(zone);
        TempFolder store;
        test::WriteStore(store, NoonStore());
        const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
        ASSERT_EQ(ics.Status, 0) << ics.Err;
        EXPECT_NE(ics.Out.find(std::string("TZID:") + zone + "\r\n"), std::string::npos);
        icalcomponent* cal = icalparser_parse_string(ics.Out.c_str());
        ASSERT_NE(cal, nullptr);
        int checked = 0;
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            const std::string date = icalcomponent_get_summary(c);
            if (date.ends_with("2100"))
                continue;
            const icaltimetype start = icalcomponent_get_dtstart(c);
            ASSERT_NE(start.zone, nullptr) << date;
            EXPECT_EQ(icaltime_as_timet_with_zone(start, const_cast<icaltimezone*>(start.zone)),
                      Noon(date))
                << date;
            const icaltimetype end = icalcomponent_get_dtend(c);
            EXPECT_EQ(icaltime_as_timet_with_zone(end, const_cast<icaltimezone*>(end.zone)),
                      Noon(date) + 5400)
                << date;
            ++checked;
        }
        icalcomponent_free(cal);
        EXPECT_EQ(checked, 14);
    }
}

// An export made in Berlin, read in New York by python3-icalendar and by khal: every
// appointment at the moment it has in Berlin (up to 2037: both take the zone by its name from
// their own zone data, which ends there).
TEST(AgendaZone, ReadersInAnotherZoneShowTheSameMoment) {
    TempFolder store, work;
    test::WriteStore(store, NoonStore());
    std::map<std::string, std::time_t> expected;  // heading -> moment
    std::string ics;
    {
        const PinnedZone berlin("Europe/Berlin");
        const RunResult r = RunAgenda(store.Path(), {"export-ics"});
        ASSERT_EQ(r.Status, 0) << r.Err;
        ics = r.Out;
        for (const char* d : kDates)
            expected[d] = Noon(d);
    }
    work.Write("berlin.ics", AsBytes(ics));
    const PinnedZone newYork("America/New_York");

    const RunResult python = RunProgram(
        {BRINDLE_PYTHON, "-c",
         "import sys, icalendar\n"
         "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
         "for e in cal.walk('VEVENT'):\n"
         "    if not str(e['SUMMARY']).endswith('2100'):\n"
         "        print(str(e['SUMMARY']) + '|' + str(int(e.decoded('DTSTART').timestamp())))\n",
         (work.Path() / "berlin.ics").string()});
    ASSERT_EQ(python.Status, 0) << python.Err;
    std::vector<std::string> got, want;
    for (std::size_t start = 0, end; (end = python.Out.find('\n', start)) != std::string::npos;
         start = end + 1)
        got.push_back(python.Out.substr(start, end - start));
    for (const auto& [heading, at] : expected) {
        if (!heading.ends_with("2100"))
            want.push_back(heading + "|" + std::to_string(at));
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);

    // khal shows each appointment at New York's wall time of that moment.
    const std::string config =
        "[calendars]\n[[brindle]]\npath = " + (work.Path() / "calendar").string() +
        "\ntype = calendar\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
        "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
        "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = America/New_York\n"
        "default_timezone = America/New_York\n[sqlite]\npath = " +
        (work.Path() / "khal.db").string() + "\n";
    std::filesystem::create_directory(work.Path() / "calendar");
    work.Write("config", AsBytes(config));
    const std::string configPath = (work.Path() / "config").string();
    const RunResult imported = RunProgram({"khal", "-c", configPath, "import", "--batch", "-a",
                                           "brindle", (work.Path() / "berlin.ics").string()});
    ASSERT_EQ(imported.Status, 0) << imported.Out << imported.Err;
    const RunResult listed =
        RunProgram({"khal", "-c", configPath, "list", "--format", "{title}|{start}", "--day-format",
                    "", "1970-01-01", "2040-01-01"});
    ASSERT_EQ(listed.Status, 0) << listed.Err;
    std::vector<std::string> khal, wall;
    for (std::size_t start = 0, end; (end = listed.Out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        if (end > start)
            khal.push_back(listed.Out.substr(start, end - start));
    }
    for (const auto& [heading, at] : expected) {
        if (heading.ends_with("2100"))
            continue;
        std::tm local{};
        localtime_r(&at, &local);
        char text[40];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        wall.push_back(heading + "|" + text);
    }
    std::sort(khal.begin(), khal.end());
    std::sort(wall.begin(), wall.end());
    EXPECT_EQ(khal, wall);
}

}  // namespace
}  // namespace brindle
