#include "qt/QtDocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace brindle::qt {

namespace {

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
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace brindle::qt
