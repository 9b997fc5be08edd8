#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "startup/Settings.h"
#include "store/AppointmentRecord.h"
#include "store/Scrambling.h"

namespace brindle {

struct CalendarForm;

// The shown month and today (month model).
struct MonthState {
    std::int16_t ShownMonth = 0;
    std::int16_t ShownYear = 0;
    std::int16_t TodayDay = 0;
    std::int16_t TodayMonth = 0;
    std::int16_t TodayYear = 0;
};

// The appointment store: Appointments[0..AppointmentCount], the top slot a blank spare.
struct AppointmentStore {
    std::vector<AppointmentRecord> Appointments{AppointmentRecord{}};
    AppointmentRecord WorkingAppointment;
    std::int16_t FoundIndex = 0;
    bool FileUnreadable = false;  // Details.amc could not be read, so it must not be written over
};

// The next appointment, as the reminder scanner watches it.
struct NextAppointment {
    std::int16_t NextAppointmentIndex = 0;
    std::int16_t NextDay = 0;
    std::int16_t NextMonth = 0;
    std::int16_t NextYear = 0;
    std::string NextStartTime;
    std::string NextEndTime;
};

// Player flags: -1 true, 0 false.
struct PlayerFlags {
    std::int16_t PlayerPlaying = 0;
    std::int16_t PlayerPaused = 0;
    std::int16_t FullScreenActive = 0;
    std::int16_t PlayerClickCount = 0;
};

struct ReminderState {
    std::int16_t ReminderFired = 0;
};

// Everything the program holds while it runs, and the platform services it uses. The operations
// receive it by reference; a test builds a fresh one around fakes.
struct Program {
    Program(std::filesystem::path programFolder, Clock& clock, Desktop& desktop)
        : ProgramFolder(std::move(programFolder)), clock(clock), desktop(desktop) {}

    std::filesystem::path ProgramFolder;
    Clock& clock;
    Desktop& desktop;
    Forms forms;

    SettingsRecord Settings;
    ScramblingKeys Keys;
    bool StorageWarned = false;  // the user has been told the folder cannot be written

    CalendarForm* CalendarWindow = nullptr;
    MonthState Month;
    AppointmentStore Store;
    NextAppointment Next;
    PlayerFlags Player;
    ReminderState Reminders;
    std::int16_t ShowToDoScreen = 0;
    std::int16_t ShowEventScreen = 0;
};

}  // namespace brindle
