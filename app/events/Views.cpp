/*
 * Builds, from Program's parts, the view each subsystem works on, with the check each view needs
 * before it can exist.
 */
#include "events/Views.h"

#include "editor/EditorForm.h"
#include "events/Program.h"
#include "playback/EditorVideoControls.h"

namespace brindle {

MonthView MonthViewOf(Program& p) {
    // CalendarWindow is dereferenced without a check, so callers must have a calendar window.
    return {p.Month, *p.CalendarWindow, p.Store.Appointments};
}

std::optional<PlayerView> PlayerViewOf(Program& p) {
    if (!p.CalendarWindow || !p.CalendarWindow->MoviePlayer)
        return std::nullopt;
    // When the editor is not loaded, its full-screen check box and its form both go into the view
    // as null.
    EditorVideoControls* editor = LoadedEditorVideoControls(p);
    return PlayerView{p.Player,
                      PlayerWindowOf(*p.CalendarWindow),
                      *p.CalendarWindow->MoviePlayer,
                      p.Store.WorkingAppointment,
                      p.forms,
                      p.desktop.Screen(),
                      editor ? &editor->FullScreenCheck() : nullptr,
                      p.forms.Find(kEditorFormName)};
}

EditorView EditorViewOf(Program& p, EditorForm& editor) {
    return {editor, p.Store, p.Keys, p.CalendarWindow, p.Player, p.desktop, p.ProgramFolder};
}

EditorVideoControls* LoadedEditorVideoControls(Program& program) {
    return program.forms.Find<EditorVideoControls>(kEditorFormName);
}

}  // namespace brindle
