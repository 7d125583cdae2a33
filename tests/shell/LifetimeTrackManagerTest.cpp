// The track manager frees the tracks whose "Visible" box the skipper cleared, then opens the
// track Find chose; a file that no longer reads is told in a message box, whose events repaint
// the replay panel before the window fills it anew. The panel must hold none of the freed
// tracks by then; under the sanitizer build a read of one is reported.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraTrackReplay.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

class LifetimeTrackManager : public shelltest::TMainWindowTest {
protected:
    LifetimeTrackManager() : TMainWindowTest(QStringLiteral("lifetime-tracks"), mrOk) {}

    static int RowOf(TFormTrackManager &form, const QString &file) {
        for (size_t i = 0; i < form.Model()->Rows().size(); ++i)
            if (form.Model()->Rows()[i]->FileName == file) return int(i);
        return -1;
    }

    // The row's "Visible" box clicked as the skipper clicks it.
    static void ClickVisible(TFormTrackManager &form, int row) {
        const QRect box = form.ListView->visualRect(form.Model()->index(row, TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
    }

    QStringList ReplayRows(QTreeView *list) {
        QStringList names;
        for (int i = 0; i < list->model()->rowCount(); ++i) names << list->model()->index(i, 0).data().toString();
        return names;
    }
};

}  // namespace

TEST_F(LifetimeTrackManager, FindWithAMessageRepaintsTheReplayPanelWithoutTheFreedTracks) {
    const QString shown = WriteTrack(QStringLiteral("Morning.trk"));
    const QString found = WriteTrack(QStringLiteral("Evening.trk"));
    MakeRunning();
    // "Morning" made visible in the track manager: the replay panel lists it.
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        const int row = RowOf(form, shown);
        EXPECT_GE(row, 0);
        if (row >= 0) ClickVisible(form, row);
        form.ButtonClose->click();
        return form.result();
    });
    Main->Action("ActionTrackManager")->trigger();
    Flush();
    TFrameTrackReplay *panel = ShowReplayPanel();
    ASSERT_NE(panel, nullptr);
    QTreeView *list = panel->List();
    ASSERT_EQ(list->model()->rowCount(), 1) << "the visible track is listed for replay";

    // Its box cleared, "Evening" found; its file no longer reads by the time it is opened.
    QStringList told;
    QStringList rowsWhileTold;
    UseMessageBoxes([&](TMessageForm &form) {
        told << form.MessageLabel()->text();
        // What the message box's own events do to the panel behind it.
        list->viewport()->repaint();
        rowsWhileTold = ReplayRows(list);
        return Answer;
    });
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        const int row = RowOf(form, shown);
        const int other = RowOf(form, found);
        EXPECT_TRUE(row >= 0 && other >= 0);
        if (row < 0 || other < 0) return int(QDialog::Rejected);
        ClickVisible(form, row);
        form.ListView->setCurrentIndex(form.Model()->index(other, TrackColumn::Name));
        EXPECT_TRUE(form.ButtonFind->isEnabled());
        QFile damaged(found);
        EXPECT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a track");
        damaged.close();
        form.ButtonFind->click();
        return form.result();
    });
    Main->Action("ActionTrackManager")->trigger();
    Flush();
    ASSERT_EQ(told.size(), 1) << "the file that does not read is told";
    EXPECT_TRUE(rowsWhileTold.isEmpty()) << rowsWhileTold.join(", ").toStdString();

    // The skipper's next step on the panel: it lists what is visible now, nothing.
    list->viewport()->repaint();
    panel->repaint();
    EXPECT_EQ(list->model()->rowCount(), 0);
}
