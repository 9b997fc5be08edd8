#include "qt/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace brindle::qt {

namespace {

constexpr char kFrontRequest[] = "front\n";

// The socket's name, from the program folder: in the user's own runtime folder when there is
// one, else in the temporary folder; either way only this user may connect.
QString SocketNameFor(const QString& folder) {
    const QByteArray id = QCryptographicHash::hash(QFileInfo(folder).canonicalFilePath().toUtf8(),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(16);
    const QString name = QStringLiteral("brindle-") + QString::fromLatin1(id);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

}  // namespace

SingleInstance::SingleInstance(const QString& programFolder)
    : folder_(programFolder),
      socketName_(SocketNameFor(programFolder)),
      lock_(QDir(programFolder).filePath(QString::fromLatin1(kLockFileName))) {
    // Never stale by age: only a lock whose program no longer runs is taken over.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    server_.close();
}

SingleInstance::Claim SingleInstance::ClaimFolder() {
    if (lock_.tryLock(0)) {
        Listen();
        return Claim::Run;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        return Claim::Run;  // no lock can be made here (a folder nobody may write)
    // The running program may still be starting: give it a few seconds to listen.
    for (int attempt = 0; attempt < 30; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketName_);
        if (socket.waitForConnected(200)) {
            socket.write(kFrontRequest);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return Claim::AnotherRuns;
        }
        if (lock_.tryLock(0)) {  // it ended meanwhile
            Listen();
            return Claim::Run;
        }
        QThread::msleep(100);
    }
    return Claim::AnotherRuns;
}

void SingleInstance::Listen() {
    QLocalServer::removeServer(socketName_);  // a socket left by a program that was killed
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketName_))
        return;  // the program runs; a later start then only finds the lock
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
