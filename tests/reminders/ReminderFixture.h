#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/DayMarkers.h"
#include "calendar/MonthModel.h"
#include "events/EditorEvents.h"
#include "events/Events.h"
#include "events/ReminderEvents.h"
#include "events/ReminderWatch.h"
#include "events/Settings.h"
#include "events/Startup.h"
#include "fakes/CalendarFixture.h"
#include "fakes/FakePlayer.h"
#include "reminders/Memo.h"
#include "store/DateText.h"
#include "store/Scrambling.h"

namespace brindle::test {

// The large calendar window open on 10 March 2025 with a player whose clips last a minute, the
// main video record at index 0, and reminders added by the test; the clock is moved by hand and
// every tick is the window's real tick.
struct ReminderFixture : CalendarFixture {
    static constexpr const char* kMainClip = "/clips/main.avi";
    static constexpr const char* kClip = "/clips/reminder.avi";

    ReminderFixture() {
        At(8, 0, 0);
        Open("L");
        GetToday(program.Month, Today());
        player.DurationValue = 60;
        Window().MoviePlayer = &player;
        program.Settings.SnoozeMinutes = 10;
        program.Settings.AutoReturn = 1;
        t.desktop.Files = {kMainClip, kClip};
        player.Existing = &t.desktop.Files;  // a missing clip is refused, as the real player does
        AppointmentRecord main;
        main.EventDate = kMainVideoDate;
        main.VideoFile = EncodeText(program.Keys.PathKey, kMainClip);
        records = {main};
        Store();
    }
    ~ReminderFixture() override { program.forms.Collect(); }

    void At(int hour, int minute, int second, int day = 10) {
        t.clock.Set(2025, 3, day, hour, minute, second);
    }
    // An appointment on `day` of March 2025, stored after the ones before it.
    AppointmentRecord& Add(int day, const char* start, const char* end, bool video, bool memo,
                           const char* heading = "Dentist") {
        AppointmentRecord r;
        r.EventDate = MakeDateText(day, 3, 2025);
        r.StartTime = start;
        r.EndTime = end;
        r.VideoReminder = video ? 1 : 0;
        r.MemoReminder = memo ? 1 : 0;
        r.Heading = EncodeText(program.Keys.TextKey, heading);
        r.VideoFile = EncodeText(program.Keys.PathKey, kClip);
        r.ClipEnd = 30;
        records.push_back(r);
        return records.back();
    }
    // The records into the store (with the blank spare) and its files, and the watched
    // appointment chosen anew, as saving in the editor and closing it do.
    void Store() {
        std::vector<AppointmentRecord> all = records;
        all.emplace_back();
        program.Store.Appointments = AppointmentList(all);
        program.Settings.AppointmentCount = static_cast<std::int16_t>(records.size());
        SaveAppointments(program);
        ResetReminderWatch();
    }
    void ResetReminderWatch() { brindle::RechooseWatchedAppointment(program); }
    // The program ended without a word (every window gone, nothing saved on the way out) and
    // started again on its folder: what it knows comes from the files alone.
    void Restart() {
        for (const std::string& name : program.forms.LoadedNames())
            program.forms.Unload(name);
        program.forms.Collect();
        program.CalendarWindow = nullptr;
        program.Reminders = ReminderState{};
        program.Player = PlayerFlags{};
        program.Editor = EditorState{};
        RunStartup(program);
        Window().MoviePlayer = &player;
    }
    void Tick() { OnCalendarTick(program); }
    void TickAt(int hour, int minute, int second, int day = 10) {
        At(hour, minute, second, day);
        Tick();
    }

    MemoForm* Memo() { return FindMemo(program.forms); }
    bool MemoShown() { return Memo() && Memo()->Visible; }
    int Plays() const {
        int n = 0;
        for (const std::string& call : player.Calls)
            n += call == "Play";
        return n;
    }
    bool TrayIconShown() { return Window().cSysTray1.InTray; }
    std::int16_t MemoFlag(std::size_t i) { return program.Store.Appointments.Get(i).MemoReminder; }

    // A player with no file has nothing to play.
    struct ClipPlayer : FakePlayer {
        double Duration() const override { return FileName().empty() ? 0 : DurationValue; }
    };

    std::vector<AppointmentRecord> records;
    ClipPlayer player;
};

}  // namespace brindle::test
