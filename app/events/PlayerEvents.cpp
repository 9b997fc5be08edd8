/*
 * Adapters from Program to the player operations. Each builds the current player view and does
 * nothing when there is none. PauseClip checks the calendar window and its MoviePlayer directly
 * instead.
 */
#include "events/PlayerEvents.h"

#include "events/Program.h"
#include "events/Views.h"
#include "playback/EditorVideoControls.h"
#include "playback/PlayerControl.h"

namespace brindle {

void PlayClip(Program& program) {
    if (auto view = PlayerViewOf(program))
        PlayClip(*view);
}

void PauseClip(Program& program) {
    if (program.CalendarWindow && program.CalendarWindow->MoviePlayer)
        PauseClip(program.Player, *program.CalendarWindow->MoviePlayer);
}

void StopClip(Program& program) {
    if (auto view = PlayerViewOf(program))
        StopClip(*view);
}

void PlacePlayer(Program& program) {
    if (auto view = PlayerViewOf(program))
        PlacePlayer(view->Flags, view->Window, view->Player, view->Clip);
}

void UpdateFullScreenCheck(Program& program) {
    // The editor may not be loaded; then the check is updated with no box to set.
    EditorVideoControls* editor = LoadedEditorVideoControls(program);
    UpdateFullScreenCheck(program.Player, program.Store.WorkingAppointment,
                          editor ? &editor->FullScreenCheck() : nullptr);
}

void CheckClipEnd(Program& program) {
    if (auto view = PlayerViewOf(program))
        CheckClipEnd(*view);
}

bool HandleCalendarKey(Program& program, int keyCode) {
    if (auto view = PlayerViewOf(program))
        return HandleCalendarKey(*view, keyCode);
    return false;
}

}  // namespace brindle
