#pragma once

#include <optional>
#include <string>

#include "platform/Clock.h"

namespace brindle {

// What the reminder scanner has done for the appointment it watches.
struct ReminderState {
    // The watched appointment's reminder has fired and has not been answered yet.
    bool ReminderFired = false;
    // A video reminder was started and the scanner has not yet ended it.
    bool ReminderVideoActive = false;
    // The time of day of an accepted delayed reminder ("09:15:00"); empty when none is pending.
    // Kept in Brindle.watch with the watched appointment's window.
    std::string DelayedReminderTime;
    // The record whose heading the memo shows, while the memo is open; -1 otherwise.
    int MemoRecordIndex = -1;
    // The window whose reminder fired last ("date|start|index"): when the clock is set back
    // into it, it does not fire a second time.
    std::string FiredWindow;
    // The window of the reminder the user answered (see ReminderWindowKey), kept in Brindle.watch:
    // a restart inside it does not fire it again. Cleared when the watch is chosen anew.
    std::string AnsweredWindow;
    // The last moment the scanner watched, to find the reminders missed across a gap.
    std::optional<LocalDateTime> LastWatched;
};

}  // namespace brindle
