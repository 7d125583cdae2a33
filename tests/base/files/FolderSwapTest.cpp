// A folder replaced by its staged copy on the real disk: every state a kill can leave
// between the steps is turned into the old folder or the new one, whole, with nothing left
// beside it.
#include "TestSupport.h"
#include "base/files/KvFolderSwap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool Write(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Read(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// "old" or "new" when both files of the folder agree, else what was found.
QString Contents(const QString &folder) {
    const QByteArray a = Read(folder + QStringLiteral("/a.txt")), b = Read(folder + QStringLiteral("/sub/b.txt"));
    return a == b ? QString::fromLatin1(a) : QStringLiteral("mixed: %1 / %2").arg(QString::fromLatin1(a), QString::fromLatin1(b));
}

struct TKilled {};
const char *KillAt = nullptr;

void KillHook(const char *step) {
    if (KillAt && qstrcmp(step, KillAt) == 0) throw TKilled();
}

}  // namespace

TEST(FolderSwap, EveryStateAKillLeavesBecomesTheOldOrTheNewFolder) {
    // Where the swap stopped ("" before its commit), and what the folder then holds.
    const struct {
        const char *name;
        bool hadFolder;
        const char *killAt;
        QByteArray journal;  // written over the journal, when not empty
        const char *result;
    } cases[] = {
        {"staging under way", true, "", {}, "old"},
        {"staged, journal written", true, "staged", {}, "new"},
        {"old moved aside", true, "swapping", {}, "new"},
        {"new in place, old not yet removed", true, "swapped", {}, "new"},
        {"journal cut short", true, "", "folder swap 1\n", "old"},
        {"journal whose checksum does not match", true, "staged", "folder swap 1\nend 00\n", "old"},
        {"first install, staged, journal written", false, "staged", {}, "new"},
        {"first install, staging under way", false, "", {}, "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = testsupport::MakeTempDir(QStringLiteral("folderswap"));
        const QString folder = base + QStringLiteral("/Help");
        const QString staged = folderswap::StagingFolder(folder);
        if (c.hadFolder) {
            ASSERT_TRUE(Write(folder + QStringLiteral("/a.txt"), "old"));
            ASSERT_TRUE(Write(folder + QStringLiteral("/sub/b.txt"), "old"));
        }
        QString error;
        ASSERT_TRUE(folderswap::BeginFolderSwap(folder, error)) << error.toStdString();
        ASSERT_TRUE(Write(staged + QStringLiteral("/a.txt"), "new"));
        // A staging under way holds only part of the new files.
        if (*c.killAt) {
            ASSERT_TRUE(Write(staged + QStringLiteral("/sub/b.txt"), "new"));
        }
        KillAt = c.killAt;
        try {
            if (*c.killAt) folderswap::CommitFolderSwap(folder, error, KillHook);
        } catch (const TKilled &) {
        }
        KillAt = nullptr;
        if (!c.journal.isEmpty()) {
            ASSERT_TRUE(Write(folder + QStringLiteral(".swap"), c.journal));
        }

        ASSERT_TRUE(folderswap::RecoverFolderSwap(folder, error)) << error.toStdString();
        EXPECT_EQ(Contents(folder), QLatin1String(c.result));
        EXPECT_EQ(QDir(base).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QString::fromLatin1(c.result) == u"(none)" ? QStringList() : QStringList{QStringLiteral("Help")});
    }
}

TEST(FolderSwap, ACommittedSwapReplacesTheFolderAndADiscardedOneLeavesIt) {
    const QString base = testsupport::MakeTempDir(QStringLiteral("folderswap"));
    const QString folder = base + QStringLiteral("/Help");
    ASSERT_TRUE(Write(folder + QStringLiteral("/a.txt"), "old"));
    ASSERT_TRUE(Write(folder + QStringLiteral("/keep.txt"), "kept"));
    QString error;
    ASSERT_TRUE(folderswap::BeginFolderSwap(folder, error)) << error.toStdString();
    ASSERT_TRUE(Write(folderswap::StagingFolder(folder) + QStringLiteral("/a.txt"), "new"));
    folderswap::DiscardFolderSwap(folder);
    EXPECT_EQ(Read(folder + QStringLiteral("/a.txt")), "old");

    ASSERT_TRUE(folderswap::BeginFolderSwap(folder, error)) << error.toStdString();
    QFile::remove(folderswap::StagingFolder(folder) + QStringLiteral("/a.txt"));
    ASSERT_TRUE(Write(folderswap::StagingFolder(folder) + QStringLiteral("/a.txt"), "new"));
    EXPECT_EQ(Read(folder + QStringLiteral("/a.txt")), "old") << "the folder is untouched until the swap";
    ASSERT_TRUE(folderswap::CommitFolderSwap(folder, error)) << error.toStdString();
    EXPECT_EQ(Read(folder + QStringLiteral("/a.txt")), "new");
    EXPECT_EQ(Read(folder + QStringLiteral("/keep.txt")), "kept") << "files the update does not name stay";
    EXPECT_EQ(QDir(base).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("Help")});
}
