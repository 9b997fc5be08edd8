/*
 * Handles the about box: opening it centred and modal, closing it by unloading, and starting the
 * system information tool.
 */
#include "events/AboutEvents.h"

#include "about/AboutForm.h"
#include "about/SystemInfo.h"
#include "events/Program.h"

namespace brindle {

void ShowAbout(Program& program) {
    // Does nothing while no calendar window exists.
    if (!program.CalendarWindow)
        return;
    AboutForm& about = LoadAbout(program.forms);
    const ScreenSize screen = program.desktop.Screen();
    about.Left = (screen.Width - about.Width) / 2;
    about.Top = (screen.Height - about.Height) / 2;
    program.forms.Show(about, true);
}

void OnAboutOk(Program& program) {
    program.forms.Unload(kAboutFormName);
}

void OnAboutSysInfo(Program& program) {
    StartSysInfo(*program.registry, program.desktop);
}

}  // namespace brindle
