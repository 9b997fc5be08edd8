#include "qt/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace brindle::qt {

std::jthread OpenSessionBusInBackground() {
    return std::jthread([] { (void)QDBusConnection::sessionBus().isConnected(); });
}

bool SimulateUserActivity() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SimulateUserActivity"));
    // Only a screen saver already running hears it; none is started for it.
    call.setAutoStartService(false);
    return bus.send(call);
}

}  // namespace brindle::qt
