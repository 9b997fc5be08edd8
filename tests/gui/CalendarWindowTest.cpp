// The calendar window in the program's own process, on a real display: its controls' names, its
// options menu, its keys and the refresh before a message box.

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

#include "calendar/CalendarForm.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "qt/CalendarWindowWidget.h"
#include "qt/ProgramHost.h"

namespace brindle::test {
namespace {

// The program runs inside this test process on the real display, so its Qt widgets can be
// inspected directly. SetUp fails the test if start-up fails or if the window does not show within
// 5 s.
struct CalendarWindowInProcess : ::testing::Test {
    void SetUp() override {
        GuiApp();
        host = std::make_unique<qt::ProgramHost>(QString::fromStdString(copy.Folder().string()),
                                                 nullptr);
        ASSERT_TRUE(host->Start());
        // qobject_cast gives null when the widget for the calendar form is not a
        // CalendarWindowWidget, and the next assertion catches that.
        window = qobject_cast<qt::CalendarWindowWidget*>(
            host->WindowOf(*host->program().CalendarWindow));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }, 5000));
    }

    // Declared before host, so it is destroyed after host: the program folder outlives the running
    // program.
    ProgramUnderTest copy;  // a program folder of our own, with the design data
    std::unique_ptr<qt::ProgramHost> host;
    qt::CalendarWindowWidget* window = nullptr;
};

TEST_F(CalendarWindowInProcess, EveryControlCarriesItsName) {
    QStringList names = {"ImgLeftLetters", "ImgBottomLetters", "ImgRightLetters",  "ImgMonth",
                         "Image1",         "Image2",           "ImgCover1",        "ImgCover2",
                         "ImgCover3",      "ImgDayIndicator",  "TransPictureCtl1", "ImgMonthSelect",
                         "ImgSelectYear"};
    // 13 fixed names, 4 year positions and 31 pairs of day controls make 79 names. findChildren
    // searches all descendants, so an absent or repeated name anywhere below the window fails.
    for (int i = 0; i < 4; ++i)
        names << QStringLiteral("ImgYearPos%1").arg(i);
    for (int i = 0; i < 31; ++i)
        names << QStringLiteral("DaySelect%1").arg(i) << QStringLiteral("Underscore%1").arg(i);
    for (const QString& name : names) {
        const auto found = window->findChildren<QWidget*>(name);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
    }
}

TEST_F(CalendarWindowInProcess, OptionsMenuRunsItsItems) {
    QStringList shown;
    for (QAction* action : window->TrayMenu()->actions())
        shown << action->objectName() + "=" + action->text();
    // Each with its access key.
    EXPECT_EQ(shown, (QStringList{"mnuExitItem=&Exit", "mnuMaxItem=&Maximise",
                                  "mnuMinimiseItem=M&inimise", "mnuAboutItem=&About",
                                  "mnuHelpItem=&Help", "mnuFrontItem=&Bring To Front"}));
    auto item = [&](const char* name) {
        return window->TrayMenu()->findChild<QAction*>(QString::fromLatin1(name));
    };
    item("mnuMinimiseItem")->trigger();
    // The model state changes at once, while the widget follows only later, hence the waits below.
    EXPECT_EQ(host->program().CalendarWindow->State, WindowState::Minimised);
    // With a tray the window goes to it; without one it is iconified.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, 2000));
    else
        EXPECT_TRUE(WaitUntil([&] { return window->isMinimized(); }, 2000));
    // Maximise brings the window back, whether from the tray or from the iconified state.
    item("mnuMaxItem")->trigger();
    EXPECT_TRUE(WaitUntil([&] { return window->isVisible() && !window->isMinimized(); }, 2000));
}

TEST_F(CalendarWindowInProcess, ShiftF10AndTheMenuKeyOpenTheOptionsMenu) {
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        // sendEvent delivers the key to the window at once. The menu is hidden after each key so
        // the next key starts with it closed.
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window, &press);
        EXPECT_TRUE(WaitUntil([&] { return window->TrayMenu()->isVisible(); }, 2000)) << key;
        window->TrayMenu()->hide();
    }
    QKeyEvent plainF10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &plainF10);
    // Pump gives the event loop 100 ms in which the menu could show.
    Pump(100);
    EXPECT_FALSE(window->TrayMenu()->isVisible());
}

TEST_F(CalendarWindowInProcess, AMessageBoxOpensOverWindowsThatShowTheirModels) {
    QWidget* monthSelect = window->findChild<QWidget*>(QStringLiteral("ImgMonthSelect"));
    ASSERT_NE(monthSelect, nullptr);
    // cut and areaShown start true, so both checks below fail unless the timer saw the box.
    bool seen = false, cut = true, areaShown = true;
    QTimer look;
    look.setInterval(20);
    // The modal box runs its own event loop, in which this timer keeps firing. On the first tick
    // with the box open, it records the window's state and accepts the box.
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = true;
            cut = !window->mask().isEmpty();
            areaShown = monthSelect->isVisible();
            box->accept();
        }
    });
    look.start();
    // Both changes are made before the message, so the box must find the window with no mask cut
    // and the month selector hidden.
    host->Dispatch([](Program& p) {
        p.CalendarWindow->Formette1.Transparent = false;
        p.CalendarWindow->ImgMonthSelect.Visible = false;
        p.desktop.ShowMessage("Look at the window now.");
    });
    EXPECT_TRUE(seen);
    EXPECT_FALSE(cut);
    EXPECT_FALSE(areaShown);
}

}  // namespace
}  // namespace brindle::test
