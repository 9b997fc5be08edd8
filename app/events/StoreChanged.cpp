/*
 * Holds the single follow-up to any change of the store: markers redrawn on the shown month, the
 * reminder watch restarted, and visible side screens refilled.
 */
#include "events/StoreChanged.h"

#include "calendar/DayMarkers.h"
#include "events/Program.h"
#include "events/ScreenEvents.h"

namespace brindle {

void OnStoreChanged(Program& program) {
    if (program.CalendarWindow)
        MarkAppointmentDays(*program.CalendarWindow, program.Store.Appointments,
                            program.Month.ShownMonth, program.Month.ShownYear);
    ResetReminderWatch(program);
    RefreshInfoScreens(program);
}

void ResetReminderWatch(Program& program) {
    // The flag is cleared so that the newly chosen appointment can fire.
    program.Reminders.ReminderFired = false;
    RefreshNextAppointment(program.Next, program.Store.Appointments, program.Today());
}

}  // namespace brindle
