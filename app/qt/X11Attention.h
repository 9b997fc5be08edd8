#pragma once

class QWidget;

namespace brindle::qt {

// What a reminder asks of the X server to catch the user's attention. Each does what the server
// offers and nothing where it lacks the extension (or where there is no X server at all).

// Switches the display on through the DPMS extension, where the server has it and DPMS is
// enabled, and resets the screen saver. Tells whether DPMS was asked.
bool WakeDisplay();

// Presses and releases Caps Lock twice through the XTest extension, without waiting for the
// server, so its state ends as it was. False when there is no XTest or no Caps Lock key.
bool PressCapsLockTwice();

// Raises the window to the top of the stacking order and flushes the connection.
void RaiseWindow(QWidget* window);

}  // namespace brindle::qt
