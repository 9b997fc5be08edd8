#pragma once

#include <thread>

namespace brindle::qt {

// Opens the program's session-bus connection on a thread of its own while the start goes on.
// Qt's screen-reader bridge (started as soon as the first widget is shown) and the tray icon open
// it on first use and wait for it, and so would the calendar window's first map. Called once the
// program knows it runs (a second start that hands over to the first never opens the bus); the
// thread's end waits for the attempt to finish, connected or not.
std::jthread OpenSessionBusInBackground();

// Tells the session's screen saver (org.freedesktop.ScreenSaver) that the user is active, so that
// it steps back and starts its idle time afresh, without waiting for an answer. False when there
// is no session bus.
bool SimulateUserActivity();

}  // namespace brindle::qt
