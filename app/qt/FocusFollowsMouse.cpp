#include "qt/FocusFollowsMouse.h"

#include <QEvent>
#include <QWidget>

namespace brindle::qt {

FocusFollowsMouse::FocusFollowsMouse(QWidget* window, std::function<bool()> allowed)
    : QObject(window), window_(window), allowed_(std::move(allowed)) {
    // Moves over controls without tracking of their own reach the window.
    window->setMouseTracking(true);
    window->installEventFilter(this);
}

bool FocusFollowsMouse::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) &&
        window_->isVisible() && window_->isActiveWindow() && !window_->hasFocus() && allowed_()) {
        // Only inside the window that already has the keyboard: a window of another program keeps
        // it however the pointer passes, and is not pushed under.
        window_->setFocus(Qt::MouseFocusReason);
    }
    return false;
}

}  // namespace brindle::qt
