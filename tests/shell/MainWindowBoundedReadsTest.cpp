// A file from outside larger than what the program ever writes into it, met where the skipper
// meets it: a track whose recording journal is a file of gigabytes, listed by the track
// manager. It is not read: it is refused at once, with its reason told, and the window goes on
// as before. The large file is sparse, made by the test.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"

#include "base/waypoints/KvWaypoints.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

constexpr qint64 SparseBytes = 20LL << 30;

bool WriteFile(const QString &file, const QByteArray &bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class MainWindowBoundedReads : public shelltest::TMainWindowTest {
protected:
    MainWindowBoundedReads() : TMainWindowTest(QStringLiteral("bounded-reads"), mrOk) {}
};

}  // namespace

// A track whose recording journal beside it is a file of 20 GB, not one a recording wrote:
// Tracks -> Track manager lists the track with the points of its file at once and says, by
// name, that the journal was not read and why; ticked, the track is shown with those points,
// and the journal is left as it was.
TEST_F(MainWindowBoundedReads, TheTrackManagerListsATrackWhoseJournalIsTooLargeAndSaysWhy) {
    MakeRunning();
    const QString file = WriteTrack(QStringLiteral("Forged journal.trk"));
    const QString journal = file + QStringLiteral(".journal");
    ASSERT_TRUE(WriteFile(journal, "20 45000.50023148148 58676860 5102510\n"));
    ASSERT_TRUE(QFile::resize(journal, SparseBytes));
    const QString told = QStringLiteral(
        "The recording journal beside the track \"%1\" was not read: at %2 bytes it is larger than any recording "
        "writes, so it is no journal of this program's. The 20 points of the track file were kept; the journal was "
        "left as it is.")
                             .arg(file)
                             .arg(SparseBytes);
    Messages.clear();
    UseMessageBoxes([this](TMessageForm &form) {
        Messages << form.MessageLabel()->text();
        if (Messages.size() == 1) shelltest::SaveScreenshot(&form, QStringLiteral("track-journal-too-large-notice"));
        return Answer;
    });
    int points = -1;
    qint64 listedMs = -1;
    QElapsedTimer clock;
    clock.start();
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        listedMs = clock.elapsed();
        EXPECT_EQ(Messages, QStringList{told}) << "told as the list shows it";
        form.show();
        int row = -1;
        for (size_t i = 0; i < form.Model()->Rows().size(); ++i)
            if (form.Model()->Rows()[i]->FileName == file) row = int(i);
        EXPECT_GE(row, 0) << "listed";
        if (row < 0) return int(QDialog::Rejected);
        points = form.Model()->Row(row)->PointCount;
        EXPECT_EQ(form.Model()->Row(row)->Error, 0);
        const QRect box = form.ListView->visualRect(form.Model()->index(row, TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
        shelltest::SaveScreenshot(&form, QStringLiteral("track-manager-journal-too-large"));
        form.ButtonClose->click();
        return form.result();
    });
    ChooseMenuItem("MenuItemTrackManager");
    std::printf("track manager listed a track with a 20 GB journal in %lld ms\n", listedMs);
    EXPECT_EQ(points, 20);
    EXPECT_EQ(Messages, QStringList{told}) << "once: shown on the chart without a second notice";
    INavTrackList *list = Env().TrackList;
    bool shown = false;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto *track = static_cast<INavTrack *>(list->GetItem(i));
        if (NavTrackGetFileName(track) != file) continue;
        shown = true;
        EXPECT_EQ(track->GetPointCount(), 20);
        EXPECT_EQ(track->GetRefusedJournalBytes(), SparseBytes);
    }
    EXPECT_TRUE(shown) << "shown on the chart";
    EXPECT_EQ(QFileInfo(journal).size(), SparseBytes) << "the journal left as it was";
}
