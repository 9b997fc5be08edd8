#include "playback/PlayerControl.h"

namespace brindle {

void PlayClip(const PlayerView&) {
    throw std::logic_error("not built yet");
}
void PauseClip(PlayerFlags&, MoviePlayer&) {
    throw std::logic_error("not built yet");
}
void StopClip(const PlayerView&) {
    throw std::logic_error("not built yet");
}
void ClipFinished(const PlayerView&) {
    throw std::logic_error("not built yet");
}
void CheckClipEnd(const PlayerView&) {
    throw std::logic_error("not built yet");
}
void EnterFullScreen(PlayerFlags&, CalendarForm&, MoviePlayer&, ScreenSize) {
    throw std::logic_error("not built yet");
}
void LeaveFullScreen(PlayerFlags&, CalendarForm&, MoviePlayer&, Forms&, const AppointmentRecord&) {
    throw std::logic_error("not built yet");
}
void PlacePlayer(const PlayerFlags&, const CalendarForm&, MoviePlayer&, const AppointmentRecord&) {
    throw std::logic_error("not built yet");
}
void UpdateFullScreenCheck(const PlayerFlags&, const AppointmentRecord&, CheckBoxControl*) {
    throw std::logic_error("not built yet");
}
ClickOutcome PlayerClicked(const PlayerView&) {
    throw std::logic_error("not built yet");
}
bool HandleCalendarKey(const PlayerView&, int) {
    throw std::logic_error("not built yet");
}
void ShowClipInPlayer(const PlayerFlags&, const CalendarForm&, MoviePlayer&,
                      const AppointmentRecord&, const std::string&) {
    throw std::logic_error("not built yet");
}

}  // namespace brindle
