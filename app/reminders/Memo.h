#pragma once

#include <chrono>
#include <string>

#include "calendar/DayMarkers.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/Forms.h"
#include "reminders/ReminderState.h"

namespace brindle {

inline constexpr const char* kMemoFormName = "frmMemo";

// frmMemo: the heading of a reminder that fired, in two labels (MemoHeadlbl2 under MemoHeadlbl,
// one pixel apart, for a shadow), on a picture cut to its outline by the mask colour. A click
// anywhere on it closes it. Placement in pixels.
struct MemoForm : Form {
    MemoForm();

    LabelControl MemoHeadlbl2;
    LabelControl MemoHeadlbl;
    ShapingControl Formette1;
};

// The memo's size in pixels, and its labels' point size (italic, normal weight).
inline constexpr int kMemoWidth = 330;
inline constexpr int kMemoHeight = 136;
inline constexpr double kMemoLabelPoints = 14.25;

// The loaded memo, or null.
MemoForm* FindMemo(const Forms& forms);
// The memo, loaded (centred on `window`) when it is not; a loaded one stays where it is.
MemoForm& TouchMemo(Forms& forms, const Form& window);
// Places `memo` in the middle of `window`.
void CentreOn(Form& memo, const Form& window);

// The question a click on the memo or the player puts, and its no-time-left form.
std::string DelayedReminderQuestion(int snoozeMinutes);
std::string NoTimeLeftText(const std::string& endTime);

// Offers to remind the user of the watched appointment again in SnoozeMinutes minutes, once per
// firing: nothing unless delayed reminders are on and the reminder has fired. Only Yes with time
// left sets the delayed time; any other answer clears it. When the delayed time would come at or
// after the window's end (or past midnight) there is no time left: the window is closed and the
// user told so. No closes the window. `window` (the calendar window) takes the keyboard focus
// first, when there is one.
enum class DelayedAnswer {
    NotAsked,  // delayed reminders are off, or the reminder has not fired
    Coming,    // Yes with time left: the reminder comes back at the delayed time
    Closed,    // No, or no time was left: the window is closed
};
DelayedAnswer OfferDelayedReminder(ReminderState& state, NextAppointment& next, int snoozeMinutes,
                                   Desktop& desktop, Form* window, std::chrono::seconds now);

}  // namespace brindle
