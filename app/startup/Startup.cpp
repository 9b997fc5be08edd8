/*
 * Brings the program up in a fixed order and manages which forms stay loaded. RunStartup reads the
 * settings, shows the calendar window of the stored size, draws today's month, resets the run
 * state, and then loads and marks the appointments. ShowCalendarWindow and CurrentSizeLetter tie
 * the settings' letter to the shown form's name. The Close helpers unload forms by name through
 * program.forms.
 */
#include "startup/Startup.h"

#include <memory>

#include "Program.h"
#include "calendar/CalendarForm.h"
#include "calendar/CalendarWindow.h"
#include "calendar/DayMarkers.h"
#include "calendar/MonthModel.h"
#include "calendar/MonthRendering.h"
#include "startup/Settings.h"
#include "store/AppointmentStore.h"

namespace brindle {

void RunStartup(Program& program) {
    program.desktop.RegisterHelpFile((program.ProgramFolder / kHelpFileName).string());
    std::string letter;
    ReadSettings(program, letter);
    // An empty letter, or any value other than L, M or S, shows the large window.
    if (letter != "L" && letter != "M" && letter != "S")
        letter = "L";
    ShowCalendarWindow(program, letter);
    std::int16_t day = 0, month = 0, year = 0;
    GetToday(program, day, month, year);
    DrawMonth(program, month, year);
    PlaceDayIndicator(program, day);
    // ResetRunState cuts the store to one record, so it has to run before LoadAppointments.
    ResetRunState(program);
    LoadAppointments(program);
    MarkAppointmentDays(program, month, year);
    RefreshNextAppointment(program);
}

void ShowCalendarWindow(Program& program, const std::string& letter) {
    // Cleared first so that, for a letter other than L, M or S, no form is shown, the window stays
    // null and SaveSettings then stores an empty letter.
    program.CalendarWindow = nullptr;
    for (const char* size : {"L", "M", "S"}) {
        if (letter != size)
            continue;
        const CalendarDesign& design = DesignFor(size[0]);
        // A form of that design that is already loaded is reused rather than loaded again.
        auto* form = dynamic_cast<CalendarForm*>(program.forms.Find(design.FormName));
        if (!form)
            form = &LoadCalendarWindow(program, design);
        program.forms.Show(*form);
        program.CalendarWindow = form;
    }
    SaveSettings(program);
}

std::string CurrentSizeLetter(const Program& program) {
    if (!program.CalendarWindow)
        return {};
    const std::string& name = program.CalendarWindow->Name;
    if (name == "LargeForm")
        return "L";
    if (name == "MediumForm")
        return "M";
    if (name == "SmallForm")
        return "S";
    return {};
}

void ResetRunState(Program& program) {
    program.Player.FullScreenActive = 0;
    program.Player.PlayerPaused = 0;
    program.Player.PlayerPlaying = 0;
    if (program.CalendarWindow)
        program.CalendarWindow->Timer1.Enabled = true;
    program.Store.Appointments.resize(1);
    program.Reminders.ReminderFired = 0;
}

void CloseOtherWindows(Program& program, const std::string& name) {
    for (const std::string& other : program.forms.LoadedNames()) {
        if (other != name && other != kToDoFormName && other != kEventFormName) {
            program.forms.Unload(other);
        }
    }
}

void CloseAllOtherWindows(Program& program, const std::string& name) {
    for (const std::string& other : program.forms.LoadedNames()) {
        if (other != name)
            program.forms.Unload(other);
    }
}

void KeepOnlyCalendarWindow(Program& program) {
    if (program.CalendarWindow)
        CloseOtherWindows(program, program.CalendarWindow->Name);
}

}  // namespace brindle
