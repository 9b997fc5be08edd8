/*
 * Tests the drawing helpers that turn a month, year or day into picture numbers, visibility and
 * enabled states on the calendar window, and the fixed geometry of each size. DrawMonth, DrawYear
 * and PlaceDayIndicator are called directly on the window, and their effects are read back from
 * its controls. DesignFor returns the layout for the size letters L, M and S.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarForm.h"
#include "calendar/MonthRendering.h"
#include "fakes/CalendarFixture.h"

namespace brindle {
namespace {

using MonthRendering = test::CalendarFixture;

TEST_F(MonthRendering, MonthLengthSetsCoversAndCells) {
    struct Row {
        int month, year, strip;
        bool cover1, cover2, cover3, day29, day30, day31;
    };
    // strip matches the first weekday number, for example 7 for June 2025, which starts on Sunday.
    // Cover1 shows for 30 days, Cover2 for 29 and Cover3 for 28, and cells 29 to 31 are enabled to
    // match. February 2100 is drawn with 29 days.
    const Row rows[] = {
        {6, 2025, 7, true, false, false, true, true, false},
        {2, 2024, 4, false, true, false, true, false, false},
        {2, 2023, 3, false, false, true, false, false, false},
        {2, 2100, 1, false, true, false, true, false, false},
        {3, 2023, 3, false, false, false, true, true, true},
        {12, 2025, 1, false, false, false, true, true, true},
    };
    // The whole table runs for each size letter, so the results must agree across L, M and S.
    for (const char* size : {"L", "M", "S"}) {
        CalendarForm& w = Open(size);
        for (const Row& r : rows) {
            DrawMonth(Window(), r.month, r.year);
            const auto where =
                std::string(size) + " " + std::to_string(r.month) + "/" + std::to_string(r.year);
            EXPECT_EQ(w.ImgLeftLetters.Picture, r.strip) << where;
            EXPECT_EQ(w.ImgBottomLetters.Picture, r.strip) << where;
            EXPECT_EQ(w.ImgRightLetters.Picture, r.strip) << where;
            EXPECT_EQ(w.ImgMonth.Picture, r.month) << where;
            EXPECT_EQ(w.ImgCover1.Visible, r.cover1) << where;
            EXPECT_EQ(w.ImgCover2.Visible, r.cover2) << where;
            EXPECT_EQ(w.ImgCover3.Visible, r.cover3) << where;
            EXPECT_EQ(w.DaySelect[28].Enabled, r.day29) << where;
            EXPECT_EQ(w.DaySelect[29].Enabled, r.day30) << where;
            EXPECT_EQ(w.DaySelect[30].Enabled, r.day31) << where;
            for (int i = 0; i < 28; ++i)
                EXPECT_TRUE(w.DaySelect[i].Enabled);
        }
    }
}

TEST_F(MonthRendering, MonthsOutsideTheYearChangeNothing) {
    CalendarForm& w = Open();
    DrawMonth(Window(), 4, 2025);
    // After each bad month the window still shows April 2025: picture 4, Cover1 for 30 days, and
    // day 31 disabled.
    for (int bad : {0, 13, -1}) {
        DrawMonth(Window(), bad, 2023);
        EXPECT_EQ(w.ImgMonth.Picture, 4);
        EXPECT_TRUE(w.ImgCover1.Visible);
        EXPECT_FALSE(w.DaySelect[30].Enabled);
    }
}

TEST_F(MonthRendering, YearDigitsUsePictureTenForZero) {
    struct Row {
        int year;
        std::array<int, 4> pictures;
    };
    // Each digit gets its own picture, with 0 drawn as picture 10. For 12345 the four pictures are
    // its last four digits, 2 3 4 5.
    const Row rows[] = {{2010, {2, 10, 1, 10}},
                        {1002, {1, 10, 10, 2}},
                        {2998, {2, 9, 9, 8}},
                        {12345, {2, 3, 4, 5}}};
    CalendarForm& w = Open();
    for (const Row& r : rows) {
        DrawYear(Window(), r.year);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.ImgYearPos[i].Picture, r.pictures[i]) << r.year << " digit " << i;
            EXPECT_TRUE(w.ImgYearPos[i].Visible);
        }
    }
}

TEST_F(MonthRendering, DayIndicatorGoesOntoTheDaysCell) {
    CalendarForm& w = Open();
    PlaceDayIndicator(Window(), 31);
    EXPECT_EQ(w.ImgDayIndicator.Left, w.DaySelect[30].Left);
    EXPECT_EQ(w.ImgDayIndicator.Top, 88);  // top of the right column
    w.ImgDayIndicator.Visible = false;
    // Day 32 leaves the indicator where day 31 put it. Day 10 then moves it to 548.
    PlaceDayIndicator(Window(), 32);
    EXPECT_EQ(w.ImgDayIndicator.Top, 88);
    PlaceDayIndicator(Window(), 10);
    EXPECT_EQ(w.ImgDayIndicator.Top, 548);
    EXPECT_FALSE(w.ImgDayIndicator.Visible);  // visibility is not this operation's business
}

TEST(CalendarDesign, LargeGeometryIsAsDesigned) {
    const CalendarDesign& d = DesignFor('L');
    EXPECT_NEAR(d.DaySelect[0].Left, 5.33, 0.01);
    EXPECT_NEAR(d.DaySelect[0].Top, 87.33, 0.01);
    // Large cells 0 to 8 form a column spaced 47.33 apart. Cell 9 starts a row spaced 42.33 apart,
    // so cell 21 lies 12 steps right of cell 9.
    EXPECT_NEAR(d.DaySelect[8].Top, 87.33 + 8 * 47.33, 0.05);
    EXPECT_NEAR(d.DaySelect[9].Left, 90.67, 0.01);
    EXPECT_NEAR(d.DaySelect[21].Left, 90.67 + 12 * 42.33, 0.05);
    EXPECT_NEAR(d.DaySelect[22].Top, 471.33, 0.01);
    EXPECT_EQ(d.DaySelect[30].Top, 88);
    EXPECT_NEAR(d.Underscore[0].Left, 2.67, 0.01);
    EXPECT_EQ(d.Underscore[0].Top, 103);
    // For every size, each cell must fit inside the window width and height, with 0.01 allowed for
    // rounding.
    for (char size : {'L', 'M', 'S'}) {
        const CalendarDesign& s = DesignFor(size);
        for (const Rect& cell : s.DaySelect) {
            EXPECT_GE(cell.Left, 0);
            EXPECT_LE(cell.Left + cell.Width, s.Window.Width + 0.01) << size;
            EXPECT_LE(cell.Top + cell.Height, s.Window.Height + 0.01) << size;
        }
    }
}

}  // namespace
}  // namespace brindle
