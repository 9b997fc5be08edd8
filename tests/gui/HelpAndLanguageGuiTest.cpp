// What the desktop lends the program: the opener for its help, which may find no browser, and the
// toolkit's standard buttons, which speak the user's language.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "events/Help.h"
#include "fakes/TempFolder.h"
#include "gui/GuiApp.h"
#include "gui/XProbe.h"
#include "qt/QtDesktop.h"
#include "qt/ToolkitTranslations.h"
#include "reminders/Memo.h"

// After Qt: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace brindle::test {
namespace {

// Sets an environment variable (or removes it) for the test's span.
class EnvironmentFor {
  public:
    EnvironmentFor(const char* name, const QByteArray* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentFor() {
        if (had_)
            qputenv(name_, before_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    QByteArray before_;
};

// A desktop without a browser: the opener runs, finds nothing to show the pages with and ends in
// failure. The user is told so by the program, with where the pages are.
TEST(DesktopHelp, AnOpenerThatFindsNoBrowserShowsTheProgramsOwnMessage) {
    GuiApp();
    if (!XProbe().Connected())
        GTEST_SKIP() << "no X display";
    TempFolder folder, user;
    { std::ofstream(folder.Path() / "BDHelp.chm") << "ITSF"; }
    std::filesystem::create_directories(folder.Path() / "help");
    { std::ofstream(folder.Path() / "help" / "index.html") << "<html></html>"; }
    // The user's own associations (none) and no browser named in the environment.
    const QByteArray home = QByteArray::fromStdString(user.Path().string());
    const QByteArray data = home + "/data", config = home + "/config";
    const EnvironmentFor dataHome("XDG_DATA_HOME", &data), configHome("XDG_CONFIG_HOME", &config),
        browser("BROWSER", nullptr), desktopName("XDG_CURRENT_DESKTOP", nullptr),
        session("DESKTOP_SESSION", nullptr);

    qt::QtDesktop desktop([](Form&) { return nullptr; });
    const std::string helpFile = (folder.Path() / "BDHelp.chm").string();
    desktop.RegisterHelpFile(helpFile);
    QString said;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    answer.start(50);
    desktop.OpenHelp();
    EXPECT_EQ(said.toStdString(), HelpUnavailableText(helpFile));
}

// Milliseconds since the X server last saw the user, or -1 without the screen-saver extension.
long IdleMs() {
    Display* dpy = XOpenDisplay(nullptr);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    int event = 0, error = 0;
    long idle = -1;
    if (XScreenSaverQueryExtension(dpy, &event, &error) &&
        XScreenSaverQueryInfo(dpy, DefaultRootWindow(dpy), info))
        idle = static_cast<long>(info->idle);
    XFree(info);
    XCloseDisplay(dpy);
    return idle;
}

// Waking the display for a reminder starts the user's idle time afresh without a key press.
TEST(DesktopWake, WakingTheDisplayStartsTheIdleTimeAfresh) {
    GuiApp();
    if (!XProbe().Connected())
        GTEST_SKIP() << "no X display";
    if (IdleMs() < 0)
        GTEST_SKIP() << "no screen-saver extension";
    Pump(1500);
    ASSERT_GE(IdleMs(), 1000);
    qt::QtDesktop desktop([](Form&) { return nullptr; });
    MemoForm memo;
    desktop.WakeMonitor(memo);
    EXPECT_LT(IdleMs(), 500);
}

// The toolkit's own buttons in the user's language; the program's texts stay as they are.
TEST(DesktopLanguage, StandardButtonsFollowTheUsersLanguage) {
    QApplication& app = GuiApp();
    const struct {
        QLocale::Language language;
        const char* cancel;
    } rows[] = {{QLocale::German, "Abbrechen"}, {QLocale::French, "Annuler"}};
    for (const auto& row : rows) {
        QLocale::setDefault(QLocale(row.language));
        ASSERT_TRUE(qt::LoadToolkitTranslations(app)) << row.cancel;
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), row.cancel);
    }
    QLocale::setDefault(QLocale(QLocale::English));
}

}  // namespace
}  // namespace brindle::test
