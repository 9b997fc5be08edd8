/*
 * Turns keys pressed on a calendar window into calendar moves, help, the options menu or the
 * remaining key handling. F1 and the menu keys are checked first, so held modifiers never block
 * them. Navigation keys need a calendar window and neither Ctrl nor Alt. Any key they do not take
 * passes to HandleCalendarKey.
 */
#include "events/CalendarKeys.h"

#include "calendar/MonthModel.h"
#include "events/EditorEvents.h"
#include "events/Events.h"
#include "events/PlayerEvents.h"
#include "events/Preferences.h"
#include "events/Program.h"
#include "masklib/Codes.h"

namespace brindle {

namespace {

// The letter P: the preferences, as a click on their picture.
constexpr int kKeyPreferences = 'P';

// The keys that move through the calendar or open what a click on it opens; false for any other
// key.
bool NavigateCalendar(Program& program, int keyCode) {
    // A view is built for each key over the shown month, the window and the appointments; the
    // moves update program.Month through it.
    const MonthView view{program.Month, *program.CalendarWindow, program.Store.Appointments};
    switch (keyCode) {
        case masklib::kKeyLeft:
            MoveDayFocus(view, program.Today(), -1);
            return true;
        case masklib::kKeyRight:
            MoveDayFocus(view, program.Today(), 1);
            return true;
        case masklib::kKeyUp:
            MoveDayFocus(view, program.Today(), -7);
            return true;
        case masklib::kKeyDown:
            MoveDayFocus(view, program.Today(), 7);
            return true;
        case masklib::kKeyPageUp:
            StepShownMonth(view, program.Today(), -1);
            return true;
        case masklib::kKeyPageDown:
            StepShownMonth(view, program.Today(), 1);
            return true;
        case masklib::kKeyHome:
            GoToToday(view, program.Today());
            // The focus goes to today's day of the month, so the 5th gives FocusedDay 5.
            program.Month.FocusedDay =
                static_cast<int>(static_cast<unsigned>(program.Today().day()));
            return true;
        case kKeyPreferences:
            OnPreferencesPictureClick(program);
            return true;
        case masklib::kKeyReturn:
            // The editor takes a zero-based day index, hence FocusedDay - 1; focused day 1 opens
            // index 0.
            program.Month.FocusedDay = DayFocusStart(program.Month);
            OnDaySelectDblClick(program, program.Month.FocusedDay - 1);
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyOutcome OnCalendarKeyDown(Program& program, int keyCode, int shift) {
    if (keyCode == masklib::kKeyF1) {
        ShowHelp(program);
        return KeyOutcome::Handled;
    }
    if (keyCode == masklib::kKeyMenu ||
        (keyCode == masklib::kKeyF10 && (shift & masklib::kShiftMask)))
        return KeyOutcome::OpenOptionsMenu;
    // A key refused here, or pressed while Ctrl or Alt is held, still reaches HandleCalendarKey.
    if (program.CalendarWindow && !(shift & (masklib::kCtrlMask | masklib::kAltMask)) &&
        NavigateCalendar(program, keyCode))
        return KeyOutcome::Handled;
    return HandleCalendarKey(program, keyCode) ? KeyOutcome::Handled : KeyOutcome::NotHandled;
}

}  // namespace brindle
