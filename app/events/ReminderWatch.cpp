#include "events/ReminderWatch.h"

#include <string>

#include "calendar/DayMarkers.h"
#include "events/Program.h"
#include "platform/FileIo.h"
#include "platform/FileSet.h"
#include "reminders/Missed.h"

namespace brindle {

void RechooseWatchedAppointment(Program& program) {
    ReminderState& state = program.Reminders;
    state.ReminderFired = false;
    state.FiredWindow.clear();
    const bool answered = !state.AnsweredWindow.empty();
    state.AnsweredWindow.clear();
    RefreshNextAppointment(program.Next, program.Store.Appointments, program.Today());
    if (answered)
        KeepWatchedMoment(program);
}

void KeepWatchedMoment(Program& program) {
    if (!program.Reminders.LastWatched)
        return;
    const std::string text =
        WatchFileText(*program.Reminders.LastWatched, program.Reminders.AnsweredWindow);
    try {
        SaveFileSet(*program.Data.Files, program.Data.Path,
                    {{kWatchFileName, Bytes(text.begin(), text.end())}});
    } catch (const FileError&) {
        // The folder cannot be written; the user has been told so by the data files' saves.
    }
}

}  // namespace brindle
