#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class QSocketNotifier;

namespace brindle::qt {

// One running program per program folder: two programs on the same data files would overwrite
// each other's saves. The first start holds a lock on the file Brindle.lock in the program folder
// for as long as it runs and listens on a Unix-domain socket only its own user may reach; a later
// start finds the lock held, asks the running program to come to the front and leaves. The
// socket is served in the event loop: a start that connects and says nothing, or says something
// else, never holds the program up.
//
// Only a running program holds the lock: the system lets go of it when the program ends, however
// it ends, so whatever a crash, a kill or a power cut left in the file (nothing, garbage, another
// computer's name, a process number now used by another program) never stops a start. Where no
// lock can be made (a folder nobody may write), the socket decides: the first start listens on
// it, and a later one finds it answering.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& programFolder);
    ~SingleInstance() override;

    enum class Claim {
        Run,          // this process is the one
        AnotherRuns,  // the running program has been asked to come to the front
        Unreachable,  // another program holds the folder but does not answer (Blocker says who)
    };
    Claim ClaimFolder();

    // Called in the running program when another start asked it to come to the front, with the
    // activation token that start handed over (empty when it had none).
    std::function<void(const QString& token)> OnAnotherStart;
    // What a start that finds the program running hands over with its request: the token its
    // desktop gave it to bring a window to the front (empty: none). Asked only then.
    std::function<QString()> ActivationToken;

    // The request a start sends, and the token a request read by the running program carries:
    // nullopt when the text is no request.
    static QByteArray FrontRequest(const QString& token);
    static std::optional<QString> ReadFrontRequest(const QByteArray& text);

    // For Unreachable: the message for the user, naming the folder and the running program.
    QString Blocker() const;

    static inline const char* kLockFileName = "Brindle.lock";

  private:
    enum class LockState { Held, HeldByAnother, Unavailable };
    LockState TakeFolderLock();
    void DropFolderLock();
    bool AskRunningProgram();
    Claim ClaimSocket();
    void Listen();
    void StopListening();
    void AcceptPeers();
    void ReadPeer(std::uint64_t id);
    void DropPeer(std::uint64_t id);

    // A start that connected and has not spoken yet.
    struct Peer {
        int Fd = -1;
        QSocketNotifier* Notifier = nullptr;
    };

    QString folder_;
    QString lockPath_;
    QString socketName_;  // empty when this user has no safe place for it
    int lockFd_ = -1;
    int server_ = -1;  // the listening socket, -1 when not listening
    QSocketNotifier* listener_ = nullptr;
    std::map<std::uint64_t, Peer> peers_;
    std::uint64_t nextPeer_ = 0;
};

}  // namespace brindle::qt
