#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "gui/ProgramUnderTest.h"
#include "gui/XCover.h"
#include "gui/XProbe.h"

namespace brindle::test {
namespace {

constexpr int kStartMs = 15000;

// Whether the keyboard focus lies in `window` (or one of its child windows).
bool HasFocus(unsigned long window) {
    Display* dpy = XOpenDisplay(nullptr);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    bool inside = false;
    while (focus != 0 && focus != PointerRoot && !inside) {
        inside = focus == window;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, focus, &root, &parent, &children, &n))
            break;
        if (children)
            XFree(children);
        focus = parent == root ? 0 : parent;
    }
    XCloseDisplay(dpy);
    return inside;
}

TEST(OneProgramPerFolder, ASecondStartLeavesTheFirstAloneAndAKilledOneDoesNotBlock) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    ProgramUnderTest first;
    first.Start();
    const auto window = x.WaitForRole(QStringLiteral("LargeForm"), kStartMs);
    ASSERT_TRUE(window);
    const Cover cover(x.Geometry(*window));
    ASSERT_FALSE(cover.IsUnder(*window)) << "the cover should start above the window";
    // The user has just worked in the covering window.
    x.Click(cover.Id(), QPoint(20, 20), 1);
    QThread::msleep(300);
    const QString program = QString::fromStdString((first.Folder() / "brindle").string());

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(kStartMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.Process().state(), QProcess::Running);
    EXPECT_TRUE(x.FindByRole(QStringLiteral("LargeForm")));
    // The running program came to the front.
    QElapsedTimer waited;
    waited.start();
    while (!cover.IsUnder(*window) && waited.elapsed() < 5000)
        QThread::msleep(50);
    EXPECT_TRUE(cover.IsUnder(*window)) << "the first window did not come to the front";
    waited.restart();
    while (!HasFocus(*window) && waited.elapsed() < 3000)
        QThread::msleep(50);
    EXPECT_TRUE(HasFocus(*window)) << "the keys do not go to the window brought to the front";

    // A program killed outright leaves its lock behind; the next start runs all the same.
    ::kill(static_cast<pid_t>(first.Process().processId()), SIGKILL);
    ASSERT_TRUE(first.WaitForExit(5000));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("LargeForm"), 5000));
    QProcess third;
    third.setProcessChannelMode(QProcess::ForwardedChannels);
    third.start(program, {});
    ASSERT_TRUE(third.waitForStarted(5000));
    EXPECT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.terminate();
    third.waitForFinished(5000);
}

}  // namespace
}  // namespace brindle::test
