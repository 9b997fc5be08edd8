#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

namespace brindle::qt {

// One running program per program folder: two programs on the same data files would overwrite
// each other's saves. The first start holds a lock file in the program folder and listens on a
// local socket only its own user may connect to; a later start finds the lock, asks the running
// program to come to the front and leaves. A lock left by a program that no longer runs (a crash,
// a kill) is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& programFolder);
    ~SingleInstance() override;

    enum class Claim { Run, AnotherRuns };
    // Run: this process is the one. AnotherRuns: the running program has been asked to come to
    // the front. A folder where no lock can be made at all runs without one.
    Claim ClaimFolder();

    // Called in the running program when another start asked it to come to the front.
    std::function<void()> OnAnotherStart;

    static inline const char* kLockFileName = "Brindle.lock";

  private:
    void Listen();

    QString folder_;
    QString socketName_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace brindle::qt
