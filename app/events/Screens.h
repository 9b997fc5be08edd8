#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Form.h"
#include "platform/Forms.h"
#include "reminders/InfoScreens.h"

namespace brindle {

// The rules between the program's screens.

// The side screens, which stay open when a window closes the others: the ToDo and event screens.
inline constexpr std::array<std::string_view, 2> kSideScreens{kToDoFormName, kEventFormName};

// Unloads every loaded form but `name` and the side screens.
void CloseOtherWindows(Forms& forms, const std::string& name);
// CloseOtherWindows with the calendar window's name; nothing without a calendar window.
void KeepOnlyCalendarWindow(Forms& forms, const Form* calendarWindow);
// The editor is loaded and shown.
bool EditorShown(const Forms& forms);

}  // namespace brindle
