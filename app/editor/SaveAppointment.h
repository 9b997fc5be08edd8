#pragma once

#include "editor/Editor.h"
#include "store/SettingsFile.h"

namespace brindle {

inline constexpr const char* kTimesOutOfOrderMessage =
    "Start Time of the event must be Before End Time\r\n"
    "Please re enter Start and Stop Times or this event will not be saved";
// A heading or body longer than the appointment file can hold.
inline constexpr std::size_t kMaxStoredTextBytes = 32767;

// What the editor's save did.
enum class SaveOutcome {
    Stored,        // stored (once or as a series); the editor closes
    TimesRefused,  // the start was not before the finish: told, nothing stored; the editor closes
    Failed,        // a time text that is no time, or the store failed: told; the editor stays open
};

// What the save did, and whether the store now holds anything it did not (a failed series keeps
// the occurrences stored before the failure).
struct SaveResult {
    SaveOutcome Outcome = SaveOutcome::Failed;
    bool StoreChanged = false;
};

// Validates the editor's times and stores WorkingAppointment for SelectedDate, once or as a
// series (Text1 times the kind of CmbRecurring), with the heading and body scrambled. Writes no
// file and touches no window: the caller brings the rest of the program up to date.
//
// Headings and bodies are stored as their UTF-8 bytes, scrambled byte by byte; a text longer
// than kMaxStoredTextBytes bytes is refused with a message of its own (the editor stays open).
SaveResult SaveEditedAppointment(const EditorView& view, const EditorState& state,
                                 SettingsRecord& settings);

}  // namespace brindle
