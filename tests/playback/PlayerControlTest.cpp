// The player operations of the calendar window, on a fake player.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/CalendarWindow.h"
#include "masklib/Codes.h"
#include "playback/PlayerControl.h"
#include "playback/PlayerFixture.h"

namespace brindle {
namespace {

using namespace masklib;  // the key and shift codes

using Strings = std::vector<std::string>;
using Player = test::PlayerFixture;

// The flags decide whether a play seeks: from idle (neither playing nor paused) PlayClip seeks to
// the clip start, 2 here, and then plays; once paused, by Pause or by Stop, it only plays from
// where the player stands.
TEST_F(Player, PlayFromIdleSeeksToClipStartThenResumesAfterPauseOrStopWithoutSeeking) {
    PlayClip(View());
    EXPECT_EQ(Calls(), (Strings{"SetPos", "Play"}));
    EXPECT_EQ(player.Position, 2.0);
    EXPECT_TRUE(flags.PlayerPlaying);
    EXPECT_FALSE(flags.PlayerPaused);

    // Moved ahead so that the resume can show that no seek happens.
    player.Position = 5;
    Clear();
    PauseClip(flags, player);
    EXPECT_EQ(Calls(), (Strings{"Pause"}));
    EXPECT_FALSE(flags.PlayerPlaying);
    EXPECT_TRUE(flags.PlayerPaused);

    Clear();
    PlayClip(View());
    EXPECT_EQ(Calls(), (Strings{"Play"}));
    EXPECT_EQ(player.Position, 5.0);
    EXPECT_TRUE(flags.PlayerPlaying);
    EXPECT_FALSE(flags.PlayerPaused);

    // Stop rewinds; the play after it resumes there, with no second seek.
    Clear();
    StopClip(View());
    // Stop rewinds to the start and leaves the paused flag set, which is what lets the next play
    // skip its seek.
    EXPECT_EQ(Calls(), (Strings{"Stop", "SetPos"}));
    EXPECT_EQ(player.Position, 2.0);
    EXPECT_FALSE(flags.PlayerPlaying);
    EXPECT_TRUE(flags.PlayerPaused);
    Clear();
    PlayClip(View());
    EXPECT_EQ(Calls(), (Strings{"Play"}));

    // After the end of a clip that does not loop, the next play seeks to ClipStart first.
    player.Position = 8;
    // At position 8 the tick ends the non-looping clip and clears both flags, so the next play
    // starts from idle again.
    CheckClipEnd(View());
    EXPECT_FALSE(flags.PlayerPlaying);
    EXPECT_FALSE(flags.PlayerPaused);
    player.Position = 8;
    Clear();
    PlayClip(View());
    EXPECT_EQ(Calls(), (Strings{"SetPos", "Play"}));
    EXPECT_EQ(player.Position, 2.0);
}

// A duration of 0 or below leaves nothing to play: no player call, the flags unchanged (paused
// stays set), no full screen, yet the Full Screen box is enabled again since no full-screen clip
// plays.
TEST_F(Player, NothingPlayableStartsNothingButTheFullScreenBoxIsStillSet) {
    for (double duration : {0.0, -1.0}) {
        player.DurationValue = duration;
        clip.FullScreen = 1;
        chkFullScreen.Enabled = false;
        flags.PlayerPaused = true;
        PlayClip(View());
        EXPECT_TRUE(Calls().empty());
        EXPECT_FALSE(flags.PlayerPlaying);
        EXPECT_TRUE(flags.PlayerPaused);
        EXPECT_FALSE(flags.FullScreenActive);
        EXPECT_TRUE(chkFullScreen.Enabled);
    }
}

// The end-of-clip rule, reached by the tick at ClipEnd and by the player at the end of the file.
TEST_F(Player, EndOfClipLoopsOrStopsAndLeavesFullScreenOnlyWhenItStops) {
    // Every combination of which side notices the end, looping, and full screen; a loop plays
    // again and then seeks (Play, SetPos), a stop is Stop then SetPos, and both end at the clip
    // start 2.
    struct Row {
        bool byTick;
        std::int16_t loop;
        std::int16_t fullScreen;
        Strings calls;
        bool playing;
        bool fullScreenAfter;
    };
    const Row rows[] = {
        {true, 0, 0, {"Stop", "SetPos"}, false, false},
        {true, 1, 0, {"Play", "SetPos"}, true, false},
        {true, 0, 1, {"Stop", "SetPos"}, false, false},
        {true, 1, 1, {"Play", "SetPos"}, true, true},
        {false, 0, 0, {"Stop", "SetPos"}, false, false},
        {false, 1, 0, {"Play", "SetPos"}, true, false},
        {false, 0, 1, {"Stop", "SetPos"}, false, false},
        {false, 1, 1, {"Play", "SetPos"}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << (row.byTick ? "tick" : "player") << " loop "
                                          << row.loop << " full screen " << row.fullScreen);
        // Reset for each row, together with a fresh play, so that the rows do not depend on one
        // another.
        flags = {};
        clip.LoopVideo = row.loop;
        clip.FullScreen = row.fullScreen;
        PlayClip(View());
        EXPECT_EQ(flags.FullScreenActive, row.fullScreen == 1);
        // Past the clip end, so the tick sees the clip as ended.
        player.Position = 8.5;
        Clear();
        if (row.byTick)
            CheckClipEnd(View());
        else
            ClipFinished(View());
        EXPECT_EQ(Calls(), row.calls);
        EXPECT_EQ(player.Position, 2.0);
        EXPECT_EQ(flags.PlayerPlaying, row.playing);
        EXPECT_FALSE(flags.PlayerPaused);
        EXPECT_EQ(flags.FullScreenActive, row.fullScreenAfter);
        // The window is transparent except while full screen lasts, which here is only for a
        // looping full-screen clip.
        EXPECT_EQ(window->Formette1.Transparent, !row.fullScreenAfter);
        EXPECT_EQ(window->State,
                  row.fullScreenAfter ? WindowState::Maximised : WindowState::Normal);
        EXPECT_TRUE(window->Visible);
        // Left here so that the next row starts out of full screen.
        if (flags.FullScreenActive)
            LeaveFullScreen(flags, PlayerWindowOf(*window), player, forms, clip);
    }
}

// Positions up to 7.99 fall short of the end, and a paused clip at 9 is not playing, so neither
// case makes a player call.
TEST_F(Player, TickLeavesAClipAloneBeforeItsEndOrWhenItIsNotPlaying) {
    PlayClip(View());
    for (double at : {0.0, 2.0, 7.99}) {
        player.Position = at;
        Clear();
        CheckClipEnd(View());
        EXPECT_TRUE(Calls().empty()) << at;
        EXPECT_TRUE(flags.PlayerPlaying);
    }
    PauseClip(flags, player);
    player.Position = 9;
    Clear();
    CheckClipEnd(View());
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(flags.PlayerPaused);
}

// With ClipEnd at the file's end, both the tick and the player's own end fire; whichever comes
// second must find the clip already ended, which gives one Stop, SetPos and one exit from full
// screen.
TEST_F(Player, AClipEndingAtTheEndOfTheFileEndsOnceWhicheverNoticesFirst) {
    clip.ClipEnd = 10;
    clip.FullScreen = 1;
    for (bool tickFirst : {true, false}) {
        SCOPED_TRACE(tickFirst ? "tick first" : "player first");
        flags = {};
        PlayClip(View());
        player.Position = 10;
        watch.seen.clear();
        Clear();
        if (tickFirst) {
            CheckClipEnd(View());
            ClipFinished(View());
        } else {
            ClipFinished(View());
            CheckClipEnd(View());
        }
        EXPECT_EQ(Calls(), (Strings{"Stop", "SetPos"}));
        EXPECT_EQ(watch.seen.size(), 2u);  // left full screen once: hidden, shown
        EXPECT_FALSE(flags.PlayerPlaying);
    }
}

// The player's end restarts a looping clip at 2, so the tick that follows sees a position short of
// ClipEnd and leaves the clip playing.
TEST_F(Player, AStartedSecondLoopIsNotEndedAgainByTheLateTick) {
    clip.ClipEnd = 10;
    clip.LoopVideo = 1;
    PlayClip(View());
    player.Position = 10;
    ClipFinished(View());
    EXPECT_EQ(player.Position, 2.0);
    Clear();
    CheckClipEnd(View());
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(flags.PlayerPlaying);
}

// Full screen puts the player at 0,0 over the whole screen, maximises the window and drops its
// shape; leaving it hides the window first, then shows it shaped and normal with the player at the
// home placement that HomePlacementPerSize gives for L.
TEST_F(Player, FullScreenCoversTheScreenUnshapedAndComesBackHiddenToItsHomePlacement) {
    clip.FullScreen = 1;
    clip.VideoAspect = 1;
    PlayClip(View());
    EXPECT_TRUE(flags.FullScreenActive);
    EXPECT_FALSE(window->Formette1.Transparent);
    EXPECT_EQ(window->State, WindowState::Maximised);
    EXPECT_EQ(player.Left(), 0.0);
    EXPECT_EQ(player.Top(), 0.0);
    EXPECT_EQ(player.Width(), kScreen.Width);
    EXPECT_EQ(player.Height(), kScreen.Height);
    EXPECT_FALSE(chkFullScreen.Enabled);

    // Pausing stays full screen.
    PauseClip(flags, player);
    EXPECT_TRUE(flags.FullScreenActive);
    PlayClip(View());

    const double left = window->Left, top = window->Top;
    watch.seen.clear();
    StopClip(View());
    ASSERT_EQ(watch.seen.size(), 2u);
    // Hidden while still full screen; shown again shaped, normal and with the player at home.
    EXPECT_FALSE(watch.seen[0].visible);
    EXPECT_EQ(watch.seen[0].playerWidth, kScreen.Width);
    EXPECT_FALSE(watch.seen[0].shaped);
    EXPECT_TRUE(watch.seen[1].visible);
    EXPECT_TRUE(watch.seen[1].shaped);
    EXPECT_EQ(watch.seen[1].state, WindowState::Normal);
    EXPECT_EQ(watch.seen[1].playerLeft, 106.0);
    EXPECT_NEAR(watch.seen[1].playerTop, 110.667, 0.001);
    EXPECT_EQ(watch.seen[1].playerWidth, 516);
    EXPECT_EQ(watch.seen[1].playerHeight, 377);
    // The window itself keeps its place.
    EXPECT_EQ(window->Left, left);
    EXPECT_EQ(window->Top, top);
    EXPECT_FALSE(flags.FullScreenActive);
    // The aspect follows the clip's VideoAspect of 1 again.
    EXPECT_TRUE(player.AspectRatio());
    EXPECT_TRUE(chkFullScreen.Enabled);
}

// A full-screen clip that ends by itself (at its end point on a tick, or at the file's end)
// gives the editor's "Full Screen" box back, as the Stop button does.
TEST_F(Player, AFullScreenClipEndingByItselfEnablesTheFullScreenBoxAgain) {
    // The two ways a clip ends by itself: the player reporting the file's end, and a tick at
    // exactly ClipEnd, which shows that a clip ends at ClipEnd itself and not only beyond it.
    const std::function<void(const PlayerView&)> endings[] = {
        [](const PlayerView& v) { ClipFinished(v); },
        [this](const PlayerView& v) {
            player.SetPos(clip.ClipEnd);
            CheckClipEnd(v);
        },
    };
    for (const auto& end : endings) {
        flags = {};
        clip.FullScreen = 1;
        PlayClip(View());
        ASSERT_FALSE(chkFullScreen.Enabled);
        end(View());
        EXPECT_FALSE(flags.PlayerPlaying);
        EXPECT_TRUE(chkFullScreen.Enabled);
    }
}

TEST_F(Player, HomePlacementPerSize) {
    struct Row {
        char size;
        double left, top;
        int width, height;
    };
    // The player's home placement for each window size letter; lefts and tops are fractional, so
    // they are compared within 0.001.
    const Row rows[] = {
        {'L', 106, 110.667, 516, 377},
        {'M', 68.667, 72.333, 330, 239},
        {'S', 52.667, 54.333, 245, 178},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        PutWindow(row.size);
        EXPECT_EQ(CurrentSizeLetter(window), std::string(1, row.size));
        flags = {};
        clip.FullScreen = 1;
        PlayClip(View());
        // Ending a full-screen clip puts the player back at the home placement of the current
        // size.
        ClipFinished(View());
        EXPECT_NEAR(player.Left(), row.left, 0.001);
        EXPECT_NEAR(player.Top(), row.top, 0.001);
        EXPECT_EQ(player.Width(), row.width);
        EXPECT_EQ(player.Height(), row.height);
    }
}

// Out of full screen, PlacePlayer sizes the player for home whatever its size was (10 by 10 here);
// in full screen it keeps the screen's size and position, and the aspect follows VideoAspect 0 to
// off.
TEST_F(Player, PlacePlayerSizesForHomeButOnlySetsTheAspectInFullScreen) {
    player.ResizeControl(10, 10);
    clip.VideoAspect = 1;
    PlacePlayer(flags, PlayerWindowOf(*window), player, clip);
    EXPECT_EQ(player.Width(), 516);
    EXPECT_EQ(player.Height(), 377);
    EXPECT_TRUE(player.AspectRatio());

    EnterFullScreen(flags, PlayerWindowOf(*window), player, kScreen);
    clip.VideoAspect = 0;
    PlacePlayer(flags, PlayerWindowOf(*window), player, clip);
    EXPECT_EQ(player.Width(), kScreen.Width);
    EXPECT_EQ(player.Height(), kScreen.Height);
    EXPECT_EQ(player.Left(), 0.0);
    EXPECT_FALSE(player.AspectRatio());
}

TEST_F(Player, FullScreenBoxIsDisabledOnlyWhileAFullScreenClipPlays) {
    struct Row {
        std::int16_t fullScreen;
        bool playing;
        bool enabled;
    };
    // The box is enabled in every case but a full-screen clip that is playing.
    for (const Row& row :
         {Row{1, true, false}, Row{1, false, true}, Row{0, true, true}, Row{0, false, true}}) {
        clip.FullScreen = row.fullScreen;
        flags.PlayerPlaying = row.playing;
        // Set to the opposite value first, so each row proves that the call wrote the value.
        chkFullScreen.Enabled = !row.enabled;
        UpdateFullScreenCheck(flags, clip, &chkFullScreen);
        EXPECT_EQ(chkFullScreen.Enabled, row.enabled) << row.fullScreen << row.playing;
    }
    // A missing box is accepted.
    EXPECT_NO_THROW(UpdateFullScreenCheck(flags, clip, nullptr));
}

// The editor form is unloaded only when it was shown and a full-screen clip was playing; a hidden
// editor, or a stop with nothing playing, leaves it loaded.
TEST_F(Player, StoppingAPlayingFullScreenClipClosesTheShownEditorOnly) {
    struct Row {
        bool editorShown;
        bool playing;
        bool editorStays;
    };
    for (const Row& row :
         {Row{true, true, false}, Row{false, true, true}, Row{true, false, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "shown " << row.editorShown << " playing " << row.playing);
        Form& editor = forms.Load(std::make_unique<Form>(kEditorFormName));
        editor.Visible = row.editorShown;
        clip.FullScreen = 1;
        flags = {};
        if (row.playing)
            PlayClip(View());
        StopClip(View());
        EXPECT_EQ(forms.IsLoaded(kEditorFormName), row.editorStays);
        EXPECT_FALSE(flags.FullScreenActive);
        // Unloaded here so that the next row loads a fresh editor.
        forms.Unload(kEditorFormName);
    }
    // Without full screen the editor is never touched.
    Form& editor = forms.Load(std::make_unique<Form>(kEditorFormName));
    editor.Visible = true;
    clip.FullScreen = 0;
    PlayClip(View());
    StopClip(View());
    EXPECT_TRUE(forms.IsLoaded(kEditorFormName));
}

// PlayerClickCount alternates the clicks: at 0 a click toggles play and sets the count to 1; at 1
// a click asks for the delayed-reminder offer, makes no player call and resets the count to 0.
TEST_F(Player, ClicksAlternateBetweenTogglingAndTheDelayedReminderOffer) {
    PlayClip(View());
    ASSERT_EQ(flags.PlayerClickCount, 0);
    EXPECT_EQ(PlayerClicked(View()), ClickOutcome::Done);
    EXPECT_FALSE(flags.PlayerPlaying);  // stopped
    EXPECT_TRUE(flags.PlayerPaused);
    Clear();
    EXPECT_EQ(PlayerClicked(View()), ClickOutcome::OfferDelayedReminder);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(flags.PlayerClickCount, 0);
    EXPECT_EQ(PlayerClicked(View()), ClickOutcome::Done);
    EXPECT_TRUE(flags.PlayerPlaying);  // playing again, resumed where the stop rewound to
    EXPECT_EQ(Calls(), (Strings{"Play"}));
    EXPECT_EQ(flags.PlayerClickCount, 1);
}

// Space toggles: from idle it seeks and plays, a second press pauses, and a later press resumes
// with Play only; each other listed code returns false and makes no player call.
TEST_F(Player, SpaceBarPausesAPlayingClipAndPlaysOtherwiseOtherKeysDoNothing) {
    EXPECT_TRUE(HandleCalendarKey(View(), kKeySpace));
    EXPECT_TRUE(flags.PlayerPlaying);
    EXPECT_TRUE(HandleCalendarKey(View(), kKeySpace));
    EXPECT_FALSE(flags.PlayerPlaying);
    EXPECT_TRUE(flags.PlayerPaused);
    EXPECT_EQ(Calls(), (Strings{"SetPos", "Play", "Pause"}));
    Clear();
    for (int key : {13, 27, 65, 112, 0, 32 + 65536}) {
        EXPECT_FALSE(HandleCalendarKey(View(), key)) << key;
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(HandleCalendarKey(View(), kKeySpace));
    EXPECT_EQ(Calls(), (Strings{"Play"}));
}

TEST_F(Player, FailuresToStartOrStopAreFatalWithTheirMessages) {
    struct Row {
        const char* failing;
        bool stopping;
        std::int16_t fullScreen;
        const char* message;
    };
    // Which player call fails, while starting or while stopping, with full screen set where
    // ResizeControl must be called; each failure becomes PlaybackFatal carrying the start or the
    // stop message.
    const Row rows[] = {
        {"Play", false, 0, kPlayFailedMessage},          {"SetPos", false, 0, kPlayFailedMessage},
        {"ResizeControl", false, 1, kPlayFailedMessage},  // entering full screen
        {"Stop", true, 0, kStopFailedMessage},           {"SetPos", true, 0, kStopFailedMessage},
        {"ResizeControl", true, 1, kStopFailedMessage},  // leaving full screen
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        flags = {};
        clip.FullScreen = row.fullScreen;
        player.FailOn.clear();
        // A stop needs a clip playing, so the clip is started before the failure is armed.
        if (row.stopping)
            PlayClip(View());
        player.FailOn = {row.failing};
        try {
            if (row.stopping)
                StopClip(View());
            else
                PlayClip(View());
            ADD_FAILURE() << "no failure";
        } catch (const PlaybackFatal& fatal) {
            EXPECT_STREQ(fatal.what(), row.message);
        }
        player.FailOn.clear();
        // Any full screen entered before the failure is left, so that the next row starts clean.
        if (flags.FullScreenActive)
            LeaveFullScreen(flags, PlayerWindowOf(*window), player, forms, clip);
    }
    // Both message texts are pinned byte for byte, trailing space included.
    EXPECT_EQ(std::string(kPlayFailedMessage),
              "Error Occured trying to Play Video Program will Terminate");
    EXPECT_EQ(std::string(kStopFailedMessage),
              "Fatal Error occured Stopping Video. Program will Now Terminate ");
}

// Showing a clip places the player first (home size, and the aspect from VideoAspect 1), then sets
// rate 1 and volume 0, loads the file and seeks to the clip start.
TEST_F(Player, ShowingAClipPlacesTheSilentPlayerThenLoadsAndSeeks) {
    clip.VideoAspect = 1;
    player.ResizeControl(1, 1);
    ShowClipInPlayer(flags, PlayerWindowOf(*window), player, clip, "/videos/a.mpg");
    EXPECT_EQ(Calls(),
              (Strings{"PlaybackRate=1", "SoundVolume=0", "FileName=/videos/a.mpg", "SetPos"}));
    EXPECT_EQ(player.Position, 2.0);
    EXPECT_EQ(player.Width(), 516);
    EXPECT_TRUE(player.AspectRatio());

    player.FailOn = {"FileName"};
    Clear();
    // A file that cannot be loaded throws PlayerError, and no seek follows.
    EXPECT_THROW(ShowClipInPlayer(flags, PlayerWindowOf(*window), player, clip, "/videos/gone.mpg"),
                 PlayerError);
    EXPECT_EQ(Calls(), (Strings{"PlaybackRate=1", "SoundVolume=0", "FileName=/videos/gone.mpg"}));
}

}  // namespace
}  // namespace brindle
