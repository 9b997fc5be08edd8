/*
 * Carries out the Desktop interface with Qt: message boxes and questions, screen size, help, file
 * and process checks, raising, focus, reminders, waking the display and the locale's date names.
 * Forms reach their real widgets only through the windowOf_ callback. ShowMessage, AskOkCancel and
 * AskYesNo first call beforeModal_, so every window is current when the modal loop starts.
 * Reminders are announced only on Wayland, through the desktop's notification service, and the X11
 * display wake is skipped there.
 */
#include "qt/QtDesktop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>

#include "qt/QtDocumentOpener.h"
#include "qt/SessionBus.h"
#include "qt/WaylandWindow.h"
#include "qt/X11Attention.h"
#include "qt/X11Window.h"

namespace brindle::qt {

void QtDesktop::ShowMessage(const std::string& text) {
    if (beforeModal_)
        beforeModal_();
    QMessageBox box(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

bool QtDesktop::AskTryAgain(const std::string& text) {
    // The two buttons have custom roles, so clickedButton, not exec's result, tells which was
    // pressed. Closing the box any other way counts as not trying again.
    QMessageBox box(QMessageBox::Warning, kProgramTitle, QString::fromStdString(text));
    box.setObjectName(QStringLiteral("MessageBox"));
    QPushButton* again = box.addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Exit Without Saving"), QMessageBox::DestructiveRole);
    box.setDefaultButton(again);
    box.exec();
    return box.clickedButton() == again;
}

bool QtDesktop::AskOkCancel(const std::string& text) {
    if (beforeModal_)
        beforeModal_();
    QMessageBox box(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

ScreenSize QtDesktop::Screen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, every field keeps its default.
    if (!screen)
        return {};
    const QRect g = screen->geometry();
    const QRect available = screen->availableGeometry();
    // The full width and height, plus the top-left corner of the area not taken by panels.
    return {g.width(), g.height(), available.left(), available.top()};
}

void QtDesktop::OpenHelp() {
    // Before any help file is registered, asking for help does nothing.
    if (helpFile_.empty())
        return;
    QtDocumentOpener opener;
    // Only HelpShown::Nothing brings up the message; any other outcome counts as shown.
    if (OpenHelpFile(opener, helpFile_) == HelpShown::Nothing)
        ShowMessage(HelpUnavailableText(helpFile_));
}

bool QtDesktop::FileExists(const std::string& path) const {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

bool QtDesktop::StartProgram(const std::string& path) {
    // Started with no arguments and not waited for; false only when it cannot be started.
    return QProcess::startDetached(QString::fromStdString(path), {});
}

bool QtDesktop::HasSystemTray() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtDesktop::SetTopmost(Form& window, bool topmost) {
    QWidget* widget = windowOf_(window);
    SetKeepAbove(widget, topmost);
    // A Wayland client asks for the front with a token; the compositor decides.
    if (topmost)
        ActivateOnWayland(widget);
    // A modal window open over it (the memo, a question) stays above it, as its owner's
    // transient would under a window manager.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != widget)
        RaiseWindow(modal);
}

bool QtDesktop::AskYesNo(const std::string& text) {
    if (beforeModal_)
        beforeModal_();
    QMessageBox box(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtDesktop::SetFocus(Form& window) {
    // Only a window that exists and is shown is activated; otherwise nothing happens.
    if (QWidget* widget = windowOf_(window); widget && widget->isVisible()) {
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void QtDesktop::AnnounceReminder(Form& window, const std::string& heading) {
    // Only a Wayland compositor keeps a program without the user's token from the front.
    if (!OnWayland())
        return;
    if (QWidget* widget = windowOf_(window))
        QApplication::alert(widget);
    // A notification the desktop's notification service shows; nothing waits for its answer.
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Urgency 2 is the notification spec's critical level, and desktop-entry ties the notification
    // to the program's desktop entry.
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("brindle"));
    // Notify's arguments in order: application name, replaces-id 0 for a new notification, no
    // icon, the summary, an empty body, no actions, the hints, and expiry -1 for the server's
    // default.
    notify << kProgramTitle << 0u << QString()
           << QStringLiteral("Reminder: ") + QString::fromStdString(heading) << QString()
           << QStringList() << hints << -1;
    // send returns without waiting for a reply.
    QDBusConnection::sessionBus().send(notify);
}

void QtDesktop::WakeMonitor(Form&) {
    // The session's screen saver counts this as the user's activity and switches the display
    // on; on Wayland there is no X server to ask besides.
    if (!OnWayland())
        WakeDisplay();
    SimulateUserActivity();
}

}  // namespace brindle::qt

namespace brindle::qt {

DateFormat QtDesktop::ShortDateFormat() const {
    // A default-constructed QLocale, so the names follow the application's default locale.
    const QLocale locale;
    DateFormat format;
    format.Pattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
    // Qt numbers months 1 to 12 and days 1 (Monday) to 7 (Sunday), and each lands at the index one
    // lower, so DayNames[0] is Monday.
    for (int m = 1; m <= 12; ++m) {
        format.MonthNames[std::size_t(m - 1)] = locale.monthName(m).toStdString();
        format.ShortMonthNames[std::size_t(m - 1)] =
            locale.monthName(m, QLocale::ShortFormat).toStdString();
    }
    for (int d = 1; d <= 7; ++d) {
        format.DayNames[std::size_t(d - 1)] = locale.dayName(d).toStdString();
        format.ShortDayNames[std::size_t(d - 1)] =
            locale.dayName(d, QLocale::ShortFormat).toStdString();
    }
    return format;
}

}  // namespace brindle::qt
