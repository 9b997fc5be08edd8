#pragma once

class QWidget;

namespace brindle::qt {

// What a reminder asks of the X server to catch the user's attention. Each does what the server
// offers and nothing where it lacks the extension (or where there is no X server at all).

// Switches the display on through the DPMS extension, where the server has it and DPMS is
// enabled, and resets the screen saver, which also starts the server's idle time afresh. No key
// is pressed. Tells whether DPMS was asked.
bool WakeDisplay();

// Raises the window to the top of the stacking order and flushes the connection.
void RaiseWindow(QWidget* window);

}  // namespace brindle::qt
