#pragma once

#include <filesystem>

#include "calendar/CalendarForm.h"
#include "calendar/DayMarkers.h"
#include "calendar/MonthState.h"
#include "editor/EditorState.h"
#include "platform/Clock.h"
#include "platform/DataFiles.h"
#include "platform/Desktop.h"
#include "platform/FileSystem.h"
#include "platform/Forms.h"
#include "platform/Registry.h"
#include "playback/PlayerState.h"
#include "reminders/ReminderState.h"
#include "store/AppointmentStore.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

namespace brindle {

// Everything the program holds while it runs, and the platform services it uses: it gathers the
// state each subsystem owns. The event handlers receive it and hand each operation what it works
// on; a test builds a fresh one around fakes.
struct Program {
    // The data files live in the program folder.
    Program(std::filesystem::path programFolder, Clock& clock, Desktop& desktop,
            FileSystem& files = RealFileSystem())
        : Program(programFolder, programFolder, clock, desktop, files) {}
    // The data files live in `dataFolder` (see DataHomeFor).
    Program(std::filesystem::path programFolder, std::filesystem::path dataFolder, Clock& clock,
            Desktop& desktop, FileSystem& files = RealFileSystem())
        : ProgramFolder(std::move(programFolder)),
          clock(clock),
          desktop(desktop),
          Data{std::move(dataFolder), &files} {}

    // Where the program and what it ships (pictures, help, designs) are.
    std::filesystem::path ProgramFolder;
    Clock& clock;
    Desktop& desktop;
    Registry* registry = &SystemRegistry();
    Forms forms;

    DataFolder Data;
    SettingsRecord Settings;
    ScramblingKeys Keys;

    CalendarForm* CalendarWindow = nullptr;
    MonthState Month;
    AppointmentStore Store;
    NextAppointment Next;
    EditorState Editor;
    PlayerFlags Player;
    ReminderState Reminders;
    bool ShowToDoScreen = false;
    bool ShowEventScreen = false;

    std::chrono::year_month_day Today() const { return clock.Now().Date; }
};

}  // namespace brindle
