// The track manager as the skipper opens it from the Tracks menu of the real main window: what
// its list shows of each track is read whole.
#include "MainWindowScope.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>

namespace {

class MainWindowTrackManager : public shelltest::TMainWindowTest {
protected:
    MainWindowTrackManager() : TMainWindowTest(QStringLiteral("trackmanager"), mrOk) {}
};

}  // namespace

TEST_F(MainWindowTrackManager, TheStartTimeOfEveryTrackShowsWholeDownToTheSecond) {
    WriteTrack(QStringLiteral("Morning.trk"));
    WriteTrack(QStringLiteral("Evening.trk"));
    MakeRunning();
    int shown = 0;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.show();
        const QFontMetrics fm(form.ListView->font());
        const int width = form.ListView->header()->sectionSize(TrackColumn::StartTime);
        for (int row = 0; row < form.Model()->rowCount(); ++row) {
            const QString text = form.Model()->index(row, TrackColumn::StartTime).data().toString();
            EXPECT_EQ(text.size(), 19) << "yyyy-mm-dd hh:nn:ss, was " << text.toStdString();
            // The cell draws its text four pixels inside either edge and cuts what does not fit.
            EXPECT_GE(width, fm.horizontalAdvance(text) + 8) << text.toStdString();
            ++shown;
        }
        return mrOk;
    });
    shelltest::UserAction(*Main, "ActionTrackManager")->trigger();
    EXPECT_EQ(shown, 2);
}
