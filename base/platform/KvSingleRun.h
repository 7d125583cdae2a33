// One run of the program per user and per data folder. Two runs on one data folder would both
// write the user database, the routes and the tracks, each overwriting the other's saves; two
// runs of one user would share the user's settings, which hold the state of the last run (the
// unclean end the next start asks about, the followed route) beside the visible lists and the
// ship's state, and each would take the other's run for its own. So a run holds two locks: one
// in the data folder itself, found by every start on it whatever its account or environment,
// and one beside the user's settings file, found by every start that reads those settings. A
// later start that finds either held asks the holder to come to the front and ends.
// The locks are the operating system's: a run that was killed or crashed leaves no holder, so
// the next start takes them over (and then learns from the settings how the run ended).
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
    // Who holds what a start needs.
    enum class THolder {
        None,
        DataFolder,  // a run on the same data folder (this user's or another's)
        User,        // a run of the same user's settings, on another data folder
    };

    // dataFolder: the folder the run works on; the same folder however it is written (a
    // trailing separator, "..", a link) gives the same lock. settingsFolder: the folder of the
    // user's settings file.
    TSingleRun(const QString &dataFolder, const QString &settingsFolder, QObject *parent = nullptr);
    ~TSingleRun() override;

    // Takes the data folder and the user's settings for this run. False: another living run
    // holds one of them (Holder says which). A folder in which no lock can be made (missing,
    // or one that cannot be written) does not keep the program from starting: that lock is
    // then left out.
    bool Take();
    THolder Holder() const { return FHolder; }
    // For a start that found a lock held: asks the holder to come to the front, waiting at
    // most timeoutMs for its answer. False when it did not answer (it may be busy or frozen,
    // or run under another account).
    bool AskHolderToComeForward(int timeoutMs) const;

    // Called for each later start that asks this run (after Take) to come to the front.
    std::function<void()> OnComeForward;

    // The locks' files and the socket (for the log and for tests).
    QString DataLockFile() const { return FDataLockFile; }
    QString UserLockFile() const { return FUserLockFile; }
    QString SocketName() const { return FSocketName; }

private:
    void Listen();
    void Answer();

    QString FDataLockFile;
    QString FUserLockFile;
    QString FSocketName;
    THolder FHolder = THolder::None;
    std::unique_ptr<QLockFile> FDataLock;
    std::unique_ptr<QLockFile> FUserLock;
    QLocalServer *FServer = nullptr;
};
