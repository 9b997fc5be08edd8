/*
 * Defines the player, clip, full-screen and calendar-key handlers. Each one, as defined here,
 * ignores its arguments and raises std::logic_error, so any caller that reaches one receives that
 * exception rather than a result.
 */
#include "startup/PlayerEvents.h"

#include <stdexcept>

namespace brindle {

void OnPlayerEndOfStream(Program&) {
    throw std::logic_error("not built yet");
}
void OnPlayerClick(Program&) {
    throw std::logic_error("not built yet");
}
void OnPlayerMouseDown(Program&, int, int, double, double) {
    throw std::logic_error("not built yet");
}
void OnPlayerPosition(Program&, double) {
    throw std::logic_error("not built yet");
}
void PlayClip(Program&) {
    throw std::logic_error("not built yet");
}
void PauseClip(Program&) {
    throw std::logic_error("not built yet");
}
void StopClip(Program&) {
    throw std::logic_error("not built yet");
}
void PlacePlayer(Program&) {
    throw std::logic_error("not built yet");
}
void UpdateFullScreenCheck(Program&) {
    throw std::logic_error("not built yet");
}
void CheckClipEnd(Program&) {
    throw std::logic_error("not built yet");
}
bool HandleCalendarKey(Program&, int) {
    throw std::logic_error("not built yet");
}
EditorVideoControls* LoadedEditorVideoControls(Program&) {
    throw std::logic_error("not built yet");
}

}  // namespace brindle
