// The calendar window's player as the program drives it: notifications, the tick, the space bar,
// fatal failures and the main video at start-up.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorForm.h"
#include "events/CalendarKeys.h"
#include "events/EditorEvents.h"
#include "events/Events.h"
#include "events/PlayerEvents.h"
#include "events/PlayerNotifications.h"
#include "events/Settings.h"
#include "fakes/CalendarFixture.h"
#include "masklib/Codes.h"
#include "playback/EditorVideoControls.h"
#include "playback/PlayerControl.h"
#include "playback/PlayerFixture.h"
#include "reminders/InfoScreens.h"
#include "store/AppointmentFile.h"

namespace brindle {
namespace {

using namespace masklib;  // the key and shift codes

using Strings = std::vector<std::string>;

// An editor form with the two controls that follow the player.
struct EditorStandIn : Form, EditorVideoControls {
    EditorStandIn() : Form(kEditorFormName) {}
    CheckBoxControl& FullScreenCheck() override { return chkFullScreen; }
    SliderControl& PositionSlider() override { return slider; }
    CheckBoxControl chkFullScreen;
    SliderControl slider;
};

struct PlayerEvents : test::CalendarFixture {
    // Every test starts with a window open, a player ten units long, and a working clip from 1 to
    // 4.
    PlayerEvents() {
        Open("L");
        player.DurationValue = 10;
        Window().MoviePlayer = &player;
        AppointmentRecord& clip = program.Store.WorkingAppointment;
        clip.ClipStart = 1;
        clip.ClipEnd = 4;
    }
    ~PlayerEvents() override { program.forms.Collect(); }

    EditorStandIn& LoadEditor(bool shown = true) {
        auto& editor = program.forms.Load(std::make_unique<EditorStandIn>());
        editor.Visible = shown;
        return editor;
    }
    // Program ended: no window left, the settings saved on the way out.
    void ExpectEndedNormally() {
        EXPECT_EQ(program.CalendarWindow, nullptr);
        EXPECT_TRUE(program.forms.LoadedNames().empty());
        EXPECT_EQ(t.folder.Read("VOD.amc").size(), 13u);
    }

    // FailOn names player calls that fail; Calls logs each call's name in order.
    test::FailingPlayer player;
};

// 3.9 is still before ClipEnd 4, so nothing happens. At 4.3 the tick stops, then seeks back to
// ClipStart 1.0. Calls is cleared so that only this tick's calls are compared.
TEST_F(PlayerEvents, TickEndsAPlayingClipAtItsEndPointEveryOtherTickLeavesIt) {
    PlayClip(program);
    ASSERT_TRUE(program.Player.PlayerPlaying);
    player.Position = 3.9;
    OnCalendarTick(program);
    EXPECT_TRUE(program.Player.PlayerPlaying);
    player.Position = 4.3;
    player.Calls.clear();
    OnCalendarTick(program);
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_EQ(player.Calls, (Strings{"Stop", "SetPos"}));
    EXPECT_EQ(player.Position, 1.0);
}

// With no player, PlayClip leaves PlayerPlaying false instead of failing.
TEST_F(PlayerEvents, TickWithoutAPlayerStillFollowsTheDate) {
    Window().MoviePlayer = nullptr;
    EXPECT_NO_THROW(OnCalendarTick(program));
    EXPECT_NO_THROW(PlayClip(program));
    EXPECT_FALSE(program.Player.PlayerPlaying);
}

// Space seeks to the clip start and plays. Shift+Space is still handled and pauses, leaving
// PlayerPaused set. A letter key is NotHandled.
TEST_F(PlayerEvents, SpaceBarReachesThePlayerThroughTheCalendarKeys) {
    EXPECT_EQ(OnCalendarKeyDown(program, kKeySpace, 0), KeyOutcome::Handled);
    EXPECT_TRUE(program.Player.PlayerPlaying);
    EXPECT_EQ(OnCalendarKeyDown(program, kKeySpace, kShiftMask), KeyOutcome::Handled);
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_TRUE(program.Player.PlayerPaused);
    EXPECT_EQ(player.Calls, (Strings{"SetPos", "Play", "Pause"}));
    EXPECT_EQ(OnCalendarKeyDown(program, 65, 0), KeyOutcome::NotHandled);
}

// The first click focuses the player before seeking and playing. The third stops, and stopping
// ends with a seek back to the start.
TEST_F(PlayerEvents, ClicksTakeTheFocusThenToggle) {
    OnPlayerClick(program);
    EXPECT_EQ(player.Calls, (Strings{"SetFocus", "SetPos", "Play"}));
    OnPlayerClick(program);  // the delayed-reminder offer: no reminder pending, nothing happens
    EXPECT_TRUE(program.Player.PlayerPlaying);
    OnPlayerClick(program);
    EXPECT_FALSE(program.Player.PlayerPlaying);
    EXPECT_EQ(player.Calls.back(), "SetPos");
}

// A failing call inside a notification handler throws nothing and shows no message. It unloads the
// memo but leaves the calendar window ("LargeForm") and the to-do form.
TEST_F(PlayerEvents, AFailingNotificationClosesTheOtherWindowsButNotTheScreens) {
    struct Row {
        const char* failing;
        std::function<void(Program&)> notify;
    };
    const Row rows[] = {
        {"SetFocus", [](Program& p) { OnPlayerClick(p); }},
        {"SetFocus", [](Program& p) { OnPlayerMouseDown(p, 2, 0, 10, 10); }},
        {"Stop",
         [](Program& p) {
             p.Player.PlayerPlaying = true;
             OnPlayerEndOfStream(p);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        LoadOther("frmMemo");
        LoadOther(kToDoFormName);
        player.FailOn = {row.failing};
        row.notify(program);
        EXPECT_EQ(program.forms.LoadedNames(), (Strings{"LargeForm", kToDoFormName}));
        EXPECT_TRUE(t.desktop.Messages.empty());
        program.forms.Unload(kToDoFormName);
    }
}

// Called directly, these operations throw PlaybackFatal and leave the window and the messages as
// they were. PlayerPlaying is set so that StopClip reaches the player's Stop.
TEST_F(PlayerEvents, AClipThatCannotStartOrStopLeavesTheOperationAndEndsNothingOnItsWay) {
    player.FailOn = {"Play", "Stop"};
    EXPECT_THROW(PlayClip(program), PlaybackFatal);
    program.Player.PlayerPlaying = true;
    EXPECT_THROW(StopClip(program), PlaybackFatal);
    EXPECT_THROW(OnPlayerClick(program), PlaybackFatal);
    EXPECT_EQ(program.CalendarWindow, &Window());
    EXPECT_TRUE(t.desktop.Messages.empty());
}

// Only RunEvent turns PlaybackFatal into an exit: one message, a question to retry the unsaved
// store (answered yes), every form unloaded, and the settings and appointments written.
TEST_F(PlayerEvents, AClipThatCannotStartOrStopEndsTheProgramThroughItsNormalExit) {
    struct Row {
        const char* failing;
        std::function<void(Program&)> act;
        const char* message;
    };
    const Row rows[] = {
        {"Play", [](Program& p) { PlayClip(p); }, kPlayFailedMessage},
        {"Play", [](Program& p) { OnCalendarKeyDown(p, kKeySpace, 0); }, kPlayFailedMessage},
        {"Play", [](Program& p) { OnPlayerClick(p); }, kPlayFailedMessage},
        {"Stop",
         [](Program& p) {
             p.Player.PlayerPlaying = true;
             StopClip(p);
         },
         kStopFailedMessage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // Each row ends its program, so each row needs its own.
        test::TestProgram other;
        // A fresh program for each row: the row ends it.
        Program& p = other.program;
        ShowCalendarWindow(p, "M");
        test::FailingPlayer failing;
        failing.DurationValue = 10;
        failing.FailOn = {row.failing};
        p.CalendarWindow->MoviePlayer = &failing;
        p.forms.Load(std::make_unique<Form>(kToDoFormName));
        AppointmentRecord kept;
        kept.EventDate = "5/03/2024";
        p.Store.WorkingAppointment = kept;
        // The record is put into the store and marked unsaved, so the exit's save has something to
        // write and must ask first.
        StoreWorkingAppointment(p.Store, p.Settings);
        // An earlier save failed: leaving asks to try again, and this time the save works.
        p.Store.Unsaved = true;
        other.desktop.TryAgainAnswers = {true};
        RunEvent(p, row.act);
        EXPECT_EQ(other.desktop.Questions.size(), 1u);
        EXPECT_EQ(other.desktop.Messages, (Strings{row.message}));
        EXPECT_EQ(p.CalendarWindow, nullptr);
        EXPECT_TRUE(p.forms.LoadedNames().empty());
        // The settings were saved, and so was the appointment the store had not written.
        EXPECT_EQ(other.folder.Read("VOD.amc").size(), 13u);
        EXPECT_FALSE(p.Store.Unsaved);
        // Decoding with a count of 1 reads back the one stored record.
        EXPECT_EQ(DecodeAppointmentFile(other.folder.Read("Details.amc"), 1).Records.EventDate(0),
                  "5/03/2024");
        p.forms.Collect();
    }
}

// Without an editor, a position is ignored. With one, the slider rounds to the nearest whole
// number with ties to even: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0, 120.51 gives 121. A full-screen
// clip disables the check box, and stopping it unloads a shown editor and leaves the window
// visible with Formette1 transparent.
TEST_F(PlayerEvents, TheEditorsBoxAndSliderFollowThePlayerWhileItIsLoaded) {
    OnPlayerPosition(program, 3.0);  // no editor: nothing to follow
    EditorStandIn& editor = LoadEditor();
    for (auto [at, value] : {std::pair{2.5, 2}, {3.5, 4}, {7.49, 7}, {0.5, 0}, {120.51, 121}}) {
        OnPlayerPosition(program, at);
        EXPECT_EQ(editor.slider.Value, value) << at;
    }
    program.Store.WorkingAppointment.FullScreen = 1;
    PlayClip(program);
    EXPECT_FALSE(editor.chkFullScreen.Enabled);
    // Stopping a full-screen clip closes the shown editor.
    StopClip(program);
    EXPECT_FALSE(program.forms.IsLoaded(kEditorFormName));
    EXPECT_TRUE(Window().Visible);
    EXPECT_TRUE(Window().Formette1.Transparent);
}

struct MainVideo : PlayerEvents {
    // Replaces the store with a day record, the main video record dated kMainVideoDate, and an
    // empty last record. Video paths are stored encoded with program.Keys.PathKey, so loading must
    // decode them.
    void PutMainVideo(const std::string& path, float clipStart = 1.5f) {
        AppointmentRecord day;
        day.EventDate = "5/03/2024";
        day.VideoFile = EncodeText(program.Keys.PathKey, "/v/day.mpg");
        AppointmentRecord main;
        main.EventDate = kMainVideoDate;
        main.VideoFile = EncodeText(program.Keys.PathKey, path);
        main.ClipStart = clipStart;
        main.ClipEnd = 9;
        main.VideoAspect = 1;
        program.Store.Appointments.resize(0);
        program.Store.Appointments.push_back(day);
        program.Store.Appointments.push_back(main);
        program.Store.Appointments.push_back(AppointmentRecord{});
    }
};

// The file must be listed in desktop.Files to count as present. The whole main record becomes the
// working appointment, and the player starts at its ClipStart of 1.5 with the aspect flag set.
TEST_F(MainVideo, ItsClipGoesIntoThePlayerAtItsStart) {
    PutMainVideo("/v/main.mpg");
    t.desktop.Files.insert("/v/main.mpg");
    LoadMainVideo(program);
    EXPECT_EQ(program.Store.WorkingAppointment.EventDate, kMainVideoDate);
    EXPECT_EQ(program.Store.WorkingAppointment.ClipEnd, 9.0f);
    EXPECT_EQ(player.FileName(), "/v/main.mpg");
    EXPECT_EQ(player.Position, 1.5);
    EXPECT_TRUE(player.AspectRatio());
    EXPECT_TRUE(t.desktop.Messages.empty());
}

// A file that is there but that the player refuses is told as such, with the player's reason.
TEST_F(MainVideo, AMissingFileEmptiesThePlayerAndSaysSoAnEmptyOneSaysNothing) {
    // An unlisted file gives the missing message, and a listed one the player refuses gives its
    // reason. An empty path says nothing. In every row the player is left with no file. FailOn is
    // cleared first, so the FileName check itself does not fail.
    struct Row {
        const char* path;
        bool playerFails;
        Strings told;
    };
    for (const Row& row :
         {Row{"/v/gone.mpg", false, {"The Video File has been moved or is missing."}},
          Row{"/v/broken.mpg", true, {"The Video File cannot be played.\nFileName failed"}},
          Row{"", false, {}}}) {
        SCOPED_TRACE(row.path);
        t.desktop.Messages.clear();
        PutMainVideo(row.path);
        if (row.playerFails) {
            t.desktop.Files.insert(row.path);
            player.FailOn = {"FileName"};
        }
        LoadMainVideo(program);
        player.FailOn.clear();
        EXPECT_EQ(player.FileName(), "");
        EXPECT_EQ(t.desktop.Messages, row.told);
    }
}

// With only one record there is no main video record: the working appointment keeps its heading
// and the player gets no call.
TEST_F(MainVideo, NoMainVideoRecordLeavesEverythingAlone) {
    program.Store.WorkingAppointment.Heading = "kept";
    program.Store.Appointments.resize(1);
    LoadMainVideo(program);
    EXPECT_EQ(program.Store.WorkingAppointment.Heading, "kept");
    EXPECT_TRUE(player.Calls.empty());
}

// The count of 2 covers the day and main records but not the empty last one. Both files are copied
// to a fresh program. The observer hands over a player as the calendar form loads, because
// start-up loads the main video into it.
TEST_F(MainVideo, StartUpPutsItIntoThePlayer) {
    // Written as a previous run left it; start-up reads the file into a fresh store.
    PutMainVideo("/v/main.mpg");
    t.desktop.Files.insert("/v/main.mpg");
    program.Settings.AppointmentCount = 2;
    ASSERT_TRUE(SaveAppointments(program));
    test::TestProgram fresh;
    fresh.folder.Write("Details.amc", t.folder.Read("Details.amc"));
    fresh.folder.Write("VOD.amc", t.folder.Read("VOD.amc"));
    fresh.desktop.Files.insert("/v/main.mpg");
    // The window's player exists as soon as the window does, as on the real desktop.
    struct GivesPlayer : FormsObserver {
        test::FakePlayer* player;
        // Only the calendar form gets the player; other loaded forms are ignored.
        void FormLoaded(Form& f) override {
            if (auto* w = dynamic_cast<CalendarForm*>(&f))
                w->MoviePlayer = player;
        }
        void FormShown(Form&) override {}
        void FormUnloaded(Form&) override {}
    } gives;
    test::FakePlayer fresher;
    gives.player = &fresher;
    fresh.program.forms.SetObserver(&gives);
    RunStartup(fresh.program);
    fresh.program.forms.SetObserver(nullptr);
    EXPECT_EQ(fresher.FileName(), "/v/main.mpg");
    EXPECT_EQ(fresh.program.Store.WorkingAppointment.EventDate, kMainVideoDate);
}

}  // namespace
}  // namespace brindle
