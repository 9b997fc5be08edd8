/*
 * Connects the editor form's events to the editor, store and player operations. Opening handlers
 * build a fresh editor, fill it and show it modally. Control handlers act only when a calendar
 * window exists and an editor is loaded, through an EditorView built for that editor. Closing
 * follows one order: the store-changed update, choosing the watched appointment again, then
 * unloading every form but the calendar window. Returning to the main video record happens only
 * when AutoReturn is 1.
 */
#include "events/EditorEvents.h"

#include "calendar/CalendarWindow.h"
#include "editor/ClipSelection.h"
#include "editor/Editor.h"
#include "editor/SaveAppointment.h"
#include "events/PlayerEvents.h"
#include "events/Program.h"
#include "events/ReminderWatch.h"
#include "events/ScreenEvents.h"
#include "events/Screens.h"
#include "events/Settings.h"
#include "events/StoreChanged.h"
#include "events/Views.h"
#include "masklib/Codes.h"
#include "store/DateText.h"
#include "store/Deleting.h"

namespace brindle {

namespace {

EditorView ViewOf(Program& p, EditorForm& editor) {
    return EditorViewOf(p, editor);
}

EditorView ViewOf(Program& p) {
    // Loads an editor if none is loaded, so the callers below work with no editor open; a newly
    // loaded one stays hidden.
    return EditorViewOf(p, TouchEditor(p));
}

// The handlers of the editor's controls act on the loaded editor only.
template <class F>
void WithEditor(Program& p, F&& f) {
    if (!p.CalendarWindow)
        return;
    if (EditorForm* editor = FindEditor(p.forms))
        f(ViewOf(p, *editor));
}

// A new editor form for this opening: a hidden one left from an earlier touch goes first.
EditorForm& FreshEditor(Program& p) {
    // LoadEditor would hand back a hidden leftover as it stands; unloading it makes this opening
    // start centred, with the latch cleared and the lists filled.
    if (EditorForm* old = FindEditor(p.forms); old && !old->Visible)
        p.forms.Unload(old->Name);
    return LoadEditor(p.forms, p.desktop);
}

}  // namespace

EditorForm& TouchEditor(Program& program) {
    return LoadEditor(program.forms, program.desktop);
}

void OnDaySelectDblClick(Program& program, int dayIndex) {
    if (!program.CalendarWindow)
        return;
    EditorForm& editor = FreshEditor(program);
    // The main video opening sets 3 only for the "S" size; otherwise a fresh editor keeps 0.
    editor.HelpContextID = 4;
    const EditorView view = ViewOf(program, editor);
    // The reset comes first because OpenEditorForDay loads a record only when the day has one;
    // without it, an empty day would show the previous WorkingAppointment.
    ResetEditor(view);
    OpenEditorForDay(view, program.Editor, program.Month, dayIndex);
    program.forms.Show(editor, true);
}

void OpenMainVideoEditor(Program& program, int button) {
    if (!program.CalendarWindow)
        return;
    // Opens only for the right button, and not while a full-screen clip is playing.
    if ((program.Store.WorkingAppointment.FullScreen == 1 && program.Player.PlayerPlaying) ||
        button != masklib::kRightButton)
        return;
    EditorForm& editor = FreshEditor(program);
    if (CurrentSizeLetter(program.CalendarWindow) == "S")
        editor.HelpContextID = 3;
    OpenMainVideoRecord(ViewOf(program, editor), program.Editor);
    editor.chkFullScreen.Visible = true;
    program.forms.Show(editor, true);
}

void OpenMainVideoEditor(Program& program) {
    // Goes through the same checks with button 2.
    OpenMainVideoEditor(program, 2);
}

void ShowAppointmentInEditor(Program& program) {
    if (program.CalendarWindow)
        ShowAppointmentInEditor(ViewOf(program));
}

void LoadMainVideo(Program& program) {
    // Needs the window's movie player as well, since showing the record fills the player.
    if (program.CalendarWindow && program.CalendarWindow->MoviePlayer)
        LoadMainVideo(ViewOf(program));
}

void ReturnToMainVideo(Program& program) {
    if (program.Settings.AutoReturn == 1)
        LoadMainVideo(program);
}

void CloseEditor(Program& program) {
    // The store-changed update runs before the watched appointment is chosen again, and the editor
    // is unloaded last.
    OnStoreChanged(program);
    RechooseWatchedAppointment(program);
    KeepOnlyCalendarWindow(program.forms, program.CalendarWindow);
}

void OnEditorSave(Program& program) {
    WithEditor(program, [&](const EditorView& view) {
        const SaveResult saved = SaveEditedAppointment(view, program.Editor, program.Settings);
        // TimesRefused also closes the editor; only Failed keeps it open for a correction.
        const bool closed = saved.Outcome != SaveOutcome::Failed;
        if (closed)
            CloseEditor(program);
        else if (saved.StoreChanged)
            OnStoreChanged(program);
        // The appointments are saved whatever the outcome, including a refusal.
        SaveAppointments(program);
        // The main video returns once the editor has closed: into an editor that stays open for a
        // correction it would replace what the user wrote with the main video record.
        if (closed)
            ReturnToMainVideo(program);
    });
}

void OnEditorClose(Program& program) {
    WithEditor(program, [&](const EditorView&) {
        // Unlike save, the return happens before CloseEditor, while this editor is still loaded.
        ReturnToMainVideo(program);
        CloseEditor(program);
    });
}

void OnEditorDelete(Program& program) {
    WithEditor(program, [&](const EditorView& view) {
        const DeleteButtonOutcome outcome =
            DeleteButtonClick(program.Store, program.Settings, program.Data, program.desktop,
                              view.Editor.SingleDeleteDone);
        // A declined confirmation leaves the editor open and unchanged.
        if (!outcome.Confirmed)
            return;
        // The editor is reset only when something was removed; the delete-all handler below resets
        // in every confirmed case.
        if (outcome.Deleted.Removed > 0)
            ResetEditor(view);
        ReturnToMainVideo(program);
        CloseEditor(program);
    });
}

void OnEditorDeleteAll(Program& program) {
    WithEditor(program, [&](const EditorView& view) {
        const DeleteButtonOutcome outcome =
            DeleteAllButClick(program.Store, program.Settings, program.Data, program.desktop);
        if (!outcome.Confirmed)
            return;
        ResetEditor(view);
        ReturnToMainVideo(program);
        CloseEditor(program);
    });
}

// Takes a member pointer, so one handler serves every check box of the form.
void OnEditorCheckBox(Program& program, CheckBoxControl EditorForm::*box) {
    WithEditor(program,
               [&](const EditorView& view) { EditorCheckBoxClicked(view, view.Editor.*box); });
}

void OnRecurringClick(Program& program) {
    WithEditor(program, [](const EditorView& view) { RecurringClicked(view.Editor); });
}

void OnText1Change(Program& program) {
    WithEditor(program, [&](const EditorView& view) { Text1Changed(view.Editor, view.desktop); });
}

void OnLoadVideo(Program& program) {
    WithEditor(program, [](const EditorView& view) { LoadVideoFile(view); });
}

void OnPlayButton(Program& program) {
    // The player handlers work on the program; the loaded editor only gates them.
    WithEditor(program, [&](const EditorView&) { PlayClip(program); });
}

void OnPauseButton(Program& program) {
    WithEditor(program, [&](const EditorView&) { PauseClip(program); });
}

void OnStopButton(Program& program) {
    WithEditor(program, [&](const EditorView&) { StopClip(program); });
}

void OnStartPoint(Program& program) {
    WithEditor(program, [](const EditorView& view) { SetClipStart(view); });
}

void OnEndPoint(Program& program) {
    WithEditor(program, [](const EditorView& view) { SetClipEnd(view); });
}

void OnClearPoints(Program& program) {
    WithEditor(program, [](const EditorView& view) { ClearClipPoints(view); });
}

void OnPositionSliderScroll(Program& program) {
    WithEditor(program, [](const EditorView& view) { SeekToSlider(view); });
}

}  // namespace brindle
