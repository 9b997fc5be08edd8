#include "qt/SessionBus.h"

#include <QDBusConnection>

namespace brindle::qt {

std::jthread OpenSessionBusInBackground() {
    return std::jthread([] { (void)QDBusConnection::sessionBus().isConnected(); });
}

}  // namespace brindle::qt
