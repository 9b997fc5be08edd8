/*
 * Decides, once per tick, what the reminder of the single watched appointment needs.
 * ScanWatchedAppointment reads that record through a view, folds a pending delayed time into
 * `next`, and tests the window against the clock with ReminderDue. ReminderState carries what must
 * survive between ticks, so the same state object has to be passed on every call.
 * ForgetYesterdaysReminder resets that state when a day ends. An unreadable time or a bad index
 * surfaces as ReminderScanFailed.
 */
#include "reminders/Scanner.h"

#include <cstdio>

#include "store/TimeText.h"

namespace brindle {

namespace {

constexpr long kSecondsPerDay = 24L * 60 * 60;

int TimeOf(const std::string& text) {
    const std::optional<int> seconds = ReadTimeOfDay(text);
    if (!seconds)
        throw ReminderScanFailed("not a time of day: " + text);
    return *seconds;
}

}  // namespace

std::string ReminderWindowKey(const AppointmentView& r, std::size_t index) {
    return std::string(r.EventDate) + "|" + std::string(r.StartTime) + "|" +
           std::string(r.EndTime) + "|" + std::to_string(index);
}

std::string TimeText(long seconds) {
    // Worked: -60 stays -60 after the remainder, then becomes 86340, written "23:59:00"; 90061
    // wraps to 3661, written "01:01:01". The result always fits the 16-byte buffer.
    seconds %= kSecondsPerDay;
    if (seconds < 0)
        seconds += kSecondsPerDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

bool ReminderDue(const NextAppointment& next, const LocalDateTime& now) {
    if (next.NextDay != now.Day() || next.NextMonth != now.Month() || next.NextYear != now.Year())
        return false;
    const long time = static_cast<long>(now.TimeOfDay.count());
    // A window whose end is at or before its start contains no time of day, so it is never due.
    return TimeOf(next.NextStartTime) <= time && TimeOf(next.NextEndTime) > time;
}

ScanResult ScanWatchedAppointment(const AppointmentList& records, NextAppointment& next,
                                  ReminderState& state, std::string& editorOpenedDate,
                                  bool editorVisible, const LocalDateTime& now) {
    if (next.NextAppointmentIndex < 0 ||
        static_cast<std::size_t>(next.NextAppointmentIndex) >= records.size())
        throw ReminderScanFailed("the watched appointment is outside the store");
    ScanResult result;
    result.Index = static_cast<std::size_t>(next.NextAppointmentIndex);
    const AppointmentView r = records.View(result.Index);

    // This runs before the early returns below, so a delayed time is dropped or applied even on
    // ticks that fire nothing. An applied delayed start also changes `next` for the caller.
    if (r.EventDate == editorOpenedDate) {
        editorOpenedDate.clear();
        state.DelayedReminderTime.clear();
    } else if (!state.DelayedReminderTime.empty()) {
        next.NextStartTime = state.DelayedReminderTime;
    }
    if (r.EventDate.empty() || editorVisible || r.Cancelled != 0 ||
        (r.VideoReminder != 1 && r.MemoReminder != 1))
        return result;

    if (ReminderDue(next, now)) {
        // The answered key is built from the stored start and end, not from a delayed start, so an
        // answer also covers the delayed firing of that window.
        if (!state.AnsweredWindow.empty() &&
            ReminderWindowKey(r, result.Index) == state.AnsweredWindow)
            return result;
        // Unlike ReminderWindowKey, this key uses the start actually watched. With a delayed
        // 09:15:00 on record 3 it reads "date|09:15:00|3", a different window from the 09:00:00
        // one already fired.
        const std::string window = std::string(r.EventDate) + "|" + next.NextStartTime + "|" +
                                   std::to_string(result.Index);
        if (!state.ReminderFired && window != state.FiredWindow) {
            state.ReminderFired = true;
            state.FiredWindow = window;
            result.StartVideo = r.VideoReminder == 1;
        }
        // Set on every due tick, unlike StartVideo, so the caller can keep the memo up.
        result.ShowMemo = r.MemoReminder == 1;
    } else if (state.ReminderVideoActive) {
        // ReminderVideoActive is left as it is here; clearing ReminderFired lets the next due
        // window fire.
        state.ReminderFired = false;
        result.EndVideo = true;
    }
    return result;
}

void ForgetYesterdaysReminder(ReminderState& state) {
    // FiredWindow and AnsweredWindow are kept. Both include the date, so neither can match a
    // window on another day.
    state.ReminderFired = false;
    state.DelayedReminderTime.clear();
}

}  // namespace brindle
