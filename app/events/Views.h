#pragma once

#include <optional>

#include "calendar/MonthModel.h"
#include "editor/Editor.h"
#include "playback/PlayerControl.h"

namespace brindle {

struct Program;

// What each subsystem's operations see of the program, built here and nowhere else.

// The shown month on the current calendar window; the window must exist.
MonthView MonthViewOf(Program& program);
// The player operations' view: none without a calendar window and its player.
std::optional<PlayerView> PlayerViewOf(Program& program);
// The editor operations' view of `editor`.
EditorView EditorViewOf(Program& program, EditorForm& editor);

// The loaded editor's controls that follow the player; null while the editor is not loaded.
EditorVideoControls* LoadedEditorVideoControls(Program& program);

}  // namespace brindle
