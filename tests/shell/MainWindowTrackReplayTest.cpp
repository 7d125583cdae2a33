// The track replay panel of the real main window: the speed and course at the replay time are
// read whole, however many digits they have.
#include "MainWindowScope.h"
#include "chartview/FraTrackReplay.h"
#include "chartview/FraTrackReplayList.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"

#include <gtest/gtest.h>

#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvTracks.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTreeView>

#include <cmath>
#include <vector>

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

// Three tracks recorded one after the other since the program started, each handed to the
// track list as a finished recording hands it: the replay panel, made at the start, selects
// the newest and its date and time are that track's start, not the earliest track's. A track
// the skipper then picks by its name is shown at its own start; a click in the time column
// keeps the time clicked.
TEST_F(MainWindowTrackReplay, TheReplayTimeLiesInTheSelectedTrack) {
    MakeRunning();
    TFrameTrackReplay *panel = ShowReplayPanel();
    ASSERT_NE(panel, nullptr);
    const TDateTime now = QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0;
    std::vector<TDateTime> starts;
    for (int n = 0; n < 3; ++n) {
        // Twenty points a second apart, ten minutes after the one before.
        starts.push_back(now + (10 + 10 * n) / 1440.0);
        INavTrack *t = NavTrackCreate1();
        for (int i = 0; i < 20; ++i) {
            int32_t err = 0;
            t->AddPoint(starts.back() + i / 86400.0, TGeoPoint3{0.92 + i * 1e-6, 0.08, 0.0}, err);
        }
        t->SetHasTimes(true);
        Env().TrackList->Add(t);
        Env().Post(NavNotify::TrackListChanged, reinterpret_cast<intptr_t>(t));
        Flush();
    }
    QTreeView *list = panel->List();
    ASSERT_EQ(list->model()->rowCount(), 3);
    const auto within = [](INavTrack *t, TDateTime time) {
        return t && t->GetStartTime() <= time && time <= t->GetEndTime();
    };
    const auto localSeconds = [](TDateTime utc) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((utc - 25569.0) * 86400000.0)), QTimeZone::utc())
            .toLocalTime()
            .toString(QStringLiteral("mm:ss"));
    };
    INavTrack *newest = panel->SelectedTrack();
    ASSERT_NE(newest, nullptr);
    EXPECT_NEAR(newest->GetStartTime(), starts.back(), 1e-6) << "the newest track is selected";
    EXPECT_TRUE(within(newest, panel->ReplayTime())) << "the replay stands in the selected track";
    EXPECT_TRUE(panel->TimeText().contains(localSeconds(starts.back()))) << panel->TimeText().toStdString();
    const auto speedOf = [&](INavTrack *t) {
        for (int r = 0; r < 3; ++r)
            if (panel->Model()->Row(r)->Track.get() == t)
                return list->model()->index(r, TTrackReplayModel::ColSOG).data().toString();
        return QString();
    };
    EXPECT_EQ(speedOf(newest), QStringLiteral("23.0 km/h")) << "the speed at the replay time";
    shelltest::SaveScreenshot(panel, QStringLiteral("track-replay-newest-selected"));

    // The middle one clicked by its name.
    int middle = -1;
    for (int r = 0; r < 3; ++r)
        if (std::abs(panel->Model()->Row(r)->Track.get()->GetStartTime() - starts[1]) < 1e-6) middle = r;
    ASSERT_GE(middle, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(middle, TTrackReplayModel::ColName)).center());
    Flush();
    ASSERT_NE(panel->SelectedTrack(), newest);
    EXPECT_TRUE(within(panel->SelectedTrack(), panel->ReplayTime()));
    EXPECT_TRUE(panel->TimeText().contains(localSeconds(starts[1]))) << panel->TimeText().toStdString();
    shelltest::SaveScreenshot(panel, QStringLiteral("track-replay-middle-selected"));

    // The newest one's row clicked in the time column, at the middle track's time: the time
    // clicked stands.
    const QRect column = panel->TimeColumn();
    const QRect row = list->visualRect(list->model()->index(0, TTrackReplayModel::ColTime));
    const int x = column.left() + column.width() / 2;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
    Flush();
    EXPECT_EQ(panel->SelectedTrack(), newest);
    EXPECT_NEAR(panel->ReplayTime(), panel->Axis().Start + (panel->Axis().End - panel->Axis().Start) * (x - column.left()) /
                                                              (column.width() - 1),
                1e-9);
}
