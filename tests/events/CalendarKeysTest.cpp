/*
 * These tests drive the calendar window's key handlers and check the focused day and shown month
 * they leave in program.Month. They also check that Return opens the editor and P opens the
 * preferences, and that Ctrl or Alt make a key NotHandled while Shift does not. Day cells get
 * spoken names, and the memo closes on Return or Space only after 1000 ms. Each test opens a
 * window through the fixture, which points the window at today's month.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/CalendarNames.h"
#include "editor/EditorForm.h"
#include "events/CalendarKeys.h"
#include "events/Events.h"
#include "events/ReminderEvents.h"
#include "fakes/CalendarFixture.h"
#include "fakes/FakePlayer.h"
#include "masklib/Codes.h"
#include "reminders/Memo.h"

namespace brindle {
namespace {

using namespace masklib;  // the key and shift codes

// A calendar window on today's month, as after start-up.
struct DayFocusKeys : test::CalendarFixture {
    // One fake player for the whole test, attached to every window the fixture opens.
    test::FakePlayer player;

    // The player is attached before the month is set to today, so any key that reaches the player
    // finds one. Each call resets ShownMonth and ShownYear to today, and tests may then overwrite
    // them.
    CalendarForm& Open(const char* letter) {
        CalendarForm& w = CalendarFixture::Open(letter);
        w.MoviePlayer = &player;
        GetToday(program.Month, Today());
        GoToToday(View(), Today());
        return w;
    }
};

// Today is Monday 10 March 2025 (the fake clock's).
TEST_F(DayFocusKeys, ArrowsMoveTheFocusAcrossMonthsPagesStepMonthsHomeGoesToday) {
    // Each row sets a starting month, year and focused day, presses its keys in order, and checks
    // where the focus and the shown month end up.
    struct Row {
        const char* what;
        int day, month, year;  // where the focus starts (day 0: none yet)
        std::vector<int> keys;
        int focusedDay, shownMonth, shownYear;
    };
    // Day 0 is replaced before the first key moves: today in today's month (0, Right gives 11),
    // otherwise the 1st (May, Left gives 30 April). Up twice from 10 March: 3, then 3 - 7 = -4,
    // and Feb 2025 has 28 days, so the 24th. Down from 28 March: 35 - 31 = 4 April. Page Down from
    // 31 January clamps to the 28th. At 31/12/2998 and 1/1/1002 every move is still Handled but
    // stays put. The 2100 row expects 29 February to exist.
    const Row rows[] = {
        {"starts on today", 0, 3, 2025, {kKeyRight}, 11, 3, 2025},
        {"starts on the 1st away from today", 0, 5, 2025, {kKeyLeft}, 30, 4, 2025},
        {"a week down", 10, 3, 2025, {kKeyDown}, 17, 3, 2025},
        {"two weeks up into February", 10, 3, 2025, {kKeyUp, kKeyUp}, 24, 2, 2025},
        {"past the 31st into April", 28, 3, 2025, {kKeyDown}, 4, 4, 2025},
        {"across the turn of the year", 31, 12, 2025, {kKeyRight}, 1, 1, 2026},
        {"the calendar's own 29 February", 28, 2, 2100, {kKeyRight}, 29, 2, 2100},
        {"the calendar ends", 31, 12, 2998, {kKeyRight, kKeyDown}, 31, 12, 2998},
        {"and begins", 1, 1, 1002, {kKeyLeft, kKeyPageUp}, 1, 1, 1002},
        {"Page Down keeps the day", 10, 3, 2025, {kKeyPageDown}, 10, 4, 2025},
        {"Page Down into a shorter month", 31, 1, 2025, {kKeyPageDown}, 28, 2, 2025},
        {"Page Up across the year", 15, 1, 2025, {kKeyPageUp, kKeyPageUp}, 15, 11, 2024},
        {"Home", 3, 7, 2031, {kKeyHome}, 10, 3, 2025},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Reopening gives a fresh start at today before the row's values overwrite it.
        Open("L");
        program.Month.ShownMonth = row.month;
        program.Month.ShownYear = row.year;
        program.Month.FocusedDay = row.day;
        for (int key : row.keys)
            EXPECT_EQ(OnCalendarKeyDown(program, key, 0), KeyOutcome::Handled);
        EXPECT_EQ(program.Month.FocusedDay, row.focusedDay);
        EXPECT_EQ(program.Month.ShownMonth, row.shownMonth);
        EXPECT_EQ(program.Month.ShownYear, row.shownYear);
    }
}

// Page Down moves from March to April. DaySelect is 0-based, so index 30 (the 31st) is disabled
// and index 29 (the 30th) is enabled. Today's marker hides because today is not in April. The
// mouse step from January 31 into February of the same shown year (2025) clamps the focus to 28.
TEST_F(DayFocusKeys, AMonthShownAfresh) {
    Open("L");
    OnCalendarKeyDown(program, kKeyPageDown, 0);  // April 2025: 30 days, no marker of March
    EXPECT_FALSE(Window().DaySelect[30].Enabled);
    EXPECT_TRUE(Window().DaySelect[29].Enabled);
    EXPECT_FALSE(Window().ImgDayIndicator.Visible);
    // A month stepped with the mouse keeps the focus inside it.
    program.Month.FocusedDay = 31;
    program.Month.ShownMonth = 1;
    OnMonthSelectMouseDown(program, 1);
    EXPECT_EQ(program.Month.ShownMonth, 2);
    EXPECT_EQ(program.Month.FocusedDay, 28);
}

// Ctrl+Right and Alt+Home are refused and leave no focus. Shift+Right is still acted on and moves
// the focus from today (10) to 11. Return then opens the editor modally on that day: SelectedDate
// is written day/month/year, and the caption uses the long form.
TEST_F(DayFocusKeys, ReturnOpensTheFocusedDayAndCtrlOrAltLeaveTheKeysAlone) {
    Open("M");
    EXPECT_EQ(OnCalendarKeyDown(program, kKeyRight, kCtrlMask), KeyOutcome::NotHandled);
    EXPECT_EQ(OnCalendarKeyDown(program, kKeyHome, kAltMask), KeyOutcome::NotHandled);
    EXPECT_EQ(program.Month.FocusedDay, 0);
    OnCalendarKeyDown(program, kKeyRight, kShiftMask);
    EXPECT_EQ(OnCalendarKeyDown(program, kKeyReturn, 0), KeyOutcome::Handled);
    EditorForm* editor = FindEditor(program.forms);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Visible);
    EXPECT_TRUE(editor->Modal);
    EXPECT_EQ(program.Editor.SelectedDate, "11/03/2025");
    EXPECT_EQ(editor->Caption, "Tuesday, March 11, 2025");
}

// P opens the preferences as a click on their picture does; with Ctrl or Alt it is left alone.
TEST_F(DayFocusKeys, POpensThePreferences) {
    // The Ctrl row is checked first, so the plain 'P' row must be the one that loads the form.
    Open("L");
    EXPECT_EQ(OnCalendarKeyDown(program, 'P', kCtrlMask), KeyOutcome::NotHandled);
    EXPECT_EQ(program.forms.Find("frmPreferences"), nullptr);
    EXPECT_EQ(OnCalendarKeyDown(program, 'P', 0), KeyOutcome::Handled);
    const Form* preferences = program.forms.Find("frmPreferences");
    ASSERT_NE(preferences, nullptr);
    EXPECT_TRUE(preferences->Visible);
    EXPECT_TRUE(preferences->Modal);
}

// The name reads whether a day has an appointment from the Underscore marker shown on its cell,
// not from the store. The index is 0-based, so 9 names the 10th.
TEST_F(DayFocusKeys, DayCellsAreNamedByTheirFullDateAndWhetherTheyHoldAnAppointment) {
    Open("S");
    Window().Underscore[9].Visible = true;
    EXPECT_EQ(DayCellName(program.Month, Window(), 0), "Saturday 1 March 2025, no appointment");
    EXPECT_EQ(DayCellName(program.Month, Window(), 9), "Monday 10 March 2025, appointment");
    program.Month.ShownMonth = 2;
    program.Month.ShownYear = 2100;
    EXPECT_EQ(DayCellName(program.Month, Window(), 28), "Monday 29 February 2100, no appointment");
}

// The boundary is inclusive: 1000 ms answers and 999 does not. Only Return and Space (32) answer.
// An answered memo is unloaded by the handler; an unanswered one is unloaded by the test at the
// end of its row.
TEST_F(DayFocusKeys, TheMemoAnswersReturnOrSpaceOnlyAfterItsFirstSecond) {
    struct Row {
        int key;
        int shownMs;
        bool answered;
    };
    const Row rows[] = {
        {kKeyReturn, 1000, true}, {32, 4000, true},  {kKeyReturn, 999, false},
        {32, 0, false},           {65, 5000, false}, {kKeyEscape, 5000, false},
    };
    Open("L");
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.key << " after " << row.shownMs << " ms");
        // Each row starts with a newly loaded memo, shown.
        MemoForm& memo = TouchMemo(program.forms, Window());
        program.forms.Show(memo, true);
        EXPECT_EQ(OnMemoKeyDown(program, row.key, row.shownMs), row.answered);
        EXPECT_EQ(FindMemo(program.forms) == nullptr, row.answered);
        program.forms.Unload(kMemoFormName);
    }
    EXPECT_FALSE(OnMemoKeyDown(program, kKeyReturn, 5000));  // no memo
}

}  // namespace
}  // namespace brindle
