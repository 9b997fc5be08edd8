#include "reminders/Memo.h"

#include <memory>

#include "reminders/Scanner.h"
#include "store/TimeText.h"

namespace brindle {

namespace {

constexpr long kSecondsPerDay = 24L * 60 * 60;

}  // namespace

MemoForm::MemoForm() : Form(kMemoFormName) {
    Width = kMemoWidth;
    Height = kMemoHeight;
    PlaceTwips(MemoHeadlbl2, 370, 830, 4200, 360);
    PlaceTwips(MemoHeadlbl, 360, 840, 4200, 360);
}

MemoForm* FindMemo(const Forms& forms) {
    return forms.Find<MemoForm>(kMemoFormName);
}

void CentreOn(Form& memo, const Form& window) {
    memo.Top = window.Top + (window.Height - memo.Height) / 2;
    memo.Left = window.Left + (window.Width - memo.Width) / 2;
}

MemoForm& TouchMemo(Forms& forms, const Form& window) {
    if (MemoForm* memo = FindMemo(forms))
        return *memo;
    auto memo = std::make_unique<MemoForm>();
    CentreOn(*memo, window);
    return forms.Load(std::move(memo));
}

std::string DelayedReminderQuestion(int snoozeMinutes) {
    return "Do you wish to be reminded of this event in " + std::to_string(snoozeMinutes) +
           " minutes.";
}

std::string NoTimeLeftText(const std::string& endTime) {
    return "This Event Finishes at " + endTime +
           "\r\nTherefore there is no Time Left for a Delayed Reminder";
}

DelayedAnswer OfferDelayedReminder(ReminderState& state, NextAppointment& next, int snoozeMinutes,
                                   Desktop& desktop, Form* window, std::chrono::seconds now) {
    if (snoozeMinutes == 0 || !state.ReminderFired)
        return DelayedAnswer::NotAsked;
    const long time = static_cast<long>(now.count());
    const long delayed = time + 60L * snoozeMinutes;
    std::string question = DelayedReminderQuestion(snoozeMinutes);
    if (window)
        desktop.SetFocus(*window);
    // A delayed time past midnight lies after every end; an end that does not read leaves no
    // room either.
    const std::optional<int> end = ReadTimeOfDay(next.NextEndTime);
    const bool timeLeft = delayed < kSecondsPerDay && end && delayed < *end;
    if (!timeLeft) {
        question = NoTimeLeftText(next.NextEndTime);
        next.NextEndTime = TimeText(time);
    }
    state.ReminderFired = false;
    const bool yes = desktop.AskYesNo(question);
    if (yes && timeLeft) {
        state.DelayedReminderTime = TimeText(delayed);
        return DelayedAnswer::Coming;
    }
    if (!yes)
        next.NextEndTime = next.NextStartTime;
    // Nothing is to come: a delayed time kept now would move the start of the window that
    // choosing the appointment anew restores, and hold back the reminder that should fire then.
    state.DelayedReminderTime.clear();
    return DelayedAnswer::Closed;
}

}  // namespace brindle
