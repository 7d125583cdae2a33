// What the program cannot read is told where the skipper meets it, and nothing is dropped on
// the way: a cut track opened from the track manager or at the start, an active logbook that
// does not open, the user database and its substitute, a save whose folder is not synced.
// The real main window on the demo data.
#include "MainWindowScope.h"

#include "base/kvlib/KvErrors.h"
#include "base/settings/KvRegBoat.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FrmMsgDuplicate.h"
#include "platform/DiskSync.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

namespace {

using shelltest::UserAction;

class MainWindowKeptData : public shelltest::TMainWindowTest {
protected:
    MainWindowKeptData() : TMainWindowTest(QStringLiteral("keptdata"), mrNo) {}

    QString DataFile(const QString &name) const { return QDir(Options.DataFolder).absoluteFilePath(name); }

    // A track of points one second apart, written whole and then cut after `kept` points and
    // half of the next, as a copy that stopped short leaves it. Returns the file.
    QString CutTrack(const QString &name, int points, int kept) {
        const QString file = DataFile(QStringLiteral("Tracks/") + name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        INavTrack *t = NavTrackCreateNew(file, false);
        for (int i = 0; i < points; ++i) {
            int32_t err = 0;
            t->AddPoint(45000.5 + i / 86400.0, TGeoPoint3{0.92 + i * 1e-6, 0.08, 0.0}, err);
        }
        int32_t err = 0;
        NavTrackSaveToFile(t, file, err);
        ObjectDelete(t);
        EXPECT_EQ(err, 0);
        const QByteArray whole = testsupport::FileBytes(file);
        // The points come last, sixteen bytes each, and a check sum of four.
        const qsizetype header = whole.size() - 16 * points - 4;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whole.left(header + 16 * kept + 8));
        return file;
    }

    int ListIndexOf(const QString &file) {
        INavTrackList *list = Env().TrackList;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (NavTrackGetFileName(static_cast<INavTrack *>(list->GetItem(i))) == file) return i;
        return -1;
    }
};

// Opened from the track manager (its "Visible" box ticked), and again at the next start
// from the visible tracks: the points before the cut are shown, and each time a notice names
// the file and how many points were kept.
TEST_F(MainWindowKeptData, ACutTrackOpensWithItsPointsAndANoticeNamingTheFile) {
    const QString file = CutTrack(QStringLiteral("Cut short.trk"), 200, 120);
    const QString notice =
        QStringLiteral("The track file \"%1\" was cut short; the 120 points before the cut were kept.").arg(file);
    MakeRunning();
    Messages.clear();
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (Messages.size() == 1) shelltest::SaveScreenshot(&form, QStringLiteral("cut-track-notice"));
        return Answer;
    });
    int shown = 0;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        ++shown;
        form.show();
        int row = -1;
        for (size_t i = 0; i < form.Model()->Rows().size(); ++i)
            if (form.Model()->Rows()[i]->FileName == file) row = int(i);
        EXPECT_GE(row, 0) << "listed";
        if (row < 0) return int(QDialog::Rejected);
        EXPECT_EQ(form.Model()->Row(row)->Error, 0) << "a readable track";
        const QRect box = form.ListView->visualRect(form.Model()->index(row, TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(Messages, QStringList{notice});
    const int at = ListIndexOf(file);
    ASSERT_GE(at, 0) << "shown on the charts";
    EXPECT_EQ(static_cast<INavTrack *>(Env().TrackList->GetItem(at))->GetPointCount(), 120);

    Main.reset();
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{notice}) << "told at the start, where the track opens";
    EXPECT_GE(ListIndexOf(file), 0);
}

// The active logbook is damaged: the start names it with the reason, the own ship records
// in no logbook this run, and the setting stays for the next start to try again.
TEST_F(MainWindowKeptData, AnActiveLogbookThatCannotBeOpenedIsNamedAtStartAndStaysSet) {
    const QString logbook = DataFile(QStringLiteral("Season 2024.kvlog"));
    {
        QFile f(logbook);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KvNavLogbook\tnine\n");
    }
    RegWriteActiveLogbook(logbook);
    RegWriteActiveLogbookStarted(true);
    MakeRunning();
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages[0], QStringLiteral("The active logbook \"%1\" could not be opened: %2\n\nNothing is recorded "
                                          "in it during this run. It stays the active logbook, and the next start "
                                          "tries to open it again.")
                               .arg(logbook, ErrorToStrA(KvErr::BadFormat)));
    EXPECT_EQ(Env().Boat->GetLogbook(), nullptr);
    Main.reset();
    QString stored;
    RegReadActiveLogbook(stored);
    EXPECT_EQ(stored, logbook);
    EXPECT_TRUE(RegReadActiveLogbookStarted()) << "recording resumes once it opens";
}

// The user database could not be read for a while and a substitute took the skipper's
// work. Once it reads again the start says so and offers the merge: declined, the
// substitute stays and the offer comes again; accepted, its waypoints and routes go into the
// user database through the import's merge (a name taken is asked about), and the
// substitute is kept under a name of its own and not offered again.
TEST_F(MainWindowKeptData, TheSubstituteIsOfferedForMergeOnceTheUserDatabaseReadsAgain) {
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    const QString home = DataFile(QStringLiteral("Waypoints.db"));
    const QString substitute = DataFile(QStringLiteral("Waypoints (substitute).db"));
    ASSERT_TRUE(testsupport::ClearPermissions(home));
    MakeRunning();
    ASSERT_EQ(Env().UserDatabaseFile, substitute);
    {
        IWptDatabase *db = Env().UserDatabase;
        int32_t err = 0;
        IWptWaypointType *type = Env().WaypointManager->GetDefaultWaypointType();
        IWptWaypoint *taken = db->NewWaypoint(nullptr, TGeoPoint3{0.9, 0.08, 0.0}, type);
        ASSERT_NE(taken, nullptr);
        WptObjectSetName(taken, QStringLiteral("Saltmere light"), err);  // a name of the home file
        IWptWaypoint *mark = db->NewWaypoint(nullptr, TGeoPoint3{0.9001, 0.0801, 0.0}, type);
        ASSERT_NE(mark, nullptr);
        WptObjectSetName(mark, QStringLiteral("Mooring buoy"), err);
        IWptRoute *route = db->NewRoute(45000.0);
        ASSERT_NE(route, nullptr);
        WptObjectSetName(route, QStringLiteral("Evening round"), err);
        route->AddPointFromWaypoint(taken, 0, 1, err);
        route->AddPointFromWaypoint(mark, 0, 1, err);
        ASSERT_EQ(err, 0);
        WptDatabaseSaveToFile(db, substitute, err);
        ASSERT_EQ(err, 0);
    }
    Main.reset();
    ASSERT_TRUE(QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString offer =
        QStringLiteral("The waypoint database \"%1\" can be read again. While it could not be read, your waypoints "
                       "and routes were kept in \"%2\".\n\nDo you want to bring them into your waypoint database "
                       "now? If not, they stay in that file and you are asked again at the next start.")
            .arg(home, substitute);

    // Declined.
    Messages.clear();
    MakeRunning();
    EXPECT_EQ(Messages, QStringList{offer});
    EXPECT_EQ(Env().UserDatabaseFile, home);
    EXPECT_TRUE(QFileInfo::exists(substitute));
    Main.reset();

    // Accepted, the taken name kept twice.
    Messages.clear();
    UseMessageBoxes([&](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (Messages.size() == 1) shelltest::SaveScreenshot(&form, QStringLiteral("substitute-merge-offer"));
        return int(mrYes);
    });
    // The type every database starts with is the one already there; the waypoint is a
    // second one of that name.
    QList<TDuplicateKind> asked;
    Prompt<TFormMsgDuplicate>([&](TFormMsgDuplicate &form) {
        asked << form.Kind();
        (form.Kind() == dkWaypointType ? form.RadioButtonActionKeep : form.RadioButtonActionDuplicate)->click();
        form.ButtonOk->click();
        return form.result();
    });
    MakeRunning();
    EXPECT_EQ(asked, (QList<TDuplicateKind>{dkWaypointType, dkWaypoint})) << "the names both hold";
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], offer);
    const QStringList kept = QDir(Options.DataFolder).entryList({QStringLiteral("Waypoints (substitute).db.merged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(substitute));
    EXPECT_TRUE(Messages[1].startsWith(QStringLiteral("The waypoints and routes of \"%1\" are now in your waypoint "
                                                      "database. The file was kept as \"%2\".")
                                           .arg(substitute, DataFile(kept[0]))))
        << Messages[1].toStdString();
    EXPECT_TRUE(Messages[1].contains(QStringLiteral("1 route(s) imported."))) << Messages[1].toStdString();
    const auto countNamed = [this](const QString &name) {
        IWptManager *m = Env().WaypointManager;
        int n = 0;
        for (int32_t i = 0; i < m->GetWaypointCount(); ++i)
            if (m->GetWaypoint(i)->GetDatabase() == Env().UserDatabase && WptObjectGetName(m->GetWaypoint(i)) == name)
                ++n;
        return n;
    };
    EXPECT_EQ(countNamed(QStringLiteral("Mooring buoy")), 1);
    EXPECT_EQ(countNamed(QStringLiteral("Saltmere light")), 2) << "kept as a duplicate, as answered";
    bool routeFound = false;
    for (int32_t i = 0; i < Env().UserDatabase->GetRouteCount(); ++i)
        routeFound |= WptObjectGetName(Env().UserDatabase->GetRoute(i)) == QStringLiteral("Evening round");
    EXPECT_TRUE(routeFound);
    Main.reset();

    // In the file, and not offered again.
    Messages.clear();
    MakeRunning();
    EXPECT_FALSE(Messages.contains(offer));
    EXPECT_EQ(countNamed(QStringLiteral("Mooring buoy")), 1);
}

// The user database cannot be read and its backup can: the start offers the backup, and
// with Yes the substitute starts from it while the backup itself stays as it was.
TEST_F(MainWindowKeptData, AReadableBackupIsOfferedWhenTheUserDatabaseCannotBeRead) {
    testsupport::TNoPermissionOverride asUser;
    ASSERT_TRUE(asUser.Active());
    const QString home = DataFile(QStringLiteral("Waypoints.db")), bak = home + QStringLiteral(".bak");
    const QString substitute = DataFile(QStringLiteral("Waypoints (substitute).db"));
    ASSERT_TRUE(QFile::copy(home, bak));
    const QByteArray bakBytes = testsupport::FileBytes(bak);
    ASSERT_TRUE(testsupport::ClearPermissions(home));
    Answer = mrYes;
    MakeRunning();
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages[0],
              QStringLiteral("The waypoint database \"%1\" cannot be read: \"%2\". The file is left as it is.\n\nUntil "
                             "it can be read, your waypoints and routes are kept in \"%3\".\n\nIts backup \"%4\" can "
                             "be read. Do you want to use the waypoints and routes of the backup?")
                  .arg(home, ErrorToStrA(KvErr::AccessDenied), substitute, bak));
    EXPECT_EQ(Env().UserDatabaseFile, substitute);
    EXPECT_EQ(Env().UserDatabase->GetObjectCount(), 3) << "the backup's waypoints";
    EXPECT_TRUE(QFileInfo::exists(substitute));
    Main.reset();
    EXPECT_EQ(testsupport::FileBytes(bak), bakBytes) << "the backup is only read";
}

// A track renamed in the track manager while its folder cannot be synced: the new name is
// in the file and kept in the list, and the skipper is told it may not be on disk yet.
TEST_F(MainWindowKeptData, ARenamedTrackSavedButNotSyncedIsToldAndKeepsItsName) {
    const QString file = DataFile(QStringLiteral("Tracks/Harbour.trk"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    {
        INavTrack *t = NavTrackCreateNew(file, false);
        int32_t err = 0;
        for (int i = 0; i < 5; ++i) t->AddPoint(45000.5 + i / 86400.0, TGeoPoint3{0.92 + i * 1e-6, 0.08, 0.0}, err);
        NavTrackSaveToFile(t, file, err);
        ObjectDelete(t);
        ASSERT_EQ(err, 0);
    }
    MakeRunning();
    Messages.clear();
    Hook(&kv::SetDiskSync, kv::TDiskSync{{}, [](const QString &) { return false; }});
    QString shownName;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        int row = -1;
        for (size_t i = 0; i < form.Model()->Rows().size(); ++i)
            if (form.Model()->Rows()[i]->FileName == file) row = int(i);
        EXPECT_GE(row, 0);
        if (row < 0) return int(QDialog::Rejected);
        form.ListView->setFocus();
        form.ListView->setCurrentIndex(form.Model()->index(row, TrackColumn::Name));
        QTest::keyClick(form.ListView, Qt::Key_F2);
        auto *editor = form.ListView->viewport()->findChild<QLineEdit *>();
        EXPECT_NE(editor, nullptr) << "F2 edits the name";
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Evening harbour"));
            QTest::keyClick(editor, Qt::Key_Return);
            // The view takes the text in once the key has been handled.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Messages.isEmpty(); }, 10000));
        }
        shownName = form.Model()->Row(row)->Name;
        form.ButtonClose->click();
        return form.result();
    });
    UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("The track was saved, but may not be on disk yet: its folder could "
                                                   "not be synced.")});
    EXPECT_EQ(shownName, QStringLiteral("Evening harbour")) << "the file took the name";
    TTrackFileInfo info;
    int32_t err = 0;
    NavTrackGetFileInfo(file, info, err);
    EXPECT_EQ(info.Name, QStringLiteral("Evening harbour"));
}

// A save whose folder cannot be synced is told as such when the program ends, not taken for
// a saved file and not called a failed one.
TEST_F(MainWindowKeptData, AUserDatabaseSavedButNotSyncedIsToldAtTheEnd) {
    MakeRunning();
    Messages.clear();
    Hook(&kv::SetDiskSync, kv::TDiskSync{{}, [](const QString &) { return false; }});
    IWptDatabase *db = Env().UserDatabase;
    ASSERT_NE(db->NewWaypoint(nullptr, TGeoPoint3{0.9, 0.08, 0.0}, Env().WaypointManager->GetDefaultWaypointType()),
              nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [db] {
            int32_t err = 0;
            db->GetSaveResult(err);
            return err == KvErr::NotDurable;
        },
        20000))
        << "the automatic save ran";
    const QString file = Env().UserDatabaseFile;
    Main.reset();
    EXPECT_TRUE(Messages.contains(QStringLiteral("The waypoint database \"%1\" was saved, but may not be on disk yet: "
                                                 "its folder could not be synced. A power cut now could bring back "
                                                 "the previous state.")
                                      .arg(file)))
        << Messages.join(u'|').toStdString();
}

}  // namespace
