/*
 * Application-wide event filter, installed at construction and removed at destruction. Whenever
 * the tray icon's docked window is blocked by a modal window, it is made a transient child of that
 * modal window so its clicks still get through.
 */
#include "qt/TrayMenuOverDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

namespace brindle::qt {

TrayMenuOverDialogs::TrayMenuOverDialogs(QSystemTrayIcon* icon) : icon_(icon) {
    QCoreApplication::instance()->installEventFilter(this);
}

TrayMenuOverDialogs::~TrayMenuOverDialogs() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TrayMenuOverDialogs::eventFilter(QObject* watched, QEvent* event) {
    // Only WindowBlocked matters, and only while the icon still exists.
    if (event->type() != QEvent::WindowBlocked || !icon_)
        return false;
    // The window Qt docks the icon with (its own class, the only one of that name).
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow() || !widget->inherits("QSystemTrayIconSys"))
        return false;
    QWindow* modal = QGuiApplication::modalWindow();
    // Skipped when no modal window is known, or when the icon's window is itself the modal one,
    // which cannot be its own parent.
    if (QWindow* window = widget->windowHandle(); window && modal && modal != window)
        window->setTransientParent(modal);
    // Always false, so the event still reaches the widget.
    return false;
}

}  // namespace brindle::qt
