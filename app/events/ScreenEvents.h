#pragma once

namespace brindle {

struct Program;

// The ToDo and event screens as the program's events reach them.

// Applies the two screen flags: with ShowToDoScreen the ToDo screen is filled and shown beside
// the calendar window (left), otherwise unloaded; then the same for ShowEventScreen and the event
// screen (right). Without a calendar window the screens are only unloaded.
void ShowInfoScreens(Program& program);

// Fill the loaded screen from the store; nothing when the screen is not loaded.
void FillToDoScreen(Program& program);
void FillEventScreen(Program& program);

// After the store changed (the editor closing, a deletion): the event screen refilled when it
// is visible, then the ToDo screen when it is visible.
void RefreshInfoScreens(Program& program);

// "Maximise": the window restored and shown, every other window closed, then the screens
// reopened by their flags.
void MaximiseCalendarWindow(Program& program);

}  // namespace brindle
