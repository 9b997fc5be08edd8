#pragma once

#include <string>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/Forms.h"

namespace brindle {

inline constexpr const char* kToDoFormName = "frmToDo";
inline constexpr const char* kEventFormName = "frmEventDisplay";

// frmToDo, "ToDo List": the ToDo list (the main video record's body) in one text box.
struct ToDoForm : Form {
    ToDoForm();
    std::string Caption = "ToDo List";
    TextBoxControl TxtToDoDisplay;  // several lines, read only
    ShapingControl Formette1;
};

// frmEventDisplay: the coming appointments, one line each, in one text box.
struct EventDisplayForm : Form {
    EventDisplayForm();
    std::string Caption = "Form1";
    TextBoxControl TxtEventDisplay;  // several lines, read only
    ShapingControl Formette1;
};

// The size of both screens, in pixels; the text box fills the inside of the outline.
inline constexpr double kInfoScreenWidth = 260;
inline constexpr double kInfoScreenGap = 6;  // between a screen and the calendar window

// The loaded screen, or null.
ToDoForm* FindToDoScreen(const Forms& forms);
EventDisplayForm* FindEventScreen(const Forms& forms);
// The loaded screen, loaded hidden when it is not.
ToDoForm& LoadToDoScreen(Forms& forms);
EventDisplayForm& LoadEventScreen(Forms& forms);

enum class ScreenSide { Left, Right };

// Places `screen` beside `calendar` on `side`, as tall as the calendar window and level with its
// top. Where the screen has no room on that side it goes to the other side, and where it has
// room on neither it keeps to the screen's edge on its own side.
void PlaceBesideCalendar(ToDoForm& screen, const Form& calendar, ScreenSize desktop,
                         ScreenSide side);
void PlaceBesideCalendar(EventDisplayForm& screen, const Form& calendar, ScreenSize desktop,
                         ScreenSide side);

}  // namespace brindle
