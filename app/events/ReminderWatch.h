#pragma once

namespace brindle {

struct Program;

// The watched appointment chosen anew by the user (closing the editor or the preferences): a
// reminder fired or answered before may fire again while its window lasts, at once when a
// pending delayed reminder does not move its start. A clock set back alone never clears the
// fired window, and a restart alone never clears the answer (Brindle.watch keeps it).
void RechooseWatchedAppointment(Program& program);

// Writes Brindle.watch, the one place it is written: the moment last watched, the answered
// window and a pending delayed reminder with the window of the appointment watched now. A failure
// only means a later start lists less.
void KeepWatchedMoment(Program& program);

}  // namespace brindle
