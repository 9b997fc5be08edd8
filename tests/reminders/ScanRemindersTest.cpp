// The reminder scanner on the calendar window's tick, under a clock set by hand: when a watched
// appointment fires, what it does to the window, the player and the memo, and what the answers to
// the delayed-reminder question do to the following ticks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorForm.h"
#include "events/Events.h"
#include "events/PlayerEvents.h"
#include "events/PlayerNotifications.h"
#include "events/Preferences.h"
#include "playback/PlayerControl.h"
#include "reminders/Missed.h"
#include "reminders/ReminderFixture.h"
#include "reminders/Scanner.h"

namespace brindle {
namespace {

using Strings = std::vector<std::string>;

struct ScanReminders : test::ReminderFixture {};

TEST_F(ScanReminders, ADueVideoAndMemoReminderCallsTheUserOnItsFirstTick) {
    Add(10, "09:00", "10:00", true, true, "Dentist");
    Store();
    Window().State = WindowState::Minimised;
    TickAt(8, 59, 59);
    EXPECT_EQ(Plays(), 0);
    EXPECT_FALSE(MemoShown());

    TickAt(9, 0, 0);
    // The video first: the clip loaded at its start and played, the window up and the display on.
    EXPECT_EQ(player.FileName(), kClip);
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(program.Player.PlayerPlaying);
    EXPECT_EQ(Window().State, WindowState::Normal);
    EXPECT_TRUE(Window().Visible);
    // V5 and then M3: on top, and back among the others, twice.
    EXPECT_EQ(t.desktop.Topmost,
              (Strings{"LargeForm on", "LargeForm off", "LargeForm on", "LargeForm off"}));
    EXPECT_EQ(t.desktop.Woken, (Strings{"LargeForm", "LargeForm"}));
    // Then the memo: modal, centred on the window, both labels with the heading; tray icon off.
    ASSERT_TRUE(MemoShown());
    EXPECT_TRUE(Memo()->Modal);
    EXPECT_EQ(Memo()->MemoHeadlbl.Caption, "Dentist");
    EXPECT_EQ(Memo()->MemoHeadlbl2.Caption, "Dentist");
    EXPECT_EQ(t.desktop.Announced, (Strings{"LargeForm: Dentist"}));
    EXPECT_DOUBLE_EQ(Memo()->Left, Window().Left + (Window().Width - Memo()->Width) / 2);
    EXPECT_DOUBLE_EQ(Memo()->Top, Window().Top + (Window().Height - Memo()->Height) / 2);
    EXPECT_FALSE(TrayIconShown());
    EXPECT_EQ(program.Store.WorkingAppointment.Heading, records[1].Heading);
    EXPECT_TRUE(program.Reminders.ReminderFired);
    EXPECT_TRUE(program.Reminders.ReminderVideoActive);
    EXPECT_TRUE(t.desktop.Messages.empty());
}

TEST_F(ScanReminders, AWindowAlreadyStartedFiresOnTheFirstTickAndOnlyOnce) {
    Add(10, "09:00", "10:00", true, false);
    At(9, 40, 0);
    Store();
    Tick();
    EXPECT_EQ(Plays(), 1);
    for (int s = 1; s < 60; ++s)
        TickAt(9, 40, s);
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(program.Player.PlayerPlaying);
    // At its end the scanner stops the clip and puts the main video back.
    TickAt(10, 0, 0);
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_EQ(player.FileName(), kMainClip);
    EXPECT_FALSE(program.Reminders.ReminderVideoActive);
    EXPECT_FALSE(program.Reminders.ReminderFired);
}

TEST_F(ScanReminders, WithoutAutoReturnTheReminderClipStaysLoadedAfterItsWindow) {
    program.Settings.AutoReturn = 0;
    Add(10, "09:00", "09:30", true, false);
    Store();
    TickAt(9, 0, 0);
    TickAt(9, 30, 0);
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_EQ(player.FileName(), kClip);
}

TEST_F(ScanReminders, AnAllDayAppointmentIsDueFromMidnightUpToButNotIncluding235959) {
    struct Row {
        int h, m, s;
        bool due;
    };
    const Row rows[] = {{0, 0, 0, true}, {12, 0, 0, true}, {23, 59, 58, true}, {23, 59, 59, false}};
    NextAppointment next{1, 10, 3, 2025, "00:00", "23:59:59"};
    for (const Row& row : rows) {
        At(row.h, row.m, row.s);
        EXPECT_EQ(ReminderDue(next, t.clock.Now()), row.due) << row.h << ":" << row.m;
    }
    Add(10, "00:00", "23:59:59", false, true);
    Store();
    TickAt(23, 59, 59);
    EXPECT_FALSE(MemoShown());
    TickAt(0, 0, 0);
    EXPECT_TRUE(MemoShown());
}

TEST_F(ScanReminders, NothingFiresAndNoVideoEndsWhileTheReminderCannotRemind) {
    struct Row {
        const char* name;
        std::function<void(AppointmentRecord&)> change;
        bool editorShown;
    };
    const Row rows[] = {
        {"cancelled", [](AppointmentRecord& r) { r.Cancelled = 1; }, false},
        {"editor shown", [](AppointmentRecord&) {}, true},
        {"no reminder", [](AppointmentRecord& r) { r.VideoReminder = r.MemoReminder = 0; }, false},
        {"end before start", [](AppointmentRecord& r) { std::swap(r.StartTime, r.EndTime); },
         false},
        {"a later month", [](AppointmentRecord& r) { r.EventDate = "10/04/2025"; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        records.resize(1);
        row.change(Add(10, "09:00", "10:00", true, true));
        Store();
        if (row.editorShown) {
            Form& editor = LoadOther(kEditorFormName);
            editor.Visible = true;
        }
        // A started video of an earlier window, which step 7 would end.
        program.Reminders.ReminderVideoActive = true;
        program.Player.PlayerPlaying = true;
        program.Store.WorkingAppointment.ClipEnd = 50;  // the clip has not reached its end
        player.Calls.clear();
        TickAt(9, 30, 0);
        EXPECT_EQ(Plays(), 0);
        EXPECT_FALSE(MemoShown());
        const bool stepSevenRuns =
            std::string(row.name) == "end before start" || std::string(row.name) == "a later month";
        EXPECT_EQ(program.Reminders.ReminderVideoActive, !stepSevenRuns);
        EXPECT_EQ(program.Player.PlayerPlaying, !stepSevenRuns);
        program.forms.Unload(kEditorFormName);
        program.Reminders.ReminderVideoActive = false;
        program.Player.PlayerPlaying = false;
    }
}

TEST_F(ScanReminders, OfTwoAppointmentsOnOneDayOnlyTheOneStoredLaterIsWatched) {
    Add(10, "09:00", "10:00", false, true, "Early");
    Add(10, "11:00", "12:00", false, true, "Later");
    Store();
    EXPECT_EQ(program.Next.NextAppointmentIndex, 2);
    TickAt(9, 30, 0);
    EXPECT_FALSE(MemoShown());
    TickAt(11, 0, 0);
    ASSERT_TRUE(MemoShown());
    EXPECT_EQ(Memo()->MemoHeadlbl.Caption, "Later");
}

TEST_F(ScanReminders, ATickWhileTheMemoIsOpenKeepsTheDisplayOnAndLeavesTheFocusAlone) {
    Add(10, "09:00", "10:00", true, true);
    Store();
    TickAt(9, 0, 0);
    ASSERT_TRUE(MemoShown());
    const MemoForm* memo = Memo();
    const ReminderState before = program.Reminders;
    const NextAppointment next = program.Next;
    const Strings calls = player.Calls;
    t.desktop.Topmost.clear();
    t.desktop.Woken.clear();

    TickAt(9, 0, 1);
    TickAt(9, 0, 2);
    // The display kept on and the tray icon off, but the window is not brought forward again:
    // the keyboard stays where the user has put it since.
    EXPECT_TRUE(t.desktop.Topmost.empty());
    EXPECT_TRUE(t.desktop.Focused.empty());
    EXPECT_EQ(t.desktop.Woken.size(), 2u);
    EXPECT_FALSE(TrayIconShown());
    // The user is told of the appointment once, not on every tick.
    EXPECT_EQ(t.desktop.Announced.size(), 1u);
    // ...and the same memo, the same flags, the clip left playing.
    EXPECT_EQ(Memo(), memo);
    EXPECT_TRUE(MemoShown());
    EXPECT_EQ(program.Reminders.ReminderFired, before.ReminderFired);
    EXPECT_EQ(program.Reminders.ReminderVideoActive, before.ReminderVideoActive);
    EXPECT_EQ(program.Reminders.DelayedReminderTime, before.DelayedReminderTime);
    EXPECT_EQ(program.Reminders.MemoRecordIndex, before.MemoRecordIndex);
    EXPECT_EQ(program.Next.NextStartTime, next.NextStartTime);
    EXPECT_EQ(program.Next.NextEndTime, next.NextEndTime);
    EXPECT_EQ(player.Calls, calls);
}

TEST_F(ScanReminders, WithSnoozeZeroTheMemoShowsOnceAndAsksNothing) {
    program.Settings.SnoozeMinutes = 0;
    Add(10, "09:00", "10:00", false, true);
    Store();
    TickAt(9, 0, 0);
    ASSERT_TRUE(MemoShown());
    OnMemoClick(program);
    EXPECT_EQ(Memo(), nullptr);
    EXPECT_TRUE(TrayIconShown());
    EXPECT_TRUE(t.desktop.YesNoQuestions.empty());
    EXPECT_EQ(MemoFlag(1), 0);
    EXPECT_FALSE(program.Store.Unsaved);  // reaches the file with the next save of the store
    for (int s = 1; s < 30; ++s)
        TickAt(9, 0, s);
    EXPECT_FALSE(MemoShown());
}

TEST_F(ScanReminders, YesMovesTheWindowTheVideoStopsAndBothComeBackAtTheDelayedTime) {
    Add(10, "09:00", "12:00", true, true);
    Store();
    TickAt(9, 0, 0);
    At(9, 5, 0);
    t.desktop.YesNoAnswers = {true};
    OnMemoClick(program);
    EXPECT_EQ(t.desktop.YesNoQuestions,
              (Strings{"Do you wish to be reminded of this event in 10 minutes."}));
    EXPECT_EQ(t.desktop.Focused, (Strings{"LargeForm"}));
    EXPECT_EQ(program.Reminders.DelayedReminderTime, "09:15:00");
    EXPECT_FALSE(program.Reminders.ReminderFired);
    EXPECT_EQ(MemoFlag(1), 1);
    EXPECT_TRUE(TrayIconShown());

    TickAt(9, 5, 1);  // the moved window is not due: the video ends, the main video is back
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_EQ(player.FileName(), kMainClip);
    EXPECT_EQ(program.Next.NextStartTime, "09:15:00");
    TickAt(9, 14, 59);
    EXPECT_EQ(Plays(), 1);
    EXPECT_FALSE(MemoShown());

    TickAt(9, 15, 0);
    EXPECT_EQ(Plays(), 2);
    EXPECT_EQ(player.FileName(), kClip);
    EXPECT_TRUE(MemoShown());
    EXPECT_EQ(program.Reminders.DelayedReminderTime, "");  // used up by the video
}

TEST_F(ScanReminders, NoClosesTheWindowUntilTheWatchIsChosenAnew) {
    Add(10, "09:00", "12:00", true, true);
    Store();
    TickAt(9, 0, 0);
    At(9, 5, 0);
    t.desktop.YesNoAnswers = {false};
    OnMemoClick(program);
    EXPECT_EQ(program.Next.NextEndTime, "09:00");
    TickAt(9, 5, 1);
    EXPECT_FALSE(program.Player.PlayerPlaying);
    for (int m = 6; m < 60; m += 3)
        TickAt(9, m, 0);
    TickAt(11, 0, 0);
    EXPECT_EQ(Plays(), 1);
    EXPECT_FALSE(MemoShown());
    // Closing the editor (on another day) chooses the watch anew: still inside, it fires again.
    ResetReminderWatch();
    TickAt(11, 0, 1);
    EXPECT_EQ(Plays(), 2);
    EXPECT_TRUE(MemoShown());
}

// The ways the user chooses the watched appointment anew.
struct Rechoice {
    const char* what;
    void (*choose)(Program&);
};
const Rechoice kRechoices[] = {
    {"the editor opened on its day and closed",
     [](Program& p) {
         OnDaySelectDblClick(p, 9);
         OnEditorClose(p);
     }},
    {"the editor opened on another day and closed",
     [](Program& p) {
         OnDaySelectDblClick(p, 11);
         OnEditorClose(p);
     }},
    {"the preferences cancelled",
     [](Program& p) {
         OnPreferencesPictureClick(p);
         OnPreferencesCancel(p);
     }},
    {"the preferences confirmed",
     [](Program& p) {
         OnPreferencesPictureClick(p);
         OnPreferencesEnter(p);
     }},
};

// After No the window is closed; choosing the watched appointment anew restores it, and while the
// time is still inside it the reminder fires again at once.
TEST_F(ScanReminders, AfterNoAReChoiceFiresTheReminderAgain) {
    for (const Rechoice& row : kRechoices) {
        SCOPED_TRACE(row.what);
        records.resize(1);
        Add(10, "09:00", "12:00", true, true);
        Store();
        player.Calls.clear();
        TickAt(9, 0, 0);
        ASSERT_TRUE(MemoShown());
        At(9, 5, 0);
        t.desktop.YesNoAnswers = {false};
        OnMemoClick(program);
        TickAt(9, 5, 1);
        ASSERT_FALSE(MemoShown());
        ASSERT_EQ(Plays(), 1);
        At(9, 5, 30);
        row.choose(program);
        program.forms.Collect();
        TickAt(9, 5, 31);
        EXPECT_EQ(Plays(), 2);
        EXPECT_TRUE(MemoShown());
        if (Memo())
            program.forms.Unload(kMemoFormName);
        program.forms.Collect();
    }
}

// An answered reminder stays answered across a restart inside its window; one the user has not
// answered fires again at once, and one the user asked to see again comes at the time chosen.
TEST_F(ScanReminders, ARestartInsideAnAnsweredWindowFiresNothingAnUnansweredOneFires) {
    struct Row {
        const char* what;
        int snooze;
        std::vector<bool> answers;  // empty: the memo is not clicked
        bool firesAt0902;
        bool firesAt0911;
    };
    const Row rows[] = {
        {"No", 10, {false}, false, false},
        {"seen with delayed reminders off", 0, {}, false, false},
        {"Yes, no time left", 30, {true}, false, false},
        {"Yes, to come again at 09:11", 10, {true}, false, true},
        {"not answered", 10, {}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        records.resize(1);
        Add(10, "09:00", "09:20", true, true);
        program.Settings.SnoozeMinutes = static_cast<std::int16_t>(row.snooze);
        Store();
        Restart();
        player.Calls.clear();
        TickAt(9, 0, 0);
        ASSERT_TRUE(MemoShown());
        if (row.snooze == 0 || !row.answers.empty()) {
            At(9, 1, 0);
            t.desktop.YesNoAnswers = row.answers;
            OnMemoClick(program);
        }
        TickAt(9, 1, 1);

        Restart();
        TickAt(9, 2, 0);
        EXPECT_EQ(Plays(), row.firesAt0902 ? 2 : 1);
        EXPECT_EQ(MemoShown(), row.firesAt0902);
        TickAt(9, 10, 59);
        EXPECT_EQ(Plays(), row.firesAt0902 ? 2 : 1);
        TickAt(9, 11, 0);
        EXPECT_EQ(MemoShown(), row.firesAt0911);
        std::filesystem::remove(t.folder.Path() / kWatchFileName);
    }
}

// The running program and a restart agree. For every order of answering the reminder, choosing
// the watched appointment anew and restarting, the ticks that follow show with the restart what
// they show without it: an answer holds until a re-choice, a delayed reminder comes at its time.
TEST_F(ScanReminders, ARestartAgreesWithTheRunningProgramInEveryOrder) {
    struct Answer {
        const char* what;
        int snooze;
        bool video;  // a video reminder beside the memo
        const char* end;
        bool yes;
    };
    const Answer answers[] = {
        {"No", 10, true, "12:00", false},
        {"the memo alone, seen with delayed reminders off", 0, false, "12:00", false},
        {"Yes, no time left", 10, true, "09:10", true},
        {"Yes, to come again", 10, true, "12:00", true},
    };
    const std::string orders[] = {"ACR", "ARC", "CAR", "CRA", "RAC", "RCA"};
    // What the user sees after each step and at later moments: the memo, the clip playing.
    auto run = [&](const Answer& answer, const Rechoice& rechoice, const std::string& order,
                   bool restart) {
        records.resize(1);
        Add(10, "09:00", answer.end, answer.video, true);
        program.Settings.SnoozeMinutes = static_cast<std::int16_t>(answer.snooze);
        At(8, 59, 0);
        Store();
        std::filesystem::remove(t.folder.Path() / kWatchFileName);
        Restart();
        Strings seen;
        auto look = [&](const std::string& when) {
            seen.push_back(when + (MemoShown() ? " memo" : "") +
                           (program.Player.PlayerPlaying ? " playing" : ""));
        };
        TickAt(9, 0, 0);
        look("fired");
        int second = 0;
        for (const char step : order) {
            At(9, 1, second += 10);
            if (step == 'A') {
                t.desktop.YesNoAnswers = {answer.yes};
                OnMemoClick(program);
            } else if (step == 'C') {
                rechoice.choose(program);
                program.forms.Collect();
            } else if (restart) {
                Restart();
            }
            TickAt(9, 1, second + 1);
            look(std::string(1, step));
        }
        for (int minute : {5, 11, 12, 30}) {
            TickAt(9, minute, 0);
            look((minute < 10 ? "09:0" : "09:") + std::to_string(minute));
        }
        if (Memo())
            program.forms.Unload(kMemoFormName);
        program.forms.Collect();
        return seen;
    };
    for (const Answer& answer : answers) {
        for (const Rechoice& rechoice : kRechoices) {
            for (const std::string& order : orders) {
                SCOPED_TRACE(std::string(answer.what) + ", " + rechoice.what + ", " + order);
                const Strings running = run(answer, rechoice, order, false);
                ASSERT_EQ(running.front(), answer.video ? "fired memo playing" : "fired memo");
                EXPECT_EQ(run(answer, rechoice, order, true), running);
            }
        }
    }
}

TEST_F(ScanReminders, NoTimeLeftClosesTheWindowWhateverTheAnswer) {
    struct Row {
        const char* start;
        const char* end;
        int snooze;
        int h, m, s;
        bool answer;
    };
    const Row rows[] = {
        {"10:00", "10:15", 20, 10, 1, 0, true},      {"10:00", "10:15", 20, 10, 1, 0, false},
        {"10:00", "10:15", 10, 10, 5, 0, true},       // exactly at the end: no room
        {"23:00", "23:59:59", 10, 23, 55, 0, true},   // past midnight
        {"23:00", "23:59:59", 10, 23, 49, 59, true},  // 23:59:59 is the end itself
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.end) + " snooze " + std::to_string(row.snooze) + " at " +
                     std::to_string(row.m) + ":" + std::to_string(row.s));
        records.resize(1);
        Add(10, row.start, row.end, false, true);
        At(row.h, row.m, row.s);
        Store();
        program.Settings.SnoozeMinutes = static_cast<std::int16_t>(row.snooze);
        TickAt(row.h, row.m, row.s);
        ASSERT_TRUE(MemoShown());
        t.desktop.YesNoQuestions.clear();
        t.desktop.YesNoAnswers = {row.answer};
        OnMemoClick(program);
        EXPECT_EQ(t.desktop.YesNoQuestions,
                  (Strings{std::string("This Event Finishes at ") + row.end +
                           "\r\nTherefore there is no Time Left for a Delayed Reminder"}));
        for (int s = 1; s <= 240; ++s) {
            t.clock.Advance(std::chrono::seconds{5});
            if (t.clock.Now().Day() != 10)
                break;
            Tick();
            ASSERT_FALSE(MemoShown());
        }
        program.Reminders = {};
        program.Editor.EditorOpenedDate.clear();
    }
}

TEST_F(ScanReminders, TheTimeLeftIsMeasuredFromTheClickTimeAndKeptAsItsText) {
    Add(10, "09:00", "12:00", false, true);
    Store();
    TickAt(9, 0, 0);
    At(11, 49, 59);
    t.desktop.YesNoAnswers = {true};
    OnMemoClick(program);
    EXPECT_EQ(t.desktop.YesNoQuestions.back(),
              "Do you wish to be reminded of this event in 10 minutes.");
    EXPECT_EQ(program.Reminders.DelayedReminderTime, "11:59:59");
    TickAt(11, 59, 59);
    EXPECT_TRUE(MemoShown());
}

TEST_F(ScanReminders, OpeningTheEditorOnTheWatchedDayDropsAPendingDelayedReminder) {
    Add(10, "09:00", "12:00", false, true);
    Store();
    program.Reminders.DelayedReminderTime = "09:30:00";
    program.Editor.EditorOpenedDate = "10/03/2025";
    TickAt(9, 10, 0);
    EXPECT_EQ(program.Reminders.DelayedReminderTime, "");
    EXPECT_EQ(program.Editor.EditorOpenedDate, "");
    EXPECT_EQ(program.Next.NextStartTime, "09:00");
    EXPECT_TRUE(MemoShown());
}

// A reminder clip that cannot start is no silent failure of the tick: the error leaves the tick
// and the program's event boundary shows its message and ends the program.
TEST_F(ScanReminders, AReminderClipThatCannotStartEndsTheProgramAtTheEventsBoundary) {
    struct RefusingPlayer : ClipPlayer {
        void Play() override { throw PlayerError("no"); }
    } refusing;
    refusing.DurationValue = 60;
    Window().MoviePlayer = &refusing;
    Add(10, "09:00", "10:00", true, true);
    Store();
    At(9, 0, 0);
    RunEvent(program, OnCalendarTick);
    EXPECT_EQ(t.desktop.Messages, (Strings{kPlayFailedMessage}));
    EXPECT_EQ(program.CalendarWindow, nullptr);
    EXPECT_FALSE(MemoShown());
    EXPECT_TRUE(program.forms.LoadedNames().empty());
    program.forms.Collect();
}

TEST_F(ScanReminders, AFailingTickEndsSilentlyAndTheNextStartsAfresh) {
    Add(10, "09:00", "10:00", true, true);
    Store();
    struct Row {
        const char* name;
        std::function<void(NextAppointment&)> spoil;
    };
    const Row rows[] = {
        {"index beyond the store", [](NextAppointment& n) { n.NextAppointmentIndex = 99; }},
        {"negative index", [](NextAppointment& n) { n.NextAppointmentIndex = -1; }},
        {"start no time", [](NextAppointment& n) { n.NextStartTime = "nine"; }},
        {"end no time", [](NextAppointment& n) { n.NextEndTime = "25:00"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.spoil(program.Next);
        EXPECT_NO_THROW(TickAt(9, 0, 0));
        EXPECT_EQ(Plays(), 0);
        EXPECT_FALSE(MemoShown());
        EXPECT_FALSE(program.Reminders.ReminderFired);
        EXPECT_TRUE(t.desktop.Messages.empty());
        ResetReminderWatch();
    }
    TickAt(9, 0, 1);
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(MemoShown());
}

TEST_F(ScanReminders, AMissingClipIsReportedAndTheMemoStillShows) {
    Add(10, "09:00", "10:00", true, true).VideoFile =
        EncodeText(program.Keys.PathKey, "/clips/gone.avi");
    Store();
    TickAt(9, 0, 0);
    EXPECT_EQ(t.desktop.Messages, (Strings{"The Video File has been moved or is missing."}));
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_TRUE(MemoShown());
}

// The roll-over leaves yesterday's unanswered firing behind: a memo-only reminder seen with
// delayed reminders off is never answered, and it must not hold back the next day's video.
TEST_F(ScanReminders, ANewDaysVideoReminderIsNotSwallowedByYesterdaysMemo) {
    program.Settings.SnoozeMinutes = 0;
    Add(10, "20:00", "21:00", false, true, "Yesterday");
    Add(11, "09:00", "10:00", true, true, "Today");
    Store();
    TickAt(20, 0, 0);
    OnMemoClick(program);
    EXPECT_TRUE(program.Reminders.ReminderFired);  // nothing answered it
    TickAt(0, 0, 0, 11);
    EXPECT_EQ(program.Next.NextAppointmentIndex, 2);
    EXPECT_FALSE(program.Reminders.ReminderFired);
    TickAt(9, 0, 0, 11);
    EXPECT_EQ(Plays(), 1);
    ASSERT_TRUE(MemoShown());
    EXPECT_EQ(Memo()->MemoHeadlbl.Caption, "Today");
}

// A delayed time still pending when the day changes (the clock jumped past it) belongs to that
// day's window: the next day's reminder keeps its own start.
TEST_F(ScanReminders, ADelayedTimeLeftPendingYesterdayDoesNotMoveTodaysWindow) {
    Add(10, "09:00", "12:00", false, true);
    Add(11, "16:00", "17:00", false, true);
    Store();
    TickAt(9, 0, 0);
    At(9, 5, 0);
    t.desktop.YesNoAnswers = {true};
    OnMemoClick(program);
    ASSERT_EQ(program.Reminders.DelayedReminderTime, "09:15:00");
    TickAt(0, 0, 0, 11);
    TickAt(9, 15, 0, 11);
    EXPECT_FALSE(MemoShown());
    EXPECT_EQ(program.Next.NextStartTime, "16:00");
    TickAt(16, 0, 0, 11);
    EXPECT_TRUE(MemoShown());
}

TEST_F(ScanReminders, AClickOnThePlayerAfterAFiringAsksTheSameQuestion) {
    Add(10, "09:00", "12:00", true, false);
    Store();
    TickAt(9, 0, 0);
    // Clicks on the player alternate: one plays or stops, the next offers the delayed reminder.
    OnPlayerClick(program);
    OnPlayerClick(program);
    EXPECT_EQ(t.desktop.YesNoQuestions,
              (Strings{"Do you wish to be reminded of this event in 10 minutes."}));
    OnPlayerClick(program);
    OnPlayerClick(program);  // answered: nothing is asked again
    EXPECT_EQ(t.desktop.YesNoQuestions.size(), 1u);
}

}  // namespace
}  // namespace brindle
