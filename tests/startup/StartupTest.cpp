/*
 * Tests startup and the calendar window helpers against the fixture's fake clock, desktop and
 * program folder. RunStartup reads the size letter from the settings file, picks the small, medium
 * or large calendar window, places it and writes the letter back, while Open shows the window for
 * a given letter. The other tests load side windows by name and check which stay open after the
 * closing helpers, ResetRunState and a size change.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarForm.h"
#include "fakes/CalendarFixture.h"
#include "startup/Settings.h"
#include "startup/Startup.h"

namespace brindle {
namespace {

using Startup = test::CalendarFixture;

// With no settings file the large window is chosen and centred: left (1280 - 730) / 2 = 275, top
// (1024 - 600) / 2 = 212.
TEST_F(Startup, FirstStartOpensTheLargeWindowCentredOnTodaysMonth) {
    t.clock.Set(2025, 6, 14);
    t.desktop.ScreenSizeValue = {1280, 1024};
    RunStartup(program);

    ASSERT_NE(program.CalendarWindow, nullptr);
    CalendarForm& w = Window();
    EXPECT_EQ(w.Name, "LargeForm");
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Left, (1280 - 730) / 2);
    EXPECT_EQ(w.Top, (1024 - 600) / 2);
    EXPECT_TRUE(w.cSysTray1.InTray);
    EXPECT_EQ(w.cSysTray1.TrayTip, "Brindle v1");
    EXPECT_TRUE(w.Timer1.Enabled);
    EXPECT_EQ(t.desktop.HelpFile, (t.folder.Path() / "BDHelp.chm").string());
    EXPECT_EQ(program.Month.ShownMonth, 6);
    EXPECT_EQ(program.Month.ShownYear, 2025);
    EXPECT_EQ(w.ImgMonth.Picture, 6);
    // The 14th is index 13 in the zero-based DaySelect array, so the day indicator sits on that
    // cell.
    EXPECT_EQ(w.ImgDayIndicator.Left, w.DaySelect[13].Left);
    EXPECT_EQ(w.ImgDayIndicator.Top, w.DaySelect[13].Top);
    EXPECT_EQ(t.folder.Read("VOD.amc"), (Bytes{0x01, 0x00, 0x4C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(t.desktop.Messages.empty());
}

// Each row writes a settings file into a fresh program, then checks the window chosen and the
// letter at offset 2 afterwards. A lowercase 'l' gives the large window and is rewritten as 'L'.
// With leading bytes 0xFF 0xFF the stored 'S' is ignored, and 'L' is chosen and stored.
TEST_F(Startup, StoredLetterChoosesTheWindow) {
    struct Row {
        Bytes file;
        const char* form;
        char stored;
    };
    const Row rows[] = {
        {{0x01, 0x00, 'S'}, "SmallForm", 'S'}, {{0x01, 0x00, 'M', 5, 0}, "MediumForm", 'M'},
        {{0x01, 0x00, 'l'}, "LargeForm", 'L'}, {{0x02, 0x00, 'L', 'M'}, "LargeForm", 'L'},
        {{0xFF, 0xFF, 'S'}, "LargeForm", 'L'},
    };
    for (const Row& row : rows) {
        test::TestProgram p;
        p.folder.Write("VOD.amc", row.file);
        RunStartup(p.program);
        ASSERT_NE(p.program.CalendarWindow, nullptr);
        EXPECT_EQ(p.program.CalendarWindow->Name, row.form);
        EXPECT_EQ(p.folder.Read("VOD.amc").at(2), row.stored) << row.form;
    }
}

// Only the small window moves its markers. Days 1 to 9 sit at left -8, 6 below their cell. Days 10
// to 22 sit 10 left of their cell and 80 / 15 below it, which is about 5.33. The rest sit near
// left 316.667.
TEST_F(Startup, SmallWindowLaysItsMarkersBesideItsCells) {
    CalendarForm& w = Open("S");
    EXPECT_EQ(w.Name, "SmallForm");
    for (int i = 0; i < 31; ++i) {
        const Control& cell = w.DaySelect[i];
        const Control& mark = w.Underscore[i];
        if (i <= 8) {
            EXPECT_DOUBLE_EQ(mark.Left, -8);
            EXPECT_DOUBLE_EQ(mark.Top, cell.Top + 6);
        } else if (i <= 21) {
            EXPECT_DOUBLE_EQ(mark.Left, cell.Left - 10);
            EXPECT_DOUBLE_EQ(mark.Top, cell.Top + 80.0 / 15);
        } else {
            EXPECT_NEAR(mark.Left, 316.667, 0.001);
            EXPECT_DOUBLE_EQ(mark.Top, cell.Top + 6);
        }
        EXPECT_EQ(cell.MousePointer, Cursor::Select);
    }
}

TEST_F(Startup, LargeAndMediumKeepTheirDesignedMarkers) {
    for (const char* letter : {"L", "M"}) {
        CalendarForm& w = Open(letter);
        for (int i = 0; i < 31; ++i) {
            EXPECT_EQ(w.Underscore[i].Left, w.Design.Underscore[i].Left);
            EXPECT_EQ(w.Underscore[i].Top, w.Design.Underscore[i].Top);
        }
    }
}

// The letter is empty while no calendar window is open.
TEST_F(Startup, CurrentSizeLetterNamesTheCurrentWindow) {
    EXPECT_EQ(CurrentSizeLetter(program), "");
    for (const char* letter : {"L", "M", "S"}) {
        Open(letter);
        EXPECT_EQ(CurrentSizeLetter(program), letter);
    }
}

// Every flag set to -1 comes back as 0. The five records are cut to one, and that record is the
// first, kept as it was, not blanked. The stopped timer runs again.
TEST_F(Startup, ResetRunStateClearsFlagsAndCutsTheStoreToItsSpare) {
    Open("L");
    program.Player = {-1, -1, -1, 0};
    program.Reminders.ReminderFired = -1;
    program.Store.Appointments.resize(5);
    program.Store.Appointments[0].EventDate = "1/03/2025";
    Window().Timer1.Enabled = false;
    ResetRunState(program);
    EXPECT_EQ(program.Player.PlayerPlaying, 0);
    EXPECT_EQ(program.Player.PlayerPaused, 0);
    EXPECT_EQ(program.Player.FullScreenActive, 0);
    EXPECT_EQ(program.Reminders.ReminderFired, 0);
    ASSERT_EQ(program.Store.Appointments.size(), 1u);
    EXPECT_EQ(program.Store.Appointments[0].EventDate, "1/03/2025");
    EXPECT_TRUE(Window().Timer1.Enabled);
}

// CloseOtherWindows and KeepOnlyCalendarWindow both close VideoForm and frmMemo but keep frmToDo
// and frmEventDisplay. Only CloseAllOtherWindows closes every window but the one named.
TEST_F(Startup, WindowHelpersCloseTheRightWindows) {
    Open("L");
    const std::vector<std::string> others = {"VideoForm", "frmMemo", "frmToDo", "frmEventDisplay"};
    for (const auto& name : others)
        LoadOther(name);

    CloseOtherWindows(program, "LargeForm");
    EXPECT_EQ(program.forms.LoadedNames(),
              (std::vector<std::string>{"LargeForm", "frmToDo", "frmEventDisplay"}));

    for (const auto& name : {"VideoForm", "frmMemo"})
        LoadOther(name);
    KeepOnlyCalendarWindow(program);
    EXPECT_EQ(program.forms.LoadedNames(),
              (std::vector<std::string>{"LargeForm", "frmToDo", "frmEventDisplay"}));

    CloseAllOtherWindows(program, "LargeForm");
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"LargeForm"}));
}

TEST_F(Startup, ChangingSizeReplacesTheWindowAndKeepsTheSideScreens) {
    CalendarForm& large = Open("L");
    LoadOther("frmToDo");
    LoadOther("VideoForm");
    // As the preferences do it: the old window goes first, then the new one opens.
    program.forms.Unload("LargeForm");
    EXPECT_FALSE(large.cSysTray1.InTray);
    EXPECT_EQ(program.CalendarWindow, nullptr);
    LoadOther("frmToDo");
    LoadOther("VideoForm");
    // Showing the small window closes VideoForm but keeps frmToDo, and stores 'S' at offset 2.
    ShowCalendarWindow(program, "S");
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"frmToDo", "SmallForm"}));
    EXPECT_TRUE(Window().cSysTray1.InTray);
    EXPECT_EQ(t.folder.Read("VOD.amc").at(2), 'S');
    program.forms.Collect();
}

// Opening the letter of the window already shown returns the same object, so its changed Left
// survives.
TEST_F(Startup, ShowingALoadedWindowAgainDoesNotReloadIt) {
    CalendarForm& first = Open("M");
    first.Left = 3;
    CalendarForm& again = Open("M");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.Left, 3);
}

}  // namespace
}  // namespace brindle
