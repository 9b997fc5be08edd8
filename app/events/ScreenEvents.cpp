#include "events/ScreenEvents.h"

#include "calendar/CalendarCommands.h"
#include "events/Program.h"
#include "reminders/EventScreen.h"
#include "reminders/InfoScreens.h"
#include "reminders/ToDoScreen.h"

namespace brindle {

namespace {

void Fill(Program& p, ToDoForm& screen) {
    FillToDoScreen(screen.TxtToDoDisplay, p.Store.Appointments, p.Keys.TextKey);
}

void Fill(Program& p, EventDisplayForm& screen) {
    screen.TxtEventDisplay.Text = EventScreenText(p.Store.Appointments, p.Keys.TextKey, p.Today(),
                                                  p.desktop.ShortDateFormat());
}

// Screen names the form type, and that type picks the Fill overload. The screen is filled before
// it is placed and shown, so it never appears with old text.
template <class Screen>
void Apply(Program& p, bool show, Screen& (*load)(Forms&), const char* name, ScreenSide side) {
    // One unload covers both a cleared flag and a missing calendar window, since placing a screen
    // needs that window.
    if (!show || !p.CalendarWindow) {
        p.forms.Unload(name);
        return;
    }
    Screen& screen = load(p.forms);
    Fill(p, screen);
    PlaceBesideCalendar(screen, *p.CalendarWindow, p.desktop.Screen(), side);
    p.forms.Show(screen);
}

}  // namespace

void ShowInfoScreens(Program& program) {
    Apply<ToDoForm>(program, program.ShowToDoScreen, LoadToDoScreen, kToDoFormName,
                    ScreenSide::Left);
    Apply<EventDisplayForm>(program, program.ShowEventScreen, LoadEventScreen, kEventFormName,
                            ScreenSide::Right);
}

void FillToDoScreen(Program& program) {
    if (ToDoForm* screen = FindToDoScreen(program.forms))
        Fill(program, *screen);
}

void FillEventScreen(Program& program) {
    if (EventDisplayForm* screen = FindEventScreen(program.forms))
        Fill(program, *screen);
}

void RefreshInfoScreens(Program& program) {
    // A hidden screen is left as it is; it is filled when ShowInfoScreens next shows it.
    if (EventDisplayForm* events = FindEventScreen(program.forms); events && events->Visible)
        Fill(program, *events);
    if (ToDoForm* todo = FindToDoScreen(program.forms); todo && todo->Visible)
        Fill(program, *todo);
}

void MaximiseCalendarWindow(Program& program) {
    if (!program.CalendarWindow)
        return;
    // The window is restored first so that the screens are placed beside it where it now stands.
    RestoreCalendarWindow(program.forms, program.CalendarWindow);
    ShowInfoScreens(program);
}

}  // namespace brindle
