/*
 * Tests the to-do and event screens shown beside the calendar window. The two show flags decide
 * which screens are loaded. The tests cover their placement and locked text, how they react to
 * tray minimise and maximise and to closing the editor, and how to-do text is chosen. The
 * fixture's Add helper writes scrambled records the way the store keeps them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorForm.h"
#include "events/EditorEvents.h"
#include "events/ScreenEvents.h"
#include "events/TrayMenu.h"
#include "fakes/CalendarFixture.h"
#include "fakes/FakePlayer.h"
#include "reminders/EventScreen.h"
#include "reminders/InfoScreens.h"
#include "reminders/ToDoScreen.h"
#include "store/Scrambling.h"

namespace brindle {
namespace {

// Opens calendar windows with a fake movie player attached, and gives short helpers for adding
// records and reading the screens' text.
struct InfoScreens : test::CalendarFixture {
    CalendarForm& Open(const char* letter) {
        CalendarForm& w = CalendarFixture::Open(letter);
        w.MoviePlayer = &player;
        return w;
    }
    // t's clock says 10 March 2025.
    void Add(const std::string& date, const std::string& heading, const std::string& body = "") {
        AppointmentRecord r;
        r.EventDate = date;
        r.Heading = EncodeText(program.Keys.TextKey, heading);
        r.Body = EncodeText(program.Keys.TextKey, body);
        auto& list = program.Store.Appointments;
        // Fills the blank record at the end of the list and then appends a new blank, so a blank
        // spare always stays last. This needs the list to hold at least one record.
        list.Set(list.size() - 1, r);
        list.push_back({});
    }
    // The pointer from the Find call is used without a check, so the event screen must already be
    // loaded.
    std::string Events() { return FindEventScreen(program.forms)->TxtEventDisplay.Text; }
    // The pointer from the Find call is used without a check, so the to-do screen must already be
    // loaded.
    std::string ToDo() { return FindToDoScreen(program.forms)->TxtToDoDisplay.Text; }
    void Both(bool show) {
        program.ShowToDoScreen = show;
        program.ShowEventScreen = show;
    }
    ~InfoScreens() override { program.forms.Collect(); }
    test::FakePlayer player;
};

TEST_F(InfoScreens, TheFlagsShowFilledScreensBesideTheCalendarWindowOrUnloadThem) {
    CalendarForm& w = Open("L");
    // A record dated 00/00/00 feeds the to-do screen from its body. The heading is left empty.
    Add("00/00/00", "", "Buy milk\r\nFix bike");
    Add("11/03/2025", "Dentist");
    Both(true);
    ShowInfoScreens(program);

    ToDoForm* todo = FindToDoScreen(program.forms);
    EventDisplayForm* events = FindEventScreen(program.forms);
    ASSERT_TRUE(todo && events);
    EXPECT_TRUE(todo->Visible && events->Visible);
    EXPECT_FALSE(todo->Modal || events->Modal);
    EXPECT_EQ(ToDo(), "Buy milk\r\nFix bike");
    // Each event line holds the date as year-month-day, five spaces, the heading and CRLF, all
    // after the fixed heading text.
    EXPECT_EQ(Events(), std::string(kEventScreenHeading) + "2025-03-11     Dentist\r\n");
    // Beside the window, level with it, clear of it and on the screen.
    EXPECT_EQ(todo->Left + todo->Width + kInfoScreenGap, w.Left);
    EXPECT_EQ(events->Left, w.Left + w.Width + kInfoScreenGap);
    EXPECT_EQ(todo->Top, w.Top);
    EXPECT_EQ(events->Height, w.Height);
    EXPECT_GE(todo->Left, 0);
    EXPECT_LE(events->Left + events->Width, t.desktop.ScreenSizeValue.Width);
    EXPECT_TRUE(todo->TxtToDoDisplay.Locked && events->TxtEventDisplay.Locked);

    // Clearing one flag unloads only that screen. Clearing both leaves the calendar window as the
    // only loaded form.
    program.ShowToDoScreen = false;
    ShowInfoScreens(program);
    EXPECT_EQ(FindToDoScreen(program.forms), nullptr);
    EXPECT_NE(FindEventScreen(program.forms), nullptr);
    program.ShowEventScreen = false;
    ShowInfoScreens(program);
    EXPECT_EQ(program.forms.LoadedNames(), std::vector<std::string>{"LargeForm"});
}

TEST_F(InfoScreens, MinimiseClosesThemAndMaximiseReopensThemFilledAfresh) {
    Open("M");
    Add("12/03/2025", "Before");
    Both(true);
    ShowInfoScreens(program);
    // Opens the editor on day 4. The minimise that follows unloads it along with both screens.
    OnDaySelectDblClick(program, 4);
    OnTrayMenuItem(program, "mnuMinimiseItem");
    EXPECT_EQ(program.forms.LoadedNames(), std::vector<std::string>{"MediumForm"});

    // A record added while everything is hidden shows up after maximise, so the screens are filled
    // afresh rather than restored.
    Add("13/03/2025", "While hidden");
    OnTrayMenuItem(program, "mnuMaxItem");
    EXPECT_TRUE(Window().Visible);
    EXPECT_FALSE(program.forms.IsLoaded(kEditorFormName));
    ASSERT_NE(FindEventScreen(program.forms), nullptr);
    EXPECT_TRUE(FindEventScreen(program.forms)->Visible);
    EXPECT_TRUE(FindToDoScreen(program.forms)->Visible);
    EXPECT_EQ(Events(), std::string(kEventScreenHeading) +
                            "2025-03-12     Before\r\n2025-03-13     While hidden\r\n");
}

TEST_F(InfoScreens, ClosingTheEditorRefillsTheVisibleScreensOnly) {
    Open("L");
    Add("00/00/00", "", "old list");
    Both(true);
    ShowInfoScreens(program);
    // The to-do screen is hidden but stays loaded, so the refill can be shown to skip it.
    program.forms.Hide(*FindToDoScreen(program.forms));

    Add("14/03/2025", "New");
    // Rewrites record 0's body in place, through a changed copy of the stored record.
    program.Store.Appointments.Set(0, [&] {
        AppointmentRecord r = program.Store.Appointments.Get(0);
        r.Body = EncodeText(program.Keys.TextKey, "new list");
        return r;
    }());
    OnDaySelectDblClick(program, 13);
    OnEditorClose(program);

    EXPECT_EQ(Events(), std::string(kEventScreenHeading) + "2025-03-14     New\r\n");
    EXPECT_EQ(ToDo(), "old list");                       // hidden: not refilled
    EXPECT_TRUE(program.forms.IsLoaded(kToDoFormName));  // the screens outlive the editor
}

TEST_F(InfoScreens, WithoutAMainVideoRecordTheToDoScreenKeepsItsText) {
    TextBoxControl box;
    box.Text = "as before";
    // A list holding only one blank record gives nothing to fill, so the function returns false
    // and leaves the box untouched.
    AppointmentList records{AppointmentRecord{}};
    EXPECT_FALSE(FillToDoScreen(box, records, program.Keys.TextKey));
    EXPECT_EQ(box.Text, "as before");

    AppointmentRecord first, second;
    first.EventDate = second.EventDate = "00/00/00";
    first.Body = EncodeText(program.Keys.TextKey, "<b>first</b>");
    second.Body = EncodeText(program.Keys.TextKey, "second");
    // With a blank record at index 0, the first 00/00/00 record's body wins. Its text is copied as
    // is, markup included.
    records = AppointmentList{AppointmentRecord{}, first, second};
    EXPECT_TRUE(FillToDoScreen(box, records, program.Keys.TextKey));
    EXPECT_EQ(box.Text, "<b>first</b>");
}

// Each row gives the calendar's left edge and width, the screen width and the side to prefer. The
// screen goes beside the calendar across the gap on that side, or on the other side when that side
// has no room. When neither side has room, it goes against the screen edge on the preferred side.
TEST(InfoScreenPlacement, KeepsToItsSideWhereThereIsRoom) {
    struct Row {
        const char* what;
        double calendarLeft, calendarWidth;
        int screenWidth;
        ScreenSide side;
        double left;
    };
    const double w = kInfoScreenWidth, gap = kInfoScreenGap;
    const Row rows[] = {
        {"room on the right", 275, 730, 1280, ScreenSide::Right, 275 + 730 + gap},
        {"room on the left", 275, 730, 1280, ScreenSide::Left, 275 - gap - w},
        {"none on the right: left", 500, 730, 1280, ScreenSide::Right, 500 - gap - w},
        {"none on the left: right", 10, 500, 1280, ScreenSide::Left, 10 + 500 + gap},
        {"none at all, left: the screen's left edge", 100, 730, 1000, ScreenSide::Left, 0},
        {"none at all, right: the screen's right edge", 100, 730, 1000, ScreenSide::Right,
         1000 - w},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Form calendar("LargeForm");
        calendar.Left = row.calendarLeft;
        calendar.Width = row.calendarWidth;
        calendar.Top = 40;
        calendar.Height = 600;
        EventDisplayForm screen;
        // The screen height here is 1024.
        PlaceBesideCalendar(screen, calendar, {row.screenWidth, 1024}, row.side);
        EXPECT_EQ(screen.Left, row.left);
        EXPECT_EQ(screen.Top, 40);
        EXPECT_EQ(screen.Height, 600);
        // The text box fills the inside of the outline.
        EXPECT_LT(screen.TxtEventDisplay.Top + screen.TxtEventDisplay.Height, screen.Height);
        // The text box must take up most of the 600-unit height.
        EXPECT_GT(screen.TxtEventDisplay.Height, 400);
    }
}

}  // namespace
}  // namespace brindle
