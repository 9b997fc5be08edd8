#include "qt/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "qt/SocketFolder.h"
#include "qt/WaylandWindow.h"

namespace brindle::qt {

namespace {

// A request is one line: "front", then a blank and the activation token when the start has one.
constexpr char kFrontRequest[] = "front";
// The longest request read; a longer one is no request.
constexpr int kRequestMax = 600;
// How long a start that connected may take to say what it wants.
constexpr int kPeerMs = 2000;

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

// The address of the socket at `path`; false when the path is too long for one.
bool AddressOf(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

void SetTimeout(int fd, int option, int ms) {
    timeval limit{};
    limit.tv_sec = ms / 1000;
    limit.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit);
}

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

SingleInstance::SingleInstance(const QString& programFolder)
    : folder_(programFolder),
      lockPath_(QDir(programFolder).filePath(QString::fromLatin1(kLockFileName))),
      socketName_(SocketNameFor(programFolder)) {}

SingleInstance::~SingleInstance() {
    StopListening();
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
    if (TakeFolderLock() != LockState::HeldByAnother)
        return ClaimSocket();
    // Another program of this folder runs: it may still be starting, so it is given a few
    // seconds to listen, and it may end meanwhile.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (AskRunningProgram())
            return Claim::AnotherRuns;
        if (TakeFolderLock() != LockState::HeldByAnother)
            return ClaimSocket();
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
        Listen();  // in place of a socket left by a program that ended
    }
    if (guard >= 0)
        ::close(guard);
    if (claim == Claim::AnotherRuns)
        DropFolderLock();
    return claim;
}

bool SingleInstance::AskRunningProgram() {
    sockaddr_un address;
    if (!AddressOf(QFile::encodeName(socketName_), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A program that is too busy to take the call within the time counts as none.
    SetTimeout(fd, SO_SNDTIMEO, 200);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (connected) {
        SetTimeout(fd, SO_SNDTIMEO, 1000);
        const QByteArray request = FrontRequest(ActivationToken ? ActivationToken() : QString());
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) < 0) {
            // it listens, so it runs; it may have ended since
        }
    }
    ::close(fd);
    return connected;
}

void SingleInstance::Listen() {
    const QByteArray path = QFile::encodeName(socketName_);
    sockaddr_un address;
    auto cannot = [&](const QString& why) {
        std::fprintf(stderr, "Brindle: cannot listen on %s: %s\n", qPrintable(socketName_),
                     qPrintable(why));
        // the program runs; a later start then only finds the lock
    };
    if (!AddressOf(path, address))
        return cannot(QStringLiteral("the path is too long"));
    // Made in a fresh folder only this user may enter, made private there and then moved into
    // place over any socket left behind: nobody else can connect to it even for a moment.
    QByteArray staging =
        QFile::encodeName(QFileInfo(socketName_).absolutePath()) + "/.brindle-XXXXXX";
    if (::mkdtemp(staging.data()) == nullptr)
        return cannot(ErrorText(errno));
    const QByteArray staged = staging + "/s";
    sockaddr_un stagedAddress;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool ready =
        fd >= 0 && AddressOf(staged, stagedAddress) &&
        ::bind(fd, reinterpret_cast<const sockaddr*>(&stagedAddress), sizeof stagedAddress) == 0 &&
        ::chmod(staged.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 16) == 0 &&
        ::rename(staged.constData(), path.constData()) == 0;
    const int error = errno;
    ::unlink(staged.constData());
    ::rmdir(staging.constData());
    if (!ready) {
        if (fd >= 0)
            ::close(fd);
        return cannot(ErrorText(error));
    }
    server_ = fd;
    listener_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, [this] { AcceptPeers(); });
}

void SingleInstance::StopListening() {
    for (auto& [id, peer] : peers_) {
        delete peer.Notifier;
        ::close(peer.Fd);
    }
    peers_.clear();
    delete listener_;
    listener_ = nullptr;
    if (server_ >= 0) {
        ::close(server_);
        server_ = -1;
        ::unlink(QFile::encodeName(socketName_).constData());
    }
}

void SingleInstance::AcceptPeers() {
    for (;;) {
        const int fd = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;  // none waiting (or none to be had now: the next one wakes this again)
        // Only this user's own starts are heard, whatever the socket file lets through.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        const std::uint64_t id = nextPeer_++;
        auto* notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
        peers_[id] = Peer{fd, notifier};
        connect(notifier, &QSocketNotifier::activated, this, [this, id] { ReadPeer(id); });
        // One that says nothing is let go.
        QTimer::singleShot(kPeerMs, this, [this, id] { DropPeer(id); });
    }
}

void SingleInstance::ReadPeer(std::uint64_t id) {
    const auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    char buffer[kRequestMax + 1];
    const ssize_t n = ::recv(it->second.Fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // One request a connection, the only one there is; anything else is ignored.
    const std::optional<QString> token =
        n > 0 ? ReadFrontRequest(QByteArray(buffer, static_cast<qsizetype>(n))) : std::nullopt;
    DropPeer(id);
    if (token && OnAnotherStart)
        OnAnotherStart(*token);
}

QByteArray SingleInstance::FrontRequest(const QString& token) {
    QByteArray request(kFrontRequest);
    if (!token.isEmpty() && IsActivationToken(token))
        request += ' ' + token.toLatin1();
    return request + '\n';
}

std::optional<QString> SingleInstance::ReadFrontRequest(const QByteArray& text) {
    if (text.size() > kRequestMax || !text.endsWith('\n'))
        return std::nullopt;
    const QByteArray line = text.chopped(1);
    if (line == kFrontRequest)
        return QString();
    const QByteArray head = QByteArray(kFrontRequest) + ' ';
    if (!line.startsWith(head))
        return std::nullopt;
    const QString token = QString::fromLatin1(line.mid(head.size()));
    // A token that cannot be one is dropped; the request still stands.
    return IsActivationToken(token) ? token : QString();
}

void SingleInstance::DropPeer(std::uint64_t id) {
    const auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    // Possibly called from the notifier's own signal: it goes when control is back in the loop.
    it->second.Notifier->setEnabled(false);
    it->second.Notifier->deleteLater();
    ::close(it->second.Fd);
    peers_.erase(it);
}

}  // namespace brindle::qt
