#pragma once

// Shared by the GUI tests: the one QApplication of the test program and a way to wait for
// something to happen on the real event loop.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace brindle::test {

// The test program's QApplication, made on first use. Never made at static initialisation:
// listing the tests must work without a display. It lives until the process ends.
inline QApplication& GuiApp() {
    static int argc = 1;
    static char name[] = "brindle_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs the event loop until `done` holds or `timeoutMs` passes; tells whether it held.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    GuiApp();
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void Pump(int ms) {
    WaitUntil([] { return false; }, ms);
}

}  // namespace brindle::test
