// A folder of the test's own that stops answering on command, as a network share whose server
// went quiet or a failing disk does: the FUSE mount of tools/hangfs, mirroring a fresh folder.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace testsupport {

// An operation the stopped folder holds, and the thread that called it: the kernel's id of
// the calling task (gettid() in that thread; a program's main thread has its process id).
struct THeldOperation {
    QString Operation, Path;
    qint64 Thread = 0;
};

// Mounted on a fresh folder of this test process while the object lives, and unmounted when
// it goes, also when the test fails or the folder is stopped then: what is held in it then
// completes, what still holds a file there gets an error. Mounting needs /dev/fuse, the
// built file system and a machine that allows it (a container may not): where it does not,
// Mounted() is false and Reason() says why, for the test's GTEST_SKIP.
class THangingFolder {
public:
    // source: the mount's source in the mount table, as a share's ("server:/export"); empty
    // gives the file system's own, the same for every mount of it.
    explicit THangingFolder(const QString &name, const QString &source = {});
    ~THangingFolder();
    THangingFolder(const THangingFolder &) = delete;
    THangingFolder &operator=(const THangingFolder &) = delete;

    bool Mounted() const { return FMounted; }
    const QString &Reason() const { return FReason; }
    // The mount point, the folder that stops answering.
    const QString &Path() const { return FPath; }
    // The folder it mirrors, which always answers: what the mount holds, read behind its back.
    const QString &Backing() const { return FBacking; }

    // From now on every operation in the folder waits until Answer(). With a time, the folder
    // answers again by itself once that has passed, even while this thread is held by the
    // folder (a window frozen on it): then Answering() turns true. False when the file
    // system did not take the word.
    bool Stop(int forMs = 0);
    bool Answer();
    // Whether the folder answers again after the last Stop (reads what the file system said
    // so far; an event loop or this call keeps it read).
    bool Answering();
    // The operations held since the last Stop, "OP PATH" each, as the file system told them.
    QStringList Held();
    // Unmounted, and mounted again at the same place over the same folder, with source (empty:
    // the one it had): a share mounted anew, under another device number where the test may
    // mount a tmpfs to hold the last one. False, with Reason(), when it did not mount.
    bool MountAgain(const QString &source = {});
    // The same with the thread of each.
    QList<THeldOperation> HeldOperations();
    // Those of the operations held since the last Stop that the thread called, "OP PATH" each.
    QStringList HeldFrom(qint64 thread);

private:
    // Reads what the file system printed; true once `line` is among the lines since `from`.
    bool Said(const QByteArray &line, qsizetype from);
    bool Tell(const QByteArray &word, const QByteArray &answer);
    void Unmount();
    void Mount();

    std::unique_ptr<QProcess> FProcess;
    QString FProgram, FPath, FBacking, FReason, FSource;
    QByteArray FSaid;
    qsizetype FStopAt = 0;  // where in FSaid the last stop began
    bool FMounted = false;
};

}  // namespace testsupport
