#include "qt/QtDocumentOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace brindle::qt {

namespace {

// How long the opener is given to end, with or without a viewer.
constexpr int kOpenerWaitMs = 3000;

// Browsers the desktop's opener falls back to for web pages without a registered one.
bool HasFallbackBrowser() {
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    for (const char* name : {"x-www-browser", "sensible-browser", "www-browser"}) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return true;
    }
    return false;
}

}  // namespace

bool QtDocumentOpener::Exists(const std::string& path) const {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

DocumentOpener::Viewer QtDocumentOpener::ViewerFor(const std::string& path) const {
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return Viewer::Unknown;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path),
                                                           QMimeDatabase::MatchExtension);
    QStringList names{type.name()};
    names += type.aliases();
    for (const QString& name : names) {
        QProcess xdg;
        xdg.start(query, {QStringLiteral("query"), QStringLiteral("default"), name});
        if (!xdg.waitForFinished(3000)) {
            xdg.kill();
            xdg.waitForFinished(1000);
            return Viewer::Unknown;
        }
        if (!xdg.readAllStandardOutput().trimmed().isEmpty())
            return Viewer::Registered;
    }
    if (type.inherits(QStringLiteral("text/html")) && HasFallbackBrowser())
        return Viewer::Registered;
    return Viewer::None;
}

bool QtDocumentOpener::Open(const std::string& path) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    // The opener hands the file to a viewer and ends, ends with a failure when nothing could
    // show it (a fallback browser that finds no browser), or goes on running as the viewer's
    // foreground. Its end is awaited a little, the windows kept drawn meanwhile; one still
    // running by then shows the file.
    auto* run = new QProcess(qApp);
    run->setStandardOutputFile(QProcess::nullDevice());
    run->setStandardErrorFile(QProcess::nullDevice());
    run->start(opener, {QString::fromStdString(path)});
    if (!run->waitForStarted(kOpenerWaitMs)) {
        run->deleteLater();
        return false;
    }
    QEventLoop wait;
    QObject::connect(run, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(kOpenerWaitMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (run->state() != QProcess::NotRunning) {
        QObject::connect(run, &QProcess::finished, run, &QObject::deleteLater);
        return true;
    }
    const bool shown = run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0;
    run->deleteLater();
    return shown;
}

}  // namespace brindle::qt
