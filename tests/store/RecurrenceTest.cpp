/*
 * Checks that expanding the working appointment by a repeat kind stores one full copy of it per
 * occurrence date, all under one new series number, LastSeriesNumber plus one. An occurrence on a
 * date already held replaces that record, and other occurrences are added before the trailing
 * spare. Expansion leaves the store unsaved, and a later save and reload give the same records and
 * series counter. The fixture's Expand sets the working appointment and expands it, Add stores a
 * bare record through StoreWorkingAppointment, and Dates lists the stored dates without the spare.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "events/Settings.h"
#include "fakes/TestProgram.h"
#include "store/AppointmentStore.h"
#include "store/Recurrence.h"

namespace brindle {
namespace {

// The appointment the editor hands over: every field set, on its first date.
AppointmentRecord Appointment(const std::string& date) {
    // Every field differs from its default, so an occurrence that dropped or changed any field
    // would fail the comparisons.
    return {.VideoFile = "2F766964",
            .ClipStart = 1.25f,
            .ClipEnd = 9.5f,
            .FullScreen = 1,
            .LoopVideo = 1,
            .StartTime = "09:00",
            .EndTime = "10:30",
            .VideoReminder = 1,
            .MemoReminder = 1,
            .EventDate = date,
            .Cancelled = 1,
            .Heading = "4A6F",
            .Body = "426F6479",
            .SeriesNumber = 77};
}

struct RecurrenceTest : ::testing::Test {
    test::TestProgram t;
    Program& program = t.program;
    AppointmentStore& store = program.Store;
    SettingsRecord& settings = program.Settings;

    void Expand(const std::string& date, const char* kind, int count) {
        store.WorkingAppointment = Appointment(date);
        ExpandRecurrence(store, settings, kind, count);
    }
    // Holds only a date and a series, so any occurrence that replaces it shows the full
    // appointment.
    void Add(const std::string& date, std::int32_t series = 0) {
        store.WorkingAppointment = {.EventDate = date, .SeriesNumber = series};
        StoreWorkingAppointment(store, settings);
    }
    std::vector<std::string> Dates() const {
        std::vector<std::string> dates;
        // i + 1 < size leaves out the spare.
        for (std::size_t i = 0; i + 1 < store.Appointments.size(); ++i)
            dates.push_back(std::string(store.Appointments.EventDate(i)));
        return dates;
    }
};

TEST_F(RecurrenceTest, EachKindStoresItsOccurrencesWithOneNewSeriesNumber) {
    struct Row {
        const char* kind;
        int count;
        const char* first;
        std::vector<std::string> dates;
    };
    // For Daily, Weekly and Every 2 Weeks the count is the total number of occurrences. For
    // Monthly and Yearly it is the number after the first, so Monthly 2 gives three dates. Monthly
    // keeps the first day and clamps it: 31/01 gives 29/02, then 31/03. Unknown kinds, lower-case
    // "daily" and counts of zero or less store only the first date.
    const Row rows[] = {
        {"Daily", 3, "30/01/2024", {"30/01/2024", "31/01/2024", "1/02/2024"}},
        {"Daily", 1, "30/01/2024", {"30/01/2024"}},
        {"Daily", 3, "28/02/2100", {"28/02/2100", "29/02/2100", "1/03/2100"}},
        {"Weekly", 1, "5/03/2024", {"5/03/2024"}},
        {"Weekly", 3, "25/12/2024", {"25/12/2024", "1/01/2025", "8/01/2025"}},
        {"Every 2 Weeks", 3, "1/03/2024", {"1/03/2024", "15/03/2024", "29/03/2024"}},
        {"Monthly", 2, "31/01/2024", {"31/01/2024", "29/02/2024", "31/03/2024"}},
        {"Monthly",
         4,
         "31/10/2023",
         {"31/10/2023", "30/11/2023", "31/12/2023", "31/01/2024", "29/02/2024"}},
        {"Monthly", 0, "31/01/2024", {"31/01/2024"}},
        {"Yearly", 1, "29/02/2024", {"29/02/2024", "28/02/2025"}},
        {"Yearly",
         4,
         "29/02/2096",
         {"29/02/2096", "28/02/2097", "28/02/2098", "28/02/2099", "29/02/2100"}},
        // The first date is read with carry; it is stored as the editor gave it.
        {"Daily", 2, "31/02/2024", {"31/02/2024", "3/03/2024"}},
        {"Monthly", 1, "0/03/2024", {"0/03/2024", "29/03/2024"}},
        {"Daily", 0, "1/03/2024", {"1/03/2024"}},
        {"Weekly", -4, "1/03/2024", {"1/03/2024"}},
        {"Yearly", -1, "1/03/2024", {"1/03/2024"}},
        {"Single", 5, "1/03/2024", {"1/03/2024"}},
        {"Fortnightly", 5, "1/03/2024", {"1/03/2024"}},
        {"daily", 5, "1/03/2024", {"1/03/2024"}},
    };
    for (const Row& row : rows) {
        // A fresh program per row, so every row starts from the same counter of 41 and an empty
        // store.
        test::TestProgram p;
        p.program.Settings.LastSeriesNumber = 41;
        p.program.Store.WorkingAppointment = Appointment(row.first);
        ExpandRecurrence(p.program.Store, p.program.Settings, row.kind, row.count);
        const std::string what =
            std::string(row.kind) + " x" + std::to_string(row.count) + " from " + row.first;
        // Exactly one number is taken, even for kinds that store one record.
        EXPECT_EQ(p.program.Settings.LastSeriesNumber, 42) << what;
        const AppointmentList& records = p.program.Store.Appointments;
        ASSERT_EQ(records.size(), row.dates.size() + 1) << what;
        EXPECT_EQ(p.program.Settings.AppointmentCount, std::int16_t(row.dates.size())) << what;
        for (std::size_t i = 0; i < row.dates.size(); ++i) {
            AppointmentRecord expected = Appointment(row.dates[i]);
            expected.SeriesNumber = 42;
            EXPECT_EQ(records[i], expected) << what << ", occurrence " << i + 1;
        }
        EXPECT_EQ(records.back(), AppointmentRecord{}) << what;
        // The working appointment is left as the last occurrence stored.
        EXPECT_EQ(p.program.Store.WorkingAppointment, records[row.dates.size() - 1]) << what;
        // Expansion changes memory only; writing the files is left to a later save.
        EXPECT_TRUE(p.program.Store.Unsaved) << what;
    }
}

TEST_F(RecurrenceTest, OccurrencesReplaceWhatTheirDatesHeldAndOnlyFreeDatesAddRecords) {
    Add("00/00/00");
    Add("2/03/2024");     // a single appointment
    Add("3/03/2024", 5);  // an occurrence of an earlier series
    Add("9/03/2024", 5);  // another one, not touched
    Add("2/03/2024x");    // a different text, never the same date
    settings.LastSeriesNumber = 5;
    // Daily 4 from 1/03/2024 covers 1/03 to 4/03 under series 6. 2/03 and 3/03 are replaced in
    // place, 1/03 and 4/03 are appended in that order, 9/03 keeps series 5, and "2/03/2024x" is
    // not matched because dates are compared as exact text.
    Expand("1/03/2024", "Daily", 4);
    EXPECT_EQ(Dates(), (std::vector<std::string>{"00/00/00", "2/03/2024", "3/03/2024", "9/03/2024",
                                                 "2/03/2024x", "1/03/2024", "4/03/2024"}));
    EXPECT_EQ(settings.AppointmentCount, 7);
    const std::int32_t series[] = {0, 6, 6, 5, 0, 6, 6};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(store.Appointments.SeriesNumber(i), series[i]) << i;
    // The single appointment on 2/03/2024 is replaced whole, heading included, not merged.
    EXPECT_EQ(store.Appointments[1].Heading, "4A6F");
    EXPECT_EQ(store.Appointments[0], (AppointmentRecord{.EventDate = "00/00/00"}));
}

TEST_F(RecurrenceTest, SeriesNumbersGrowAndSurviveARestart) {
    settings.LastSeriesNumber = 9;
    Expand("1/03/2024", "Weekly", 2);
    Expand("1/04/2024", "Single", 0);  // a kind without a rule still takes a number
    Expand("1/05/2024", "Monthly", 1);
    // Weekly takes 10 for indexes 0 and 1, Single takes 11 for index 2, and Monthly 1 takes 12 for
    // indexes 3 and 4.
    EXPECT_EQ(settings.LastSeriesNumber, 12);
    EXPECT_EQ(store.Appointments.SeriesNumber(0), 10);
    EXPECT_EQ(store.Appointments.SeriesNumber(2), 11);
    EXPECT_EQ(store.Appointments.SeriesNumber(3), 12);
    EXPECT_EQ(store.Appointments.SeriesNumber(4), 12);
    ASSERT_TRUE(SaveAppointments(program));

    // A second Program on the same folder reads back what the save wrote, as a restart would.
    Program again(t.folder.Path(), t.clock, t.desktop);
    std::string letter;
    ReadSettings(again, letter);
    LoadAppointments(again.Store, again.Settings, again.Data, t.desktop);
    EXPECT_EQ(again.Settings.LastSeriesNumber, 12);
    EXPECT_EQ(again.Store.Appointments, store.Appointments);
    again.Store.WorkingAppointment = Appointment("1/07/2024");
    ExpandRecurrence(again.Store, again.Settings, "Yearly", 0);
    // The counter read back continues at 13 instead of starting over.
    EXPECT_EQ(again.Store.Appointments.SeriesNumber(5), 13);
    EXPECT_TRUE(t.desktop.Messages.empty());
}

// A failing occurrence ends the expansion with an overflow; what was stored before it stays and
// the save that follows writes it.
TEST_F(RecurrenceTest, AnOccurrencePastTheCalendarsEndFailsAndKeepsTheOnesBefore) {
    struct Row {
        const char* kind;
        int count;
        const char* first;
        std::vector<std::string> kept;
    };
    // Each row fails on the first occurrence past 31/12/9999, with the earlier ones kept. Yearly
    // from 1/06/2024 reaches 1/06/9999 after 9999 - 2024 + 1 = 7976 occurrences. The first date is
    // stored as given even when it cannot be read, as with "1/13/9999" and "00/00/00", and the
    // failure comes on the next occurrence.
    const Row rows[] = {
        {"Daily", 5, "30/12/9999", {"30/12/9999", "31/12/9999"}},
        {"Every 2 Weeks", 3, "20/12/9999", {"20/12/9999"}},
        {"Monthly", 3, "31/10/9999", {"31/10/9999", "30/11/9999", "31/12/9999"}},
        {"Yearly", 4, "29/02/9996", {"29/02/9996", "28/02/9997", "28/02/9998", "28/02/9999"}},
        {"Yearly", 32767, "1/06/2024", {}},        // up to 1/06/9999: 7,976 occurrences
        {"Daily", 2, "1/13/9999", {"1/13/9999"}},  // the first date carries into year 10000
        {"Daily", 2, "00/00/00", {"00/00/00"}},
    };
    for (const Row& row : rows) {
        test::TestProgram p;
        p.program.Store.WorkingAppointment = Appointment(row.first);
        const std::string what = std::string(row.kind) + " from " + row.first;
        EXPECT_THROW(ExpandRecurrence(p.program.Store, p.program.Settings, row.kind, row.count),
                     OccurrenceOutOfRange)
            << what;
        // An empty kept list stands for the long Yearly row, checked by its count and last date.
        const std::size_t kept = row.kept.empty() ? 7976 : row.kept.size();
        ASSERT_EQ(p.program.Store.Appointments.size(), kept + 1) << what;
        for (std::size_t i = 0; i < row.kept.size(); ++i)
            EXPECT_EQ(p.program.Store.Appointments.EventDate(i), row.kept[i]) << what;
        EXPECT_EQ(p.program.Store.Appointments.EventDate(kept - 1),
                  row.kept.empty() ? "1/06/9999" : row.kept.back())
            << what;
        // A number is taken even though the expansion fails.
        EXPECT_EQ(p.program.Settings.LastSeriesNumber, 1) << what;
        // What was stored before the failure saves and reloads unchanged.
        ASSERT_TRUE(SaveAppointments(p.program)) << what;
        Program again(p.folder.Path(), p.clock, p.desktop);
        std::string letter;
        ReadSettings(again, letter);
        LoadAppointments(again.Store, again.Settings, again.Data, p.desktop);
        EXPECT_EQ(again.Store.Appointments, p.program.Store.Appointments) << what;
    }
}

TEST_F(RecurrenceTest, AFullStoreFailsAndKeepsTheOccurrencesBefore) {
    store.Appointments.clear();
    // Three places short of the cap, before the spare is added.
    for (int i = 0; i < kMaxAppointmentCount - 3; ++i)
        store.Appointments.push_back({.EventDate = "d" + std::to_string(i)});
    store.Appointments.push_back({});
    settings.AppointmentCount = kMaxAppointmentCount - 3;
    // This brings the count to two short of the cap.
    Add("3/03/2024");  // a date of the series already held: replaced, it takes no room
    // 1/03 and 2/03 are appended and fill the store, 3/03 replaces the record Add made, and 4/03
    // finds no room.
    EXPECT_THROW(Expand("1/03/2024", "Daily", 6), AppointmentStoreFull);
    EXPECT_EQ(settings.AppointmentCount, kMaxAppointmentCount);
    // The cap of records plus the spare.
    ASSERT_EQ(store.Appointments.size(), 32768u);
    const std::size_t last = kMaxAppointmentCount - 1;
    EXPECT_EQ(store.Appointments.EventDate(last - 2), "3/03/2024");
    EXPECT_EQ(store.Appointments.EventDate(last - 1), "1/03/2024");
    EXPECT_EQ(store.Appointments.EventDate(last), "2/03/2024");
    EXPECT_EQ(store.Appointments.SeriesNumber(last - 2), 1);
    EXPECT_EQ(store.Appointments.back(), AppointmentRecord{});
    // The working appointment is left as the occurrence that could not be stored.
    EXPECT_EQ(store.WorkingAppointment.EventDate, "4/03/2024") << "the occurrence not stored";
    EXPECT_NE(store.Appointments.EventDate(last), "4/03/2024");
}

TEST_F(RecurrenceTest, NoSeriesNumberLeftStoresNothing) {
    // No number follows the largest int32, so the expansion fails before storing anything.
    settings.LastSeriesNumber = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(Expand("1/03/2024", "Daily", 3), SeriesNumbersUsedUp);
    EXPECT_EQ(settings.LastSeriesNumber, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.Appointments.size(), 1u);
    // The failure leaves the counter, the records and the Unsaved flag as they were.
    EXPECT_FALSE(store.Unsaved);
}

TEST_F(RecurrenceTest, EveryFailureIsAnOverflowTheEditorReportsWithOneMessage) {
    store.WorkingAppointment = Appointment("31/12/9999");
    // Catching std::overflow_error covers the past-the-end failure, and its message names the date
    // it failed on.
    try {
        ExpandRecurrence(store, settings, "Daily", 2);
        FAIL() << "no failure";
    } catch (const std::overflow_error& e) {
        EXPECT_NE(std::string(e.what()).find("31/12/9999"), std::string::npos) << e.what();
    }
    EXPECT_STREQ(kEntryNotSavedMessage,
                 "Please Enter Correct Start and Finish Times or Event Entry will not be Saved.");
}

}  // namespace
}  // namespace brindle
