#pragma once

namespace brindle {

struct Program;

// The player operations for the handlers (the player's notifications, the editor's buttons and
// boxes, the reminders), on the current calendar window's player and the working appointment.
// Each does nothing without a calendar window and its player. A clip that cannot be started or
// stopped raises PlaybackFatal, which ends the program at the event's boundary (RunEvent).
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

}  // namespace brindle
