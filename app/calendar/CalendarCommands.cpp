#include "calendar/CalendarCommands.h"

#include "Program.h"
#include "calendar/CalendarForm.h"
#include "startup/Settings.h"
#include "startup/Startup.h"

namespace brindle {

void BringToFront(Program& program) {
    if (!program.CalendarWindow)
        return;
    program.desktop.SetTopmost(*program.CalendarWindow, true);
    program.desktop.SetTopmost(*program.CalendarWindow, false);
}

void ExitProgram(Program& program) {
    if (!program.CalendarWindow)
        return;
    const std::string name = program.CalendarWindow->Name;
    CloseAllOtherWindows(program, name);
    SaveSettings(program);
    program.forms.Unload(name);
}

void RestoreCalendarWindow(Program& program) {
    CalendarForm* w = program.CalendarWindow;
    if (!w)
        return;
    w->State = WindowState::Normal;
    program.forms.Show(*w);
    CloseAllOtherWindows(program, w->Name);
}

void MinimiseCalendarWindow(Program& program) {
    CalendarForm* w = program.CalendarWindow;
    if (!w)
        return;
    w->State = WindowState::Minimised;
    // Without a tray there would be no way back to a hidden window: it stays shown, iconified.
    if (program.desktop.HasSystemTray())
        program.forms.Hide(*w);
    else
        program.forms.Show(*w);
    CloseAllOtherWindows(program, w->Name);
}

void ShowHelp(Program& program) {
    program.desktop.OpenHelp();
}

}  // namespace brindle
