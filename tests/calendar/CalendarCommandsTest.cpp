/*
 * Checks the program-wide window commands against a calendar opened in one size letter. Exit
 * unloads every form and writes the settings file. Minimise hides the calendar into the tray and
 * closes the other forms. Restore shows it again, and bring-to-front switches topmost on and then
 * off.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarForm.h"
#include "events/Events.h"
#include "fakes/CalendarFixture.h"

namespace brindle {
namespace {

using CalendarCommands = test::CalendarFixture;

TEST_F(CalendarCommands, ExitSavesTheSettingsAndLeavesNoWindow) {
    CalendarForm& w = Open("M");
    LoadOther("frmToDo");
    LoadOther("VideoForm");
    // Set just before exit so that the saved file shows the current settings were written; byte 11
    // must read back as 20.
    program.Settings.SnoozeMinutes = 20;
    ExitProgram(program);
    EXPECT_TRUE(program.forms.LoadedNames().empty());
    EXPECT_EQ(program.CalendarWindow, nullptr);
    EXPECT_FALSE(w.cSysTray1.InTray);  // still readable until the event ends
    const Bytes vod = t.folder.Read("VOD.amc");
    ASSERT_EQ(vod.size(), 13u);
    EXPECT_EQ(vod[2], 'M');
    EXPECT_EQ(vod[11], 20);
    // Collect runs only after every check through w, because w refers to a form that exit has
    // already unloaded.
    program.forms.Collect();
}

TEST_F(CalendarCommands, MinimiseHidesAndClosesEverythingElseMaximiseShowsAgain) {
    CalendarForm& w = Open("L");
    LoadOther("VideoForm");
    LoadOther("frmEventDisplay");
    MinimiseCalendarWindow(program);
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(w.State, WindowState::Minimised);
    EXPECT_TRUE(w.cSysTray1.InTray);
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"LargeForm"}));
    LoadOther("frmMemo");
    RestoreCalendarWindow(program);
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.State, WindowState::Normal);
    // The memo form loaded while minimised is closed again on restore, so LargeForm is still the
    // only loaded form.
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"LargeForm"}));
}

TEST_F(CalendarCommands, BringToFrontRaisesWithoutStayingOnTop) {
    Open("S");
    BringToFront(program);
    // The desktop records two topmost changes in order, on then off, so the window comes forward
    // without keeping topmost.
    EXPECT_EQ(t.desktop.Topmost, (std::vector<std::string>{"SmallForm on", "SmallForm off"}));
}

}  // namespace
}  // namespace brindle
