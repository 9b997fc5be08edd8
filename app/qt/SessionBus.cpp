#include "qt/SessionBus.h"

#include <QDBusConnection>

namespace brindle::qt {

SessionBusOpener::SessionBusOpener()
    : thread_([] { (void)QDBusConnection::sessionBus().isConnected(); }) {}

SessionBusOpener::~SessionBusOpener() {
    thread_.join();
}

}  // namespace brindle::qt
