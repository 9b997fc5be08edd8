#include "events/ReminderWatch.h"

#include <string>

#include "calendar/DayMarkers.h"
#include "events/Program.h"
#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "reminders/Missed.h"
#include "reminders/Scanner.h"

namespace brindle {

void RechooseWatchedAppointment(Program& program) {
    ReminderState& state = program.Reminders;
    state.ReminderFired = false;
    state.FiredWindow.clear();
    const bool answered = !state.AnsweredWindow.empty();
    state.AnsweredWindow.clear();
    RefreshNextAppointment(program.Next, program.Store.Appointments, program.Today());
    // A pending delayed reminder stays, now with the appointment watched from here on.
    if (answered || !state.DelayedReminderTime.empty())
        KeepWatchedMoment(program);
}

void KeepWatchedMoment(Program& program) {
    const ReminderState& state = program.Reminders;
    if (!state.LastWatched)
        return;
    WatchFile kept{state.LastWatched, state.AnsweredWindow, state.DelayedReminderTime, {}};
    const int index = program.Next.NextAppointmentIndex;
    const AppointmentList& records = program.Store.Appointments;
    if (!kept.DelayedReminderTime.empty() && index >= 0 &&
        static_cast<std::size_t>(index) < records.size())
        kept.DelayedWindow =
            ReminderWindowKey(records.View(static_cast<std::size_t>(index)), index);
    const std::string text = WatchFileText(kept);
    try {
        SaveFileSet(*program.Data.Files, program.Data.Path,
                    {{kWatchFileName, Bytes(text.begin(), text.end())}});
    } catch (const FileError&) {
        // The folder cannot be written; the user has been told so by the data files' saves.
    }
}

}  // namespace brindle
