/*
 * Checks the about box in two ways: loaded on its own, it gets its captions and its designed
 * positions and stays hidden; opened from the tray menu over a calendar window, it is shown
 * modally and centred, is not loaded twice, stays open after the system-info button shows its
 * message, and unloads on OK, leaving the calendar window visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/AboutForm.h"
#include "events/AboutEvents.h"
#include "events/TrayMenu.h"
#include "fakes/CalendarFixture.h"

namespace brindle {
namespace {

using AboutBox = test::CalendarFixture;

TEST_F(AboutBox, LoadFillsTheCaptionsFromTheProgramsIdentification) {
    Forms forms;
    AboutForm& about = LoadAbout(forms);
    EXPECT_EQ(about.Name, "frmAbout");
    EXPECT_EQ(about.Caption, "About Brindle");
    EXPECT_EQ(about.lblVersion.Caption, "Version 1.0.0");
    EXPECT_EQ(about.lblTitle.Caption, "Brindle");
    EXPECT_EQ(about.lblCopyright.Caption, kProgramCopyright);
    EXPECT_NE(std::string(kProgramCopyright).find("Copyright"), std::string::npos);
    EXPECT_EQ(about.cmdOK.Caption, "OK");
    EXPECT_EQ(about.cmdSysInfo.Caption, "&System Info...");
    // The design's twips, in pixels.
    EXPECT_EQ(about.picIcon.Left, 8);
    EXPECT_EQ(about.picIcon.Width, 52);
    EXPECT_EQ(about.cmdSysInfo.Left, 152);
    EXPECT_EQ(about.cmdSysInfo.Top, 176);
    EXPECT_EQ(about.Line1.Y1, 168);
    EXPECT_EQ(about.Line1.X2, 248);
    // Loading alone never shows the form; showing is left to the tray-menu handler tested next.
    EXPECT_FALSE(about.Visible);
}

TEST_F(AboutBox, TheAboutItemShowsItModallyAndOkClosesItWithTheCalendarWindowLeftAsItWas) {
    Open("M");
    OnTrayMenuItem(program, "mnuAboutItem");
    auto* about = FindAbout(program.forms);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->Visible);
    EXPECT_TRUE(about->Modal);
    EXPECT_EQ(about->Caption, "About Brindle");
    // The expected position centres the form on a 1280 by 1024 screen: a form 320 wide would sit
    // at Left (1280 - 320) / 2 = 480.
    EXPECT_EQ(about->Left, (1280 - about->Width) / 2);
    EXPECT_EQ(about->Top, (1024 - about->Height) / 2);

    // Opened again: still one about box.
    OnTrayMenuItem(program, "mnuAboutItem");
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"MediumForm", "frmAbout"}));

    OnAboutSysInfo(program);
    EXPECT_EQ(t.desktop.Messages,
              std::vector<std::string>{"System Information Is Unavailable At This Time"});
    EXPECT_NE(FindAbout(program.forms), nullptr);  // the dialog stays open

    OnAboutOk(program);
    EXPECT_EQ(FindAbout(program.forms), nullptr);
    EXPECT_EQ(program.forms.LoadedNames(), std::vector<std::string>{"MediumForm"});
    EXPECT_TRUE(Window().Visible);
    program.forms.Collect();
}

}  // namespace
}  // namespace brindle
