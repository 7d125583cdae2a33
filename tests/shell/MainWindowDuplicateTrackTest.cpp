// A GPX route, read as a track without times, imported again and again as the skipper imports
// it: File -> Import..., the GPX choice, the file, Next, the track chosen, Import. From the
// second time on its name is taken: the question shows both tracks with their start time and
// duration unknown, and each answer does to the tracks folder what it says.
#include "MainWindowScope.h"
#include "TestSupport.h"

#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FrmTrackManager.h"
#include "routes/TrackManagerModel.h"
#include "shell/FrmMarivo6Main.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

namespace {

const QString RouteName = QStringLiteral("Vecht round");

class MainWindowDuplicateTrack : public shelltest::TMainWindowTest {
protected:
    MainWindowDuplicateTrack() : TMainWindowTest(QStringLiteral("duplicatetrack"), mrOk) {}

    // A GPX file holding one route of that many points and no times.
    QString WriteRoute(int points) {
        QByteArray gpx = "<?xml version='1.0' encoding='UTF-8'?>\n"
                         "<gpx version='1.1' creator='planner' xmlns='http://www.topografix.com/GPX/1/1'>\n"
                         "<rte><name>" + RouteName.toUtf8() + "</name>\n";
        for (int i = 0; i < points; ++i)
            gpx += QStringLiteral("<rtept lat='52.%1' lon='5.%1'/>\n").arg(2000 + i * 7).toUtf8();
        gpx += "</rte></gpx>\n";
        const QString file = Folder + QStringLiteral("/round-%1.gpx").arg(points);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(out.write(gpx), gpx.size());
        return file;
    }

    // The file through the wizard as the skipper takes it, the route's track chosen.
    int Import(const QString &file) {
        Messages.clear();
        return ImportGPXTracks(file, {RouteName});
    }

    // What the track manager opened from the Tracks menu lists: each file's name and its
    // number of points.
    std::map<std::string, int32_t> Listed() {
        std::map<std::string, int32_t> rows;
        Prompt<TFormTrackManager>([&](TFormTrackManager &form) {
            form.show();
            for (const auto &row : form.Model()->Rows())
                if (form.Model()->Text(*row, TrackColumn::Name) == RouteName)
                    rows[QFileInfo(row->FileName).fileName().toStdString()] = row->PointCount;
            return mrOk;
        });
        shelltest::UserAction(*Main, "ActionTrackManager")->trigger();
        return rows;
    }

    // The next question answered with that button; what it showed is kept.
    void AnswerWith(QRadioButton *TFormMsgDuplicate::*button) {
        Asked = 0;
        Prompt<TFormMsgDuplicate>([this, button](TFormMsgDuplicate &form) {
            ++Asked;
            form.show();
            Shown = {form.windowTitle(), form.LabelMessage->text(),
                     form.LabelExistingLine01->text(), form.LabelExistingLine02->text(),
                     form.LabelExistingLine03->text(), form.LabelNewLine01->text(),
                     form.LabelNewLine02->text(), form.LabelNewLine03->text()};
            EXPECT_TRUE((form.*button)->isVisible()) << (form.*button)->text().toStdString();
            (form.*button)->click();
            EXPECT_TRUE((form.*button)->isChecked());
            QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            return form.result();
        });
    }

    QString Folder = testsupport::MakeTempDir(QStringLiteral("duplicatetrack"));
    int Asked = 0;
    QStringList Shown;
};

}  // namespace

TEST_F(MainWindowDuplicateTrack, ARouteReadAsATrackAgainAsksWithUnknownTimesAndEachAnswerDoesWhatItSays) {
    MakeRunning();
    const QString completed = QStringLiteral("Import completed.\n\r\n 1 track files imported.");
    const QString kept = QStringLiteral("Import completed.\n\r\n 0 track files imported.");
    const std::string first = (RouteName + QStringLiteral(".trk")).toStdString();

    AnswerWith(&TFormMsgDuplicate::RadioButtonActionKeep);
    ASSERT_EQ(Import(WriteRoute(5)), 1);
    EXPECT_EQ(Asked, 0) << "the name was free";
    EXPECT_EQ(Messages.join(u'|').toStdString(), completed.toStdString());
    ASSERT_EQ(Listed(), (std::map<std::string, int32_t>{{first, 5}}));

    // Keep: the track of the folder stays as it was.
    ASSERT_EQ(Import(WriteRoute(7)), 1);
    ASSERT_EQ(Asked, 1);
    const QString unknown = QStringLiteral("<unknown>");
    const QStringList expected = {QStringLiteral("Duplicate track"),
                                  QStringLiteral("A track with the same name already exists in the user database."),
                                  QStringLiteral("Name: ") + RouteName, QStringLiteral("Start time: ") + unknown,
                                  QStringLiteral("Duration: ") + unknown, QStringLiteral("Name: ") + RouteName,
                                  QStringLiteral("Start time: ") + unknown, QStringLiteral("Duration: ") + unknown};
    EXPECT_EQ(Shown.join(u'|').toStdString(), expected.join(u'|').toStdString())
        << "neither track has times: not the calendar's day zero";
    EXPECT_EQ(Messages.join(u'|').toStdString(), kept.toStdString());
    EXPECT_EQ(Listed(), (std::map<std::string, int32_t>{{first, 5}}));

    // Rename the new track: a second file beside the first.
    AnswerWith(&TFormMsgDuplicate::RadioButtonActionDuplicate);
    ASSERT_EQ(Import(WriteRoute(7)), 1);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Messages.join(u'|').toStdString(), completed.toStdString());
    std::map<std::string, int32_t> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[first], 5) << "the existing track stays";
    std::string renamed;
    for (const auto &[file, points] : listed)
        if (file != first) renamed = file;
    EXPECT_EQ(listed[renamed], 7) << renamed;
    EXPECT_TRUE(QString::fromStdString(renamed).endsWith(QStringLiteral(".trk"))) << renamed;

    // Overwrite: the first file holds the new track, the renamed one stays.
    AnswerWith(&TFormMsgDuplicate::RadioButtonActionOverwrite);
    ASSERT_EQ(Import(WriteRoute(9)), 1);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Messages.join(u'|').toStdString(), completed.toStdString());
    EXPECT_EQ(Listed(), (std::map<std::string, int32_t>{{first, 9}, {renamed, 7}}));
}
