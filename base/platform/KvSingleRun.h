// One run of the program per data folder: two runs on the same folder would both write the
// user database, the routes and the tracks, each overwriting the other's saves. The run that
// holds the folder keeps a lock in the runtime folder and listens beside it; a later start on
// the same folder finds the lock held, asks that run to come to the front and ends.
// The lock is the operating system's: a run that was killed or crashed leaves no holder, so
// the next start takes the folder over (and then learns from the settings how the run ended).
// GUI thread only.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class TSingleRun : public QObject {
public:
    // dataFolder: the folder the run works on; the same folder however it is written (a
    // trailing separator, "..", a link) gives the same lock.
    explicit TSingleRun(const QString &dataFolder, QObject *parent = nullptr);
    ~TSingleRun() override;

    // Takes the folder for this run. False: another living run holds it. A folder that cannot
    // be locked at all (no runtime folder to write in) does not keep the program from starting:
    // True then, without a guard.
    bool Take();
    // For a start that found the folder held: asks the holder to come to the front, waiting at
    // most timeoutMs for its answer. False when it did not answer (it may be busy or frozen).
    bool AskHolderToComeForward(int timeoutMs) const;

    // Called for each later start that asks this run (after Take) to come to the front.
    std::function<void()> OnComeForward;

    // The lock's file and the socket beside it (for the log and for tests).
    QString LockFile() const { return FLockFile; }
    QString SocketName() const { return FSocketName; }

private:
    void Listen();
    void Answer();

    QString FLockFile;
    QString FSocketName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer *FServer = nullptr;
};
