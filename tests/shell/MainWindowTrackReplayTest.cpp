// The track replay panel of the real main window: the speed and course at the replay time are
// read whole, however many digits they have.
#include "MainWindowScope.h"
#include "chartview/FraTrackReplay.h"
#include "chartview/FraTrackReplayList.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

class MainWindowTrackReplay : public shelltest::TMainWindowTest {
protected:
    MainWindowTrackReplay() : TMainWindowTest(QStringLiteral("trackreplay"), mrOk) {}
};

}  // namespace

TEST_F(MainWindowTrackReplay, ASpeedOfTwoDigitsShowsItsLeadingDigit) {
    // Points a second and 1e-6 rad of latitude apart: about 23 km/h.
    WriteTrack(QStringLiteral("Fast.trk"));
    MakeRunning();
    // The track made visible in the track manager, as the skipper ticks its box, then chosen
    // in the replay panel: the replay stands at its start.
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        EXPECT_EQ(form.Model()->rowCount(), 1);
        const QRect box = form.ListView->visualRect(form.Model()->index(0, TrackColumn::Visible));
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, box.center());
        form.ButtonClose->click();
        return form.result();
    });
    shelltest::UserAction(*Main, "ActionTrackManager")->trigger();
    Flush();
    TFrameTrackReplay *panel = ShowReplayPanel();
    ASSERT_NE(panel, nullptr);
    QTreeView *list = panel->List();
    ASSERT_EQ(list->model()->rowCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, TTrackReplayModel::ColName)).center());
    Flush();
    const QString speed = list->model()->index(0, TTrackReplayModel::ColSOG).data().toString();
    const QString course = list->model()->index(0, TTrackReplayModel::ColCOG).data().toString();
    ASSERT_TRUE(speed.contains(QStringLiteral("km/h")) && speed.indexOf(QLatin1Char('.')) >= 2) << speed.toStdString();
    shelltest::SaveScreenshot(panel, QStringLiteral("track-replay-two-digit-speed"));
    // The values are drawn centred in their cells: what is wider than its cell is cut on both
    // sides, the leading digit first.
    const QFontMetrics fm(list->font());
    EXPECT_GE(list->header()->sectionSize(TTrackReplayModel::ColSOG), fm.horizontalAdvance(speed)) << speed.toStdString();
    EXPECT_GE(list->header()->sectionSize(TTrackReplayModel::ColCOG), fm.horizontalAdvance(course)) << course.toStdString();
}
