#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "calendar/DayMarkers.h"
#include "platform/Clock.h"
#include "reminders/ReminderState.h"
#include "store/AppointmentList.h"

namespace brindle {

// A tick of the scanner could not be carried out: the watched index lies outside the store, or a
// time of the reminder window does not read as a time of day. The tick ends without a word.
class ReminderScanFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What one tick of the scanner leaves for its caller to carry out on the windows and the player.
struct ScanResult {
    std::size_t Index = 0;    // the watched record
    bool StartVideo = false;  // the first due tick of a video reminder: play its clip
    bool ShowMemo = false;    // a due tick of a memo reminder: show (or keep showing) its memo
    bool EndVideo = false;    // the window of a started video reminder has been left
};

// The flags and times of one tick, reading only the watched record (records[next's index]):
// the delayed-reminder bookkeeping (a day opened in the editor drops a pending delayed reminder,
// otherwise a pending one moves the window's start), then nothing while the record has no date,
// the editor is shown, the record is cancelled or has no reminder; then the due test. The first
// due tick sets ReminderFired; leaving the window of a started video clears it. A due window the
// user has answered (state.AnsweredWindow) fires nothing.
// `editorOpenedDate` is the date the editor was last opened for (cleared once it has dropped a
// pending delayed reminder). Raises ReminderScanFailed.
ScanResult ScanWatchedAppointment(const AppointmentList& records, NextAppointment& next,
                                  ReminderState& state, std::string& editorOpenedDate,
                                  bool editorVisible, const LocalDateTime& now);

// Whether `now` lies in the watched appointment's window: its date is today, start <= now < end,
// times compared as times of day. Raises ReminderScanFailed when a time does not read.
bool ReminderDue(const NextAppointment& next, const LocalDateTime& now);

// The window of record `index` as it is stored ("date|start|end|index"), to know an answered
// reminder again after a restart.
std::string ReminderWindowKey(const AppointmentView& record, std::size_t index);

// A time of day (seconds after midnight, taken modulo a day) as a time text: "09:05:00".
std::string TimeText(long seconds);

// A new day has begun and the watched appointment was chosen anew: what belonged to yesterday's
// reminder (its unanswered firing, a pending delayed time) no longer holds it back. A video still
// running from yesterday stays marked, so the next tick ends it.
void ForgetYesterdaysReminder(ReminderState& state);

}  // namespace brindle
