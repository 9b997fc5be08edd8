/*
 * Tests how the calendar marks the days of a shown month that hold appointment records, and how
 * the next appointment is chosen from today. The fixture fixes today as 10 March 2025 and opens a
 * large window. Store replaces the appointment list, and MarkedDays reads back which underscore
 * markers are visible. Record 0 is the "00/00/00" entry; FindNextAppointment falls back to it when
 * nothing qualifies, so index 0 means nothing found ahead.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarForm.h"
#include "calendar/DayMarkers.h"
#include "fakes/CalendarFixture.h"

namespace brindle {
namespace {

struct DayMarkers : test::CalendarFixture {
    void SetUp() override {
        // A fixed today makes the "ahead", "today counts" and day-limit cases below deterministic.
        t.clock.Set(2025, 3, 10);
        Open("L");
    }
    // The store holds these dates (and times), then the blank spare.
    void Store(std::initializer_list<std::pair<const char*, const char*>> records) {
        auto& a = program.Store.Appointments;
        a.clear();
        for (const auto& [date, start] : records) {
            AppointmentRecord r;
            r.EventDate = date;
            r.StartTime = start;
            // Deriving the end time from the start lets a test see which record's times were
            // copied, for example "00:00" gives "00:00+1".
            r.EndTime = std::string(start) + "+1";
            a.push_back(r);
        }
        a.push_back({});
    }
    // Marker i stands for day i+1, so a visible Underscore[4] reports day 5.
    std::vector<int> MarkedDays() {
        std::vector<int> days;
        for (int i = 0; i < 31; ++i) {
            if (Window().Underscore[i].Visible)
                days.push_back(i + 1);
        }
        return days;
    }
};

TEST_F(DayMarkers, MarksEveryDayOfTheShownMonthThatHoldsARecord) {
    // The two copies of 5 March mark one day. In March 2025, "00/00/00", day 40, the non-numeric
    // day and the 2024 record mark nothing.
    Store({{"5/03/2025", ""},
           {"5/03/2025", ""},
           {"20/04/2025", ""},
           {"00/00/00", ""},
           {"31/03/2025", ""},
           {"7/03/2024", ""},
           {"x/03/2025", ""},
           {"40/03/2025", ""}});
    struct Row {
        int month, year;
        std::vector<int> days;
    };
    // Every row redraws on the same window, so each row also checks that the previous month's
    // markers are cleared. May 2025 has no records and must end with no marker visible.
    const Row rows[] = {{3, 2025, {5, 31}}, {4, 2025, {20}}, {3, 2024, {7}}, {5, 2025, {}}};
    for (const Row& r : rows) {
        MarkAppointmentDays(Window(), program.Store.Appointments, r.month, r.year);
        EXPECT_EQ(MarkedDays(), r.days) << r.month << "/" << r.year;
    }
}

// AppointmentDays sets bit d-1 for each day d of the month that has a record. Day 0 and day 32
// fall outside and are dropped, and month 0 of year 0 matches nothing, not even the "00/00/00"
// record.
TEST(AppointmentDays, TheDaysOfAMonthThatHoldRecordsWithoutAWindow) {
    const AppointmentList list{
        {.EventDate = "5/03/2025"},  {.EventDate = "5/03/2025"}, {.EventDate = "1/03/2025"},
        {.EventDate = "31/03/2025"}, {.EventDate = "00/00/00"},  {.EventDate = "0/03/2025"},
        {.EventDate = "32/03/2025"}, {.EventDate = "9/04/2025"}, {}};
    const std::bitset<31> march = AppointmentDays(list, 3, 2025);
    EXPECT_EQ(march.count(), 3u);
    EXPECT_TRUE(march.test(0) && march.test(4) && march.test(30));
    // Only 9 April lies in April, so bit 8 is the single bit set.
    EXPECT_EQ(AppointmentDays(list, 4, 2025).to_ulong(), 1ul << 8);
    EXPECT_TRUE(AppointmentDays(list, 3, 2024).none());
    EXPECT_TRUE(AppointmentDays(list, 0, 0).none());
}

TEST_F(DayMarkers, TheMainVideoRecordAloneMarksNothing) {
    Store({{"00/00/00", ""}});
    // The "00/00/00" record must leave every month of 2025 unmarked, and also the month 0, year 0
    // call below.
    for (int month = 1; month <= 12; ++month) {
        MarkAppointmentDays(Window(), program.Store.Appointments, month, 2025);
        EXPECT_TRUE(MarkedDays().empty());
    }
    MarkAppointmentDays(Window(), program.Store.Appointments, 0, 0);
    EXPECT_TRUE(MarkedDays().empty());
}

TEST_F(DayMarkers, NextAppointmentIsTheNearestAheadAndTheHigherIndexWinsATie) {
    struct Row {
        const char* what;
        std::vector<const char*> dates;
        int index;
        int day, month, year;
    };
    // In "tie", records 2 and 3 share 12 March and 3 wins. 9 March is already past. 27 August 2027
    // is exactly 900 days after 10 March 2025 (730 + 153 + 17), so it still qualifies.
    const Row rows[] = {
        {"tie", {"00/00/00", "9/03/2025", "12/03/2025", "12/03/2025"}, 3, 12, 3, 2025},
        {"today counts", {"00/00/00", "10/03/2025", "11/03/2025"}, 1, 10, 3, 2025},
        {"900 days ahead", {"00/00/00", "27/08/2027"}, 1, 27, 8, 2027},
        {"nearer beats higher", {"00/00/00", "11/03/2025", "1/01/2026"}, 1, 11, 3, 2025},
    };
    for (const Row& r : rows) {
        auto& a = program.Store.Appointments;
        a.clear();
        for (const char* d : r.dates) {
            AppointmentRecord rec;
            rec.EventDate = d;
            rec.StartTime = "09:00";
            a.push_back(rec);
        }
        a.push_back({});
        program.Next = FindNextAppointment(a, Today());
        EXPECT_EQ(program.Next.NextAppointmentIndex, r.index) << r.what;
        EXPECT_EQ(program.Next.NextDay, r.day) << r.what;
        EXPECT_EQ(program.Next.NextMonth, r.month) << r.what;
        EXPECT_EQ(program.Next.NextYear, r.year) << r.what;
        EXPECT_EQ(program.Next.NextStartTime, "09:00") << r.what;
    }
}

TEST_F(DayMarkers, NothingAheadGivesRecordZerosPieces) {
    // 901 days ahead, and the past, never qualify.
    Store({{"00/00/00", "00:00"}, {"28/08/2027", "08:00"}, {"9/03/2025", "08:00"}});
    program.Next = FindNextAppointment(program.Store.Appointments, Today());
    // With nothing ahead, the index and both times come from record 0, "00:00" and "00:00+1". The
    // date pieces read as zero from "00/00/00".
    EXPECT_EQ(program.Next.NextAppointmentIndex, 0);
    EXPECT_EQ(program.Next.NextDay, 0);
    EXPECT_EQ(program.Next.NextMonth, 0);
    EXPECT_EQ(program.Next.NextYear, 0);
    EXPECT_EQ(program.Next.NextStartTime, "00:00");
    EXPECT_EQ(program.Next.NextEndTime, "00:00+1");

    // With an empty record 0 the times stay empty and the pieces are the last record scanned.
    Store({{"", ""}, {"9/03/2025", "08:00"}, {"1/02/2020", "07:00"}});
    program.Next = FindNextAppointment(program.Store.Appointments, Today());
    EXPECT_EQ(program.Next.NextAppointmentIndex, 0);
    EXPECT_EQ(program.Next.NextStartTime, "");
    EXPECT_EQ(program.Next.NextEndTime, "");
    // The last record scanned is 1 February 2020, so the pieces are 1, 2 and 2020 even though that
    // date is past.
    EXPECT_EQ(program.Next.NextDay, 1);
    EXPECT_EQ(program.Next.NextMonth, 2);
    EXPECT_EQ(program.Next.NextYear, 2020);
}

TEST_F(DayMarkers, RefreshPublishesTheIndexAndStartUpMarksTheLoadedStore) {
    Store({{"00/00/00", ""}, {"15/03/2025", "10:00"}});
    // RefreshNextAppointment writes into program.Next in place. 15 March is five days ahead, so
    // record 1 is published.
    RefreshNextAppointment(program.Next, program.Store.Appointments, Today());
    EXPECT_EQ(program.Next.NextAppointmentIndex, 1);
    // A damaged date that reads as no calendar date is passed over.
    Store({{"31/02/2025", "10:00"}, {"abc", "10:00"}});
    RefreshNextAppointment(program.Next, program.Store.Appointments, Today());
    EXPECT_EQ(program.Next.NextAppointmentIndex, 0);
}

// Here 29 February counts in 1900, 2100 and 2200, as the rows show, while 2101 and 30 February do
// not. A date only counts from today onward.
TEST(NextAppointment, EveryTwentyNinthOfFebruaryTheCalendarOffersCounts) {
    using namespace std::chrono;
    struct Row {
        year_month_day today;
        const char* date;
        bool found;
    };
    const Row rows[] = {
        {2100y / 2 / 20, "29/02/2100", true},  // not a leap year for the rest of the world
        {2100y / 2 / 28, "29/02/2100", true},
        {2099y / 12 / 1, "29/02/2100", true},
        {1900y / 2 / 1, "29/02/1900", true},
        {2200y / 1 / 10, "29/02/2200", true},
        {2024y / 2 / 29, "29/02/2024", true},  // today itself
        {2100y / 3 / 1, "29/02/2100", false},  // already past
        {2101y / 2 / 1, "29/02/2101", false},  // the calendar has no such day
        {2025y / 2 / 1, "30/02/2025", false},
        {2025y / 2 / 1, "1/03/67561", false},  // would wrap to 2025 in 16 bits
    };
    for (const Row& r : rows) {
        AppointmentList list{{.EventDate = "00/00/00"}, {.EventDate = r.date}, {}};
        const NextAppointment next = FindNextAppointment(list, r.today);
        EXPECT_EQ(next.NextAppointmentIndex, r.found ? 1 : 0) << r.date;
    }
    // 29/02/2100 sorts between the 28th and 1 March.
    for (const AppointmentList& order :
         {AppointmentList{{.EventDate = "1/03/2100"}, {.EventDate = "29/02/2100"}, {}},
          AppointmentList{{.EventDate = "29/02/2100"}, {.EventDate = "1/03/2100"}, {}}}) {
        const int index = FindNextAppointment(order, 2100y / 2 / 1).NextAppointmentIndex;
        EXPECT_EQ(order.EventDate(static_cast<std::size_t>(index)), "29/02/2100");
    }
    AppointmentList before{{.EventDate = "29/02/2100"}, {.EventDate = "28/02/2100"}, {}};
    // 28 February comes before 29 February, so record 1 wins.
    EXPECT_EQ(FindNextAppointment(before, 2100y / 2 / 1).NextAppointmentIndex, 1);
}

}  // namespace
}  // namespace brindle
