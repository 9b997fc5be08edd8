#include "playback/PlayerControl.h"

#include <cstdint>
#include <exception>
#include <string>

#include "masklib/Codes.h"

namespace brindle {

namespace {

// The end of a clip, reported by the player or found by the tick: a looping clip starts again at
// ClipStart and stays full screen; any other leaves full screen and stops at ClipStart.
void EndOfClip(const PlayerView& v) {
    if (v.Clip.LoopVideo == 1) {
        v.Player.Play();
        v.Player.SetPos(v.Clip.ClipStart);
        v.Flags.PlayerPlaying = true;
        return;
    }
    if (v.Clip.FullScreen == 1)
        LeaveFullScreen(v.Flags, v.Window, v.Player, v.forms, v.Clip);
    v.Player.Stop();
    v.Player.SetPos(v.Clip.ClipStart);
    v.Flags.PlayerPlaying = false;
    // Nothing plays full screen any more: the editor's box may be changed again.
    UpdateFullScreenCheck(v.Flags, v.Clip, v.chkFullScreen);
}

// The player takes its sizes as 16-bit numbers.
int Short(double value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

void PlayClip(const PlayerView& v) {
    try {
        if (v.Player.Duration() > 0) {
            if (v.Flags.PlayerPaused) {
                v.Player.Play();
                v.Flags.PlayerPaused = false;
            } else {
                v.Player.SetPos(v.Clip.ClipStart);
                v.Player.Play();
            }
            if (v.Clip.FullScreen == 1)
                EnterFullScreen(v.Flags, v.Window, v.Player, v.Screen);
            v.Flags.PlayerPlaying = true;
        }
        UpdateFullScreenCheck(v.Flags, v.Clip, v.chkFullScreen);
    } catch (const std::exception&) {
        throw PlaybackFatal(kPlayFailedMessage);
    }
}

void PauseClip(PlayerFlags& flags, MoviePlayer& player) {
    player.Pause();
    flags.PlayerPaused = true;
    flags.PlayerPlaying = false;
}

void StopClip(const PlayerView& v) {
    try {
        if (v.Clip.FullScreen == 1) {
            // The editor that started a full-screen clip goes with it: the user sees the window
            // come back, not the dialog that was hidden under the video.
            if (v.Editor && v.Editor->Visible && v.Flags.PlayerPlaying) {
                const std::string editor = v.Editor->Name;
                v.forms.Unload(editor);
            }
            LeaveFullScreen(v.Flags, v.Window, v.Player, v.forms, v.Clip);
        }
        v.Player.Stop();
        v.Player.SetPos(v.Clip.ClipStart);
        v.Flags.PlayerPlaying = false;
        v.Flags.PlayerPaused = true;
        UpdateFullScreenCheck(v.Flags, v.Clip, v.chkFullScreen);
    } catch (const std::exception&) {
        throw PlaybackFatal(kStopFailedMessage);
    }
}

void ClipFinished(const PlayerView& v) {
    // When the tick has already ended the clip at an end point equal to the file's end, the
    // player's own report that follows finds it stopped: the rule runs once.
    if (v.Flags.PlayerPlaying)
        EndOfClip(v);
}

void CheckClipEnd(const PlayerView& v) {
    const double position = v.Player.GetPos();
    if (position >= static_cast<double>(v.Clip.ClipEnd) && v.Flags.PlayerPlaying)
        EndOfClip(v);
}

void EnterFullScreen(PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                     ScreenSize screen) {
    flags.FullScreenActive = true;
    window.Shaping.Transparent = false;
    window.Window.State = WindowState::Maximised;
    player.SetTop(0);
    player.SetLeft(0);
    // A full-screen window's client area is the screen.
    player.ResizeControl(screen.Width, screen.Height);
}

void LeaveFullScreen(PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                     Forms& forms, const AppointmentRecord& clip) {
    flags.FullScreenActive = false;
    forms.Hide(window.Window);
    player.SetTop(window.Home.Top);
    player.SetLeft(window.Home.Left);
    window.Shaping.Transparent = true;
    window.Window.State = WindowState::Normal;
    PlacePlayer(flags, window, player, clip);
    forms.Show(window.Window);
}

void PlacePlayer(const PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                 const AppointmentRecord& clip) {
    const Rect& home = window.Home;
    if (!flags.FullScreenActive)
        player.ResizeControl(Short(home.Width), Short(home.Height));
    player.SetAspectRatio(clip.VideoAspect == 1);
}

void UpdateFullScreenCheck(const PlayerFlags& flags, const AppointmentRecord& clip,
                           CheckBoxControl* chkFullScreen) {
    if (chkFullScreen)
        chkFullScreen->Enabled = !(clip.FullScreen == 1 && flags.PlayerPlaying);
}

ClickOutcome PlayerClicked(const PlayerView& v) {
    if (v.Flags.PlayerClickCount >= 1) {
        v.Flags.PlayerClickCount = 0;
        return ClickOutcome::OfferDelayedReminder;
    }
    ++v.Flags.PlayerClickCount;
    if (v.Flags.PlayerPlaying)
        StopClip(v);
    else
        PlayClip(v);
    return ClickOutcome::Done;
}

bool HandleCalendarKey(const PlayerView& v, int keyCode) {
    if (keyCode != masklib::kKeySpace)
        return false;
    if (v.Flags.PlayerPlaying)
        PauseClip(v.Flags, v.Player);
    else
        PlayClip(v);
    return true;
}

void ShowClipInPlayer(const PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                      const AppointmentRecord& clip, const std::string& path) {
    PlacePlayer(flags, window, player, clip);
    player.SetPlaybackRate(1);
    player.SetSoundVolume(0);
    player.SetFileName(path);
    player.SetPos(clip.ClipStart);
}

}  // namespace brindle
