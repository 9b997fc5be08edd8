#pragma once

#include <vector>

#include "editor/Editor.h"
#include "editor/FileDialog.h"

namespace brindle {

inline constexpr const char* kLoadVideoFailedMessage = "Error occured loading Video.";
inline constexpr const char* kSetEndPointFailedMessage = "Error Could Not Set End Point";

// The entries of the file-open dialog's filter list, "All Files" first.
const std::vector<FileDialog::Filter>& VideoFileFilters();

// "Load File": the user picks a file; it goes into the player and becomes the whole clip of
// WorkingAppointment (its path scrambled into VideoFile). A playable file also resets the slider,
// keeps its aspect and does not loop. A cancelled dialog changes nothing; a file the player
// cannot load is reported, and what was done before stays done.
void LoadVideoFile(const EditorView& view);
// "Start Point": the clip starts at the player's position (even after its end point).
void SetClipStart(const EditorView& view);
// "End Point": the clip ends at the player's position when that lies after its start.
void SetClipEnd(const EditorView& view);
// "Clear Start and End Points": the whole file, the player back at its start.
void ClearClipPoints(const EditorView& view);
// The slider moved: the player follows it.
void SeekToSlider(const EditorView& view);

}  // namespace brindle
