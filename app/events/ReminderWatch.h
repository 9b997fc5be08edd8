#pragma once

namespace brindle {

struct Program;

// The watched appointment chosen anew by the user (closing the editor or the preferences): a
// reminder fired or answered before may fire again while its window lasts. A clock set back
// alone never clears the fired window.
void RechooseWatchedAppointment(Program& program);

// Writes the moment last watched, and the answered window, to Brindle.watch; a failure only means
// a later start lists less.
void KeepWatchedMoment(Program& program);

}  // namespace brindle
