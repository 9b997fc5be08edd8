// The real program on a Wayland desktop: a headless sway (scripts/with-wayland), drawing natively
// (the toolkit's wayland platform) and through the compositor's XWayland. What the user sees is
// read from the compositor: its window tree (swaymsg) for places and focus, its screenshots
// (grim) for pixels; notifications and the screen saver's calls from the session bus.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/CalendarDesign.h"
#include "gui/DueReminder.h"
#include "gui/GuiApp.h"
#include "gui/ImageChange.h"
#include "gui/ProgramUnderTest.h"
#include "qt/artwork/Artwork.h"

namespace brindle::test {
namespace {

// The output's background colour in scripts/with-wayland.
constexpr QRgb kDesktop = 0x306090;

// A window of the compositor's tree.
struct Shown {
    QRect Rect;
    QString Title;
    bool Focused = false;
    bool Visible = false;  // on a workspace the output shows
};

QByteArray OutputOf(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// Asks the compositor; its answer.
QByteArray Sway(const QStringList& args) {
    return OutputOf(QStringLiteral("swaymsg"), args);
}

// The windows of process `pid` in the compositor's tree, and whether any window has the focus.
std::vector<Shown> WindowsOf(qint64 pid) {
    std::vector<Shown> found;
    const QJsonObject root = QJsonDocument::fromJson(Sway({"-r", "-t", "get_tree"})).object();
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node.value(QStringLiteral("pid")).toInteger() == pid) {
            const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
            found.push_back(
                {QRect(r.value(QStringLiteral("x")).toInt(), r.value(QStringLiteral("y")).toInt(),
                       r.value(QStringLiteral("width")).toInt(),
                       r.value(QStringLiteral("height")).toInt()),
                 node.value(QStringLiteral("name")).toString(),
                 node.value(QStringLiteral("focused")).toBool(),
                 node.value(QStringLiteral("visible")).toBool()});
        }
        for (const char* list : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node.value(QLatin1String(list)).toArray())
                walk(child.toObject());
    };
    walk(root);
    return found;
}

std::optional<Shown> WindowTitled(qint64 pid, const QString& title) {
    for (const Shown& w : WindowsOf(pid))
        if (w.Title == title)
            return w;
    return std::nullopt;
}

bool HasFocus(qint64 pid) {
    for (const Shown& w : WindowsOf(pid))
        if (w.Focused)
            return true;
    return false;
}

// The whole output as the compositor shows it.
QImage Screenshot() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    OutputOf(QStringLiteral("grim"), {file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

void Save(const QImage& image, const std::string& name) {
    image.save(QString::fromStdString((ScreenshotFolder() / name).string()));
}

// The program on the platform of the test's parameter ("wayland": natively, "xcb": through
// XWayland).
struct OnWaylandDesktop : ::testing::TestWithParam<const char*> {
    static void SetUpTestSuite() {
        if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
            return;
        // The test's own pictures are drawn off screen; the programs get their platform below.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        GuiApp();
        // A clip whose every frame differs from the one before.
        clips_ = new QTemporaryDir();
        MakeChangingClip(Clip());
    }
    static void TearDownTestSuite() {
        delete clips_;
        clips_ = nullptr;
    }
    static std::string Clip() {
        return clips_->filePath(QStringLiteral("reminder.avi")).toStdString();
    }
    static inline QTemporaryDir* clips_ = nullptr;
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "no compositor (run under scripts/with-wayland)";
        // Each test starts on an empty first workspace.
        Sway({"workspace", "1"});
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(GetParam()));
        env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        return env;
    }
    // Starts `program` and waits for its calendar window on the screen.
    Shown StartCalendar(ProgramUnderTest& program) {
        program.Process().setProcessEnvironment(Environment());
        program.Start();
        std::optional<Shown> w;
        WaitUntil(
            [&] {
                return (w = WindowTitled(program.Process().processId(), "Brindle")).has_value();
            },
            15000);
        EXPECT_TRUE(w) << "no calendar window";
        return w.value_or(Shown{});
    }
    // Another start in the same program folder; tells whether it left at once, as it should.
    bool StartAgain(ProgramUnderTest& program) {
        QProcess again;
        again.setProcessEnvironment(Environment());
        again.start(QString::fromStdString((program.Folder() / "brindle").string()), {});
        return again.waitForFinished(10000) && again.exitCode() == 0;
    }
    std::string Name(const char* what) const {
        return std::string(what) + "-" + GetParam() + ".png";
    }
};

// The calendar window is cut to its outline: the desktop shows through every pixel outside it.
TEST_P(OnWaylandDesktop, TheCalendarWindowIsCutToItsOutline) {
    ProgramUnderTest program;
    Shown w = StartCalendar(program);
    const QImage& picture = art::Background('L');
    // The compositor may show a window before it has taken the size the window asks for.
    WaitUntil(
        [&] {
            w = WindowTitled(program.Process().processId(), "Brindle").value_or(w);
            return w.Rect.size() == picture.size();
        },
        5000);
    ASSERT_EQ(w.Rect.size(), picture.size());
    const QRegion outline = art::OutlineOf(picture, art::kWindowMaskColor);
    QImage screen;
    // Drawn once the middle of the window is no longer the desktop.
    WaitUntil(
        [&] {
            screen = Screenshot();
            return (screen.pixel(w.Rect.center()) & 0xFFFFFF) != kDesktop;
        },
        10000);
    Save(screen, Name("WaylandShaped"));
    int outside = 0, wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (outline.contains(QPoint(x, y)))
                continue;
            ++outside;
            if ((screen.pixel(w.Rect.topLeft() + QPoint(x, y)) & 0xFFFFFF) != kDesktop)
                ++wrong;
        }
    }
    ASSERT_GT(outside, 100) << "the picture has no corners to cut";
    EXPECT_EQ(wrong, 0) << "of " << outside << " pixels outside the outline";
    EXPECT_NE(screen.pixel(w.Rect.center()) & 0xFFFFFF, kDesktop);
}

// A second start hands its activation over: the window comes back from another workspace and
// has the focus.
TEST_P(OnWaylandDesktop, ASecondStartBringsTheWindowToTheFrontWithTheFocus) {
    ProgramUnderTest program;
    StartCalendar(program);
    const qint64 pid = program.Process().processId();
    ASSERT_TRUE(WaitUntil([&] { return HasFocus(pid); }, 5000)) << "a new window has the focus";
    Sway({"workspace", "2"});
    ASSERT_TRUE(WaitUntil([&] { return !HasFocus(pid); }, 5000));

    EXPECT_TRUE(StartAgain(program));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<Shown> w = WindowTitled(pid, QStringLiteral("Brindle"));
            return w && w->Visible && w->Focused;
        },
        5000))
        << "the second start did not bring the window to the front";
}

// A due reminder brings the calendar window to the front with the memo over it and its clip
// playing in the window; natively, where a program without the user's token may be kept from the
// front, a notification names the appointment, and the display is woken through the session's
// screen saver.
TEST_P(OnWaylandDesktop, ADueReminderBringsTheWindowWithItsMemoAndClipAndTellsTheUser) {
    const QDateTime now = QDateTime::currentDateTime();
    if (now.time() > QTime(23, 50))
        GTEST_SKIP() << "too close to midnight for a window of minutes";
    ProgramUnderTest program;
    WriteDueReminder(program, now.addSecs(6), Clip(), "Dentist at ten");

    QProcess bus;
    bus.start(QStringLiteral("dbus-monitor"),
              {"interface='org.freedesktop.Notifications',member='Notify'",
               "interface='org.freedesktop.ScreenSaver',member='SimulateUserActivity'"});
    ASSERT_TRUE(bus.waitForStarted(5000));
    StartCalendar(program);
    const qint64 pid = program.Process().processId();
    Sway({"workspace", "2"});
    ASSERT_TRUE(WaitUntil([&] { return !HasFocus(pid); }, 5000));

    std::optional<Shown> memo;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return (memo = WindowTitled(pid, QStringLiteral("Reminder: Dentist at ten")))
                .has_value();
        },
        15000))
        << "no memo";
    std::optional<Shown> calendar;
    EXPECT_TRUE(WaitUntil(
        [&] {
            calendar = WindowTitled(pid, QStringLiteral("Brindle"));
            return calendar && calendar->Visible && HasFocus(pid);
        },
        5000))
        << "the reminder did not bring the calendar window to the front";
    memo = WindowTitled(pid, QStringLiteral("Reminder: Dentist at ten"));
    ASSERT_TRUE(calendar && memo);
    EXPECT_NEAR(memo->Rect.center().x(), calendar->Rect.center().x(), 1);
    EXPECT_NEAR(memo->Rect.center().y(), calendar->Rect.center().y(), 1);
    // The clip plays in the player's area above the memo.
    const Rect& player = DesignFor('L').Player;
    const QRect band =
        QRect(int(player.Left) + 4, int(player.Top) + 4, int(player.Width) - 8,
              std::max(8, memo->Rect.top() - calendar->Rect.top() - int(player.Top) - 8))
            .translated(calendar->Rect.topLeft());
    const QImage first = Screenshot().copy(band);
    EXPECT_TRUE(WaitUntil([&] { return Changed(first, Screenshot().copy(band)) > 0.02; }, 3000))
        << "the clip does not play";
    Save(Screenshot(), Name("WaylandReminder"));

    Pump(500);
    bus.terminate();
    bus.waitForFinished(3000);
    const QByteArray said = bus.readAllStandardOutput();
    const bool native = QByteArray(GetParam()) == "wayland";
    EXPECT_EQ(said.contains("Reminder: Dentist at ten"), native) << said.toStdString();
    // The session's screen saver hears of the reminder on either; X is also asked directly.
    EXPECT_TRUE(said.contains("member=SimulateUserActivity")) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Platforms, OnWaylandDesktop, ::testing::Values("wayland", "xcb"),
                         [](const auto& info) {
                             return std::string(info.param) == "wayland" ? "Native" : "XWayland";
                         });

}  // namespace
}  // namespace brindle::test
