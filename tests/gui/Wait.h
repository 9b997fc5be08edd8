#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QThread>
#include <functional>

#include "platform/Controls.h"

namespace brindle::test {

// Waits up to `ms` milliseconds for `done`, asking it again every 25 ms; tells whether it came.
inline bool Poll(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done())
            return true;
        if (t.elapsed() >= ms)
            return false;
        QThread::msleep(25);
    }
}

// The centre of a rectangle or control of a form, in the form's pixels.
inline QPoint Centre(const Rect& r) {
    return QPoint(int(r.Left + r.Width / 2), int(r.Top + r.Height / 2));
}
inline QPoint Centre(const Control& c) {
    return QPoint(int(c.Left + c.Width / 2), int(c.Top + c.Height / 2));
}

}  // namespace brindle::test
