#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <functional>

#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XProbe.h"

// Xlib's macros clash with Qt's names: include it after Qt.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brindle::test {
namespace {

constexpr int kStartMs = 15000;

bool WindowManagerRuns() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool runs =
        XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 1;
    if (data)
        XFree(data);
    XCloseDisplay(dpy);
    return runs;
}

// Alt + drag with the left button, the window manager's move, from `from` by `by`.
void AltDrag(QPoint from, QPoint by) {
    Display* dpy = XOpenDisplay(nullptr);
    const KeyCode alt = XKeysymToKeycode(dpy, XK_Alt_L);
    XTestFakeMotionEvent(dpy, -1, from.x(), from.y(), CurrentTime);
    XTestFakeKeyEvent(dpy, alt, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XSync(dpy, False);
    for (int step = 1; step <= 10; ++step) {
        QThread::msleep(20);
        XTestFakeMotionEvent(dpy, -1, from.x() + by.x() * step / 10, from.y() + by.y() * step / 10,
                             CurrentTime);
        XSync(dpy, False);
    }
    QThread::msleep(50);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XTestFakeKeyEvent(dpy, alt, False, CurrentTime);
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

TEST(UnderAWindowManager, AMoveWithAltDragHoldsForTheSession) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    if (!WindowManagerRuns())
        GTEST_SKIP() << "no window manager to move the window";
    ProgramUnderTest program;
    program.Start();
    const auto w = x.WaitForRole(QStringLiteral("LargeForm"), kStartMs);
    ASSERT_TRUE(w);
    ASSERT_TRUE(x.WaitUntilDrawn(*w, 5000));
    const QRect before = x.Geometry(*w);
    const QPoint by(-150, 120);
    // Grab the frame's plain edge next to the month, where no control lies.
    AltDrag(before.topLeft() + QPoint(before.width() / 2, 20), by);
    const QPoint moved = before.topLeft() + by;
    EXPECT_TRUE(Poll([&] { return x.Geometry(*w).topLeft() == moved; }, 3000))
        << "the window is at " << x.Geometry(*w).x() << "," << x.Geometry(*w).y();
    // Ticks and clicks refresh the window from its form: it stays where the user put it.
    QThread::msleep(2500);  // a few ticks, each of which could put it back
    x.Click(*w, QPoint(before.width() / 2, before.height() / 2), 1);
    QThread::msleep(800);  // time for the click's refresh to move it, were it to
    const QRect after = x.Geometry(*w);
    EXPECT_EQ(after.topLeft(), moved)
        << "the window went back to " << after.x() << "," << after.y();
    EXPECT_EQ(after.size(), before.size());
    program.Stop();
}

// At twice the scale the large window (730 x 600) is larger than the 1280 x 1024 screen: it
// starts inside the screen, with its top left corner on it.
TEST(UnderAWindowManager, AWindowLargerThanTheScreenStartsInsideIt) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    qputenv("QT_SCALE_FACTOR", "2");
    ProgramUnderTest program;
    program.Start();
    qunsetenv("QT_SCALE_FACTOR");
    const auto w = x.WaitForRole(QStringLiteral("LargeForm"), kStartMs);
    ASSERT_TRUE(w);
    ASSERT_TRUE(x.WaitUntilDrawn(*w, 5000));
    const QRect g = x.Geometry(*w);
    const QRect screen = x.ScreenRect();
    EXPECT_EQ(g.size(), QSize(1460, 1200));
    EXPECT_GE(g.left(), 0);
    EXPECT_GE(g.top(), 0);
    EXPECT_LT(g.left(), screen.width() / 4);
    EXPECT_LT(g.top(), screen.height() / 4);
    Display* dpy = XOpenDisplay(nullptr);
    const unsigned long root = DefaultRootWindow(dpy);
    XCloseDisplay(dpy);
    x.Grab(root).save(
        QString::fromStdString((ScreenshotFolder() / "LargeForm-scale2.png").string()));
    program.Stop();
}

}  // namespace
}  // namespace brindle::test
