#pragma once

#include <stdexcept>
#include <string>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "platform/MoviePlayer.h"
#include "playback/PlayerState.h"
#include "playback/PlayerWindow.h"
#include "store/AppointmentRecord.h"

namespace brindle {

// The messages of a clip that cannot be started or stopped; the program ends after either.
inline constexpr const char* kPlayFailedMessage =
    "Error Occured trying to Play Video Program will Terminate";
inline constexpr const char* kStopFailedMessage =
    "Fatal Error occured Stopping Video. Program will Now Terminate ";

// A clip could not be started or stopped. what() is the message to show before the program ends
// through its normal exit.
class PlaybackFatal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the player operations work on: the flags, the window the player sits on and the player,
// the working appointment's clip (ClipStart, ClipEnd, FullScreen, VideoAspect, LoopVideo), the
// loaded forms (the window is hidden and shown around leaving full screen), the size of the screen
// that full screen covers, and, while the editor is loaded (null otherwise), its "Full Screen" box
// and the editor itself, which a playing full-screen clip that is stopped closes.
struct PlayerView {
    PlayerFlags& Flags;
    PlayerWindow Window;
    MoviePlayer& Player;
    const AppointmentRecord& Clip;
    Forms& forms;
    ScreenSize Screen;
    CheckBoxControl* chkFullScreen = nullptr;
    const Form* Editor = nullptr;
};

// Starts the clip at ClipStart, or resumes it after a pause or stop, and enters full screen for a
// full-screen clip. Nothing starts without a playable file (Duration 0 or less). Raises
// PlaybackFatal(kPlayFailedMessage) when the player fails.
void PlayClip(const PlayerView& view);
void PauseClip(PlayerFlags& flags, MoviePlayer& player);
// Leaves full screen (closing a shown editor when its full-screen clip was playing), stops and
// rewinds to ClipStart; the next PlayClip resumes there. Raises PlaybackFatal(kStopFailedMessage)
// when the player fails.
void StopClip(const PlayerView& view);
// The player reached the end of the file: the end-of-clip rule (loop, or leave full screen and
// stop at ClipStart).
void ClipFinished(const PlayerView& view);
// Once a second: the end-of-clip rule when a playing clip has reached ClipEnd.
void CheckClipEnd(const PlayerView& view);

// The window covers the screen, unshaped, with the player filling it.
void EnterFullScreen(PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                     ScreenSize screen);
// Back to the shaped window at its place, the player at its home placement.
void LeaveFullScreen(PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                     Forms& forms, const AppointmentRecord& clip);
// The player's home size for the window (left alone in full screen) and the clip's VideoAspect.
void PlacePlayer(const PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                 const AppointmentRecord& clip);
// The editor's "Full Screen" box is disabled while a full-screen clip plays. Nothing without one.
void UpdateFullScreenCheck(const PlayerFlags& flags, const AppointmentRecord& clip,
                           CheckBoxControl* chkFullScreen);

// What a click on the player leaves for its caller to do.
enum class ClickOutcome { Done, OfferDelayedReminder };
// Clicks alternate: one toggles between playing and stopped, the next asks for the delayed
// reminder offer. Raises PlaybackFatal as PlayClip and StopClip do.
[[nodiscard]] ClickOutcome PlayerClicked(const PlayerView& view);

// A key pressed on the calendar window: the space bar pauses a playing clip and plays one that is
// not playing. True when the key was the space bar.
bool HandleCalendarKey(const PlayerView& view, int keyCode);

// The player's side of showing a record: home size with its VideoAspect, rate 1, silent, the file
// `path` loaded and the position at ClipStart. The player's PlayerError passes to the caller,
// which decides what the user is told.
void ShowClipInPlayer(const PlayerFlags& flags, const PlayerWindow& window, MoviePlayer& player,
                      const AppointmentRecord& clip, const std::string& path);

}  // namespace brindle
