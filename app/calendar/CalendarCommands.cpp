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

void MinimiseCalendarWindow(Forms& forms, Desktop& desktop, CalendarForm* w) {
    if (!w)
        return;
    w->State = WindowState::Minimised;
    // Without a tray there would be no way back to a hidden window: it stays shown, iconified.
    if (desktop.HasSystemTray())
        forms.Hide(*w);
    else
        forms.Show(*w);
    CloseAllOtherWindows(forms, w->Name);
}

}  // namespace brindle
