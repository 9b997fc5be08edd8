#pragma once

#include "editor/EditorForm.h"

namespace brindle {

struct Program;

// The appointment editor as the program's events reach it. None does anything without a calendar
// window.

// A day cell double-clicked (index 0 for day 1): a new editor for that day of the shown month,
// shown modally over the calendar window.
void OnDaySelectDblClick(Program& program, int dayIndex);
// A mouse button pressed on the player: the right button (2) opens the editor in its main video
// layout, unless a full-screen clip is playing. Without a button: the right button.
void OpenMainVideoEditor(Program& program, int button);
void OpenMainVideoEditor(Program& program);

// The editor as the rest of the program touches it: created hidden when it is not loaded.
EditorForm& TouchEditor(Program& program);
// WorkingAppointment into the editor and the player (the editor created hidden when needed).
void ShowAppointmentInEditor(Program& program);
// The main video record into the player, when there is one.
void LoadMainVideo(Program& program);
// With AutoReturn 1, the main video back into the player.
void ReturnToMainVideo(Program& program);
// Closes the editor and every other window but the calendar window and the information screens,
// after bringing the program up to date with the store (OnStoreChanged).
void CloseEditor(Program& program);

// The editor's controls.
void OnEditorSave(Program& program);
void OnEditorClose(Program& program);
void OnEditorDelete(Program& program);
void OnEditorDeleteAll(Program& program);
void OnEditorCheckBox(Program& program, CheckBoxControl EditorForm::*box);
void OnRecurringClick(Program& program);
void OnText1Change(Program& program);
void OnLoadVideo(Program& program);
void OnPlayButton(Program& program);
void OnPauseButton(Program& program);
void OnStopButton(Program& program);
void OnStartPoint(Program& program);
void OnEndPoint(Program& program);
void OnClearPoints(Program& program);
void OnPositionSliderScroll(Program& program);

}  // namespace brindle
