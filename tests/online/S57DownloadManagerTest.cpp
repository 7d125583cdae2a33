// The Inland ENC download manager against the services stand-in, on the demo environment:
// a set downloaded, updated and removed; update mode for a sailing area; and archives that
// go wrong, each leaving the installed set as it was.
#include "OnlineTestSupport.h"
#include "TestSupport.h"

#include "base/settings/KvRegCharts.h"
#include "base/charts/KvCharts.h"
#include "base/charts/KvOnlineServices.h"
#include "chartview/FraViewer.h"
#include "online/FrmChartManager.h"
#include "online/FrmS57DownloadManager.h"
#include "online/S57FolderList.h"
#include "online/WebServicesTransport.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvWebServices.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

using TFolders = TFormS57DownloadManager::TFolderList;

// The NL Zeeland/Westerschelde set's folder below the base folder. It ends in a slash, so Base +
// NLFolderPart + an entry of NLFiles is a full path with no separator added.
const QString NLFolderPart = QStringLiteral("NL/Zeeland/Westerschelde/");
// The NL set's four files, relative to its folder. NLFiles[1] and NLFiles[2] are the ones the
// tests have the service date newer, so the index decides which single file a later update fetches
// again.
const QStringList NLFiles = {"ENC_ROOT/US4MD81M/US4MD81M.000", "ENC_ROOT/US4MD81M/US4MD81M.001",
                             "ENC_ROOT/US4MD81M/US4MD81M.002", "ENC_ROOT/US4MD81M/US4MD81M.003"};

// Every file below folder with its size and modification time.
QStringList Listing(const QString &folder) {
    // Each entry reads "relative/path size seconds". Two listings of the same tree compare equal
    // only if no file was added, removed, resized or rewritten with a new time.
    QStringList list;
    // Hidden is included so a leftover hidden folder such as .staging below the base folder shows
    // up. Subdirectories makes the walk cover the whole tree.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        list << QDir(folder).relativeFilePath(info.filePath()) + QStringLiteral(" %1 %2").arg(info.size()).arg(
                    info.lastModified().toSecsSinceEpoch());
    }
    // Sorting removes the directory iteration order from the result, so equal trees give equal
    // lists.
    list.sort();
    return list;
}

// Each test gets a fresh temporary base folder for the sets, an HTTP transport to FStub's address,
// and prompter hooks that take the dialog's modal run. Folders is the list the dialog works on and
// the tests read back afterwards.
class S57DownloadManagerTest : public onlinetest::OnlineEnvFixture {
protected:
    void SetUp() override {
        OnlineEnvFixture::SetUp();
        ASSERT_TRUE(FTemp.isValid());
        // Base ends in a slash, so tests build paths by plain concatenation, e.g. Base +
        // "DE/_all/".
        Base = FTemp.filePath(QStringLiteral("IENC/"));
        SetIENCFolder(Base);
        // A loaded machine may keep the stand-in from sending for seconds: only a test of a
        // site that hangs gives up soon.
        SetIdleTimeout(120000);
    }
    // The prompter lambdas capture the finished test's locals by reference. Clearing the prompter
    // and the transport here keeps a later test from reaching a lambda whose captures are gone.
    void TearDown() override {
        kv::SetWebTransport(nullptr);
        TFormS57DownloadManager::SetPrompter(nullptr);
        OnlineEnvFixture::TearDown();
    }

    // Replaces the whole transport. ms is how long it waits for data before giving up; the hang
    // cases pass 1000, which the failure text reports as "sent nothing for 1 s".
    void SetIdleTimeout(int ms) { kv::SetWebTransport(kv::MakeHttpTransport(FStub.BaseUrl(), ms)); }

    // A request to one of the stand-in's Inland ENC hooks.
    void Stub(const QString &path, const QJsonObject &fields) {
        // Posts the fields as JSON to the given stub hook and spins the event loop until the reply
        // ends. The ASSERT only leaves Stub, so the calling test goes on but the failure is
        // recorded.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(FStub.BaseUrl() + u'/' + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = manager.post(request, QJsonDocument(fields).toJson());
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, testsupport::PatientWaitMs));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << path.toStdString();
        reply->deleteLater();
    }

    // Idle is State() == 0. This returns false if the dialog stays busy longer than PatientWaitMs.
    static bool WaitIdle(TFormS57DownloadManager &form) {
        return QTest::qWaitFor([&] { return form.State() == 0; }, testsupport::PatientWaitMs);
    }
    // Column 0 is matched exactly at any depth, and the first match is taken. nullptr when absent,
    // which most callers assert against before use.
    static QTreeWidgetItem *Row(TFormS57DownloadManager &form, const QString &text) {
        const QList<QTreeWidgetItem *> found =
            form.ListView->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    static QStringList Rows(QTreeWidget *tree) {
        QStringList rows;
        // Each row becomes two spaces per depth level, its name, a bar and column 3, the state
        // column. The DE set two levels down reads "    Complete|Installed". A std::function is
        // used so the lambda can call itself for the children.
        std::function<void(QTreeWidgetItem *, int)> add = [&](QTreeWidgetItem *item, int depth) {
            rows << QString(depth * 2, u' ') + item->text(0) + u'|' + item->text(3);
            for (int i = 0; i < item->childCount(); ++i) add(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i) add(tree->topLevelItem(i), 0);
        return rows;
    }
    // Selects a row and presses Download (or Update); waits until the dialog is idle again.
    static void Download(TFormS57DownloadManager &form, const QString &row) {
        // An ASSERT here returns from Download only. The caller is a steps lambda, so the prompter
        // still closes the dialog afterwards.
        QTreeWidgetItem *item = Row(form, row);
        ASSERT_NE(item, nullptr) << row.toStdString();
        form.ListView->setCurrentItem(item);
        // The enabled check makes a row that cannot be downloaded fail here, instead of the slot
        // being run for it.
        ASSERT_TRUE(form.ButtonDownload->isEnabled());
        // The slot starts the work. WaitIdle then spins the event loop until the list is idle
        // again.
        form.ButtonDownloadClick();
        ASSERT_TRUE(WaitIdle(form));
    }

    // Runs the interactive dialog: steps once the list is there, then Close.
    void Interactive(const std::function<void(TFormS57DownloadManager &)> &steps) {
        // Execute hands the built form to this prompter instead of a modal loop. The prompter
        // waits until the list has loaded, runs the steps, presses Close and returns the form's
        // result.
        TFormS57DownloadManager::SetPrompter([&](TFormS57DownloadManager &form) {
            EXPECT_TRUE(WaitIdle(form));
            steps(form);
            form.ButtonClose->click();
            // An idle dialog must hide at once on Close; the busy case is checked in the abort
            // test.
            EXPECT_FALSE(form.isVisible());
            return form.result();
        });
        // The tests read Folders after this returns to see which sets the dialog recorded or
        // removed.
        TFormS57DownloadManager::Execute(Folders, Env->OnlineService, Env->CoreEnv->GetDispatcher());
    }
    // Runs update mode; the dialog has to close by itself.
    void Update(uint16_t area) {
        // closed is set from the finished signal. The prompter returns only after the dialog has
        // ended by itself, and the edit buttons panel must be hidden in this mode.
        bool closed = false;
        TFormS57DownloadManager::SetPrompter([&](TFormS57DownloadManager &form) {
            QObject::connect(&form, &QDialog::finished, [&] { closed = true; });
            EXPECT_TRUE(form.PanelButtonsEdit->isHidden());
            EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, testsupport::PatientWaitMs));
            return form.result();
        });
        // The first argument carries the sailing-area bits. The tests check which countries the
        // stub was asked for through its recorded chartsets fields.
        TFormS57DownloadManager::ExecuteUpdate(area, Folders, Env->CoreEnv->GetDispatcher(), Env->OnlineService,
                                               false, true);
        EXPECT_TRUE(closed);
    }

    // All files the tests write live under FTemp. Listing(FTemp.path()) therefore covers the base
    // folder, its parent and siblings such as elsewhere/.
    QTemporaryDir FTemp;
    QString Base;
    TFolders Folders;
};

}  // namespace

// Only DE and NL rows appear, each with its sets below the root row. After the DE set is
// downloaded, its row and its country row read Installed while NL stays blank. Update All and
// Remove are checked before anything is installed.
TEST_F(S57DownloadManagerTest, ListShowsKnownCountriesWithFilesOnlyAndTheirStates) {
    Interactive([&](TFormS57DownloadManager &form) {
        EXPECT_FALSE(form.ListView->isHeaderHidden());
        EXPECT_EQ(Rows(form.ListView),
                  QStringList({"All available charts|", "  DE|", "    Complete|", "  NL|", "    Zeeland, Westerschelde|"}));
        EXPECT_FALSE(form.ButtonUpdateAll->isEnabled());
        EXPECT_FALSE(form.ButtonRemove->isEnabled());
        // The screenshot is taken after the download, with the NL row selected and a fixed size,
        // so the saved image shows both states.
        Download(form, QStringLiteral("Complete"));
        form.ListView->setCurrentItem(Row(form, "Zeeland, Westerschelde"));
        form.resize(620, 380);
        shelltest::SaveScreenshot(&form, QStringLiteral("S57DownloadManager_list"));
        EXPECT_EQ(Rows(form.ListView), QStringList({"All available charts|", "  DE|Installed", "    Complete|Installed",
                                                    "  NL|", "    Zeeland, Westerschelde|"}));
    });
    // Messages collects every message box and question, so empty means the run showed none.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(S57DownloadManagerTest, NLSetIsDownloadedUpdatedAndRemoved) {
    const QString nl = Base + NLFolderPart;
    Interactive([&](TFormS57DownloadManager &form) {
        Download(form, QStringLiteral("Zeeland, Westerschelde"));
        EXPECT_EQ(Row(form, "Zeeland, Westerschelde")->text(3), "Installed");
        EXPECT_EQ(Row(form, "NL")->text(3), "Installed");
    });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    // All four cells are in the set folder. The shared catalogue sits in Base/Common, outside any
    // set.
    for (const QString &f : NLFiles) EXPECT_TRUE(QFileInfo(nl + f).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(Base + "Common/ienc-catalogue.txt").isFile());
    // The download goes through a staging folder below the base folder. Nothing of this set may be
    // left there once it is installed.
    EXPECT_FALSE(QFileInfo::exists(Base + ".staging/" + NLFolderPart));
    // The set folder's ienc.json holds country, region and water as JSON strings.
    QFile identity(nl + "ienc.json");
    ASSERT_TRUE(identity.open(QIODevice::ReadOnly));
    const QJsonObject id = QJsonDocument::fromJson(identity.readAll()).object();
    EXPECT_EQ(id.value("country").toString(), "NL");
    EXPECT_EQ(id.value("region").toString(), "Zeeland");
    EXPECT_EQ(id.value("water").toString(), "Westerschelde");
    // The dialog recorded the set in Folders with its folder, the set and subfolder flags and the
    // country code.
    ASSERT_EQ(Folders.size(), 1u);
    EXPECT_EQ(QString::fromStdU16String(Folders[0].Folder), nl);
    EXPECT_TRUE(Folders[0].IsIENCSet && Folders[0].WithSubfolders);
    EXPECT_EQ(QString::fromStdU16String(Folders[0].CountryCode), "NL");
    // Exactly one archive request reached the stub for the one set.
    EXPECT_EQ(FStub.FieldsOf("ienc/archive").size(), 1);

    // The service dates one update newer: only that file is fetched again; the others keep
    // their inode.
    auto inode = [](const QString &path) {
        // A failed stat yields 0, so a file that went missing reads as inode 0.
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    std::vector<ino_t> before;
    for (const QString &f : NLFiles) before.push_back(inode(nl + f));
    // The third file's time before the update. Afterwards it must be exactly 86400 s, one day,
    // later.
    const qint64 dated = QFileInfo(nl + NLFiles[2]).lastModified().toSecsSinceEpoch();
    // The stub's stub-newer hook makes only NLFiles[2] newer on the service.
    Stub("ienc/stub-newer", {{"file", NLFiles[2]}});
    Interactive([&](TFormS57DownloadManager &form) {
        // The newer file shows at both levels: the set row and the root row read Updates.
        EXPECT_EQ(Row(form, "Zeeland, Westerschelde")->text(3), "Updates");
        EXPECT_EQ(Row(form, "All available charts")->text(3), "Updates");
        ASSERT_TRUE(form.ButtonUpdateAll->isEnabled());
        form.ButtonUpdateAll->click();
        ASSERT_TRUE(WaitIdle(form));
        EXPECT_EQ(Row(form, "Zeeland, Westerschelde")->text(3), "Installed");
    });
    EXPECT_EQ(QFileInfo(nl + NLFiles[2]).lastModified().toSecsSinceEpoch(), dated + 86400);
    // Index 2 must have a new inode, so it was replaced. The other three must keep theirs, so they
    // were left untouched.
    for (int i = 0; i < NLFiles.size(); ++i)
        EXPECT_EQ(inode(nl + NLFiles[i]) == before[size_t(i)], i != 2) << NLFiles[i].toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();

    // Remove asks, then deletes the set's folder and its entry.
    Answer = mrYes;
    Interactive([&](TFormS57DownloadManager &form) {
        form.ListView->setCurrentItem(Row(form, "Zeeland, Westerschelde"));
        ASSERT_TRUE(form.ButtonRemove->isEnabled());
        form.ButtonRemoveClick();
        EXPECT_EQ(Row(form, "Zeeland, Westerschelde")->text(3), "");
    });
    // Back to the default answer so no later question in this test gets the Yes meant for Remove.
    Answer = mrOk;
    // The single message is the Remove question. Both the set folder and its Folders entry must be
    // gone afterwards.
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(nl));
    EXPECT_TRUE(Folders.empty());
}

TEST_F(S57DownloadManagerTest, UpdateModeKeepsTheSailingAreaAndDropsTheRest) {
    // A DE set installed earlier, and NL not yet.
    Interactive([&](TFormS57DownloadManager &form) { Download(form, QStringLiteral("Complete")); });
    // The whole-country DE set is installed in the country's _all folder.
    ASSERT_EQ(Folders.size(), 1u);
    const QString de = QString::fromStdU16String(Folders[0].Folder);
    EXPECT_EQ(de, Base + "DE/_all/");
    ASSERT_TRUE(QFileInfo(de + "ENC_ROOT/AA400001/AA400001.000").isFile());
    // A second entry with no country. Update mode keeps it, and at the front of the list.
    Folders.push_back({u"/plain/folder", true, false, {}, {}, {}});
    Messages.clear();

    // With 1 << 8 the stub records one chartsets request naming NL as country0 and no country1.
    // The DE set outside it is then removed from disk and from Folders.
    Update(1 << 8);
    QList<QJsonObject> asked = FStub.FieldsOf("ienc/chartsets");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].value("country0").toString(), "NL");
    EXPECT_FALSE(asked[0].contains("country1"));
    EXPECT_EQ(Messages, QStringList({"The IENC charts have been updated."}));
    EXPECT_FALSE(QFileInfo::exists(de));
    ASSERT_EQ(Folders.size(), 2u);
    // After the update the plain folder is still first and the newly installed NL set follows it.
    EXPECT_EQ(QString::fromStdU16String(Folders[0].Folder), "/plain/folder");
    EXPECT_EQ(QString::fromStdU16String(Folders[1].Folder), Base + NLFolderPart);
    for (const QString &f : NLFiles) EXPECT_TRUE(QFileInfo(Base + NLFolderPart + f).isFile());

    // An empty sailing area drops every set and says where to choose one.
    Messages.clear();
    // With no area bits the NL set is dropped as well. Only the plain folder is left, and the one
    // message starts with "No updates found."
    Update(0);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.value(0).startsWith("No updates found.")) << Messages.join('\n').toStdString();
    ASSERT_EQ(Folders.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Base + NLFolderPart));
}

TEST_F(S57DownloadManagerTest, BadArchivesLeaveTheInstalledSetAsItWas) {
    Interactive([&](TFormS57DownloadManager &form) { Download(form, QStringLiteral("Zeeland, Westerschelde")); });
    ASSERT_EQ(Folders.size(), 1u);
    const QString nl = Base + NLFolderPart;
    Stub("ienc/stub-newer", {{"file", NLFiles[1]}});
    // Taken after the NL set is installed and one of its files is marked newer. Every failing mode
    // below must leave exactly this tree: no partial file, no staging remains, nothing outside the
    // base folder.
    const QStringList installed = Listing(FTemp.path());
    // The list as it was, to compare the set's entry with after each failed run.
    const TFolders folders = Folders;
    // Each mode name is sent to the stub in turn. Every run tries to update the set and must end
    // with one message and no change.
    for (const char *mode : {"cut", "crc", "dotdot", "absolute", "symlink", "size", "larger", "hang", "list500",
                             "endless", "flood"}) {
        SCOPED_TRACE(mode);
        Stub("ienc/stub-misbehave", {{"mode", QString::fromLatin1(mode)}});
        // Only the hang mode gets a one-second limit, so its failure comes quickly; the others
        // keep two minutes for slow machines.
        SetIdleTimeout(QLatin1String(mode) == QLatin1String("hang") ? 1000 : 120000);
        Messages.clear();
        // In list500 the set list itself fails. The dialog shows only its background caption with
        // the header hidden, and no download is attempted.
        const bool listFails = QLatin1String(mode) == QLatin1String("list500");
        Interactive([&](TFormS57DownloadManager &form) {
            if (listFails) {
                EXPECT_TRUE(form.ListView->isHeaderHidden());
                EXPECT_EQ(form.BackgroundCaption(), "Geen IENC-kaarten beschikbaar");
                return;
            }
            Download(form, QStringLiteral("Zeeland, Westerschelde"));
            // The set still reads Updates after a failure, as the newer file is still not
            // installed.
            EXPECT_EQ(Row(form, "Zeeland, Westerschelde")->text(3), "Updates");
        });
        EXPECT_EQ(Messages.size(), 1) << Messages.join('\n').toStdString();
        if (QLatin1String(mode) == QLatin1String("hang")) {
            EXPECT_TRUE(Messages.value(0).contains("The online service (127.0.0.1) sent nothing for 1 s"))
                << Messages.value(0).toStdString();
        }
        // Byte sizes and times of every file under FTemp are unchanged, and the set's Folders
        // entry keeps its folder and country.
        EXPECT_EQ(Listing(FTemp.path()), installed);
        ASSERT_EQ(Folders.size(), 1u);
        EXPECT_TRUE(Folders[0].IsIENCSet);
        EXPECT_EQ(Folders[0].Folder, folders[0].Folder);
        EXPECT_EQ(Folders[0].CountryCode, folders[0].CountryCode);
    }
    // After all modes, nothing named x exists at the top of the temporary folder and no
    // ENC_ROOT/link exists in the set.
    EXPECT_FALSE(QFileInfo::exists(FTemp.filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(nl + "ENC_ROOT/link"));
}

TEST_F(S57DownloadManagerTest, DownloadedSetIsLoadedByTheChartManagerAndDrawn) {
    // The demo's own S-57 folders go, so the cell can only come from the downloaded set.
    Folders = TFormS57DownloadManager::FolderListFromChartManager(Env->ChartManager);
    // The list is built only to show the demo has S-57 folders of its own. Clearing it makes the
    // applied list hold the downloaded set alone.
    ASSERT_FALSE(Folders.empty());
    Folders.clear();
    Interactive([&](TFormS57DownloadManager &form) { Download(form, QStringLiteral("Zeeland, Westerschelde")); });
    ASSERT_EQ(Folders.size(), 1u);
    EXPECT_TRUE(ApplyS57FolderList(Env->ChartManager, Folders, Env->S57Registrar, Env->S52Library, nullptr));
    int32_t index = -1;
    // Looks the cell up by name in the chart manager after the list was applied; index receives
    // its position.
    ASSERT_TRUE(ChartManagerFindChart(Env->ChartManager, "US4MD81M", index));
    IChart *cell = Env->ChartManager->GetChart(index);
    // The cell's folder must lie in the set folder, so the chart came from the download.
    EXPECT_TRUE(ChartGetFolder(cell).startsWith(Base + NLFolderPart)) << ChartGetFolder(cell).toStdString();
    EXPECT_EQ(Env->ChartManager->GetChartCount(), 1);

    // A list built from the chart manager knows the set again.
    const TFolders again = TFormS57DownloadManager::FolderListFromChartManager(Env->ChartManager);
    // A list rebuilt from the chart manager alone must still mark the folder as a set, with its
    // country, region and water.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].IsIENCSet);
    EXPECT_EQ(QString::fromStdU16String(again[0].CountryCode), "NL");
    EXPECT_EQ(QString::fromStdU16String(again[0].Region), "Zeeland");
    EXPECT_EQ(QString::fromStdU16String(again[0].Water), "Westerschelde");

    // The chart manager dialog lists the cell below its folder.
    bool listed = false;
    // The chart manager dialog gets its own prompter that only inspects the tree and returns 0. It
    // is cleared right after Execute because it captures listed by reference.
    TFormChartManager::SetPrompter([&](TFormChartManager &form) {
        listed = !form.ListViewCharts->findItems("US4MD81M", Qt::MatchStartsWith | Qt::MatchRecursive, 0).isEmpty();
        return 0;
    });
    bool baseMap = false;
    TFormChartManager::Execute(Env->ChartManager, 0, QString(), baseMap);
    TFormChartManager::SetPrompter(nullptr);
    EXPECT_TRUE(listed);

    // Drawn in a chart viewer: the middle of the cell differs from the empty background.
    QWidget host;
    // Zero margins let the frame fill the host resized to 800 by 600.
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new TFrameViewer(&host, false, *Env, 0, 0, QStringLiteral("Main chart viewer"), QStringLiteral("ViewerMain"));
    layout->addWidget(frame);
    host.resize(800, 600);
    host.show();
    Env->RegisterViewer(frame->Viewer());
    TNavViewerControl &v = *frame->Viewer();
    NavObject *charts[] = {cell};
    int32_t err = 0;
    // err receives the result code; 0 means the one chart was taken.
    v.SetCharts(charts, 1, err);
    ASSERT_EQ(err, 0);
    // Zooming to the cell puts it over the middle of the view, the pixel checked later.
    v.ZoomToS57Chart(v.GetS57Chart(0));
    // Each call refreshes the charts, repaints at once and grabs the viewer into an image.
    auto picture = [&] {
        v.RefreshCharts();
        v.repaint();
        return v.grab().toImage();
    };
    // The first drawing asks for the cell in view, which is read in the background; the viewer
    // tells when it has come in, and the next drawing shows it.
    bool loaded = false;
    v.OnChartLoaded = [&](int32_t) { loaded = true; };
    // The first picture starts the background read, so nothing of the cell is drawn yet. The
    // left-edge pixel taken from it is the background colour used as reference.
    const QRgb empty = picture().pixel(1, v.height() / 2);
    // Both conditions are needed: the callback has fired and no chart is still loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded && !v.NavViewer()->IsLoadingCharts(); }, testsupport::PatientWaitMs));
    // Cleared because the callback captures loaded by reference.
    v.OnChartLoaded = nullptr;
    const QImage image = picture();
    ASSERT_NE(image.pixel(v.width() / 2, v.height() / 2), empty) << "the cell is drawn";
    shelltest::SaveScreenshot(image, QStringLiteral("S57DownloadManager_US4MD81M_viewer"));
    // Samples every fourth pixel each way, about width*height/16 points. An 800 by 600 image gives
    // 200*150 = 30000 samples.
    int unlike = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) unlike += image.pixel(x, y) != empty;
    // More than a quarter of the samples must differ from the background, over 7500 in the 800 by
    // 600 case.
    EXPECT_GT(unlike, image.width() * image.height() / 16 / 4);
}

TEST_F(S57DownloadManagerTest, NewsCentreUpdateAppliesTheSailingAreaToTheChartManager) {
    // The same area bits as the update tests, set on the environment, where UpdateChartManager
    // takes them from.
    Env->SetSailingAreas(1 << 8);
    bool closed = false;
    TFormS57DownloadManager::SetPrompter([&](TFormS57DownloadManager &form) {
        QObject::connect(&form, &QDialog::finished, [&] { closed = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, testsupport::PatientWaitMs));
        return form.result();
    });
    // Runs update mode against the chart manager's folders. Afterwards the NL cell is found and
    // exactly one folder is marked as a set.
    TFormS57DownloadManager::UpdateChartManager(*Env);
    EXPECT_EQ(Messages, QStringList({"The IENC charts have been updated."}));
    int32_t index = -1;
    ASSERT_TRUE(ChartManagerFindChart(Env->ChartManager, "US4MD81M", index));
    const TFolders folders = TFormS57DownloadManager::FolderListFromChartManager(Env->ChartManager);
    EXPECT_EQ(std::count_if(folders.begin(), folders.end(), [](const TS57ChartFolder &f) { return f.IsIENCSet; }), 1);
}

TEST_F(S57DownloadManagerTest, AbortAndCloseDuringADownloadWaitForTheFileAndKeepTheSet) {
    Interactive([&](TFormS57DownloadManager &form) { Download(form, QStringLiteral("Zeeland, Westerschelde")); });
    // The tree with the set fully installed; both interrupted updates below must leave it exactly
    // so.
    const QStringList installed = Listing(FTemp.path());
    Stub("ienc/stub-newer", {{"file", NLFiles[1]}});
    // NLFiles[1] is the newer file and the site hangs. The update stalls on the second of four
    // files until the one-second idle limit ends it.
    Stub("ienc/stub-misbehave", {{"mode", "hang"}});
    // The file under way ends only when the hanging site is given up.
    SetIdleTimeout(1000);
    // Waits for State() 3. There the hint names set 1 of 1 and file 2 of 4, the button reads
    // &Abort, and Browse is disabled.
    auto startUpdate = [&](TFormS57DownloadManager &form) {
        form.ListView->setCurrentItem(Row(form, "Zeeland, Westerschelde"));
        EXPECT_EQ(form.ButtonDownload->text(), "Update");
        form.ButtonDownloadClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.State() == 3; }, testsupport::PatientWaitMs));
        EXPECT_EQ(form.BackgroundHint(), "Set 1 (Zeeland, Westerschelde) of 1: Downloading file 2 of 4...");
        EXPECT_EQ(form.ButtonDownload->text(), "&Abort");
        EXPECT_FALSE(form.ButtonBrowse->isEnabled());
    };
    // Abort: back to the list once the file has ended, without an error and without the
    // files that had arrived.
    Interactive([&](TFormS57DownloadManager &form) {
        startUpdate(form);
        // The same button now aborts. The dialog gets idle only after the stalled file ends, with
        // no message and none of the arrived files kept.
        form.ButtonDownload->click();
        ASSERT_TRUE(WaitIdle(form));
        EXPECT_EQ(Row(form, "Zeeland, Westerschelde")->text(3), "Updates");
    });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(Listing(FTemp.path()), installed);
    // Close asks; No keeps the dialog, Yes closes it after the file.
    bool finished = false;
    // A separate prompter, since the close path must wait for the dialog to finish on its own
    // after Yes.
    TFormS57DownloadManager::SetPrompter([&](TFormS57DownloadManager &form) {
        QObject::connect(&form, &QDialog::finished, [&] { finished = true; });
        EXPECT_TRUE(WaitIdle(form));
        startUpdate(form);
        // No keeps the dialog open. Yes does not finish it at once, only after the stalled file
        // has ended. The two questions are the two Messages counted afterwards.
        Answer = mrNo;
        form.ButtonClose->click();
        EXPECT_FALSE(finished);
        Answer = mrYes;
        form.ButtonClose->click();
        EXPECT_FALSE(finished);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, testsupport::PatientWaitMs));
        return form.result();
    });
    TFormS57DownloadManager::Execute(Folders, Env->OnlineService, Env->CoreEnv->GetDispatcher());
    Answer = mrOk;
    EXPECT_TRUE(finished);
    EXPECT_EQ(Messages.size(), 2);
    EXPECT_EQ(Listing(FTemp.path()), installed);
}

TEST_F(S57DownloadManagerTest, FolderErrorsAreShownAndTheDialogStaysUsable) {
    // A relative base folder and an empty one, written as a single space. Both must fail to create
    // the installation folder.
    for (const QString &base : {QStringLiteral("relative/IENC"), QString()}) {
        SCOPED_TRACE(base.toStdString());
        SetIENCFolder(base.isEmpty() ? QStringLiteral(" ") : base);
        Messages.clear();
        Interactive([&](TFormS57DownloadManager &form) {
            Download(form, QStringLiteral("Complete"));
            // After the error the dialog is idle, shows its list and the Download caption, and can
            // be used again.
            EXPECT_EQ(form.State(), 0);
            EXPECT_FALSE(form.ListView->isHeaderHidden());
            EXPECT_EQ(form.ButtonDownload->text(), "Download");
        });
        ASSERT_EQ(Messages.size(), 1);
        // One message per base, and no set recorded in Folders.
        EXPECT_TRUE(Messages[0].startsWith("Error creating the installation folder")) << Messages[0].toStdString();
        EXPECT_TRUE(Folders.empty());
    }
}

namespace {

// The set row of the NL set with this region and water.
QTreeWidgetItem *NLSetRow(TFormS57DownloadManager &form, const QString &region, const QString &water) {
    // Walks every row. Only set rows have a non-null RowSet, and the first NL set matching region
    // and water is returned.
    for (QTreeWidgetItemIterator it(form.ListView); *it; ++it) {
        IS57ChartSet *set = TFormS57DownloadManager::RowSet(*it);
        if (set && GetS57ChartSetCountryCode(set) == u"NL" && GetS57ChartSetRegion(set) == region &&
            GetS57ChartSetWater(set) == water)
            return *it;
    }
    return nullptr;
}

bool WriteCanary(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // "canary\n" is seven bytes, so a short write counts as failure. A failed mkpath surfaces as a
    // failed open.
    return f.open(QIODevice::WriteOnly) && f.write("canary\n") == 7;
}

}  // namespace

TEST_F(S57DownloadManagerTest, SetsNamedOutsideTheirFolderAreRefusedAndNothingOutsideThemIsTouched) {
    // Another country's set, canaries in the base folder, its parent and that set, and an NL
    // region folder that is a link to a folder beside the base folder.
    Interactive([&](TFormS57DownloadManager &form) { Download(form, QStringLiteral("Complete")); });
    ASSERT_EQ(Folders.size(), 1u);
    const QString de = Base + "DE/_all/";
    // Canaries in the base folder, its parent, the DE set and elsewhere/, which NL/Linked points
    // to. All four must survive every case.
    const QStringList canaries = {Base + "canary.txt", FTemp.filePath("canary.txt"), de + "canary.txt",
                                  FTemp.filePath("elsewhere/canary.txt")};
    for (const QString &c : canaries) ASSERT_TRUE(WriteCanary(c)) << c.toStdString();
    ASSERT_TRUE(QDir().mkpath(Base + "NL"));
    // NL/Linked is created as a link to the elsewhere folder beside the base folder.
    ASSERT_TRUE(QFile::link(FTemp.filePath("elsewhere"), Base + "NL/Linked"));
    const QStringList before = Listing(FTemp.path());
    const TFolders folders = Folders;

    struct Case {
        const char *mode, *region, *water, *message;  // no message: a sound name, installed
    };
    // The empty name comes last: it is the whole country's set, installed below NL/_all.
    const Case cases[] = {
        {"name-dot", ".", ".", "The chart set \"NL / . / .\" has an invalid name and was not installed."},
        {"name-dotdot", "..", "..", "The chart set \"NL / .. / ..\" has an invalid name and was not installed."},
        {"name-water-dotdot", "", "..", "The chart set \"NL / ..\" has an invalid name and was not installed."},
        {"name-slash", "a/b", "Maas", "The chart set \"NL / a/b / Maas\" has an invalid name and was not installed."},
        {"name-link", "Linked", "Maas",
         "The folder of the chart set \"NL / Linked / Maas\" lies outside the base folder; the set was not installed."},
        {"name-empty", "", "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Stub("ienc/stub-misbehave", {{"mode", QString::fromLatin1(c.mode)}});
        Messages.clear();
        Interactive([&](TFormS57DownloadManager &form) {
            QTreeWidgetItem *row = NLSetRow(form, QString::fromLatin1(c.region), QString::fromLatin1(c.water));
            ASSERT_NE(row, nullptr);
            form.ListView->setCurrentItem(row);
            ASSERT_TRUE(form.ButtonDownload->isEnabled());
            form.ButtonDownload->click();
            ASSERT_TRUE(WaitIdle(form));
            // The list is rebuilt after the download, so the row is found again instead of reusing
            // the old pointer.
            row = NLSetRow(form, QString::fromLatin1(c.region), QString::fromLatin1(c.water));
            ASSERT_NE(row, nullptr);
            // A refused set stays with a blank state; the sound one reads Installed. Either way
            // the button is back to Download.
            EXPECT_EQ(row->text(3), c.message ? "" : "Installed");
            EXPECT_EQ(form.ButtonDownload->text(), "Download");
        });
        EXPECT_EQ(Messages, c.message ? QStringList({QString::fromUtf8(c.message)}) : QStringList());
        for (const QString &canary : canaries) EXPECT_TRUE(QFileInfo(canary).isFile()) << canary.toStdString();
        if (c.message) {
            // A refused set changes nothing on disk, leaves Folders as it was and never has its
            // archive requested.
            EXPECT_EQ(Listing(FTemp.path()), before);
            ASSERT_EQ(Folders.size(), 1u);
            EXPECT_EQ(Folders[0].Folder, folders[0].Folder);
            EXPECT_EQ(FStub.FieldsOf("ienc/archive").size(), 1) << "only the DE set's archive was ever asked for";
        } else {
            // Only the set's own folder was added to.
            QStringList now = Listing(FTemp.path());
            // Listing is relative to FTemp.path(), so the new set's files start with
            // IENC/NL/_all/. Dropping them must give back the earlier listing exactly.
            now.erase(std::remove_if(now.begin(), now.end(), [](const QString &f) { return f.startsWith("IENC/NL/_all/"); }),
                      now.end());
            EXPECT_EQ(now, before);
            ASSERT_EQ(Folders.size(), 2u);
            // Empty region and water place the set in NL/_all/, appended after the DE entry.
            EXPECT_EQ(QString::fromStdU16String(Folders[1].Folder), Base + "NL/_all/");
        }
    }

    // Update mode, as the news centre starts it without a question: the sound NL set is
    // installed, the bad one refused, and the base folder and its parent keep their files.
    Stub("ienc/stub-misbehave", {{"mode", "name-dotdot"}});
    Messages.clear();
    // The name-dotdot mode is still in effect. The refusal message must come before the closing
    // one, and the sound Westerschelde set is installed anyway.
    Update(1 << 8 | 1 << 6);
    EXPECT_EQ(Messages, QStringList({"The chart set \"NL / .. / ..\" has an invalid name and was not installed.",
                                     "The IENC charts have been updated."}));
    // canaries[2], inside the DE set, is not checked here; the DE cell is checked below.
    for (const QString &canary : {canaries[0], canaries[1], canaries[3]})
        EXPECT_TRUE(QFileInfo(canary).isFile()) << canary.toStdString();
    for (const QString &f : NLFiles) EXPECT_TRUE(QFileInfo(Base + NLFolderPart + f).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(de + "ENC_ROOT/AA400001/AA400001.000").isFile());
    EXPECT_EQ(Folders.size(), 3u);
}

TEST_F(S57DownloadManagerTest, SetFoldersNotInsideTheBaseFolderAreOnlyDroppedFromTheList) {
    // An S-57 folder the user added that holds a set's identity file (a backup copy of a DE
    // set), the base folder itself and its parent, each listed as the DE set.
    const QString backup = FTemp.filePath("backup/DE/");
    // A DE cell in a backup folder beside the base folder, so the folder looks like a set but lies
    // outside Base.
    ASSERT_TRUE(WriteCanary(backup + "ENC_ROOT/AA400001/AA400001.000"));
    ASSERT_TRUE(WriteCanary(Base + "canary.txt"));
    ASSERT_TRUE(WriteCanary(FTemp.filePath("canary.txt")));
    // The folder outside Base, Base itself and its parent with a trailing slash are each in turn
    // claimed as the DE set.
    for (const QString &folder : {backup, Base, FTemp.path() + u'/'}) {
        SCOPED_TRACE(folder.toStdString());
        const QStringList before = Listing(FTemp.path());
        // Update mode drops the countries outside the sailing area.
        Folders = {{folder.toStdU16String(), true, true, u"DE", {}, {}}};
        // 1 << 8 leaves DE out, so the entry is dropped from Folders. No file that existed before
        // may have been deleted.
        Update(1 << 8);
        EXPECT_TRUE(std::none_of(Folders.begin(), Folders.end(), [&](const TS57ChartFolder &f) {
            return QString::fromStdU16String(f.Folder) == folder;
        }));
        for (const QString &f : before)
            EXPECT_TRUE(QFileInfo(FTemp.filePath(f.section(u' ', 0, 0))).isFile()) << f.toStdString();

        // Remove in the dialog drops the entry and keeps the files.
        Folders = {{folder.toStdU16String(), true, true, u"DE", {}, {}}};
        // Remove's question is answered Yes. The entry goes, and every file listed before must
        // still be there.
        Answer = mrYes;
        Interactive([&](TFormS57DownloadManager &form) {
            form.ListView->setCurrentItem(Row(form, "Complete"));
            ASSERT_TRUE(form.ButtonRemove->isEnabled());
            form.ButtonRemoveClick();
            EXPECT_EQ(Row(form, "Complete")->text(3), "");
        });
        Answer = mrOk;
        EXPECT_TRUE(Folders.empty());
        for (const QString &f : before)
            EXPECT_TRUE(QFileInfo(FTemp.filePath(f.section(u' ', 0, 0))).isFile()) << f.toStdString();
    }
}

namespace {

// A cell of the test charts as a set holds it.
QString Cell(const char *cell) {
    // Cell("AA400004") gives "ENC_ROOT/AA400004/AA400004.000".
    return QStringLiteral("ENC_ROOT/%1/%1.000").arg(QLatin1String(cell));
}

// The sets whose folders meet no other set's keep today's layout; the others are refused.
struct TCollidingSets {
    // The folder below Base where the set is installed and the cell expected in it.
    const char *folder, *cell;
};
// The three sets the collide mode offers whose folders meet no other; each must end up with its
// cell.
const TCollidingSets InstalledBeside[] = {
    {"NL/Zeeland/Westerschelde/", "US4MD81M"}, {"NL/_all/", "AA400004"}, {"NL/Zeeland/_all/", "AA400006"}};
// The three colliding sets, each refused with one message.
const QStringList RefusedBeside = {
    "The chart set \"NL / Zeeland\" has an invalid name and was not installed.",
    "The chart set \"NL / _all\" has an invalid name and was not installed.",
    "The chart set \"NL / Zeeland / _all\" has an invalid name and was not installed."};

}  // namespace

TEST_F(S57DownloadManagerTest, SetsWhoseFoldersMeetAreRefusedAndTheOthersKeepTheirCells) {
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "listed last to first" : "listed first to last");
        // Every pass starts from an empty base folder and list, so only the listing order differs
        // between passes.
        ASSERT_TRUE(QDir(Base).removeRecursively());
        Folders.clear();
        // The reverse flag makes the stub list the sets last to first.
        Stub("ienc/stub-misbehave", {{"mode", "collide"}, {"reverse", reverse}});
        // Request count before this pass, so the check below counts only this pass's archives.
        const qsizetype archives = FStub.FieldsOf("ienc/archive").size();
        QStringList first;
        // The first run installs; the second must find every file current and fetch nothing.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            Messages.clear();
            Update(1 << 8);
            // Three refusals plus the closing message, which must be last.
            ASSERT_EQ(Messages.size(), RefusedBeside.size() + 1) << Messages.join('\n').toStdString();
            for (const QString &m : RefusedBeside) EXPECT_TRUE(Messages.contains(m)) << m.toStdString();
            EXPECT_EQ(Messages.last(), "The IENC charts have been updated.");
            for (const TCollidingSets &s : InstalledBeside)
                EXPECT_TRUE(QFileInfo(Base + s.folder + Cell(s.cell)).isFile()) << s.folder;
            // The set folders relative to Base, sorted, must be exactly the three installed sets.
            QStringList folders;
            for (const TS57ChartFolder &f : Folders)
                if (f.IsIENCSet) folders << QString::fromStdU16String(f.Folder).mid(Base.size());
            folders.sort();
            EXPECT_EQ(folders, QStringList({"NL/Zeeland/Westerschelde/", "NL/Zeeland/_all/", "NL/_all/"}));
            // One archive a set, on the first run only; the second finds every file current.
            EXPECT_EQ(FStub.FieldsOf("ienc/archive").size(), archives + 3);
            // Every file as the first run left it; only the sets' identity files are written anew.
            const QStringList files = Listing(Base).filter(QRegularExpression(QStringLiteral("^(?!.*ienc\\.json )")));
            // The first run's files are kept, so the second run must leave them the same, times
            // included.
            if (run == 0) first = files;
            EXPECT_EQ(files, first);
        }
    }
}

// Sets an earlier version installed where they met: water "Zeeland" without region around the
// region's sets, water "_all" in the whole country's folder. Updates install the others in and
// beside them without taking their files, and removing them takes only their own.
TEST_F(S57DownloadManagerTest, SetsInstalledWhereTheyMeetKeepEachOthersFiles) {
    struct Legacy {
        const char *folder, *region, *water, *cell;
    };
    // NL/Zeeland/ with no region and water Zeeland encloses the region's sets; NL/_all/ with water
    // _all sits in the whole country's folder.
    const Legacy legacy[] = {{"NL/Zeeland/", "", "Zeeland", "AA400001"}, {"NL/_all/", "", "_all", "AA400002"}};
    for (const Legacy &l : legacy) {
        const QString folder = Base + l.folder;
        // Each legacy folder gets a real test cell and an identity file like a downloaded set's.
        ASSERT_TRUE(QDir().mkpath(folder + "ENC_ROOT/" + l.cell));
        ASSERT_TRUE(QFile::copy(testsupport::TestDataPath(QStringLiteral("charts/s57/s58/") + l.cell + u'/' + l.cell +
                                                          QStringLiteral(".000")),
                                folder + Cell(l.cell)));
        QFile identity(folder + "ienc.json");
        ASSERT_TRUE(identity.open(QIODevice::WriteOnly));
        identity.write(QJsonDocument(QJsonObject{{"country", "NL"}, {"region", l.region}, {"water", l.water}}).toJson());
        // The Folders entry matches the identity file: the set and subfolder flags, NL, region and
        // water.
        Folders.push_back({folder.toStdU16String(), true, true, u"NL", QString::fromLatin1(l.region).toStdU16String(),
                           QString::fromLatin1(l.water).toStdU16String()});
    }
    Stub("ienc/stub-misbehave", {{"mode", "collide"}});
    const qsizetype archives = FStub.FieldsOf("ienc/archive").size();
    // Both runs must keep the legacy cells beside the three installed sets, and the request count
    // rises by three only once.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Messages.clear();
        Update(1 << 8);
        EXPECT_EQ(Messages.size(), RefusedBeside.size() + 1) << Messages.join('\n').toStdString();
        for (const TCollidingSets &s : InstalledBeside)
            EXPECT_TRUE(QFileInfo(Base + s.folder + Cell(s.cell)).isFile()) << s.folder;
        for (const Legacy &l : legacy) EXPECT_TRUE(QFileInfo(Base + l.folder + Cell(l.cell)).isFile()) << l.folder;
        EXPECT_EQ(FStub.FieldsOf("ienc/archive").size(), archives + 3);
    }

    // Remove, in the dialog, the two sets that hold or share the others' folders.
    Answer = mrYes;
    // Both legacy sets are removed in one session, with each Remove question answered Yes.
    Interactive([&](TFormS57DownloadManager &form) {
        for (const Legacy &l : legacy) {
            SCOPED_TRACE(l.folder);
            QTreeWidgetItem *row = NLSetRow(form, QString::fromLatin1(l.region), QString::fromLatin1(l.water));
            ASSERT_NE(row, nullptr);
            form.ListView->setCurrentItem(row);
            ASSERT_TRUE(form.ButtonRemove->isEnabled());
            form.ButtonRemove->click();
        }
    });
    Answer = mrOk;
    // Only the legacy sets' own cells, identity file and ENC_ROOT go. The three other sets keep
    // their cells and identity files, and Folders keeps their three entries.
    for (const Legacy &l : legacy) EXPECT_FALSE(QFileInfo::exists(Base + l.folder + Cell(l.cell))) << l.folder;
    EXPECT_FALSE(QFileInfo::exists(Base + "NL/Zeeland/ienc.json"));
    EXPECT_FALSE(QFileInfo::exists(Base + "NL/Zeeland/ENC_ROOT"));
    for (const TCollidingSets &s : InstalledBeside) {
        EXPECT_TRUE(QFileInfo(Base + s.folder + Cell(s.cell)).isFile()) << s.folder;
        EXPECT_TRUE(QFileInfo(Base + s.folder + "ienc.json").isFile()) << s.folder;
    }
    EXPECT_EQ(Folders.size(), 3u);
}
