#pragma once

#include <cstddef>

#include "reminders/Memo.h"

namespace brindle {

struct Program;

// The reminders as the program's events reach them. None does anything without a calendar window.

// The last step of every tick: tests the watched appointment and, when it is due, brings the
// calendar window up, plays its clip and shows its memo; when the window of a started video has
// been left, stops it and returns to the main video when the settings ask for it. A tick while
// the memo is open repeats the memo's attention steps and leaves it as it is. Any failure ends
// the tick without a word (a clip that cannot be started or stopped ends the program).
void ScanReminders(Program& program);

// The day changed and the watched appointment was chosen anew (see ForgetYesterdaysReminder).
void OnNewDayForReminders(Program& program);

// A click anywhere on the memo: closes it (the tray icon comes back) and offers the delayed
// reminder. When no question was put (delayed reminders off) and no delayed reminder is pending,
// the reminder has been answered (KeepAnsweredReminder) and the memo of that record does not
// come back: the record is saved with its memo reminder off.
void OnMemoClick(Program& program);

// How long the memo must have been shown before a key may answer it, so that typing meant for
// another window cannot dismiss a reminder unseen.
inline constexpr int kMemoKeyDelayMs = 1000;
// A key pressed on the memo, shown for `shownMs`: once the delay has passed, Return (13) or the
// space bar (32) answer it as a click does. Tells whether the key answered it.
bool OnMemoKeyDown(Program& program, int keyCode, int shownMs);

// Reminders whose whole window passed while Brindle was not watching are listed once, in one
// window ("Missed while Brindle was not watching"): at start-up, from the moment kept in the
// program folder's Brindle.watch, and on a tick that finds the clock has jumped forward more than
// kWatchGapSeconds since the last one (the machine slept, or the clock was set forward). The
// moment watched is kept in memory on every tick and in Brindle.watch once a minute and on exit.
void WatchForMissedReminders(Program& program, bool atStartUp);

inline constexpr long kWatchGapSeconds = 90;

// The offer to remind again in SnoozeMinutes minutes, on the watched appointment. An answer that
// closes its window answers the reminder (KeepAnsweredReminder); Yes with time left keeps the
// delayed time in Brindle.watch, so that it holds across a restart.
DelayedAnswer OfferDelayedReminder(Program& program);

// The user has answered the reminder of record `index`: its window is kept, in memory and in
// Brindle.watch, so that a restart inside it does not fire it again.
void KeepAnsweredReminder(Program& program, std::size_t index);

}  // namespace brindle
