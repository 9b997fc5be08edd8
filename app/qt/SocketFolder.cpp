/*
 * Finds a folder for this user's sockets that no other user can enter or swap out. It tries the
 * runtime folder when it passes the ownership test, then a per-uid folder in the temporary folder,
 * then one in the cache folder. Each candidate is checked by inspecting the name itself after it
 * is made. A refusal carries the path and the reason, and reasons from places that failed are
 * joined together.
 */
#include "qt/SocketFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace brindle::qt {

SocketFolder PrivateSocketFolder(const QString& tempFolder) {
    // The uid in the name keeps users apart and gives the same user the same path on every start;
    // uid 1000, for example, gives brindle-1000.
    const QString path =
        QDir(tempFolder)
            .filePath(QStringLiteral("brindle-%1").arg(static_cast<qulonglong>(::getuid())));
    const QByteArray native = QFile::encodeName(path);
    auto refused = [&](const QString& why) {
        return SocketFolder{QString(), path + QStringLiteral(": ") + why};
    };
    // EEXIST passes here, because the folder may be left from an earlier start or made by another
    // user; the checks below decide which.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return refused(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    // lstat: a link planted under the name is refused, not followed.
    if (::lstat(native.constData(), &st) != 0)
        return refused(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return refused(QStringLiteral("not a folder"));
    if (st.st_uid != ::getuid())
        return refused(QStringLiteral("owned by another user"));
    // Any group or other bit refuses the folder, even read-only ones. The reason shows the mode as
    // three octal digits, so 0755 reads "mode 755".
    if ((st.st_mode & 077) != 0)
        return refused(QStringLiteral("other users may enter it (mode %1)")
                           .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0')));
    return {path, QString()};
}

bool IsOwnRuntimeFolder(const QString& folder) {
    struct stat st {};
    return !folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700;
}

SocketFolder SocketFolderFor(const QString& runtime, const QString& tempFolder,
                             const QString& cacheFolder) {
    if (IsOwnRuntimeFolder(runtime))
        return {runtime, QString()};
    const SocketFolder inTemp = PrivateSocketFolder(tempFolder);
    // The cache folder is tried only when the temporary one refused and a cache folder was given;
    // otherwise the temporary result, good or refused, is returned as is.
    if (!inTemp.Path.isEmpty() || cacheFolder.isEmpty())
        return inTemp;
    // Only this user writes in its cache folder, so nobody can take the name there first.
    if (::mkdir(QFile::encodeName(cacheFolder).constData(), 0700) != 0 && errno != EEXIST)
        return {QString(), inTemp.Problem + QStringLiteral("; ") + cacheFolder +
                               QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
    const SocketFolder inCache = PrivateSocketFolder(cacheFolder);
    if (inCache.Path.isEmpty())
        return {QString(), inTemp.Problem + QStringLiteral("; ") + inCache.Problem};
    return inCache;
}

}  // namespace brindle::qt
