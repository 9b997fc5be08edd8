#pragma once

namespace brindle {

struct Program;
class EditorVideoControls;

// The calendar window player's notifications, bound alike on all three windows. Each does nothing
// without a calendar window and its player. When giving the player the focus or the operation
// fails, every window but the calendar window and the two information screens is closed; a clip
// that cannot be started or stopped shows its message and ends the program through ExitProgram.
void OnPlayerEndOfStream(Program& program);
void OnPlayerClick(Program& program);
// The right button opens the main video's editor layout (not while a full-screen clip plays).
void OnPlayerMouseDown(Program& program, int button, int shift, double x, double y);
// The editor's slider follows the position, rounded to a whole number, halves to even.
void OnPlayerPosition(Program& program, double position);

// The player operations for the handlers of other screens (the editor's buttons and boxes, the
// reminders), on the current calendar window's player and the working appointment. A clip that
// cannot be started or stopped shows its message and ends the program through ExitProgram.
void PlayClip(Program& program);
void PauseClip(Program& program);
void StopClip(Program& program);
void PlacePlayer(Program& program);
void UpdateFullScreenCheck(Program& program);
// The first step of every tick: a playing clip that has reached its end point loops or stops.
void CheckClipEnd(Program& program);
// The space bar on a calendar window plays or pauses the clip; true when the key was the space
// bar.
bool HandleCalendarKey(Program& program, int keyCode);

// The loaded editor's controls that follow the player; null while the editor is not loaded.
EditorVideoControls* LoadedEditorVideoControls(Program& program);

// The main video record ("00/00/00") into the working appointment and its clip into the player;
// nothing when there is none. A file that is gone leaves the player empty and says so.
void LoadMainVideo(Program& program);

}  // namespace brindle
