// The program by keyboard alone, in its own process on a real display (bare, and under a window
// manager: the suites named Wm* also run under openbox): Return and Escape in the dialogs, also
// after a message box, the memo's keys after its first second, the editor's first focus and Tab
// order, and the calendar's day focus moved by the keys.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "editor/EditorForm.h"
#include "events/Preferences.h"
#include "events/Program.h"
#include "events/TrayMenu.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "gui/XCover.h"
#include "gui/XInput.h"
#include "gui/XProbe.h"
#include "preferences/PreferencesForm.h"
#include "qt/FormWindow.h"
#include "qt/ProgramHost.h"
#include "qt/player/QtMoviePlayer.h"
#include "reminders/Memo.h"

namespace brindle::test {
namespace {

struct WmKeyboard : ::testing::Test {
    void SetUp() override {
        GuiApp();
        if (!probe.Connected())
            GTEST_SKIP() << "no X display";
        host = std::make_unique<qt::ProgramHost>(
            QString::fromStdString(copy.Folder().string()),
            [](QWidget* window) { return std::make_unique<qt::QtMoviePlayer>(window); });
        ASSERT_TRUE(host->Start());
        ASSERT_TRUE(WaitUntil([&] { return Calendar() && Calendar()->isVisible(); }, 5000));
    }
    void TearDown() override { host.reset(); }

    Program& program() { return host->program(); }
    QWidget* Calendar() {
        return program().CalendarWindow ? host->WindowOf(*program().CalendarWindow) : nullptr;
    }
    QWidget* Shown(const char* form) {
        const Form* f = program().forms.Find(form);
        QWidget* w = f ? host->WindowOf(*f) : nullptr;
        return w && w->isVisible() ? w : nullptr;
    }
    // Waits for the window of `form`, and gives it the keyboard as a click on it would.
    QWidget* Focused(const char* form) {
        QWidget* w = nullptr;
        if (!WaitUntil([&] { return (w = Shown(form)) != nullptr; }, 5000))
            return nullptr;
        x.Focus(w->winId());
        WaitUntil([&] { return QApplication::activeWindow() == w; }, 2000);
        return w;
    }
    bool Gone(const char* form) {
        return WaitUntil([&] { return program().forms.Find(form) == nullptr; }, 3000);
    }
    // Presses a key and lets the program handle it.
    void Press(const char* key) {
        x.Key(key);
        Pump(150);
    }
    // The name of the control holding the keyboard focus (an editable list's, for its line).
    static QString FocusName() {
        QWidget* w = QApplication::focusWidget();
        if (w && qobject_cast<QComboBox*>(w->parentWidget()))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    void Screenshot(const char* name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((ScreenshotFolder() / name).string()));
    }

    XProbe probe;
    XInput x;
    ProgramUnderTest copy;
    std::unique_ptr<qt::ProgramHost> host;
};

TEST_F(WmKeyboard, AboutClosesOnReturnAndEscapeAlsoAfterTheSystemInformationMessage) {
    auto openAbout = [&] {
        host->Dispatch([](Program& p) { OnTrayMenuItem(p, "mnuAboutItem"); });
        return Focused("frmAbout");
    };
    ASSERT_NE(openAbout(), nullptr);
    Press("Return");
    EXPECT_TRUE(Gone("frmAbout"));

    ASSERT_NE(openAbout(), nullptr);
    Press("Escape");
    EXPECT_TRUE(Gone("frmAbout"));

    // "System Info" (space on the focused button) shows its message; Return answers it, and the
    // box listens to its keys again.
    QWidget* about = openAbout();
    ASSERT_NE(about, nullptr);
    QString message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            x.Focus(box->winId());
            x.Key("Return");
        }
    });
    answer.start(200);
    about->findChild<QWidget*>(QStringLiteral("cmdSysInfo"))->setFocus();
    Press("space");
    ASSERT_TRUE(WaitUntil([&] { return !message.isEmpty(); }, 5000));
    answer.stop();
    EXPECT_EQ(message, QStringLiteral("System Information Is Unavailable At This Time"));
    ASSERT_NE(Focused("frmAbout"), nullptr);
    Press("Escape");
    EXPECT_TRUE(Gone("frmAbout"));
    EXPECT_TRUE(Calendar()->isVisible());
}

TEST_F(WmKeyboard, PreferencesEscapeCancelsAndReturnPressesEnter) {
    auto openPreferences = [&] {
        host->Dispatch(OnPreferencesPictureClick);
        return Focused("frmPreferences");
    };
    QWidget* prefs = openPreferences();
    ASSERT_NE(prefs, nullptr);
    // "Small" chosen by its key: focus it and press space.
    QWidget* small = prefs->findChild<QWidget*>(QStringLiteral("OptScreenSize1"));
    small->setFocus();
    Press("space");
    ASSERT_TRUE(static_cast<PreferencesForm*>(program().forms.Find("frmPreferences"))
                    ->OptScreenSize[1]
                    .Value);
    Press("Escape");
    EXPECT_TRUE(Gone("frmPreferences"));
    EXPECT_EQ(program().CalendarWindow->Name, "LargeForm");  // cancelled: nothing applied

    prefs = openPreferences();
    ASSERT_NE(prefs, nullptr);
    prefs->findChild<QWidget*>(QStringLiteral("OptScreenSize1"))->setFocus();
    Press("space");
    Press("Return");
    EXPECT_TRUE(Gone("frmPreferences"));
    EXPECT_TRUE(WaitUntil(
        [&] { return program().CalendarWindow && program().CalendarWindow->Name == "SmallForm"; },
        5000));
}

// Each group of option buttons is one Tab stop, its chosen button; the arrows choose within the
// group, round from its last button to its first.
TEST_F(WmKeyboard, EachGroupOfOptionButtonsIsOneTabStopAndTheArrowsChooseWithinIt) {
    host->Dispatch(OnPreferencesPictureClick);
    ASSERT_NE(Focused("frmPreferences"), nullptr);
    const auto& form = *static_cast<PreferencesForm*>(program().forms.Find("frmPreferences"));
    auto chosen = [](const auto& group) {
        return static_cast<int>(
            std::find_if(group.begin(), group.end(), [](const auto& o) { return o.Value; }) -
            group.begin());
    };
    // The option buttons Tab stops at, going twice round the window.
    auto optionStops = [&] {
        QStringList stops;
        for (int i = 0; i < 24; ++i) {
            Press("Tab");
            const QString name = FocusName();
            if (name.startsWith(QStringLiteral("Opt")) && !stops.contains(name))
                stops << name;
        }
        stops.sort();
        return stops.join(QLatin1Char(' ')).toStdString();
    };
    auto expectedStops = [&] {
        return QStringLiteral("OptScreenSize%1 OptSnooze%2")
            .arg(chosen(form.OptScreenSize))
            .arg(chosen(form.OptSnooze))
            .toStdString();
    };
    ASSERT_LT(chosen(form.OptScreenSize), 3);
    ASSERT_LT(chosen(form.OptSnooze), 4);
    EXPECT_EQ(optionStops(), expectedStops());

    for (int i = 0; i < 12 && !FocusName().startsWith(QStringLiteral("OptScreenSize")); ++i)
        Press("Tab");
    ASSERT_TRUE(FocusName().startsWith(QStringLiteral("OptScreenSize")))
        << FocusName().toStdString();
    int at = chosen(form.OptScreenSize);
    struct Step {
        const char* key;
        int move;
    };
    for (const Step step : {Step{"Down", 1}, Step{"Right", 1}, Step{"Down", 1}, Step{"Up", -1},
                            Step{"Left", -1}, Step{"Left", -1}, Step{"Right", 1}}) {
        SCOPED_TRACE(step.key);
        at = (at + step.move + 3) % 3;
        Press(step.key);
        EXPECT_EQ(FocusName().toStdString(), "OptScreenSize" + std::to_string(at));
        EXPECT_EQ(chosen(form.OptScreenSize), at);
    }
    // Tab now stops at the new choice only.
    EXPECT_EQ(optionStops(), expectedStops());
    Press("Escape");
    EXPECT_TRUE(Gone("frmPreferences"));
}

TEST_F(WmKeyboard, DayFocusByKeysThenReturnOpensTheEditorWithTheFocusInTheHeading) {
    x.Focus(Calendar()->winId());
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Calendar(); }, 3000));
    const MonthState& m = program().Month;
    const int today = m.TodayDay;
    Press("Home");
    EXPECT_EQ(m.FocusedDay, today);
    Press("Page_Down");
    EXPECT_EQ(m.ShownMonth, m.TodayMonth % 12 + 1);
    Press("Page_Up");
    EXPECT_EQ(m.ShownMonth, m.TodayMonth);
    // Within the month, away from its ends.
    const std::string back = today > 8 ? "Up" : "Down";
    Press(back.c_str());
    Press(today > 15 ? "Left" : "Right");
    const int focused = today + (today > 8 ? -7 : 7) + (today > 15 ? -1 : 1);
    EXPECT_EQ(m.FocusedDay, focused);
    EXPECT_EQ(m.ShownMonth, m.TodayMonth);
    Screenshot("calendar-day-focus.png");

    Press("Return");
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (editor = Shown("VideoForm")) != nullptr; }, 5000));
    EXPECT_EQ(program().Editor.SelectedDate.substr(0, program().Editor.SelectedDate.find('/')),
              std::to_string(focused));
    // The window manager (or the editor itself, on a bare display) gives it the keyboard.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == editor; }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return FocusName() == QStringLiteral("HeadingTxt"); }, 2000))
        << FocusName().toStdString();
    x.Type("Dentist");
    Pump(150);
    EXPECT_EQ(FindEditor(program().forms)->HeadingTxt.Text, "Dentist");
    Screenshot("editor-first-focus.png");

    // Tab follows the form; the times of an all-day appointment are disabled and skipped.
    QStringList order{FocusName()};
    for (int i = 0; i < 7; ++i) {
        Press("Tab");
        order << FocusName();
    }
    EXPECT_EQ(order, (QStringList{"HeadingTxt", "BodyTxt", "VidRemChk", "MemoRemchk", "AllDayChk",
                                  "chkCancelled", "CmbRecurring", "LoadVidButton"}));
    // Unticking "All Day Appointment" (space) puts the times back, right after it, where the
    // form shows them; Shift+Tab goes back the same way.
    for (int i = 0; i < 3; ++i)
        Press("ISO_Left_Tab");
    ASSERT_EQ(FocusName(), QStringLiteral("AllDayChk"));
    Press("space");
    QStringList unticked{FocusName()};
    for (int i = 0; i < 3; ++i) {
        Press("Tab");
        unticked << FocusName();
    }
    for (int i = 0; i < 3; ++i) {
        Press("ISO_Left_Tab");
        unticked << FocusName();
    }
    EXPECT_EQ(unticked, (QStringList{"AllDayChk", "TimeCombo", "TimeEndCombo", "chkCancelled",
                                     "TimeEndCombo", "TimeCombo", "AllDayChk"}));

    Press("Escape");
    EXPECT_TRUE(Gone("VideoForm"));
}

// Every command by keys alone: P opens the preferences, the options menu opens with Shift+F10 and
// its items answer their access keys; the preferences picture can be pressed by a screen reader.
TEST_F(WmKeyboard, ThePreferencesAndTheMenuItemsHaveKeys) {
    x.Focus(Calendar()->winId());
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Calendar(); }, 3000));
    Press("p");
    ASSERT_NE(Focused("frmPreferences"), nullptr);
    Press("Escape");
    ASSERT_TRUE(Gone("frmPreferences"));

    x.Focus(Calendar()->winId());
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Calendar(); }, 3000));
    Press("Menu");
    auto* menu = Calendar()->findChild<QMenu*>(QStringLiteral("TbarMenu"));
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }, 3000));
    Press("a");
    ASSERT_NE(Focused("frmAbout"), nullptr);
    Press("Escape");
    ASSERT_TRUE(Gone("frmAbout"));

    QWidget* picture = Calendar()->findChild<QWidget*>(QStringLiteral("TransPictureCtl1"));
    ASSERT_NE(picture, nullptr);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(picture);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->actionInterface(), nullptr);
    EXPECT_EQ(reader->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_NE(Focused("frmPreferences"), nullptr);
    Press("Escape");
    EXPECT_TRUE(Gone("frmPreferences"));
}

// The pointer passing over the calendar window gives it the keyboard only while the program
// already has it: typing into another program goes on there.
TEST_F(WmKeyboard, ThePointerOverTheCalendarLeavesTheKeyboardWithAnotherProgram) {
    const QRect g = Calendar()->frameGeometry();
    const QRect area(8, g.bottom() + 40 < 1000 ? g.bottom() + 20 : 40, 160, 90);
    ASSERT_FALSE(area.intersects(g));
    const Cover other(area);
    x.Focus(other.Id());
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == nullptr; }, 3000));
    for (int i = 0; i < 3; ++i) {
        x.Move(Calendar()->winId(), QPoint(g.width() / 2 + i * 20, g.height() / 3));
        Pump(150);
    }
    EXPECT_TRUE(probe.HasFocus(other.Id()));
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_FALSE(other.IsUnder(Calendar()->winId())) << "the calendar came up over the other";

    // With the keyboard back in the program, the pointer takes it to the calendar window itself.
    x.Focus(Calendar()->winId());
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Calendar(); }, 3000));
    Calendar()->findChild<QWidget*>(QStringLiteral("MoviePlayer"))->setFocus();
    ASSERT_FALSE(Calendar()->hasFocus());
    x.Move(Calendar()->winId(), QPoint(g.width() / 10, g.height() / 2));
    Pump(150);
    EXPECT_TRUE(Calendar()->hasFocus());
}

TEST_F(WmKeyboard, TheMemoIgnoresKeysInItsFirstSecondThenAnswersSpace) {
    host->Dispatch([](Program& p) {
        MemoForm& memo = TouchMemo(p.forms, *p.CalendarWindow);
        memo.MemoHeadlbl.Caption = memo.MemoHeadlbl2.Caption = "Dentist";
        p.forms.Show(memo, true);
    });
    QWidget* memo = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (memo = Shown(kMemoFormName)) != nullptr; }, 3000));
    QElapsedTimer since;  // a little later than the memo's own
    since.start();
    EXPECT_EQ(memo->windowTitle(), QStringLiteral("Reminder: Dentist"));
    x.Focus(memo->winId());
    x.Key("Return");
    const qint64 pressedAt = since.elapsed();
    Pump(100);
    ASSERT_LT(pressedAt, 800) << "too slow to press within the first second";
    EXPECT_NE(Shown(kMemoFormName), nullptr);
    Screenshot("memo-shown.png");
    Pump(static_cast<int>(1100 - since.elapsed()));
    x.Focus(memo->winId());
    Press("space");
    EXPECT_TRUE(Gone(kMemoFormName));
}

}  // namespace
}  // namespace brindle::test
