#include "qt/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstdio>

#include "qt/SocketFolder.h"

namespace brindle::qt {

namespace {

constexpr char kFrontRequest[] = "front\n";

// The socket's name, from the program folder: in the user's own runtime folder when there is
// one, else in this user's private folder in the temporary folder; either way only this user may
// connect. Empty when there is no safe place for it.
QString SocketNameFor(const QString& folder) {
    const QByteArray id = QCryptographicHash::hash(QFileInfo(folder).canonicalFilePath().toUtf8(),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(16);
    const QString name = QStringLiteral("brindle-") + QString::fromLatin1(id);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    const SocketFolder own = PrivateSocketFolder(QDir::tempPath());
    if (own.Path.isEmpty()) {
        std::fprintf(stderr, "Brindle: no safe folder for its socket: %s\n",
                     qPrintable(own.Problem));
        return QString();
    }
    return QDir(own.Path).filePath(name);
}

// An exclusive lock on the file at `path`, without waiting: the open descriptor, -1 when another
// process holds it (errno EWOULDBLOCK) or it cannot be made. The file is created when missing;
// an existing one is locked even where it cannot be written. A file that was removed or replaced
// while this process locked it is tried again, so that two starts never lock two different files.
int LockFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < 5; ++attempt) {
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);  // the one that held it before removed the file meanwhile
    }
    errno = EAGAIN;
    return -1;
}

// The lock that lets one start at a time claim the socket, on the folder that holds it, held
// only for that moment: waited for up to three seconds, then the claim goes on without it (-1).
int GuardLock(const QString& socketName) {
    const QByteArray folder = QFile::encodeName(QFileInfo(socketName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK)
            break;
        QThread::msleep(50);
    }
    ::close(fd);
    return -1;
}

}  // namespace

SingleInstance::SingleInstance(const QString& programFolder)
    : folder_(programFolder),
      lockPath_(QDir(programFolder).filePath(QString::fromLatin1(kLockFileName))),
      socketName_(SocketNameFor(programFolder)) {}

SingleInstance::~SingleInstance() {
    server_.close();
    DropFolderLock();
}

SingleInstance::LockState SingleInstance::TakeFolderLock() {
    const int fd = LockFile(lockPath_);
    if (fd < 0)
        return errno == EWOULDBLOCK ? LockState::HeldByAnother : LockState::Unavailable;
    lockFd_ = fd;
    // Who holds it, for a start that cannot reach this one; the lock itself is what counts.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const QByteArray who =
        QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n' + host + '\n';
    if (::ftruncate(fd, 0) == 0 && ::write(fd, who.constData(), size_t(who.size())) < 0) {
        // a lock file that cannot be written still locks
    }
    return LockState::Held;
}

void SingleInstance::DropFolderLock() {
    if (lockFd_ < 0)
        return;
    // Removed while still held: a start that opened it meanwhile finds it gone and tries anew.
    ::unlink(QFile::encodeName(lockPath_).constData());
    ::close(lockFd_);
    lockFd_ = -1;
}

QString SingleInstance::Blocker() const {
    QString who;
    QFile file(lockPath_);
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.read(256).split('\n');
        if (lines.size() >= 2 && !lines[0].isEmpty())
            who = QStringLiteral(" (process %1 on %2)")
                      .arg(QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1]));
    }
    return QStringLiteral(
               "Brindle is already running for the folder %1%2, but it does not "
               "answer: it may belong to another user or run on another computer.")
        .arg(QDir::toNativeSeparators(folder_), who);
}

SingleInstance::Claim SingleInstance::ClaimFolder() {
    switch (TakeFolderLock()) {
        case LockState::Held:
        case LockState::Unavailable:
            return ClaimSocket();
        case LockState::HeldByAnother:
            break;
    }
    // Another program of this folder runs: it may still be starting, so it is given a few
    // seconds to listen, and it may end meanwhile.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (AskRunningProgram())
            return Claim::AnotherRuns;
        switch (TakeFolderLock()) {
            case LockState::Held:
            case LockState::Unavailable:
                return ClaimSocket();
            case LockState::HeldByAnother:
                break;
        }
        QThread::msleep(100);
    }
    return Claim::Unreachable;
}

SingleInstance::Claim SingleInstance::ClaimSocket() {
    if (socketName_.isEmpty())
        return Claim::Run;  // the folder's lock alone decides, where there is one
    // One start at a time finds out whether a program answers and, if none does, listens: a
    // socket file left by a program that ended is removed only under this guard.
    const int guard = GuardLock(socketName_);
    Claim claim = Claim::Run;
    if (AskRunningProgram()) {
        claim = Claim::AnotherRuns;
    } else {
        QLocalServer::removeServer(socketName_);
        Listen();
    }
    if (guard >= 0)
        ::close(guard);
    if (claim == Claim::AnotherRuns)
        DropFolderLock();
    return claim;
}

bool SingleInstance::AskRunningProgram() {
    if (socketName_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(200))
        return false;
    socket.write(kFrontRequest);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::Listen() {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketName_)) {
        std::fprintf(stderr, "Brindle: cannot listen on %s: %s\n", qPrintable(socketName_),
                     qPrintable(server_.errorString()));
        return;  // the program runs; a later start then only finds the lock
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // The only request there is; anything else is ignored.
                if (peer->readAll().startsWith("front") && OnAnotherStart)
                    OnAnotherStart();
            });
        }
    });
}

}  // namespace brindle::qt
