/*
 * Routes the calendar window's mouse, timer and menu events to the calendar, reminder and player
 * operations; each returns at once when there is no calendar window. A tick first watches for
 * missed reminders and checks the clip's end, then handles a change of date and scans the
 * reminders. RunEvent wraps each handler, so a PlaybackFatal shows its message and then goes
 * through ExitProgram. Exit closes the other windows, offers unsaved appointments, saves the
 * settings and the watched moment, and unloads the calendar window last.
 */
#include "events/Events.h"

#include "calendar/CalendarCommands.h"
#include "calendar/MonthModel.h"
#include "events/PlayerEvents.h"
#include "events/Program.h"
#include "events/ReminderEvents.h"
#include "events/ReminderWatch.h"
#include "events/Screens.h"
#include "events/Settings.h"
#include "events/Views.h"
#include "masklib/Codes.h"
#include "platform/Windows.h"
#include "playback/PlayerControl.h"

namespace brindle {

namespace {

// Asks until the appointments are saved or the user lets them go.
void OfferUnsavedAppointments(Program& program) {
    // The loop ends when a save clears Unsaved, or at once when the file was unreadable, in which
    // case nothing is offered.
    while (program.Store.Unsaved && !program.Store.FileUnreadable) {
        const bool again = program.desktop.AskTryAgain(
            "Some of your appointments are not saved: Brindle could not write them to the "
            "folder \"" +
            program.Data.Path.string() +
            "\". Free some space or make the folder writable, then try again; if you exit now, "
            "those changes are lost.");
        // Declining leaves the changes unsaved, and the exit goes on without them.
        if (!again)
            return;
        SaveAppointments(program);
    }
}

}  // namespace

void OnMonthSelectMouseDown(Program& program, int button) {
    if (program.CalendarWindow)
        StepMonth(MonthViewOf(program), program.Today(), button);
}

void OnYearSelectMouseDown(Program& program, int button) {
    if (program.CalendarWindow)
        StepYear(MonthViewOf(program), program.Today(), button);
}

void OnWindowMouseDown(Program& program, int button) {
    if (program.CalendarWindow && button == masklib::kRightButton)
        GoToToday(MonthViewOf(program), program.Today());
}

void OnCalendarTick(Program& program) {
    if (!program.CalendarWindow)
        return;
    WatchForMissedReminders(program, false);
    CheckClipEnd(program);
    // The steps above may leave no calendar window, so this is checked again before the month view
    // is used.
    if (!program.CalendarWindow)
        return;
    // The day is remembered before CheckDateRollover, so the reminders' new-day handling runs only
    // when the shown today actually moved.
    const int dayBefore = program.Month.TodayDay;
    CheckDateRollover(MonthViewOf(program), EditorShown(program.forms), program.Next,
                      program.Today());
    if (program.Month.TodayDay != dayBefore)
        OnNewDayForReminders(program);
    ScanReminders(program);
}

void RunEvent(Program& program, const std::function<void(Program&)>& handler) {
    try {
        handler(program);
    } catch (const PlaybackFatal& fatal) {
        program.desktop.ShowMessage(fatal.what());
        ExitProgram(program);
    }
}

void ExitProgram(Program& program) {
    if (!program.CalendarWindow)
        return;
    // The name is copied, so it still names the window for the final Unload after the others have
    // closed.
    const std::string name = program.CalendarWindow->Name;
    CloseAllOtherWindows(program.forms, name);
    OfferUnsavedAppointments(program);
    SaveSettings(program);
    // Keeping this moment lets the next start look for missed reminders only from here on.
    program.Reminders.LastWatched = program.clock.Now();
    KeepWatchedMoment(program);
    // The calendar window goes last; with no window left the program ends.
    program.forms.Unload(name);
}

void RestoreCalendarWindow(Program& program) {
    RestoreCalendarWindow(program.forms, program.CalendarWindow);
}

void MinimiseCalendarWindow(Program& program) {
    MinimiseCalendarWindow(program.forms, program.desktop, program.CalendarWindow);
}

void BringToFront(Program& program) {
    BringToFront(program.desktop, program.CalendarWindow);
}

void ComeToFront(Program& program) {
    CalendarForm* w = program.CalendarWindow;
    if (!w)
        return;
    w->State = WindowState::Normal;
    program.forms.Show(*w);
    BringToFront(program.desktop, w);
}

void ShowHelp(Program& program) {
    program.desktop.OpenHelp();
}

}  // namespace brindle
