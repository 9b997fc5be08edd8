#include "calendar/CalendarCommands.h"

#include "calendar/CalendarForm.h"
#include "platform/Windows.h"

namespace brindle {

void BringToFront(Desktop& desktop, CalendarForm* window) {
    if (!window)
        return;
    desktop.SetTopmost(*window, true);
    desktop.SetTopmost(*window, false);
}

void RestoreCalendarWindow(Forms& forms, CalendarForm* w) {
    if (!w)
        return;
    w->State = WindowState::Normal;
    forms.Show(*w);
    CloseAllOtherWindows(forms, w->Name);
}

void MinimiseCalendarWindow(Forms& forms, CalendarForm* w) {
    if (!w)
        return;
    w->State = WindowState::Minimised;
    forms.Hide(*w);
    CloseAllOtherWindows(forms, w->Name);
}

}  // namespace brindle
