#pragma once

#include <filesystem>

#include "calendar/CalendarForm.h"
#include "calendar/MonthState.h"
#include "editor/EditorForm.h"
#include "editor/EditorState.h"
#include "platform/Desktop.h"
#include "platform/MoviePlayer.h"
#include "playback/PlayerState.h"
#include "store/AppointmentStore.h"
#include "store/Scrambling.h"

namespace brindle {

inline constexpr const char* kVideoMissingMessage = "The Video File has been moved or is missing.";
// A clip that is there but that the player cannot play; the player's reason follows on a line of
// its own.
inline constexpr const char* kVideoUnplayableMessage = "The Video File cannot be played.";
inline constexpr const char* kNotANumberMessage = "Please Enter a Number Between 1 and 99";
// The picture the player shows for a new appointment, in the program folder.
inline constexpr const char* kNewAppointmentPicture = "space.jpg";

// What the editor's operations work on: the editor form, the store with WorkingAppointment, the
// scrambling keys, the calendar window with its player (null when there is none), the player's
// flags, the desktop and the program folder.
struct EditorView {
    EditorForm& Editor;
    AppointmentStore& Store;
    const ScramblingKeys& Keys;
    CalendarForm* Window;
    const PlayerFlags& Flags;
    Desktop& desktop;
    const std::filesystem::path& ProgramFolder;

    AppointmentRecord& Working() const { return Store.WorkingAppointment; }
    // The calendar window's player. Raises PlayerError when there is none.
    MoviePlayer& Player() const;
};

// Prepares WorkingAppointment and the editor for a new all-day single appointment with a video
// reminder; the player shows the new-appointment picture. ClipEnd and EventDate are kept.
void ResetEditor(const EditorView& view);

// The editor for day dayIndex + 1 of the shown month: SelectedDate and the caption, and the
// day's record when it has one.
void OpenEditorForDay(const EditorView& view, EditorState& state, const MonthState& month,
                      int dayIndex);

// WorkingAppointment into the editor's controls and the player. When its video file is gone, or
// anything else fails, the player is emptied and the user told; the controls keep what was set
// so far. A record without a video file shows an empty player and is no failure.
void ShowAppointmentInEditor(const EditorView& view);

// The main video record into WorkingAppointment and shown; nothing when there is none.
void LoadMainVideo(const EditorView& view);

// The main video layout on the loaded editor, SelectedDate "00/00/00", and the main video
// record when there is one (the editor reset first).
void OpenMainVideoRecord(const EditorView& view, EditorState& state);

// A check box clicked by the user, or set from code to a new value: its field of
// WorkingAppointment takes the value; "All Day" unticked enables the time lists; "Video Aspect"
// places the player anew.
void EditorCheckBoxClicked(const EditorView& view, CheckBoxControl& box);
// Sets a check box from code; when the value changes, its click runs.
void SetCheckBox(const EditorView& view, CheckBoxControl& box, int value);

// Text1 changed: a text that is not empty and not a number is answered with a message; the text
// stays as it is.
void Text1Changed(const EditorForm& editor, Desktop& desktop);

}  // namespace brindle
