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
        window_->isVisible() && allowed_()) {
        if (!window_->isActiveWindow())
            window_->activateWindow();
        if (!window_->hasFocus())
            window_->setFocus(Qt::MouseFocusReason);
    }
    return false;
}

}  // namespace brindle::qt
