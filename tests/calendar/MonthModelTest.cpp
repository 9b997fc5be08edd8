/*
 * Tests the month arithmetic and the navigation of the shown month. FirstWeekdayNumber is checked
 * on its own. The Navigation fixture fixes today as 10 March 2025 and runs startup. Show then sets
 * the shown month and year directly before StepMonth, StepYear, GoToToday or CheckDateRollover is
 * called with the view and today. Each check reads both the month model and the window's pictures
 * and indicator, because the steps redraw as they change state.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarForm.h"
#include "calendar/MonthModel.h"
#include "calendar/MonthRendering.h"
#include "events/Screens.h"
#include "events/Startup.h"
#include "fakes/CalendarFixture.h"

namespace brindle {
namespace {

TEST(MonthRules, FirstWeekdayNumberRunsMondayToSunday) {
    struct Row {
        int month, year, expected;
    };
    // Numbers run from 1 for Monday to 7 for Sunday. The rows span 1002 to 2998, the same bounds
    // where the year steps stop.
    const Row rows[] = {
        {6, 2025, 7},                  // Sunday
        {9, 2025, 1},                  // Monday
        {1, 2025, 3},                  // Wednesday
        {3, 2025, 6},                  // Saturday
        {2, 2024, 4},                  // Thursday
        {1, 2000, 6},                  // Saturday
        {1, 1002, 5},                  // Friday, proleptic Gregorian
        {12, 2998, 6}, {12, 2026, 2},  // Tuesday
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FirstWeekdayNumber(r.month, r.year), r.expected) << r.month << "/" << r.year;
    }
}

struct Navigation : test::CalendarFixture {
    void SetUp() override {
        t.clock.Set(2025, 3, 10);
        RunStartup(program);
    }
    void Show(int month, int year) {
        program.Month.ShownMonth = static_cast<std::int16_t>(month);
        program.Month.ShownYear = static_cast<std::int16_t>(year);
    }
};

TEST_F(Navigation, MonthStepsCycleWithinTheYear) {
    struct Row {
        int month, year, button, month_after;
    };
    // Button 1 steps forward, button 2 steps back and button 4 keeps the month. The month wraps 12
    // to 1 and 1 to 12 without touching the year. A shown month of 0 becomes 1 under button 4 and
    // 12 under button 2.
    const Row rows[] = {
        {12, 2024, 1, 1}, {1, 2024, 2, 12}, {6, 2025, 1, 7},  {6, 2025, 2, 5},
        {6, 2025, 4, 6},  {0, 2025, 4, 1},  {0, 2025, 2, 12},
    };
    for (const Row& r : rows) {
        Show(r.month, r.year);
        StepMonth(View(), Today(), r.button);
        EXPECT_EQ(program.Month.ShownMonth, r.month_after) << r.month << " button " << r.button;
        EXPECT_EQ(program.Month.ShownYear, r.year);
        EXPECT_EQ(Window().ImgMonth.Picture, r.month_after);
    }
}

TEST_F(Navigation, YearStepsStopAtTheirBounds) {
    struct Row {
        int year, button, after;
    };
    // Stepping forward stops at 2998 and stepping back stops at 1002. Button 4 leaves the year
    // alone, and the month stays 5 in every row.
    const Row rows[] = {{2998, 1, 2998}, {2997, 1, 2998}, {1002, 2, 1002},
                        {1003, 2, 1002}, {2025, 4, 2025}, {2025, 2, 2024}};
    for (const Row& r : rows) {
        Show(5, r.year);
        StepYear(View(), Today(), r.button);
        EXPECT_EQ(program.Month.ShownYear, r.after) << r.year << " button " << r.button;
        EXPECT_EQ(program.Month.ShownMonth, 5);
    }
}

TEST_F(Navigation, TheIndicatorShowsOnlyOnTheCurrentMonth) {
    CalendarForm& w = Window();
    // April hides the indicator. Back in March it shows on DaySelect[9], the cell for day 10.
    StepMonth(View(), Today(), 1);
    EXPECT_FALSE(w.ImgDayIndicator.Visible);
    StepMonth(View(), Today(), 2);
    EXPECT_TRUE(w.ImgDayIndicator.Visible);
    EXPECT_EQ(w.ImgDayIndicator.Top, w.DaySelect[9].Top);
    StepYear(View(), Today(), 1);
    EXPECT_FALSE(w.ImgDayIndicator.Visible);
    // A middle click changes nothing but still looks at the indicator again.
    StepYear(View(), Today(), 4);
    EXPECT_FALSE(w.ImgDayIndicator.Visible);
    // Button 4 left the year at 2026, so the indicator stays hidden.
    EXPECT_EQ(program.Month.ShownYear, 2026);
}

TEST_F(Navigation, GoToTodayReturnsToTheCurrentMonth) {
    Show(3, 2030);
    // Hiding the indicator and moving it to -1 shows that GoToToday both makes it visible and
    // places it again.
    Window().ImgDayIndicator.Visible = false;
    Window().ImgDayIndicator.Left = -1;
    GoToToday(View(), Today());
    EXPECT_EQ(program.Month.ShownMonth, 3);
    EXPECT_EQ(program.Month.ShownYear, 2025);
    EXPECT_EQ(Window().ImgMonth.Picture, 3);
    EXPECT_TRUE(Window().ImgDayIndicator.Visible);
    EXPECT_EQ(Window().ImgDayIndicator.Left, Window().DaySelect[9].Left);
}

TEST_F(Navigation, MidnightIntoANewMonthRedrawsAndMovesTheIndicator) {
    t.clock.Set(2025, 1, 31, 23, 59, 59);
    GetToday(program.Month, Today());
    Show(5, 2027);  // looking elsewhere
    // One second before midnight the date is still 31 January, so the call leaves the shown May
    // 2027 alone.
    CheckDateRollover(View(), EditorShown(program.forms), program.Next, Today());
    EXPECT_EQ(program.Month.ShownMonth, 5);  // nothing yet

    t.clock.Advance(std::chrono::seconds(1));
    CheckDateRollover(View(), EditorShown(program.forms), program.Next, Today());
    // Crossing into a new month jumps the view to today's month and redraws it. February 2025 has
    // 28 days, so ImgCover3 shows, and the indicator moves to DaySelect[0] for day 1.
    EXPECT_EQ(program.Month.ShownMonth, 2);
    EXPECT_EQ(program.Month.ShownYear, 2025);
    EXPECT_EQ(program.Month.TodayDay, 1);
    EXPECT_EQ(program.Month.TodayMonth, 2);
    EXPECT_EQ(Window().ImgMonth.Picture, 2);
    EXPECT_TRUE(Window().ImgCover3.Visible);
    EXPECT_EQ(Window().ImgDayIndicator.Top, Window().DaySelect[0].Top);
}

TEST_F(Navigation, MidnightWithinAMonthOnlyMovesTheIndicator) {
    t.clock.Set(2025, 2, 1, 23, 59, 30);
    GetToday(program.Month, Today());
    Show(7, 2025);
    Window().ImgMonth.Picture = 7;
    t.clock.Advance(std::chrono::seconds(60));
    // Moving from 1 to 2 February keeps the month. The July picture is untouched and only the
    // indicator moves to DaySelect[1].
    CheckDateRollover(View(), EditorShown(program.forms), program.Next, Today());
    EXPECT_EQ(program.Month.TodayDay, 2);
    EXPECT_EQ(program.Month.ShownMonth, 7);
    EXPECT_EQ(Window().ImgMonth.Picture, 7);
    EXPECT_EQ(Window().ImgDayIndicator.Top, Window().DaySelect[1].Top);
}

TEST_F(Navigation, TheRollOverWaitsWhileTheEditorIsOpen) {
    t.clock.Set(2025, 3, 31, 23, 59, 0);
    GetToday(program.Month, Today());
    Form& editor = LoadOther("VideoForm");
    program.forms.Show(editor, true);
    t.clock.Advance(std::chrono::minutes(2));
    // While the editor form is shown, EditorShown is true, and the call leaves today and the shown
    // month unchanged even two minutes past midnight.
    CheckDateRollover(View(), EditorShown(program.forms), program.Next, Today());
    EXPECT_EQ(program.Month.TodayDay, 31);
    EXPECT_EQ(program.Month.ShownMonth, 3);
    program.forms.Unload("VideoForm");
    // Once the editor is unloaded, the same call catches up to 1 April.
    CheckDateRollover(View(), EditorShown(program.forms), program.Next, Today());
    EXPECT_EQ(program.Month.TodayDay, 1);
    EXPECT_EQ(program.Month.ShownMonth, 4);
}

}  // namespace
}  // namespace brindle
