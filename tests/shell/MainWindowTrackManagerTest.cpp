// The track manager as the skipper opens it from the Tracks menu of the real main window: what
// its list shows of each track is read whole.
#include "MainWindowScope.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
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

// A track's name edited in its row (F2) and Return: the name is taken and the manager stays open.
TEST_F(MainWindowTrackManager, ReturnInTheNameEditorTakesTheNameAndLeavesTheManagerOpen) {
    WriteTrack(QStringLiteral("Morning.trk"));
    MakeRunning();
    bool editing = false, openAfter = false;
    QString listed;
    Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        Flush();
        const QModelIndex name = form.Model()->index(0, TrackColumn::Name);
        // Clicked right of the name's colour square, which opens a colour choice.
        const QRect cell = form.ListView->visualRect(name);
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
        QTest::keyClick(form.ListView, Qt::Key_F2);
        auto *editor = form.ListView->findChild<QLineEdit *>();
        editing = editor && editor->isVisible();
        if (!editing) return form.result();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Afternoon"));
        QTest::keyClick(editor, Qt::Key_Return);
        Flush();
        openAfter = form.isVisible();
        listed = form.Model()->index(0, TrackColumn::Name).data().toString();
        if (form.isVisible()) form.reject();
        return form.result();
    });
    shelltest::UserAction(*Main, "ActionTrackManager")->trigger();
    Flush();
    ASSERT_TRUE(editing) << "F2 opens the name for editing";
    EXPECT_TRUE(openAfter) << "the manager stays open";
    EXPECT_EQ(listed, QStringLiteral("Afternoon")) << "the name is taken";
}
