/*
 * Tests the calendar's tray menu and its key handling. The menu items are checked by name, caption
 * and order, then each item is run through OnTrayMenuItem on a fresh Scene to show that it does
 * its own operation alone. A separate test covers minimising when the desktop has no system tray.
 * The key test feeds key codes with shift masks to OnCalendarKeyDown and checks the outcome and
 * whether help opened.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/CalendarForm.h"
#include "events/CalendarKeys.h"
#include "events/Startup.h"
#include "events/TrayMenu.h"
#include "fakes/CalendarFixture.h"
#include "masklib/Codes.h"

namespace brindle {
namespace {

using namespace masklib;  // the key and shift codes

using TrayMenu = test::CalendarFixture;

TEST_F(TrayMenu, ItemsKeepTheirNamesCaptionsAndOrder) {
    std::vector<std::pair<std::string, std::string>> items;
    // The menu lists its items in this order, Exit first.
    for (const TrayMenuItem& item : TrayMenuItems())
        items.emplace_back(item.Name, item.Caption);
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{
                         {"mnuExitItem", "Exit"},
                         {"mnuMaxItem", "Maximise"},
                         {"mnuMinimiseItem", "Minimise"},
                         {"mnuAboutItem", "About"},
                         {"mnuHelpItem", "Help"},
                         {"mnuFrontItem", "Bring To Front"},
                     }));
}

// A minimised large window with another window loaded, on a program of its own.
struct Scene {
    Scene() {
        ShowCalendarWindow(program, "L");
        Window().State = WindowState::Minimised;  // so that "Maximise" has something to undo
        // frmMemo shows which items close other windows: Maximise, Minimise and Exit do, while
        // About, Help and Bring To Front do not.
        program.forms.Load(std::make_unique<Form>("frmMemo"));
    }
    ~Scene() { program.forms.Collect(); }
    CalendarForm& Window() { return *program.CalendarWindow; }

    // t is declared first so that program's reference binds to a member already constructed.
    test::TestProgram t;
    Program& program = t.program;
};

// Each item, run by name, does its own operation and nothing else.
TEST(TrayMenuItems, EachItemRunsItsOperation) {
    struct Row {
        const char* item;
        std::function<void(Scene&)> check;
    };
    const Row rows[] = {
        {"mnuExitItem",
         [](Scene& f) {
             EXPECT_EQ(f.program.CalendarWindow, nullptr);
             EXPECT_TRUE(f.program.forms.LoadedNames().empty());
             // Exit saves a full 13-byte settings record before closing every window.
             EXPECT_EQ(f.t.folder.Read("VOD.amc").size(), 13u);
         }},
        {"mnuMaxItem",
         [](Scene& f) {
             EXPECT_TRUE(f.Window().Visible);
             EXPECT_EQ(f.Window().State, WindowState::Normal);
             EXPECT_EQ(f.program.forms.LoadedNames(), (std::vector<std::string>{"LargeForm"}));
         }},
        {"mnuMinimiseItem",
         [](Scene& f) {
             EXPECT_FALSE(f.Window().Visible);
             EXPECT_EQ(f.Window().State, WindowState::Minimised);
             EXPECT_EQ(f.program.forms.LoadedNames(), (std::vector<std::string>{"LargeForm"}));
         }},
        {"mnuAboutItem",
         [](Scene& f) {
             EXPECT_TRUE(f.Window().Visible);
             EXPECT_EQ(f.Window().State, WindowState::Minimised);  // as the fixture left it
             EXPECT_EQ(f.program.forms.LoadedNames(),
                       (std::vector<std::string>{"LargeForm", "frmMemo", "frmAbout"}));
             const Form* about = f.program.forms.Find("frmAbout");
             ASSERT_NE(about, nullptr);
             EXPECT_TRUE(about->Visible);
             EXPECT_TRUE(about->Modal);
             EXPECT_EQ(f.t.desktop.HelpOpened, 0);
             // About opens only its dialog, with no help and no topmost change.
             EXPECT_TRUE(f.t.desktop.Topmost.empty());
         }},
        {"mnuHelpItem",
         [](Scene& f) {
             EXPECT_EQ(f.t.desktop.HelpOpened, 1);
             EXPECT_EQ(f.program.forms.LoadedNames().size(), 2u);
         }},
        {"mnuFrontItem",
         [](Scene& f) {
             // Bring To Front sets the window topmost and then clears it, in that order.
             EXPECT_EQ(f.t.desktop.Topmost,
                       (std::vector<std::string>{"LargeForm on", "LargeForm off"}));
             EXPECT_EQ(f.program.forms.LoadedNames().size(), 2u);
         }},
        {"mnuNoSuchItem", [](Scene& f) { EXPECT_EQ(f.program.forms.LoadedNames().size(), 2u); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        Scene f;
        // Each row gets its own Scene, so one item's effects never reach the next row.
        OnTrayMenuItem(f.program, row.item);
        row.check(f);
    }
}

TEST_F(TrayMenu, MinimiseWithoutATrayIconifiesTheWindowInsteadOfHidingIt) {
    CalendarForm& w = Open("M");
    // With no tray the window is minimised but stays visible, while other windows are still
    // closed.
    t.desktop.SystemTray = false;
    LoadOther("VideoForm");
    OnTrayMenuItem(program, "mnuMinimiseItem");
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.State, WindowState::Minimised);
    EXPECT_EQ(program.forms.LoadedNames(), (std::vector<std::string>{"MediumForm"}));
    OnTrayMenuItem(program, "mnuMaxItem");
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.State, WindowState::Normal);
}

using CalendarKeys = test::CalendarFixture;

TEST_F(CalendarKeys, HelpKeyAndOptionsMenuKeys) {
    Open("S");
    // F1 opens help whatever the shift state; the Menu key with any shift, and F10 with Shift
    // whether or not Ctrl is held, ask for the options menu; F10 alone or with only Ctrl is not
    // handled.
    struct Row {
        int key;
        int shift;
        KeyOutcome outcome;
        int helpOpened;
    };
    const Row rows[] = {
        {kKeyF1, 0, KeyOutcome::Handled, 1},
        {kKeyF1, kShiftMask | kCtrlMask, KeyOutcome::Handled, 1},
        {kKeyMenu, 0, KeyOutcome::OpenOptionsMenu, 0},
        {kKeyMenu, kAltMask, KeyOutcome::OpenOptionsMenu, 0},
        {kKeyF10, kShiftMask, KeyOutcome::OpenOptionsMenu, 0},
        {kKeyF10, kShiftMask | kCtrlMask, KeyOutcome::OpenOptionsMenu, 0},
        {kKeyF10, 0, KeyOutcome::NotHandled, 0},
        {kKeyF10, kCtrlMask, KeyOutcome::NotHandled, 0},
        {113 /* F2 */, 0, KeyOutcome::NotHandled, 0},
        {65 /* A */, kShiftMask, KeyOutcome::NotHandled, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.key << " shift " << row.shift);
        // Reset per row so each row's help count is its own.
        t.desktop.HelpOpened = 0;
        EXPECT_EQ(OnCalendarKeyDown(program, row.key, row.shift), row.outcome);
        EXPECT_EQ(t.desktop.HelpOpened, row.helpOpened);
        // No key may hide the window.
        EXPECT_TRUE(Window().Visible);
    }
}

}  // namespace
}  // namespace brindle
