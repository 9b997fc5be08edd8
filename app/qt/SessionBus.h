#pragma once

#include <thread>

namespace brindle::qt {

// Opens the program's session-bus connection in the background while the start goes on. Qt's
// screen-reader bridge (started as soon as the first widget is shown) and the tray icon open it
// on first use and wait for it, and so would the calendar window's first map. Made once the
// program knows it runs (a second start that hands over to the first never opens the bus); its
// end waits for the attempt to finish, connected or not.
class SessionBusOpener {
  public:
    SessionBusOpener();
    ~SessionBusOpener();
    SessionBusOpener(const SessionBusOpener&) = delete;
    SessionBusOpener& operator=(const SessionBusOpener&) = delete;

  private:
    std::thread thread_;
};

}  // namespace brindle::qt
