#pragma once

namespace brindle {

struct Program;

// The calendar window player's notifications, bound alike on all three windows. Each does nothing
// without a calendar window and its player. When giving the player the focus or the operation
// fails, every window but the calendar window and the two information screens is closed; a clip
// that cannot be started or stopped raises PlaybackFatal to the event's boundary (RunEvent).
void OnPlayerEndOfStream(Program& program);
void OnPlayerClick(Program& program);
// The right button opens the main video's editor layout (not while a full-screen clip plays).
void OnPlayerMouseDown(Program& program, int button, int shift, double x, double y);
// The editor's slider follows the position, rounded to a whole number, halves to even.
void OnPlayerPosition(Program& program, double position);

}  // namespace brindle
