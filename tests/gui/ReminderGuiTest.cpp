// A reminder in the real program on the real clock: an appointment due a few seconds after the
// start raises the calendar window, plays its clip in the player and shows the memo; a click on
// the memo asks about a delayed reminder, and after Yes the memo stays away and the tray icon is
// back.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GuiApp.h"
#include "calendar/CalendarDesign.h"
#include "gui/DueReminder.h"
#include "gui/ImageChange.h"
#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XCover.h"
#include "gui/XInput.h"
#include "gui/XProbe.h"
#include "reminders/Memo.h"
#include "store/AppointmentFile.h"
#include "store/DateText.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

// After Qt: Xlib's macros clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace brindle::test {
namespace {

// The Caps Lock state of the X server's keyboard.
bool CapsLocked() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XkbStateRec state{};
    XkbGetState(dpy, XkbUseCoreKbd, &state);
    XCloseDisplay(dpy);
    return (state.locked_mods & LockMask) != 0;
}

// Processor seconds all threads of a process have run, from the scheduler's nanosecond counts.
double CpuSeconds(qint64 pid) {
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (stat >> ns)
            total += double(ns) / 1e9;
    }
    return total;
}

// Windows of the program docked in the tray: of the class "Brindle", inside a window of another
// program (the tray host's; a window manager's frames carry no class).
int BrindleTrayIcons() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return 0;
    auto named = [dpy](Window w) {
        XClassHint hint{};
        if (w == None || !XGetClassHint(dpy, w, &hint))
            return false;
        const bool is = hint.res_class && std::string(hint.res_class) == "Brindle";
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        return is;
    };
    auto other = [dpy](Window w) {
        XClassHint hint{};
        if (w == None || !XGetClassHint(dpy, w, &hint))
            return false;
        const bool is = hint.res_class && std::string(hint.res_class) != "Brindle";
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        return is;
    };
    int docked = 0;
    const std::function<void(Window, bool)> walk = [&](Window w, bool insideOther) {
        if (insideOther && named(w)) {
            ++docked;
            return;
        }
        insideOther = insideOther || other(w);
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, w, &root, &up, &children, &n))
            return;
        for (unsigned int i = 0; i < n; ++i)
            walk(children[i], insideOther);
        if (children)
            XFree(children);
    };
    walk(DefaultRootWindow(dpy), false);
    XCloseDisplay(dpy);
    return docked;
}

struct ReminderInProgram : ::testing::Test {
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir();
        MakeChangingClip(Clip());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string Clip() {
        return dir_->filePath(QStringLiteral("reminder.avi")).toStdString();
    }

    void SetUp() override {
        if (!probe.Connected())
            GTEST_SKIP() << "no X display";
        GuiApp();
    }

    void Save(const QImage& img, const char* name) {
        img.save(QString::fromStdString((ScreenshotFolder() / name).string()));
    }

    XProbe probe;
    XInput x;
    ProgramUnderTest program;
    static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(ReminderInProgram, ADueAppointmentRaisesTheWindowPlaysItsClipAndShowsItsMemo) {
    const QDateTime now = QDateTime::currentDateTime();
    if (now.time() > QTime(23, 50))
        GTEST_SKIP() << "too close to midnight for a window of minutes";
    WriteDueReminder(program, now.addSecs(8), Clip(), "Dentist at ten");

    const bool capsBefore = CapsLocked();
    program.Start();
    const auto w = probe.WaitForRole(QStringLiteral("LargeForm"), 15000);
    ASSERT_TRUE(w.has_value()) << "LargeForm did not appear";
    const bool tray = probe.TrayHostRunning();
    if (tray) {
        EXPECT_TRUE(Poll([&] { return BrindleTrayIcons() >= 1; }, 5000));
    }
    // Under a window manager the new window is activated, and raised, once the program has
    // taken the pointer's entry into it: the cover goes over it after that.
    probe.WaitUntilActive(*w, 2000);
    const QRect g = probe.Geometry(*w);
    const Cover cover(g);
    ASSERT_FALSE(cover.IsUnder(*w)) << "the cover should start above the window";

    const auto memo = probe.WaitForRole(QStringLiteral("frmMemo"), 20000);
    ASSERT_TRUE(memo.has_value()) << "no memo";
    EXPECT_TRUE(Poll([&] { return cover.IsUnder(*w); }, 3000))
        << "the calendar window did not come up";
    EXPECT_TRUE(probe.WaitUntilDrawn(*memo, 5000));
    const QRect m = probe.Geometry(*memo);
    EXPECT_EQ(m.size(), QSize(kMemoWidth, kMemoHeight));
    EXPECT_NEAR(m.center().x(), g.center().x(), 1);
    EXPECT_NEAR(m.center().y(), g.center().y(), 1);
    EXPECT_GT(probe.Shape(*memo).size(), 1u) << "the memo is not cut to its outline";
    if (tray) {
        EXPECT_TRUE(Poll([&] { return BrindleTrayIcons() == 0; }, 3000))
            << "the tray icon stays while the memo shows";
    }

    // The clip plays: the player's area above the memo keeps changing.
    const Rect& player = DesignFor('L').Player;
    const QRect band(int(player.Left) + 4, int(player.Top) + 4, int(player.Width) - 8,
                     std::max(8, m.top() - g.top() - int(player.Top) - 8));
    const QImage a = probe.Grab(*w).copy(band);
    EXPECT_TRUE(Poll([&] { return Changed(a, probe.Grab(*w).copy(band)) > 0.02; }, 3000))
        << "the clip does not play";
    Save(probe.Grab(*w), "ReminderShown.png");
    // The memo's heading is drawn: inside the note, below its caption, a blank note is light
    // through and through, while the heading's letters are dark.
    const QImage note = probe.Grab(*memo);
    ASSERT_FALSE(note.isNull());
    int dark = 0;
    for (int y = note.height() * 2 / 5; y < note.height() * 17 / 20; ++y) {
        for (int x = note.width() / 10; x < note.width() * 9 / 10; ++x)
            dark += qGray(note.pixel(x, y)) < 110 ? 1 : 0;
    }
    EXPECT_GT(dark, 20) << "the memo's heading is not drawn";
    EXPECT_EQ(CapsLocked(), capsBefore);

    // A click on the memo closes it and asks; Yes (the default button) moves the reminder.
    x.Click(*memo, QPoint(kMemoWidth / 2, kMemoHeight / 2));
    const auto box = x.WaitForMessageBox(QStringLiteral("Brindle"), 5000);
    ASSERT_TRUE(box.has_value()) << "no delayed-reminder question";
    EXPECT_TRUE(probe.WaitUntilGone(QStringLiteral("frmMemo"), 3000));
    ASSERT_TRUE(probe.WaitUntilDrawn(*box, 5000));
    x.Focus(*box);
    x.Key("Return");
    ASSERT_TRUE(Poll([&] { return !x.FindUntitledRole(QStringLiteral("Brindle")); }, 5000));
    if (tray) {
        EXPECT_TRUE(Poll([&] { return BrindleTrayIcons() >= 1; }, 5000))
            << "the tray icon did not come back";
    }
    QThread::msleep(3000);  // a span in which the delayed memo must not come back
    EXPECT_FALSE(probe.FindByRole(QStringLiteral("frmMemo")).has_value())
        << "the memo came back before its delayed time";
    EXPECT_EQ(CapsLocked(), capsBefore);
    program.Stop();
}

// Caps Lock presses on the X server's keyboard while it runs: each press or release of the key
// changes the locked modifiers, which the server announces.
class CapsLockWatch {
  public:
    CapsLockWatch() : dpy_(XOpenDisplay(nullptr)) {
        int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        XkbQueryExtension(dpy_, &opcode, &event_, &error, &major, &minor);
        XkbSelectEventDetails(dpy_, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask,
                              XkbModifierLockMask);
        XSync(dpy_, False);
    }
    ~CapsLockWatch() { XCloseDisplay(dpy_); }
    CapsLockWatch(const CapsLockWatch&) = delete;
    CapsLockWatch& operator=(const CapsLockWatch&) = delete;
    int Changes() {
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == event_)
                ++changes_;
        }
        return changes_;
    }

  private:
    Display* dpy_;
    int event_ = 0;
    int changes_ = 0;
};

// A memo waits for its answer while the user works in another program: the program the user put
// the keyboard in keeps it over the ticks, the space bar typed there does not answer the memo,
// and nothing presses keys on the user's behalf.
TEST_F(ReminderInProgram, AWaitingMemoLeavesTheKeyboardWithTheProgramTheUserChose) {
    const QDateTime now = QDateTime::currentDateTime();
    if (now.time() > QTime(23, 50))
        GTEST_SKIP() << "too close to midnight for a window of minutes";
    WriteOnlyAppointment(program, DueMemo(now.addSecs(5), "Water the plants"));
    CapsLockWatch caps;
    program.Start();
    const auto w = probe.WaitForRole(QStringLiteral("LargeForm"), 15000);
    ASSERT_TRUE(w.has_value());
    const auto memo = probe.WaitForRole(QStringLiteral("frmMemo"), 20000);
    ASSERT_TRUE(memo.has_value()) << "no memo";
    ASSERT_TRUE(probe.WaitUntilDrawn(*memo, 5000));
    QThread::msleep(1200);  // past the memo's first second, when the space bar answers it

    // The user clicks into another program and types there.
    const Cover other(QRect(10, 900, 300, 100));
    x.Click(other.Id(), QPoint(150, 50));
    x.Focus(other.Id());
    int lost = 0;
    QElapsedTimer spell;
    spell.start();
    while (spell.elapsed() < 3500) {
        if (!probe.HasFocus(other.Id()))
            ++lost;
        x.Type(" ");
        QThread::msleep(100);
    }
    EXPECT_EQ(lost, 0) << "the memo took the keyboard back";
    EXPECT_TRUE(probe.FindByRole(QStringLiteral("frmMemo")).has_value())
        << "the space typed into another program answered the memo";
    EXPECT_EQ(caps.Changes(), 0) << "Caps Lock was pressed";
    program.Stop();
}

// A restart inside the window of a memo the user answered with No shows nothing; a memo left
// unanswered shows again after the restart.
TEST_F(ReminderInProgram, ARestartInsideItsWindowShowsOnlyAnUnansweredMemoAgain) {
    const QDateTime now = QDateTime::currentDateTime();
    if (now.time() > QTime(23, 45))
        GTEST_SKIP() << "too close to midnight for a window of minutes";
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered No" : "not answered");
        ProgramUnderTest run;
        WriteOnlyAppointment(run,
                             DueMemo(QDateTime::currentDateTime().addSecs(4), "Call the garage"));

        run.Start();
        ASSERT_TRUE(probe.WaitForRole(QStringLiteral("LargeForm"), 15000));
        const auto memo = probe.WaitForRole(QStringLiteral("frmMemo"), 20000);
        ASSERT_TRUE(memo.has_value()) << "no memo";
        if (answered) {
            ASSERT_TRUE(probe.WaitUntilDrawn(*memo, 5000));
            x.Click(*memo, QPoint(kMemoWidth / 2, kMemoHeight / 2));
            const auto box = x.WaitForMessageBox(QStringLiteral("Brindle"), 5000);
            ASSERT_TRUE(box.has_value()) << "no delayed-reminder question";
            ASSERT_TRUE(probe.WaitUntilDrawn(*box, 5000));
            x.Focus(*box);
            x.Key("n");  // No
            ASSERT_TRUE(Poll([&] { return !x.FindUntitledRole(QStringLiteral("Brindle")); }, 5000));
            QThread::msleep(1500);  // a few ticks in which the answered memo must stay away
            EXPECT_FALSE(probe.FindByRole(QStringLiteral("frmMemo")).has_value());
        }
        run.Stop();
        ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("LargeForm"), 5000));

        run.Start();
        ASSERT_TRUE(probe.WaitForRole(QStringLiteral("LargeForm"), 15000));
        const auto again = probe.WaitForRole(QStringLiteral("frmMemo"), 5000);
        EXPECT_EQ(again.has_value(), !answered);
        run.Stop();
        ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("LargeForm"), 5000));
    }
}

// The idle program (window shown, nothing due) with a full store costs no more than with an
// empty one: a tick reads only the watched appointment.
TEST_F(ReminderInProgram, IdleCpuDoesNotGrowWithTheStore) {
    const ScramblingKeys keys;
    const QDate today = QDate::currentDate();
    auto idleCpu = [&](int count) {
        ProgramUnderTest idle;
        std::vector<AppointmentRecord> records;
        records.reserve(std::size_t(count) + 1);
        for (int i = 0; i < count; ++i) {
            // One a day around today, never due (each window ends where it starts).
            const QDate d = today.addDays(i - count / 2);
            AppointmentRecord r;
            r.EventDate = MakeDateText(d.day(), d.month(), d.year());
            r.StartTime = "09:00";
            r.EndTime = "09:00";
            r.VideoReminder = 1;
            r.MemoReminder = 1;
            r.VideoFile = EncodeText(keys.PathKey, "/nowhere/clip.avi");
            r.Heading = EncodeText(keys.TextKey, "Team meeting");
            r.Body = EncodeText(keys.TextKey, "Bring the quarterly figures and the room plan.");
            records.push_back(r);
        }
        records.emplace_back();
        idle.WriteFile("VOD.amc",
                       EncodeSettings(SettingsRecord{"L", std::int16_t(count), 0, 1, 10}));
        idle.WriteFile("Details.amc", EncodeAppointmentFile(records));
        idle.Start();
        const auto w = probe.WaitForRole(QStringLiteral("LargeForm"), 15000);
        EXPECT_TRUE(w.has_value());
        const qint64 pid = idle.Process().processId();
        // Start-up is done once the window is drawn and the process has gone quiet.
        if (w) {
            EXPECT_TRUE(probe.WaitUntilDrawn(*w, 5000));
        }
        Poll(
            [&] {
                const double at = CpuSeconds(pid);
                QThread::msleep(300);
                return CpuSeconds(pid) - at < 0.005;
            },
            5000);
        const double before = CpuSeconds(pid);
        QThread::msleep(10000);  // the span of idling measured
        const double used = CpuSeconds(pid) - before;
        EXPECT_FALSE(probe.FindByRole(QStringLiteral("frmMemo")).has_value());
        idle.Stop();
        probe.WaitUntilGone(QStringLiteral("LargeForm"), 5000);
        return used;
    };
    const double empty = idleCpu(0);
    const double full = idleCpu(32767);
    std::printf("idle processor time over 10 s: empty store %.4f s, full store %.4f s\n", empty,
                full);
    RecordProperty("IdleCpuEmptySeconds", std::to_string(empty));
    RecordProperty("IdleCpuFullSeconds", std::to_string(full));
    EXPECT_LE(full, empty * 1.5 + 0.02);
}

}  // namespace
}  // namespace brindle::test
