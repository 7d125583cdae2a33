// The import pages and wizard on the demo environment with a tracks folder of their own: the
// message boxes answered from a script and recorded, the open-file dialogs answered with
// chosen files, and track files written for the test.
#pragma once

#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvNightScreen.h"
#include <KvLibNav6/KvLib.h>
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraImportSource.h"
#include "tests/navenv/NavEnvRouteSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <deque>

namespace importtest {

// One message box as the prompter saw it: the text of its label and the type recovered from its
// window title.
struct TShownMessage {
    QString Text;
    TMsgDlgType Type;
};

// The box's type by the title it shows.
inline TMsgDlgType TypeOf(const QString &title) {
    // Compares the title with the title of each of four types in turn, so a box whose title
    // matches none of them, such as a custom one, is reported as mtCustom.
    for (TMsgDlgType t : {mtWarning, mtError, mtInformation, mtConfirmation})
        if (title == MsgDlgTypeTitle(t)) return t;
    return mtCustom;
}

class ImportFixture : public routetest::NavEnvRoutes {
protected:
    void SetUp() override {
        NavEnvRoutes::SetUp();
        // Returns at once when the base setup failed fatally, so no folders are made and neither
        // hook is installed.
        if (HasFatalFailure()) return;
        NightScreen()->SetActive(false);
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("Tracks")));
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("Source")));
        // The trailing slash lets tests append a bare file name to either folder path.
        Env->TracksFolder = Dir.filePath(QStringLiteral("Tracks")) + u'/';
        Source = Dir.filePath(QStringLiteral("Source")) + u'/';
        // Each box is recorded before it is answered. Answers are taken front first, and once the
        // queue is empty a box with an OK button gets mrOk and any other box gets mrYes. For
        // example, with Answers = {mrNo} the first box gets mrNo and a second box gets the
        // default.
        FOldMsg = SetMsgBoxPrompter([this](TMessageForm &form) {
            Shown.push_back({form.MessageLabel()->text(), TypeOf(form.windowTitle())});
            if (Answers.empty()) return form.Button(mbOK) ? mrOk : mrYes;
            const int answer = Answers.front();
            Answers.pop_front();
            return answer;
        });
        // Each request is kept in Requests, and every call returns the same Chosen list, however
        // often the chooser is asked.
        FOldChooser = SetImportFileChooser([this](QWidget *, const TImportFileRequest &request) {
            Requests.push_back(request);
            return Chosen;
        });
    }
    void TearDown() override {
        // Both earlier hooks are put back before the base teardown runs, so later tests see the
        // prompter and chooser they had before.
        SetMsgBoxPrompter(std::move(FOldMsg));
        SetImportFileChooser(std::move(FOldChooser));
        NavEnvRoutes::TearDown();
    }

    // A track file of points one minute apart.
    QString WriteTrack(const QString &file, const QString &name, int points = 4, double start = 45000.0) {
        // Point i is stamped start + i/1440, so points = 4 gives 45000, 45000 + 1/1440, 45000 +
        // 2/1440 and 45000 + 3/1440. Its first coordinate grows by 0.0002 per point and the second
        // stays at 0.08.
        INavTrack *t = NavTrackCreateNew(file, false);
        int32_t err = 0;
        for (int i = 0; i < points; ++i)
            t->AddPoint(start + i / 1440.0, TGeoPoint3{0.92 + i * 0.0002, 0.08, 0.0}, err);
        t->SetHasTimes(true);
        NavTrackSetName(t, name);
        NavTrackSaveToFile(t, file, err);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // that return void.
        EXPECT_EQ(err, 0);
        ObjectDelete(t);
        return file;
    }
    static void WriteBytes(const QString &file, const QByteArray &bytes) {
        QFile f(file);
        // When the open fails, the assertion returns and nothing is written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList Texts() const {
        QStringList texts;
        // The texts come out in the order the boxes were shown, for comparing against a whole
        // expected list.
        for (const auto &m : Shown) texts << m.Text;
        return texts;
    }

    QTemporaryDir Dir;
    QString Source;
    std::vector<TShownMessage> Shown;
    // Answers are consumed by the prompter as boxes appear; any left over are not cleared between
    // steps.
    std::deque<int> Answers;
    QStringList Chosen;
    std::vector<TImportFileRequest> Requests;

private:
    TMsgBoxPrompter FOldMsg;
    TImportFileChooser FOldChooser;
};

}  // namespace importtest
