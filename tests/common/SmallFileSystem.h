// A small file system of a test's own, to run out of space on.
#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Mounted on a fresh folder of this test process while the object lives, and unmounted when
// it goes, also when the test fails, so that tests running at the same time never share one.
// Mounting needs root and a machine that allows it (a container may not): where it does
// not, Mounted() is false and Reason() says why, for the test's GTEST_SKIP.
class TSmallFileSystem {
public:
    enum class TKind {
        Tmpfs,            // memory pages of 4 KiB
        Ext4SmallBlocks,  // an ext4 image with 1 KiB blocks on a loop device
        Xfs,              // an XFS image on a loop device (at least 300 MiB, sparse)
    };
    TSmallFileSystem(TKind kind, int kibibytes, const QString &name);
    ~TSmallFileSystem();
    TSmallFileSystem(const TSmallFileSystem &) = delete;
    TSmallFileSystem &operator=(const TSmallFileSystem &) = delete;

    bool Mounted() const { return FMounted; }
    const QString &Reason() const { return FReason; }
    // The mount point.
    const QString &Path() const { return FPath; }
    // Fills every byte left with a file of its own; false when the file system did not fill.
    bool Fill();
    // Removes that file: the space is back. False when it could not be removed.
    bool Free();
    qint64 FreeBytes() const;
    // The disk pulled: unmounted, its loop device let go (an image's kinds only).
    bool Unmount();
    // The same image plugged in again, on another loop device than the last one it was on
    // (so another device number), and mounted at the same place.
    bool MountAgain();
    // The loop device the image is on; empty while pulled.
    const QString &LoopDevice() const { return FLoop; }

private:
    bool Run(const QString &program, const QStringList &arguments, QString *out = nullptr);
    // The image on a free loop device other than avoid, mounted at FPath.
    bool AttachAndMount(const QString &avoid);

    QString FPath, FReason, FFiller, FImage, FLoop, FLast;
    bool FMounted = false;
};

}  // namespace testsupport
