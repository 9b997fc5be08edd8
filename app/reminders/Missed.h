#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "store/AppointmentList.h"
#include "store/Scrambling.h"

namespace brindle {

// A reminder whose whole window passed while the program was not watching (not running, the
// machine asleep, or the clock set forward over it).
struct MissedReminder {
    std::size_t Index = 0;
    std::string Date;  // as stored
    std::string StartTime;
    std::string EndTime;
    std::string Heading;  // as the user wrote it
};

// The reminders the scanner would have fired between `from` (the last moment it watched) and
// `to` (now), had it watched: on each day, the record the scanner watches for that day (the last
// one stored for the date), when it has a reminder, is not cancelled, and its window
// [start, end) began after `from` and closed by `to`. A window still open at `to` is not missed:
// the scanner fires it. One pass over the store.
std::vector<MissedReminder> FindMissedReminders(const AppointmentList& records,
                                                const ScramblingKeys& keys,
                                                const LocalDateTime& from, const LocalDateTime& to);

// The list the user sees, one line a reminder: date, time, heading.
std::string MissedRemindersText(const std::vector<MissedReminder>& missed);

// The last moment the program watched, as kept in its small state file: "YYYY-MM-DD HH:MM:SS".
std::string WatchedText(const LocalDateTime& moment);
std::optional<LocalDateTime> ReadWatchedText(const std::string& text);

// The whole state file: the moment on its first line; then, when the user has answered the
// watched reminder, "answered " and its window (ReminderWindowKey) on a line; and, while a delayed
// reminder the user asked for is to come, "delayed ", its time of day, a blank and the window of
// the appointment it belongs to. A window holding a line break is not kept; a line cut short,
// or a delayed time that does not read as a time of day, is no answer.
struct WatchFile {
    std::optional<LocalDateTime> Watched;
    std::string AnsweredWindow;
    std::string DelayedReminderTime;
    std::string DelayedWindow;
};
// `file.Watched` must hold the moment.
std::string WatchFileText(const WatchFile& file);
WatchFile ReadWatchFile(const std::string& text);

// Seconds from `a` to `b` on the wall clock (negative when `b` is earlier).
long WallSecondsBetween(const LocalDateTime& a, const LocalDateTime& b);

inline constexpr const char* kWatchFileName = "Brindle.watch";

}  // namespace brindle
