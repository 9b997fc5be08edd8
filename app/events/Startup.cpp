/*
 * Runs the program's start. The order of its steps matters: leftover saves are settled before any
 * file is read, the calendar window exists before the month is drawn on it, and the settings save
 * held back while the count is pending is made only after LoadAppointments has checked that count.
 * After the store is loaded, its markers, side screens and missed reminders are brought up.
 */
#include "events/Startup.h"

#include "calendar/CalendarWindow.h"
#include "calendar/MonthModel.h"
#include "calendar/MonthRendering.h"
#include "events/EditorEvents.h"
#include "events/PlayerEvents.h"
#include "events/Program.h"
#include "events/ReminderEvents.h"
#include "events/ScreenEvents.h"
#include "events/Screens.h"
#include "events/Settings.h"
#include "events/StoreChanged.h"
#include "platform/FileIo.h"
#include "reminders/Missed.h"
#include "store/AppointmentFile.h"

namespace brindle {

namespace {

// A save cut short by a crash is finished (or undone) before anything is read, and the program's
// own temporary files left by one are removed.
void FinishInterruptedSaves(Program& program) {
    // A failure is reported once and start-up goes on with what the files hold.
    try {
        FinishInterruptedSave(*program.Data.Files, program.Data.Path,
                              {kSettingsFileName, kAppointmentFileName, kWatchFileName});
    } catch (const FileError& e) {
        program.desktop.ShowMessage(
            std::string("Brindle could not finish saving your settings and appointments the "
                        "last time it ran. It shows what that save held; the files in the folder "
                        "are complete once Brindle can write there again.\n\n") +
            e.what());
    }
}

}  // namespace

void RunStartup(Program& program) {
    FinishInterruptedSaves(program);
    program.desktop.RegisterHelpFile((program.ProgramFolder / kHelpFileName).string());
    std::string letter;
    ReadSettings(program, letter);
    // Any other letter, including the empty one from a failed read, opens the large window. For
    // example, "X" becomes "L".
    if (letter != "L" && letter != "M" && letter != "S")
        letter = "L";
    OpenCalendarOnToday(program, letter);
    SaveSettings(program);  // the one ShowCalendarWindow held back until the count was checked
    LoadMainVideo(program);
    OnStoreChanged(program);
    ShowInfoScreens(program);
    WatchForMissedReminders(program, true);
}

void OpenCalendarOnToday(Program& program, const std::string& letter) {
    ShowCalendarWindow(program, letter);
    // Today's date goes into the month state before drawing, because DrawMonth and
    // PlaceDayIndicator take it from there.
    GetToday(program.Month, program.Today());
    const MonthState& m = program.Month;
    if (program.CalendarWindow) {
        DrawMonth(*program.CalendarWindow, m.TodayMonth, m.TodayYear);
        PlaceDayIndicator(*program.CalendarWindow, m.TodayDay);
    }
    ResetRunState(program);
    // ResetRunState has already cut the store to one record, so the load starts from that record
    // alone.
    LoadAppointments(program.Store, program.Settings, program.Data, program.desktop);
}

void ShowCalendarWindow(Program& program, const std::string& letter) {
    // It is cleared first, so a letter other than L, M or S leaves no window current.
    program.CalendarWindow = nullptr;
    // At most one pass gets past the check, the one whose letter matches. An already loaded form
    // of that design is reused instead of being loaded again.
    for (const char* size : {"L", "M", "S"}) {
        if (letter != size)
            continue;
        const CalendarDesign& design = DesignFor(size[0]);
        auto* form = program.forms.Find<CalendarForm>(design.FormName);
        if (form)
            program.CalendarWindow = form;
        else
            form = &LoadCalendarWindow(program.forms, program.desktop, program.CalendarWindow,
                                       design, kSideScreens);
        program.forms.Show(*form);
        program.CalendarWindow = form;
    }
    // While the count is pending this save writes nothing, so at start-up the real write is the
    // one RunStartup makes after the load.
    SaveSettings(program);
}

void ResetRunState(Program& program) {
    program.Player.FullScreenActive = false;
    program.Player.PlayerPaused = false;
    program.Player.PlayerPlaying = false;
    if (program.CalendarWindow)
        program.CalendarWindow->Timer1.Enabled = true;
    // The store is cut to a single record before the appointment file is read into it.
    program.Store.Appointments.resize(1);
    program.Reminders.ReminderFired = false;
}

}  // namespace brindle
