#pragma once

#include <string>

#include "platform/Forms.h"

namespace brindle {

// The program's windows by name, and the helpers every screen uses to close the others.

inline constexpr const char* kToDoFormName = "frmToDo";
inline constexpr const char* kEventFormName = "frmEventDisplay";
inline constexpr const char* kEditorFormName = "VideoForm";

// Unloads every loaded form but `name` and the ToDo and event screens.
void CloseOtherWindows(Forms& forms, const std::string& name);
// Unloads every loaded form but `name`.
void CloseAllOtherWindows(Forms& forms, const std::string& name);
// CloseOtherWindows with the calendar window's name; nothing without a calendar window.
void KeepOnlyCalendarWindow(Forms& forms, const Form* calendarWindow);

// "L", "M" or "S" for a calendar window (LargeForm, MediumForm, SmallForm); empty for none.
std::string CurrentSizeLetter(const Form* calendarWindow);

}  // namespace brindle
