// The tray menu, the about box and the preferences on a real display with a tray host: the menu
// opened by a right click on the docked icon, "About" chosen with the mouse, the preferences
// opened from the preferences picture and the window switched to Small in the real program.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>

#include "about/AboutForm.h"
#include "calendar/CalendarDesign.h"
#include "editor/EditorForm.h"
#include "events/EditorEvents.h"
#include "events/Preferences.h"
#include "events/TrayMenu.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XInput.h"
#include "gui/XProbe.h"
#include "preferences/PreferencesForm.h"
#include "qt/CalendarWindowWidget.h"
#include "qt/ProgramHost.h"
#include "qt/artwork/Artwork.h"
#include "qt/player/QtMoviePlayer.h"

// Xlib's macros clash with Qt's names: include it after Qt.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brindle::test {
namespace {

constexpr int kStartTimeoutMs = 15000;

// The root window, where points are in screen coordinates.
unsigned long ScreenRoot() {
    Display* dpy = XOpenDisplay(nullptr);
    const unsigned long root = DefaultRootWindow(dpy);
    XCloseDisplay(dpy);
    return root;
}

// Alt held while `keysym` is pressed, through XTest.
void AltKey(KeySym keysym) {
    Display* dpy = XOpenDisplay(nullptr);
    const KeyCode alt = XKeysymToKeycode(dpy, XK_Alt_L);
    const KeyCode key = XKeysymToKeycode(dpy, keysym);
    XTestFakeKeyEvent(dpy, alt, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, False, CurrentTime);
    XTestFakeKeyEvent(dpy, alt, False, CurrentTime);
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

// A point of the large window where the preferences picture is drawn (not see-through), or
// (-1, -1).
QPoint OnPreferencesPicture() {
    const Rect& at = DesignFor('L').TransPictureCtl1;
    const QImage& art = art::PreferencesPicture('L');
    for (int y = art.height() / 2; y < art.height(); ++y) {
        for (int px = art.width() / 2; px < art.width(); ++px) {
            if ((art.pixel(px, y) & 0xFFFFFF) != art::kPreferencesMaskColor)
                return {int(at.Left) + px, int(at.Top) + y};
        }
    }
    return {-1, -1};
}

struct TrayAndAboutInProcess : ::testing::Test {
    void SetUp() override {
        GuiApp();
        if (!probe.Connected())
            GTEST_SKIP() << "no X display";
        // With a player: the editor needs one.
        host = std::make_unique<qt::ProgramHost>(
            QString::fromStdString(copy.Folder().string()),
            [](QWidget* window) { return std::make_unique<qt::QtMoviePlayer>(window); });
        ASSERT_TRUE(host->Start());
        window = qobject_cast<qt::CalendarWindowWidget*>(
            host->WindowOf(*host->program().CalendarWindow));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }, 5000));
    }
    void TearDown() override { host.reset(); }

    // The tray icon once the tray host shows it, or null.
    QSystemTrayIcon* DockedIcon() {
        QSystemTrayIcon* icon = nullptr;
        WaitUntil(
            [&] {
                icon = window->TrayIcon();
                return icon && probe.DockedTrayIcons() >= 1 && icon->geometry().isValid();
            },
            5000);
        return icon && icon->geometry().isValid() ? icon : nullptr;
    }
    QWidget* WindowOfForm(const char* name) {
        const Form* form = host->program().forms.Find(name);
        return form ? host->WindowOf(*form) : nullptr;
    }

    XProbe probe;
    XInput x;
    ProgramUnderTest copy;  // a program folder of our own, with the design data
    std::unique_ptr<qt::ProgramHost> host;
    qt::CalendarWindowWidget* window = nullptr;
};

TEST_F(TrayAndAboutInProcess, ARightClickOnTheTrayIconOpensTheMenuAndAboutOpensTheAboutBox) {
    if (!probe.TrayHostRunning())
        GTEST_SKIP() << "no tray host";
    QSystemTrayIcon* icon = DockedIcon();
    ASSERT_NE(icon, nullptr);
    const unsigned long root = ScreenRoot();

    // A left click does nothing; a right click opens the menu with its six items in order.
    x.Click(root, icon->geometry().center(), 1);
    Pump(200);
    EXPECT_FALSE(window->TrayMenu()->isVisible());
    x.Click(root, icon->geometry().center(), 3);
    ASSERT_TRUE(WaitUntil([&] { return window->TrayMenu()->isVisible(); }, 3000));
    QStringList shown;
    for (QAction* action : window->TrayMenu()->actions()) {
        if (action->isVisible())
            shown << action->iconText();  // as read, without the access key's mark
    }
    EXPECT_EQ(shown,
              (QStringList{"Exit", "Maximise", "Minimise", "About", "Help", "Bring To Front"}));

    // "About", chosen with the mouse.
    QMenu* menu = window->TrayMenu();
    QAction* about = menu->findChild<QAction*>(QStringLiteral("mnuAboutItem"));
    ASSERT_NE(about, nullptr);
    x.Click(root, menu->mapToGlobal(menu->actionGeometry(about).center()), 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            QWidget* w = WindowOfForm("frmAbout");
            return w && w->isVisible();
        },
        3000));
    QWidget* box = WindowOfForm("frmAbout");
    EXPECT_TRUE(probe.WaitForRole(QStringLiteral("frmAbout"), 3000).has_value());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Brindle"));
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    auto text = [&](const char* name) {
        auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    EXPECT_EQ(text("lblTitle"), QStringLiteral("Brindle"));
    EXPECT_EQ(text("lblVersion"), QStringLiteral("Version 1.0.0"));
    EXPECT_EQ(text("lblCopyright"), QString::fromUtf8(kProgramCopyright));
    auto* picture = box->findChild<QLabel*>(QStringLiteral("picIcon"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());

    // OK closes it; the calendar window goes on.
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    x.Click(box->winId(), ok->geometry().center(), 1);
    EXPECT_TRUE(WaitUntil([&] { return WindowOfForm("frmAbout") == nullptr; }, 3000));
    EXPECT_TRUE(probe.WaitUntilGone(QStringLiteral("frmAbout"), 3000));
    EXPECT_TRUE(window->isVisible());
}

// The menu opens over every dialog, by a right click on the docked icon: "Minimise" closes the
// dialog and hides the window, "Maximise" brings the window back.
TEST_F(TrayAndAboutInProcess, TheTrayMenuWorksOverEveryDialog) {
    if (!probe.TrayHostRunning())
        GTEST_SKIP() << "no tray host";
    QSystemTrayIcon* icon = DockedIcon();
    ASSERT_NE(icon, nullptr);
    const unsigned long root = ScreenRoot();
    QMenu* menu = window->TrayMenu();
    // Opens the menu with a right click on the icon and picks `item` with the mouse.
    auto choose = [&](const char* item) {
        x.Click(root, icon->geometry().center(), 3);
        ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }, 3000)) << item;
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        x.Click(root, menu->mapToGlobal(menu->actionGeometry(action).center()), 1);
        EXPECT_TRUE(WaitUntil([&] { return !menu->isVisible(); }, 3000)) << item;
    };
    struct Row {
        const char* dialog;
        void (*open)(Program&);
    };
    const Row rows[] = {
        {kEditorFormName, [](Program& p) { OnDaySelectDblClick(p, 9); }},
        {"frmAbout", [](Program& p) { OnTrayMenuItem(p, "mnuAboutItem"); }},
        {kPreferencesFormName, [](Program& p) { OnPreferencesPictureClick(p); }},
        {"frmAbout",  // over the editor: both close
         [](Program& p) {
             OnDaySelectDblClick(p, 9);
             OnTrayMenuItem(p, "mnuAboutItem");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialog);
        host->Dispatch(row.open);
        ASSERT_TRUE(WaitUntil(
            [&] {
                QWidget* w = WindowOfForm(row.dialog);
                return w && w->isVisible() && QApplication::activeModalWidget() == w;
            },
            3000));
        ASSERT_TRUE(probe.WaitForRole(QString::fromLatin1(row.dialog), 3000).has_value());

        choose("mnuMinimiseItem");
        EXPECT_TRUE(WaitUntil([&] { return WindowOfForm(row.dialog) == nullptr; }, 3000));
        EXPECT_TRUE(probe.WaitUntilGone(QString::fromLatin1(row.dialog), 3000));
        EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, 3000));
        EXPECT_EQ(host->program().forms.LoadedNames(), (std::vector<std::string>{"LargeForm"}));

        choose("mnuMaxItem");
        EXPECT_TRUE(WaitUntil([&] { return window->isVisible(); }, 3000));
    }
}

TEST_F(TrayAndAboutInProcess, AltPOnThePreferencesEndsTheProgramTheWayExitDoes) {
    // The preferences picture, clicked where it is drawn.
    const QPoint on = OnPreferencesPicture();
    ASSERT_GE(on.x(), 0);
    x.Click(window->winId(), on, 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            QWidget* w = WindowOfForm("frmPreferences");
            return w && w->isVisible();
        },
        3000));
    QWidget* prefs = WindowOfForm("frmPreferences");
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(prefs->windowModality(), Qt::ApplicationModal);
    x.Focus(prefs->winId());
    AltKey(XK_p);
    EXPECT_TRUE(WaitUntil([&] { return host->program().forms.LoadedNames().empty(); }, 3000));
    EXPECT_EQ(copy.ReadFile("VOD.amc").at(2), 'L');
}

struct PreferencesInProgram : ::testing::Test {
    XProbe x;
    XInput input;
    ProgramUnderTest program;

    void SetUp() override {
        GuiApp();
        if (!x.Connected())
            GTEST_SKIP() << "no X display";
    }
};

TEST_F(PreferencesInProgram, SmallAndEnterSwitchTheWindowAndTheSettingsFileHoldsS) {
    program.Start();
    const auto large = x.WaitForRole(QStringLiteral("LargeForm"), kStartTimeoutMs);
    ASSERT_TRUE(large.has_value());
    ASSERT_TRUE(x.WaitUntilDrawn(*large, 5000));

    const QPoint on = OnPreferencesPicture();
    ASSERT_GE(on.x(), 0);
    x.Click(*large, on, 1);
    const auto prefs = x.WaitForRole(QStringLiteral("frmPreferences"), 5000);
    ASSERT_TRUE(prefs.has_value());
    ASSERT_TRUE(x.WaitUntilDrawn(*prefs, 5000));
    // A window manager may still place and focus the new dialog: click once it has.
    EXPECT_TRUE(x.WaitUntilActive(*prefs, 3000));

    // "Small" inside its frame, then "Enter" once the choice has moved: "Large" no longer shows
    // checked (a press or the pointer alone may already change how "Small" looks).
    const PreferencesForm layout;
    const auto indicator = [&](const Control& option) {
        return QRect(int(layout.Frame1.Left + option.Left), int(layout.Frame1.Top + option.Top), 16,
                     int(option.Height));
    };
    const Control& small = layout.OptScreenSize[1];
    const QRect largeOption = indicator(layout.OptScreenSize[0]);
    const QImage before = x.Grab(*prefs).copy(largeOption);
    x.Click(*prefs, indicator(small).center(), 1);
    EXPECT_TRUE(Poll([&] { return x.Grab(*prefs).copy(largeOption) != before; }, 3000));
    x.Click(*prefs, Centre(layout.Enter), 1);

    EXPECT_TRUE(x.WaitForRole(QStringLiteral("SmallForm"), 5000).has_value());
    EXPECT_TRUE(x.WaitUntilGone(QStringLiteral("LargeForm"), 5000));
    EXPECT_TRUE(x.WaitUntilGone(QStringLiteral("frmPreferences"), 5000));
    Bytes settings;
    Poll(
        [&] {
            settings = program.ReadFile("VOD.amc");
            return settings.size() >= 3 && settings[2] == 'S';
        },
        5000);
    ASSERT_GE(settings.size(), 3u);
    EXPECT_EQ(settings[2], 'S');
    if (const auto w = x.FindByRole(QStringLiteral("SmallForm"))) {
        EXPECT_EQ(x.Geometry(*w).size(), QSize(350, 288));
    }
}

}  // namespace
}  // namespace brindle::test
