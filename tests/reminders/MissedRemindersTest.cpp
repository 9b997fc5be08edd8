// Reminders whose whole window passes while the program is not watching (it was not running, the
// machine slept, the clock was set forward) are listed once; a window still open fires as usual;
// a clock set back never fires a window twice.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "events/Startup.h"
#include "fakes/PinnedZone.h"
#include "reminders/Missed.h"
#include "reminders/ReminderFixture.h"

namespace brindle {
namespace {

struct MissedReminders : test::ReminderFixture {
    int MissedLists() const {
        int n = 0;
        for (const std::string& m : t.desktop.Messages)
            n += m.rfind("Missed while Brindle was not watching", 0) == 0;
        return n;
    }
    const std::string& LastMessage() const { return t.desktop.Messages.back(); }
};

TEST_F(MissedReminders, ASuspendOverOneWindowListsItOnceOnWaking) {
    Add(10, "09:00", "10:00", false, true, "Dentist");
    Store();
    TickAt(8, 0, 0);
    TickAt(11, 30, 0);  // the machine slept from 8:00 to 11:30
    ASSERT_EQ(MissedLists(), 1);
    EXPECT_NE(LastMessage().find("10/03/2025   09:00 - 10:00   Dentist"), std::string::npos);
    TickAt(11, 30, 1);
    TickAt(11, 40, 0);  // and once more, later
    EXPECT_EQ(MissedLists(), 1) << "never twice";
    EXPECT_FALSE(MemoShown()) << "never as a memo";
}

TEST_F(MissedReminders, ASuspendOverThreeWindowsListsThemInOneWindow) {
    Add(10, "09:00", "10:00", false, true, "First");
    Add(11, "09:00", "10:00", true, false, "Second");
    Add(12, "14:00", "14:30", false, true, "Third");
    Add(13, "09:00", "10:00", false, true, "Still to come");
    Store();
    TickAt(8, 0, 0);
    TickAt(16, 0, 0, 12);
    ASSERT_EQ(MissedLists(), 1);
    const std::string& list = LastMessage();
    const auto first = list.find("First"), second = list.find("Second"), third = list.find("Third");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(third, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(list.find("Still to come"), std::string::npos);
    EXPECT_EQ(Plays(), 0);
}

TEST_F(MissedReminders, AWindowStillOpenOnWakingFiresAndIsNotListed) {
    Add(10, "09:00", "10:00", false, true, "Dentist");
    Store();
    TickAt(8, 0, 0);
    TickAt(9, 30, 0);
    EXPECT_EQ(MissedLists(), 0);
    EXPECT_TRUE(MemoShown());
}

TEST_F(MissedReminders, AStartAfterADayOffListsWhatPassedSinceTheLastWatch) {
    Add(10, "18:00", "19:00", false, true, "Yesterday evening");
    Add(11, "09:00", "10:00", false, true, "Open now");
    Add(12, "09:00", "10:00", false, true, "Tomorrow");
    records.emplace_back();
    program.Store.Appointments = AppointmentList(records);
    ASSERT_TRUE(SaveAppointments(program.Store, program.Settings, program.Data, t.desktop));
    t.folder.Write(kWatchFileName, Bytes{'2', '0', '2', '5', '-', '0', '3', '-', '1', '0',
                                         ' ', '1', '7', ':', '0', '0', ':', '0', '0', '\n'});
    program.forms.Unload("LargeForm");
    program.forms.Collect();
    At(9, 30, 0, 11);
    RunStartup(program);
    ASSERT_EQ(MissedLists(), 1);
    EXPECT_NE(LastMessage().find("Yesterday evening"), std::string::npos);
    EXPECT_EQ(LastMessage().find("Open now"), std::string::npos);
    EXPECT_EQ(LastMessage().find("Tomorrow"), std::string::npos);
    Window().MoviePlayer = &player;
    Tick();
    EXPECT_TRUE(MemoShown()) << "the open window fires as usual";
    // The moment watched is kept, so the next start lists nothing again.
    const Bytes watched = t.folder.Read(kWatchFileName);
    EXPECT_EQ(std::string(watched.begin(), watched.end()), "2025-03-11 09:30:00\n");
}

TEST(MissedReminderRule, OnlyWholeWindowsBetweenTheTwoMoments) {
    using namespace std::chrono;
    ScramblingKeys keys;
    auto record = [&](const char* date, const char* start, const char* end, bool cancelled = false,
                      bool reminder = true) {
        AppointmentRecord r;
        r.EventDate = date;
        r.StartTime = start;
        r.EndTime = end;
        r.MemoReminder = reminder ? 1 : 0;
        r.Cancelled = cancelled ? 1 : 0;
        r.Heading = EncodeText(keys.TextKey, date);
        return r;
    };
    const AppointmentList list{record("00/00/00", "00:00", "23:59"),
                               record("1/06/2025", "09:00", "10:00"),
                               record("2/06/2025", "09:00", "10:00", true),
                               record("3/06/2025", "09:00", "10:00", false, false),
                               record("4/06/2025", "09:00", "10:00"),
                               record("4/06/2025", "11:00", "12:00"),  // the one watched that day
                               record("5/06/2025", "07:00", "08:00"),
                               {}};
    const LocalDateTime from{2025y / 6 / 1, hours{9}};  // watching when the first one began
    const LocalDateTime to{2025y / 6 / 5, hours{7} + minutes{30}};
    const auto missed = FindMissedReminders(list, keys, from, to);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].Index, 5u);
    EXPECT_EQ(missed[0].Heading, "4/06/2025");
    EXPECT_TRUE(FindMissedReminders(list, keys, to, from).empty());
    EXPECT_EQ(ReadWatchedText(WatchedText(to)), to);
    for (const char* bad : {"", "2025-13-01 00:00:00", "2025-06-01 24:00:00", "yesterday"})
        EXPECT_FALSE(ReadWatchedText(bad)) << bad;
}

TEST(WatchFileText, TheAnswerAndTheDelayedReminderRideOnLinesOfTheirOwnAndOnlyWhole) {
    using namespace std::chrono;
    const LocalDateTime at{2025y / 3 / 10, hours{9} + minutes{5}};
    const std::string window = "10/03/2025|09:00|12:00|1";
    const std::string moment = "2025-03-10 09:05:00\n";
    EXPECT_EQ(WatchFileText({at, "", "", ""}), moment);
    EXPECT_EQ(WatchFileText({at, window, "", ""}), moment + "answered " + window + "\n");
    EXPECT_EQ(WatchFileText({at, "", "09:15:00", window}),
              moment + "delayed 09:15:00 " + window + "\n");
    EXPECT_EQ(WatchFileText({at, window, "09:15:00", window}),
              moment + "answered " + window + "\ndelayed 09:15:00 " + window + "\n");
    // What no line can hold, or no reading could give back, is not written.
    EXPECT_EQ(WatchFileText({at, "a\nb", "", ""}), moment);
    EXPECT_EQ(WatchFileText({at, "", "09:15:00", "a\rb"}), moment);
    EXPECT_EQ(WatchFileText({at, "", "soon", window}), moment);
    EXPECT_EQ(WatchFileText({at, "", "09:15:00", ""}), moment);
    struct Row {
        std::string text;
        bool watched;
        std::string answered;
        std::string delayed;
        std::string delayedWindow;
    };
    const Row rows[] = {
        {WatchFileText({at, window, "", ""}), true, window, "", ""},
        {WatchFileText({at, window, "09:15:00", window}), true, window, "09:15:00", window},
        {moment + "delayed 09:15:00 " + window + "\nanswered " + window + "\n", true, window,
         "09:15:00", window},
        {moment, true, "", "", ""},
        {"2025-03-10 09:05:00", true, "", "", ""},  // as an earlier version wrote it, cut short
        {moment + "answered " + window, true, "", "", ""},  // the answer cut short
        {moment + "delayed 09:15:00 " + window, true, "", "", ""},
        {moment + "delayed 09:15:00\n", true, "", "", ""},  // no window
        {moment + "delayed 9.15 " + window + "\n", true, "", "", ""},
        {moment + "something else\n", true, "", "", ""},
        {"garbage\nanswered " + window + "\n", false, window, "", ""},
    };
    for (const Row& row : rows) {
        const WatchFile file = ReadWatchFile(row.text);
        EXPECT_EQ(file.Watched.has_value(), row.watched) << row.text;
        if (row.watched) {
            EXPECT_EQ(*file.Watched, at) << row.text;
        }
        EXPECT_EQ(file.AnsweredWindow, row.answered) << row.text;
        EXPECT_EQ(file.DelayedReminderTime, row.delayed) << row.text;
        EXPECT_EQ(file.DelayedWindow, row.delayedWindow) << row.text;
    }
}

// The wall clock of a zone with daylight saving, driven by a moment in UTC.
struct ZoneClock : Clock {
    time_t utc = 0;
    LocalDateTime Now() const override {
        struct tm local {};
        localtime_r(&utc, &local);
        using namespace std::chrono;
        return {year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday,
                hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec}};
    }
};

// Ticks once a second through a night of Berlin's clock changes, on a program whose clock is
// that zone's wall clock; counts the clips started and the missed lists.
struct ChangeNight {
    int plays = 0;
    int missedLists = 0;
    std::string list;
};

ChangeNight RunNight(int day, int month, const char* start, const char* end, time_t fromUtc,
                     time_t toUtc) {
    PinnedZone berlin("Europe/Berlin");
    test::TempFolder folder;
    ZoneClock clock;
    clock.utc = fromUtc;
    test::FakeDesktop desktop;
    Program program(folder.Path(), clock, desktop);
    test::ReminderFixture::ClipPlayer player;
    player.DurationValue = 3600;
    desktop.Files = {"/clips/reminder.avi"};
    AppointmentRecord r;
    r.EventDate = MakeDateText(day, month, 2026);
    r.StartTime = start;
    r.EndTime = end;
    r.VideoReminder = 1;
    r.VideoFile = EncodeText(program.Keys.PathKey, "/clips/reminder.avi");
    r.Heading = EncodeText(program.Keys.TextKey, "Night shift");
    program.Store.Appointments = AppointmentList{AppointmentRecord{}, r, AppointmentRecord{}};
    ShowCalendarWindow(program, "L");
    program.CalendarWindow->MoviePlayer = &player;
    GetToday(program.Month, program.Today());
    RefreshNextAppointment(program.Next, program.Store.Appointments, program.Today());
    for (clock.utc = fromUtc; clock.utc <= toUtc; clock.utc += 5)
        OnCalendarTick(program);
    ChangeNight night;
    for (const std::string& call : player.Calls)
        night.plays += call == "Play";
    for (const std::string& m : desktop.Messages) {
        if (m.rfind("Missed while Brindle was not watching", 0) == 0) {
            ++night.missedLists;
            night.list = m;
        }
    }
    program.forms.Collect();
    return night;
}

TEST(ClockChanges, BackInAutumnAWindowFiresExactlyOnce) {
    // 25 October 2026: at 03:00 summer time the clock goes back to 02:00; 02:15-02:45 happens
    // twice on the wall clock. From 00:00 UTC (02:00 summer time) to 02:30 UTC (03:30 winter).
    const ChangeNight night = RunNight(25, 10, "02:15", "02:45", 1792886400, 1792895400);
    EXPECT_EQ(night.plays, 1);
    EXPECT_EQ(night.missedLists, 0);
}

TEST(ClockChanges, ForwardInSpringAWindowJumpedOverIsListedAndAnOpenOneFires) {
    // 29 March 2026: at 02:00 winter time the clock goes forward to 03:00; 02:15-02:45 never
    // shows on the wall clock. From 00:30 UTC (01:30) to 02:00 UTC (04:00 summer time).
    const ChangeNight skipped = RunNight(29, 3, "02:15", "02:45", 1774744200, 1774749600);
    EXPECT_EQ(skipped.plays, 0);
    ASSERT_EQ(skipped.missedLists, 1);
    EXPECT_NE(skipped.list.find("29/03/2026   02:15 - 02:45   Night shift"), std::string::npos);
    // A window the jump lands in fires as usual.
    const ChangeNight open = RunNight(29, 3, "02:30", "03:30", 1774744200, 1774749600);
    EXPECT_EQ(open.plays, 1);
    EXPECT_EQ(open.missedLists, 0);
}

}  // namespace
}  // namespace brindle
