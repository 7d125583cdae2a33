// A folder replaced by its staged copy, cut short at every step of the swap and of the
// recovery that follows, as a kill or a power cut leaves the disk: what the next start makes
// of it is always the old folder or the new one, whole, with nothing left beside it, and
// once the swap counts it is never undone.
#include "base/files/KvFolderSwap.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <map>
#include <vector>

namespace {

using folderswap::IFileSystem;

struct TPowerCut {};

// What survives a cut: everything (a kill), the renames and removals in the order they were
// made but no file data that was not synced (a journalling file system), or only what was
// synced (a file's data by its own sync, a name by a sync of its folder).
enum class TCut { Kill, NamesKept, OnlySynced };

const char *CutName(TCut cut) {
    switch (cut) {
    case TCut::Kill: return "kill";
    case TCut::NamesKept: return "power cut, names kept";
    default: return "power cut, only what was synced";
    }
}

// A disk in memory: files and folders as nodes, each with what a reader sees and what is
// on the disk itself. Every change is one step; a budget of steps ends the run with a cut.
class TMemoryDisk final : public IFileSystem {
public:
    TMemoryDisk() { FNodes.push_back(NewNode(true)); }

    // Steps allowed before the cut; -1 for no cut.
    void CutAfter(int steps) { FBudget = steps; }
    int Steps() const { return FSteps; }

    // The disk as the next start finds it.
    void Cut(TCut cut) {
        for (TNode &n : FNodes) {
            if (cut == TCut::Kill) {
                n.DurableData = n.Data;
                n.DurableEntries = n.Entries;
            } else if (cut == TCut::NamesKept) {
                n.Data = n.DurableData;
                n.DurableEntries = n.Entries;
            } else {
                n.Data = n.DurableData;
                n.Entries = n.DurableEntries;
            }
        }
        FBudget = -1;
    }

    // A file's contents lost on the disk itself, also where it had been synced.
    void Damage(const QString &file) {
        const int node = Find(file);
        ASSERT_GE(node, 0) << file.toStdString();
        FNodes[size_t(node)].Data = FNodes[size_t(node)].DurableData = "damaged";
    }

    // The files of the tree with their contents, "name/" for a folder.
    std::map<QString, QByteArray> Tree(const QString &folder) const {
        std::map<QString, QByteArray> out;
        const int node = Find(folder);
        if (node >= 0) Collect(node, QString(), out);
        return out;
    }

    TKind Kind(const QString &path) override {
        const int node = Find(path);
        return node < 0 ? TKind::None : FNodes[size_t(node)].Folder ? TKind::Folder : TKind::File;
    }
    bool Entries(const QString &folder, QStringList &names) override {
        const int node = Find(folder);
        if (node < 0 || !FNodes[size_t(node)].Folder) return Fail("no such folder");
        names.clear();
        for (const auto &e : FNodes[size_t(node)].Entries) names << e.first;
        return true;
    }
    bool Read(const QString &file, QByteArray &data) override {
        const int node = Find(file);
        if (node < 0 || FNodes[size_t(node)].Folder) return Fail("no such file");
        data = FNodes[size_t(node)].Data;
        return true;
    }
    bool Sha256(const QString &file, QByteArray &hex) override {
        QByteArray data;
        if (!Read(file, data)) return false;
        hex = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
        return true;
    }
    bool Write(const QString &file, const QByteArray &data) override {
        Step();
        int node = Find(file);
        if (node < 0) {
            node = Make(file, false);
            if (node < 0) return false;
        }
        if (FNodes[size_t(node)].Folder) return Fail("a folder");
        FNodes[size_t(node)].Data = data;
        return true;
    }
    bool Copy(const QString &from, const QString &to) override {
        QByteArray data;
        return Read(from, data) && Write(to, data);
    }
    bool MakeFolder(const QString &folder) override {
        Step();
        return Find(folder) < 0 ? Make(folder, true) >= 0 : Fail("exists");
    }
    bool Rename(const QString &from, const QString &to) override {
        Step();
        const int node = Find(from), target = Find(to);
        const auto [fromParent, fromName] = Split(from);
        const auto [toParent, toName] = Split(to);
        if (node < 0 || toParent < 0) return Fail("no such file");
        if (target >= 0 && FNodes[size_t(target)].Folder) return Fail("target exists");
        FNodes[size_t(fromParent)].Entries.erase(fromName);
        FNodes[size_t(toParent)].Entries[toName] = node;
        return true;
    }
    bool Remove(const QString &path) override {
        Step();
        const int node = Find(path);
        if (node < 0) return Fail("no such file");
        if (FNodes[size_t(node)].Folder && !FNodes[size_t(node)].Entries.empty()) return Fail("not empty");
        const auto [parent, name] = Split(path);
        FNodes[size_t(parent)].Entries.erase(name);
        return true;
    }
    bool SyncFile(const QString &file) override {
        Step();
        const int node = Find(file);
        if (node < 0) return Fail("no such file");
        FNodes[size_t(node)].DurableData = FNodes[size_t(node)].Data;
        return true;
    }
    bool SyncFolder(const QString &folder) override {
        Step();
        const int node = Find(folder);
        if (node < 0) return Fail("no such folder");
        FNodes[size_t(node)].DurableEntries = FNodes[size_t(node)].Entries;
        return true;
    }
    QString Reason() const override { return FReason; }

private:
    struct TNode {
        bool Folder = false;
        QByteArray Data, DurableData;
        std::map<QString, int> Entries, DurableEntries;
    };
    static TNode NewNode(bool folder) {
        TNode node;
        node.Folder = folder;
        return node;
    }

    void Step() {
        if (FBudget == 0) throw TPowerCut();
        if (FBudget > 0) --FBudget;
        ++FSteps;
    }
    bool Fail(const char *reason) {
        FReason = QString::fromLatin1(reason);
        return false;
    }
    int Find(const QString &path) const {
        int node = 0;
        for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
            const auto &entries = FNodes[size_t(node)].Entries;
            const auto it = entries.find(part);
            if (!FNodes[size_t(node)].Folder || it == entries.end()) return -1;
            node = it->second;
        }
        return node;
    }
    std::pair<int, QString> Split(const QString &path) const {
        const qsizetype slash = path.lastIndexOf(u'/');
        return {Find(path.left(slash)), path.mid(slash + 1)};
    }
    int Make(const QString &path, bool folder) {
        const auto [parent, name] = Split(path);
        if (parent < 0 || !FNodes[size_t(parent)].Folder) {
            Fail("no such folder");
            return -1;
        }
        FNodes.push_back(NewNode(folder));
        FNodes[size_t(parent)].Entries[name] = int(FNodes.size()) - 1;
        return int(FNodes.size()) - 1;
    }
    void Collect(int node, const QString &prefix, std::map<QString, QByteArray> &out) const {
        for (const auto &[name, child] : FNodes[size_t(node)].Entries) {
            if (FNodes[size_t(child)].Folder) {
                out[prefix + name + u'/'] = QByteArray();
                Collect(child, prefix + name + u'/', out);
            } else {
                out[prefix + name] = FNodes[size_t(child)].Data;
            }
        }
    }

    std::vector<TNode> FNodes;  // [0] the root
    int FBudget = -1, FSteps = 0;
    QString FReason;
};

const QString Data = QStringLiteral("/data"), Folder = QStringLiteral("/data/Help");

using TTree = std::map<QString, QByteArray>;

const TTree OldTree = {{QStringLiteral("a.txt"), "old a"},
                       {QStringLiteral("keep.txt"), "kept"},
                       {QStringLiteral("sub/"), ""},
                       {QStringLiteral("sub/b.txt"), "old b"},
                       {QStringLiteral("sub/deep/"), ""},
                       {QStringLiteral("sub/deep/c.txt"), "old c"}};

TTree NewTree() {
    TTree t = OldTree;
    t[QStringLiteral("a.txt")] = "new a";
    t[QStringLiteral("sub/b.txt")] = "new b";
    t[QStringLiteral("n.txt")] = "new n";
    return t;
}

// The old folder on disk, synced.
TMemoryDisk OldDisk() {
    TMemoryDisk disk;
    disk.MakeFolder(Data);
    disk.MakeFolder(Folder);
    for (const auto &[name, data] : OldTree) {
        const QString path = Folder + u'/' + name;
        if (name.endsWith(u'/'))
            disk.MakeFolder(path.chopped(1));
        else
            disk.Write(path, data);
    }
    disk.Cut(TCut::Kill);
    return disk;
}

// An update as the update program makes it: the copy, the package's files written over it
// (not synced: the swap must see to that), the swap.
void Update(TMemoryDisk &disk, folderswap::TStepHook hook = nullptr) {
    QString error;
    ASSERT_TRUE(folderswap::BeginFolderSwap(Folder, error, disk)) << error.toStdString();
    const QString staged = folderswap::StagingFolder(Folder);
    ASSERT_TRUE(disk.Remove(staged + QStringLiteral("/a.txt")));
    for (const char *name : {"a.txt", "sub/b.txt", "n.txt"}) {
        const QString file = QString::fromLatin1(name);
        ASSERT_TRUE(disk.Write(staged + u'/' + file, NewTree().at(file)));
    }
    ASSERT_TRUE(folderswap::CommitFolderSwap(Folder, error, hook, disk)) << error.toStdString();
}

// Runs what with a cut after so many steps (none when steps is -1); true when it was cut.
template <class What>
bool RunCut(TMemoryDisk &disk, int steps, What what) {
    disk.CutAfter(steps);
    try {
        what();
    } catch (const TPowerCut &) {
        return true;
    }
    disk.CutAfter(-1);
    return false;
}

// "old", "new", or what else the folder and its neighbours are.
QString Outcome(const TMemoryDisk &disk) {
    const TTree beside = disk.Tree(Data);
    QStringList names;
    for (const auto &e : beside)
        if (!e.first.contains(u'/') || (e.first.endsWith(u'/') && e.first.count(u'/') == 1)) names << e.first;
    if (names != QStringList{QStringLiteral("Help/")}) return QStringLiteral("beside: ") + names.join(u' ');
    const TTree tree = disk.Tree(Folder);
    if (tree == OldTree) return QStringLiteral("old");
    if (tree == NewTree()) return QStringLiteral("new");
    QStringList what;
    for (const auto &[name, data] : tree) what << name + u'=' + QString::fromLatin1(data);
    return QStringLiteral("mixed: ") + what.join(u' ');
}

QString Recovered(TMemoryDisk disk) {
    QString error;
    if (!folderswap::RecoverFolderSwap(Folder, error, disk)) return QStringLiteral("failed: ") + error;
    return Outcome(disk);
}

TMemoryDisk *Damaging = nullptr;

}  // namespace

TEST(FolderSwapPowerCut, EveryCutOfTheSwapAndOfItsRecoveryLeavesTheOldOrTheNewFolder) {
    TMemoryDisk whole = OldDisk();
    Update(whole);
    ASSERT_EQ(Outcome(whole).toStdString(), "new");
    const int steps = whole.Steps() - OldDisk().Steps();
    ASSERT_GT(steps, 20);
    for (TCut cut : {TCut::Kill, TCut::NamesKept, TCut::OnlySynced}) {
        SCOPED_TRACE(CutName(cut));
        int olds = 0, news = 0;
        for (int at = 0; at <= steps; ++at) {
            SCOPED_TRACE(at);
            TMemoryDisk disk = OldDisk();
            ASSERT_EQ(RunCut(disk, at, [&] { Update(disk); }), at < steps);
            disk.Cut(cut);
            const QString after = Recovered(disk);
            ASSERT_TRUE(after == u"old" || after == u"new") << after.toStdString();
            // Once the swap counts, no later cut takes it back.
            if (after == u"new") ++news;
            else ASSERT_EQ(news, 0) << "cut at step " << at << " of " << steps << " undid the swap";
            olds += after == u"old";
            // The recovery itself cut short, at each of its steps.
            TMemoryDisk probe = disk;
            QString ignored;
            RunCut(probe, -1, [&] { folderswap::RecoverFolderSwap(Folder, ignored, probe); });
            for (int r = 0; r < probe.Steps() - disk.Steps(); ++r) {
                TMemoryDisk again = disk;
                ASSERT_TRUE(RunCut(again, r, [&] { folderswap::RecoverFolderSwap(Folder, ignored, again); }));
                again.Cut(cut);
                EXPECT_EQ(Recovered(again).toStdString(), after.toStdString()) << "recovery cut at its step " << r;
            }
        }
        EXPECT_GT(olds, 0);
        EXPECT_GT(news, 0);
    }
}

// A disk that lost a file of the copy after the journal vouched for it: the copy is not put
// in place, the old folder stays.
TEST(FolderSwapPowerCut, ACopyThatDoesNotMatchItsJournalIsNotPutInPlace) {
    TMemoryDisk disk = OldDisk();
    Damaging = &disk;
    ASSERT_TRUE(RunCut(disk, -1, [&] {
        Update(disk, [](const char *step) {
            if (qstrcmp(step, "staged") != 0) return;
            Damaging->Damage(folderswap::StagingFolder(Folder) + QStringLiteral("/sub/deep/c.txt"));
            throw TPowerCut();
        });
    }));
    Damaging = nullptr;
    disk.Cut(TCut::OnlySynced);
    EXPECT_EQ(Recovered(disk).toStdString(), "old");
}
