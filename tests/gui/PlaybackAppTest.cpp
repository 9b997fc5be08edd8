// The main video in the real program's calendar window: the space bar, full screen and what a
// playing clip costs, with clips made by ffmpeg.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "GuiApp.h"
#include "calendar/CalendarDesign.h"
#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XProbe.h"
#include "qt/artwork/Artwork.h"
#include "store/AppointmentFile.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

// After Qt: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brindle::test {
namespace {

constexpr int kStartTimeoutMs = 15000;

// Moves the pointer into the window (the keyboard follows it) and presses the space bar.
void PressSpace(const XProbe& x, unsigned long window, QPoint at) {
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    const QRect g = x.Geometry(window);
    XTestFakeMotionEvent(dpy, -1, g.x() + at.x(), g.y() + at.y(), 0);
    const KeyCode space = XKeysymToKeycode(dpy, XK_space);
    XTestFakeKeyEvent(dpy, space, True, 30);
    XTestFakeKeyEvent(dpy, space, False, 30);
    XFlush(dpy);
    XCloseDisplay(dpy);
}

// How much of `a` differs from `b` (same size), 0 to 1.
double Changed(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); y += 2) {
        for (int x = 0; x < a.width(); x += 2) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                48)
                ++differing;
        }
    }
    return double(differing) / double(((a.width() + 1) / 2) * ((a.height() + 1) / 2));
}

// The share of `img` that is not black, 0 to 1.
double Lit(const QImage& img) {
    if (img.isNull())
        return 0.0;
    long lit = 0;
    for (int y = 0; y < img.height(); y += 2) {
        for (int x = 0; x < img.width(); x += 2) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > 60)
                ++lit;
        }
    }
    return double(lit) / double(((img.width() + 1) / 2) * ((img.height() + 1) / 2));
}

QRect ToQRect(const Rect& r) {
    return QRect(int(r.Left + 0.5), int(r.Top + 0.5), int(r.Width), int(r.Height));
}

// Where the player's video area (the window's one child window) lies in the window.
QRect VideoArea(unsigned long window) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return {};
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    QRect area;
    if (XQueryTree(dpy, window, &root, &parent, &children, &n) && n == 1) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy, children[0], &a))
            area = QRect(a.x, a.y, a.width, a.height);
    }
    if (children)
        XFree(children);
    XCloseDisplay(dpy);
    return area;
}

// Processor seconds and resident kilobytes of a process, from /proc.
struct ProcessUse {
    double cpuSeconds = 0;
    long rssKb = 0;
};
ProcessUse UseOf(qint64 pid) {
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command name (which may hold blanks) start at ") ".
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    use.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            use.rssKb = std::stol(line.substr(6));
    }
    return use;
}

struct PlayingProgram : ::testing::Test {
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir();
        const std::string line =
            "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=4 "
            "-c:v mpeg4 -q:v 5 '" +
            Clip() + "'";
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string Clip() { return dir_->filePath(QStringLiteral("main.avi")).toStdString(); }

    void SetUp() override {
        if (!x.Connected())
            GTEST_SKIP() << "no X display";
        GuiApp();  // the artwork is read into images
    }

    // The large window's main video: the 4-second clip between the given points.
    void PutMainVideo(float start, float end, bool fullScreen, bool loop) {
        AppointmentRecord main;
        main.EventDate = kMainVideoDate;
        main.VideoFile = EncodeText(ScramblingKeys{}.PathKey, Clip());
        main.ClipStart = start;
        main.ClipEnd = end;
        main.FullScreen = fullScreen ? 1 : 0;
        main.LoopVideo = loop ? 1 : 0;
        main.VideoAspect = 1;
        main.AllDay = 1;
        main.VideoReminder = 1;
        program.WriteFile("VOD.amc", EncodeSettings(SettingsRecord{"L", 1, 0, 0, 0}));
        program.WriteFile("Details.amc", EncodeAppointmentFile({main, AppointmentRecord{}}));
    }

    unsigned long StartAndFind() {
        program.Start();
        const auto w = x.WaitForRole(QStringLiteral("LargeForm"), kStartTimeoutMs);
        EXPECT_TRUE(w.has_value()) << "LargeForm did not appear";
        return w.value_or(0);
    }

    // The player's home area as it shows on screen.
    QImage PlayerArea(unsigned long w) { return x.Grab(w).copy(ToQRect(DesignFor('L').Player)); }

    // True when the picture keeps changing over `ms` (the clip plays).
    bool Moving(unsigned long w, int ms = 600) {
        const QImage a = PlayerArea(w);
        QThread::msleep(ms);
        return Changed(a, PlayerArea(w)) > 0.02;
    }

    void Save(const QImage& img, const char* name) {
        img.save(QString::fromStdString((ScreenshotFolder() / name).string()));
    }

    XProbe x;
    ProgramUnderTest program;
    static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(PlayingProgram, SpaceBarPlaysAndPausesTheMainVideo) {
    PutMainVideo(0, 4, false, false);
    const unsigned long w = StartAndFind();
    ASSERT_NE(w, 0u);
    // The clip has loaded once its first frame shows.
    ASSERT_TRUE(Poll([&] { return Lit(PlayerArea(w)) > 0.5; }, 8000)) << "the player is black";
    const QPoint onBackground(20, 300);
    EXPECT_FALSE(Moving(w)) << "plays before it is asked to";

    PressSpace(x, w, onBackground);
    EXPECT_TRUE(Poll([&] { return Moving(w, 300); }, 8000)) << "space did not play";
    Save(x.Grab(w), "LargeForm-playing.png");

    PressSpace(x, w, onBackground);
    Poll([&] { return !Moving(w, 300); }, 3000);
    EXPECT_FALSE(Moving(w, 800)) << "space did not pause";

    PressSpace(x, w, onBackground);
    EXPECT_TRUE(Poll([&] { return Moving(w, 300); }, 8000)) << "space did not play again";
    EXPECT_EQ(program.Process().state(), QProcess::Running);
}

TEST_F(PlayingProgram, TheMainVideoShowsItsFirstFrameAtStartAndAgainAfterItEnds) {
    PutMainVideo(0, 4, false, false);  // the whole file: it ends by reaching its end
    const unsigned long w = StartAndFind();
    ASSERT_NE(w, 0u);
    // Before anything plays, the clip's first frame fills the player (the test pattern is
    // bright; an empty player is black).
    EXPECT_TRUE(Poll([&] { return Lit(PlayerArea(w)) > 0.5; }, 8000)) << "the player is black";
    const QImage first = PlayerArea(w);
    Save(x.Grab(w), "LargeForm-first-frame.png");
    EXPECT_FALSE(Moving(w)) << "plays before it is asked to";

    PressSpace(x, w, QPoint(20, 300));
    EXPECT_TRUE(Poll([&] { return Moving(w, 300); }, 8000)) << "space did not play";
    ASSERT_TRUE(Poll([&] { return !Moving(w, 500); }, 10000)) << "the clip did not end";
    // Stopped at its start: the first frame again, not a black rectangle.
    EXPECT_TRUE(Poll([&] { return Changed(PlayerArea(w), first) < 0.02; }, 4000))
        << "not the first frame after the end";
    Save(x.Grab(w), "LargeForm-after-clip.png");
    EXPECT_GT(Lit(PlayerArea(w)), 0.5);
    EXPECT_EQ(program.Process().state(), QProcess::Running);
}

TEST_F(PlayingProgram, FullScreenClipCoversTheScreenAndComesBackShapedAtItsEndPoint) {
    PutMainVideo(0.5f, 2.5f, true, false);
    const unsigned long w = StartAndFind();
    ASSERT_NE(w, 0u);
    // Loaded and set to its start point: a frame of the clip that stays.
    ASSERT_TRUE(Poll([&] { return Lit(PlayerArea(w)) > 0.5 && !Moving(w, 500); }, 8000))
        << "no still frame in the player";
    const QRect home = x.Geometry(w);
    ASSERT_EQ(VideoArea(w), ToQRect(DesignFor('L').Player));
    const auto shaped = x.Shape(w);
    ASSERT_GT(shaped.size(), 1u);
    const QImage before = x.Grab(w);
    const QRect screen = x.ScreenRect();

    QElapsedTimer clock;
    PressSpace(x, w, QPoint(20, 300));
    clock.start();
    ASSERT_TRUE(Poll([&] { return x.Geometry(w) == screen; }, 8000))
        << "not full screen: " << x.Geometry(w).width() << "x" << x.Geometry(w).height();
    const qint64 coveredAt = clock.elapsed();
    // Unshaped: one rectangle, the whole screen; the video fills it (nothing of the frame left).
    const auto full = x.Shape(w);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].size(), screen.size());
    const QImage frame = art::Background('L').convertToFormat(QImage::Format_RGB32);
    const auto cornerOf = [&](const QImage& img) {
        return img.copy(QRect(QPoint(0, 0), frame.size()));
    };
    Poll([&] { return Changed(cornerOf(x.Grab(w)), frame) > 0.6; }, 3000);
    const QImage covering = x.Grab(w);
    Save(covering, "LargeForm-fullscreen.png");
    EXPECT_GT(Changed(cornerOf(covering), frame), 0.6);
    EXPECT_EQ(VideoArea(w), QRect(QPoint(0, 0), screen.size()));

    // Back at the end point (2 s of clip, within a tick): shaped, at its place, its own size.
    ASSERT_TRUE(Poll([&] { return x.Geometry(w) == home && x.Shape(w).size() > 1; }, 10000))
        << "did not come back";
    const qint64 backAt = clock.elapsed();
    std::printf("[ figure ] full screen after %lld ms, back after %lld ms\n",
                static_cast<long long>(coveredAt), static_cast<long long>(backAt));
    EXPECT_GE(backAt, 1500);
    EXPECT_LE(backAt, 4500);
    EXPECT_EQ(x.Shape(w), shaped);

    // The window looks as it did before the clip, once it has been drawn again.
    QElapsedTimer drawing;
    drawing.start();
    EXPECT_TRUE(Poll([&] { return Changed(x.Grab(w), before) < 0.01; }, 8000))
        << "the window does not look as before";
    std::printf("[ figure ] drawn as before %lld ms after it came back\n",
                static_cast<long long>(drawing.elapsed()));
    Save(x.Grab(w), "LargeForm-after-fullscreen.png");
    EXPECT_EQ(VideoArea(w), ToQRect(DesignFor('L').Player));
    EXPECT_FALSE(Moving(w)) << "the clip did not stop";
    EXPECT_EQ(program.Process().state(), QProcess::Running);
}

TEST_F(PlayingProgram, WhatALoopingClipCostsWhilePlaying) {
    PutMainVideo(0, 4, false, true);
    const unsigned long w = StartAndFind();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(Poll([&] { return Lit(PlayerArea(w)) > 0.5; }, 8000)) << "the player is black";
    const qint64 pid = program.Process().processId();

    const ProcessUse idleStart = UseOf(pid);
    QThread::msleep(5000);  // a span of idling to measure
    const ProcessUse idleEnd = UseOf(pid);

    PressSpace(x, w, QPoint(20, 300));
    ASSERT_TRUE(Poll([&] { return Moving(w, 300); }, 8000));
    const ProcessUse playStart = UseOf(pid);
    QElapsedTimer t;
    t.start();
    QThread::msleep(10000);  // two and a half turns of the loop
    const ProcessUse playEnd = UseOf(pid);
    const double seconds = t.elapsed() / 1000.0;
    EXPECT_TRUE(Moving(w)) << "the loop did not go on";

    const double idleCpu = 100.0 * (idleEnd.cpuSeconds - idleStart.cpuSeconds) / 5.0;
    const double playCpu = 100.0 * (playEnd.cpuSeconds - playStart.cpuSeconds) / seconds;
    std::printf(
        "[ figure ] idle: %.1f%% CPU, %ld kB resident; 640x480 clip playing in the 516x377 "
        "player, 10 s: %.1f%% CPU of one core, %ld kB resident at start, %ld kB at end\n",
        idleCpu, idleEnd.rssKb, playCpu, playStart.rssKb, playEnd.rssKb);
    // Loose bounds that still catch a runaway: a busy loop, or memory that grows with every turn.
    EXPECT_LT(idleCpu, 10.0);
    EXPECT_LT(playCpu, 150.0);
    EXPECT_LT(playEnd.rssKb - playStart.rssKb, 40 * 1024);
}

}  // namespace
}  // namespace brindle::test
