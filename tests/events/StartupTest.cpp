/*
 * Tests start-up and the calendar window helpers: which window RunStartup opens and where, how
 * each size lays out its day markers, and how closing and switching windows treat the side
 * screens. Most tests use the CalendarFixture's program and its Open helper; rows that need their
 * own screen or settings file build a separate TestProgram. Start-up reads VOD.amc to choose the
 * window and writes the chosen letter back, which several tests check at the file's third byte.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "calendar/CalendarForm.h"
#include "calendar/CalendarWindow.h"
#include "events/Screens.h"
#include "events/Settings.h"
#include "events/Startup.h"
#include "fakes/CalendarFixture.h"
#include "platform/Windows.h"

namespace brindle {
namespace {

using Startup = test::CalendarFixture;

TEST_F(Startup, FirstStartOpensTheLargeWindowCentredOnTodaysMonth) {
    t.clock.Set(2025, 6, 14);
    t.desktop.ScreenSizeValue = {1280, 1024};
    // With no settings file, start-up opens the large window.
    RunStartup(program);

    ASSERT_NE(program.CalendarWindow, nullptr);
    CalendarForm& w = Window();
    EXPECT_EQ(w.Name, "LargeForm");
    EXPECT_TRUE(w.Visible);
    // The large window is 730 by 600, centred on the 1280 by 1024 screen.
    EXPECT_EQ(w.Left, (1280 - 730) / 2);
    EXPECT_EQ(w.Top, (1024 - 600) / 2);
    EXPECT_TRUE(w.cSysTray1.InTray);
    EXPECT_EQ(w.cSysTray1.TrayTip, "Brindle v1");
    EXPECT_TRUE(w.Timer1.Enabled);
    // The help file path is the program folder joined with BDHelp.chm.
    EXPECT_EQ(t.desktop.HelpFile, (t.folder.Path() / "BDHelp.chm").string());
    EXPECT_EQ(program.Month.ShownMonth, 6);
    EXPECT_EQ(program.Month.ShownYear, 2025);
    EXPECT_EQ(w.ImgMonth.Picture, 6);
    // Day 14 is DaySelect[13], so the indicator sits on today's cell.
    EXPECT_EQ(w.ImgDayIndicator.Left, w.DaySelect[13].Left);
    EXPECT_EQ(w.ImgDayIndicator.Top, w.DaySelect[13].Top);
    // The first start writes the same 13 bytes that a save from the large window writes to an
    // empty folder.
    EXPECT_EQ(t.folder.Read("VOD.amc"), (Bytes{0x01, 0x00, 0x4C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(t.desktop.Messages.empty());
}

TEST_F(Startup, AWindowLargerThanTheScreenStartsInsideTheAreaLeftToWindows) {
    // The last two ScreenSize values are the left and top offsets left by a dock or panel; on each
    // axis where the 730 by 600 window fits it is centred on the full screen, and where it does
    // not fit it starts at that offset.
    struct Row {
        ScreenSize screen;
        double left, top;
    };
    const Row rows[] = {
        {{1280, 1024, 0, 32}, (1280 - 730) / 2, (1024 - 600) / 2},  // fits: centred
        {{640, 512, 0, 0}, 0, 0},                                   // a scale factor of two
        {{640, 512, 0, 16}, 0, 16},                                 // ... with a panel on top
        {{700, 900, 40, 0}, 40, (900 - 600) / 2},                   // too narrow, a dock left
    };
    for (const Row& row : rows) {
        test::TestProgram p;
        p.desktop.ScreenSizeValue = row.screen;
        RunStartup(p.program);
        ASSERT_NE(p.program.CalendarWindow, nullptr);
        EXPECT_EQ(p.program.CalendarWindow->Left, row.left) << row.screen.Width;
        EXPECT_EQ(p.program.CalendarWindow->Top, row.top) << row.screen.Width;
    }
}

TEST_F(Startup, StoredLetterChoosesTheWindow) {
    struct Row {
        Bytes file;
        const char* form;
        char stored;
    };
    // Only an exact S or M opens that size; lower case, two letters or a length past the data all
    // open Large, and in every row the letter written back is the opened window's.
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

TEST_F(Startup, SmallWindowLaysItsMarkersBesideItsCells) {
    CalendarForm& w = Open("S");
    EXPECT_EQ(w.Name, "SmallForm");
    // Small moves its markers in three bands, days 1 to 9, 10 to 22 and 23 to 31; the first and
    // last bands each share one left edge.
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
        // Every day cell shows the select cursor.
        EXPECT_EQ(cell.MousePointer, Cursor::Select);
    }
}

TEST_F(Startup, LargeAndMediumKeepTheirDesignedMarkers) {
    for (const char* letter : {"L", "M"}) {
        CalendarForm& w = Open(letter);
        for (int i = 0; i < 31; ++i) {
            // Large and Medium leave every marker where the design placed it.
            EXPECT_EQ(w.Underscore[i].Left, w.Design.Underscore[i].Left);
            EXPECT_EQ(w.Underscore[i].Top, w.Design.Underscore[i].Top);
        }
    }
}

TEST_F(Startup, CurrentSizeLetterNamesTheCurrentWindow) {
    // With no window the letter is empty.
    EXPECT_EQ(CurrentSizeLetter(program.CalendarWindow), "");
    for (const char* letter : {"L", "M", "S"}) {
        Open(letter);
        EXPECT_EQ(CurrentSizeLetter(program.CalendarWindow), letter);
    }
}

TEST_F(Startup, ResetRunStateClearsFlagsAndCutsTheStoreToItsSpare) {
    Open("L");
    // The three player flags are set so the reset can be seen clearing them.
    program.Player = {true, true, true, 0};
    program.Reminders.ReminderFired = true;
    program.Store.Appointments.resize(5);
    // Only the first appointment survives the cut, with its content kept.
    program.Store.Appointments.Set(0, {.EventDate = "1/03/2025"});
    Window().Timer1.Enabled = false;
    ResetRunState(program);
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_FALSE(program.Player.PlayerPaused);
    EXPECT_FALSE(program.Player.FullScreenActive);
    EXPECT_FALSE(program.Reminders.ReminderFired);
    ASSERT_EQ(program.Store.Appointments.size(), 1u);
    EXPECT_EQ(program.Store.Appointments[0].EventDate, "1/03/2025");
    EXPECT_TRUE(Window().Timer1.Enabled);
}

TEST_F(Startup, WindowHelpersCloseTheRightWindows) {
    Open("L");
    const std::vector<std::string> others = {"VideoForm", "frmMemo", "frmToDo", "frmEventDisplay"};
    for (const auto& name : others)
        LoadOther(name);

    CloseOtherWindows(program.forms, "LargeForm");
    EXPECT_EQ(program.forms.LoadedNames(),
              (std::vector<std::string>{"LargeForm", "frmToDo", "frmEventDisplay"}));

    for (const auto& name : {"VideoForm", "frmMemo"})
        LoadOther(name);
    // KeepOnlyCalendarWindow closes the same two and keeps the same screens.
    KeepOnlyCalendarWindow(program.forms, program.CalendarWindow);
    EXPECT_EQ(program.forms.LoadedNames(),
              (std::vector<std::string>{"LargeForm", "frmToDo", "frmEventDisplay"}));

    // CloseAllOtherWindows leaves only the named window.
    CloseAllOtherWindows(program.forms, "LargeForm");
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"LargeForm"}));
}

TEST_F(Startup, ChangingSizeReplacesTheWindowAndKeepsTheSideScreens) {
    CalendarForm& large = Open("L");
    LoadOther("frmToDo");
    LoadOther("VideoForm");
    // As the preferences do it: the old window goes first, then the new one opens.
    program.forms.Unload("LargeForm");
    // Unloading the window removes its tray icon and clears the program's window pointer.
    EXPECT_FALSE(large.cSysTray1.InTray);
    EXPECT_EQ(program.CalendarWindow, nullptr);
    LoadOther("frmToDo");
    LoadOther("VideoForm");
    ShowCalendarWindow(program, "S");
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"frmToDo", "SmallForm"}));
    EXPECT_TRUE(Window().cSysTray1.InTray);
    EXPECT_EQ(t.folder.Read("VOD.amc").at(2), 'S');
    program.forms.Collect();
}

TEST_F(Startup, SwitchingSizeWithAWindowOpenLeavesExactlyTheNewWindow) {
    for (const auto& [from, to, name] :
         {std::tuple{"L", "M", "MediumForm"}, std::tuple{"M", "S", "SmallForm"},
          std::tuple{"S", "L", "LargeForm"}}) {
        test::TestProgram p;
        ShowCalendarWindow(p.program, from);
        p.program.forms.Load(std::make_unique<Form>("frmMemo"));
        // With the old window and a memo window open, showing another size must leave only the new
        // window, found in the forms under its name.
        ShowCalendarWindow(p.program, to);
        EXPECT_EQ(p.program.forms.LoadedNames(), std::vector<std::string>{name}) << from << to;
        ASSERT_NE(p.program.CalendarWindow, nullptr) << from << to;
        EXPECT_EQ(p.program.CalendarWindow->Name, name);
        EXPECT_EQ(p.program.forms.Find(name), p.program.CalendarWindow);
        EXPECT_TRUE(p.program.CalendarWindow->cSysTray1.InTray);
        EXPECT_EQ(p.folder.Read("VOD.amc").at(2), to[0]);
        p.program.forms.Collect();
    }
}

TEST_F(Startup, ShowingALoadedWindowAgainDoesNotReloadIt) {
    CalendarForm& first = Open("M");
    first.Left = 3;
    // Opening the loaded size again returns the same form without reloading, so the moved Left is
    // kept.
    CalendarForm& again = Open("M");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.Left, 3);
}

}  // namespace
}  // namespace brindle
