// The waypoint properties dialog and the waypoint type chooser over the demo environment:
// what one, several equal and several different waypoints show and what OK writes, the
// name-position picker, refused values, and the chooser's list, order and "Add...".
#include "routes/FrmWaypointEdit.h"

#include "base/controls/KvEdits.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "routes/FrmWaypointDifference.h"
#include "routes/FrmWaypointEditType.h"
#include "tests/navenv/NavEnvRouteSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "TestSupport.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QtMath>

namespace {

// Fixture for both dialogs. Each test gets an empty waypoint list over the demo environment, and
// TearDown clears the dialog prompters and puts back the type editor it took away. Without that, a
// lambda that captured a finished test's locals could still be called later.
class WaypointEdit : public routetest::NavEnvRoutes {
protected:
    void SetUp() override {
        NavEnvRoutes::SetUp();
        // A fatal failure in the base SetUp leaves Env unusable, so no further setup runs.
        if (HasFatalFailure()) return;
        // Turned off before any dialog is built, so every test and screenshot starts from the same
        // screen mode.
        NightScreen()->SetActive(false);
        // Starts empty; Waypoint() and the tests append to it, and TearDown deletes it.
        List = WptWaypointListCreate(0);
    }
    void TearDown() override {
        ObjectDelete(List);
        // Reset to nullptr so that a prompter installed inside one test is never reached from the
        // next test's dialogs.
        TFormWaypointEdit::SetPrompter(nullptr);
        TFormWaypointEditType::SetPrompter(nullptr);
        // FOldEditor was taken when the fixture was built; moving it back restores the type editor
        // that was active before the test.
        TFormWaypointEditType::SetTypeEditor(std::move(FOldEditor));
        NavEnvRoutes::TearDown();
    }
    IWptWaypoint *Waypoint(const QString &name, const QString &sub = QStringLiteral("sub"), float scale = 2.5f) {
        // The position is in radians: test OneWaypoint expects the latitude field to show
        // qRadiansToDegrees(0.92).
        IWptWaypoint *w = Env->UserDatabase->NewWaypoint(nullptr, TGeoPoint3{0.92, 0.08, 0.0}, nullptr);
        int32_t err = 0;
        WptObjectSetName(w, name, err);
        WptWaypointSetSubName(w, sub, err);
        WptWaypointSetLink(w, QStringLiteral("http://x"), err);
        w->SetScale(scale, err);
        w->SetNamePosition(6, err);
        w->SetProximity(20.0f, err);
        EXPECT_EQ(err, 0);
        List->Add(w);
        return w;
    }
    // A waypoint of a protected copy of the user database.
    IWptWaypoint *ProtectedWaypoint() {
        // Saves a one-waypoint database to the temporary folder, closes it, and marks every row
        // protected with the sqlite3 tool. It then reopens the file through the manager. A missing
        // tool, a timeout or a non-zero exit gives nullptr, which the caller asserts on.
        IWptDatabase *db = WptManagerNewDatabase(Env->WaypointManager, QStringLiteral("Sealed"));
        IWptWaypoint *w = db->NewWaypoint(nullptr, TGeoPoint3{0.921, 0.081, 0.0}, nullptr);
        int32_t err = 0;
        WptObjectSetName(w, QStringLiteral("Sealed buoy"), err);
        const QString file = Dir.filePath(QStringLiteral("sealed.wdb"));
        WptDatabaseSaveToFile(db, file, err);
        db->Close();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {file, QStringLiteral("UPDATE waypoints SET protected = 1;")});
        if (!sqlite.waitForFinished(testsupport::PatientWaitMs) || sqlite.exitCode() != 0) return nullptr;
        db = WptManagerOpenDatabase(Env->WaypointManager, file, 0, err);
        // The reopened file must hold exactly the one saved waypoint; that waypoint is then looked
        // up through the manager, because the database object is reopened.
        return db && db->GetObjectCount() == 1 ? FindIn(db) : nullptr;
    }
    // Linear scan of all the manager's waypoints; returns the first whose database is db, or
    // nullptr when none matches.
    IWptWaypoint *FindIn(IWptDatabase *db) {
        for (int32_t i = 0; i < Env->WaypointManager->GetWaypointCount(); ++i)
            if (Env->WaypointManager->GetWaypoint(i)->GetDatabase() == db) return Env->WaypointManager->GetWaypoint(i);
        return nullptr;
    }
    // A real mouse click on OK, so the dialog's own accept path (writing, refusing, closing) runs
    // as it would for a user.
    static void Ok(TFormWaypointEdit &f) { QTest::mouseClick(f.ButtonOk, Qt::LeftButton); }

    IWptWaypointList *List = nullptr;
    QTemporaryDir Dir;
    // The member initializer runs before SetUp, so every test starts with no type editor.
    // SetTypeEditor returns the editor it replaced, and that editor is kept here for TearDown and
    // for the AddSelectsTheNewType check.
    TFormWaypointEditType::TTypeEditor FOldEditor = TFormWaypointEditType::SetTypeEditor(nullptr);
};

// One waypoint: no information panel, no warning band or icons, an editable name and the stored
// name position 6.
TEST_F(WaypointEdit, OneWaypointShowsAndWritesItsPosition) {
    IWptWaypoint *w = Waypoint(QStringLiteral("Pier"));
    TFormWaypointEdit f(List, *Env);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Waypoint properties"));
    EXPECT_FALSE(f.PanelInformation->isVisible());
    EXPECT_FALSE(f.PanelWarning->isVisible());
    for (QLabel *icon : {f.ImageWarningSubName, f.ImageWarningLink, f.ImageWarningScale, f.ImageWarningNamePos})
        EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(f.EditName->text(), QStringLiteral("Pier"));
    // The stored latitude 0.92 rad is shown in degrees (about 52.71°); 52.5° typed below must come
    // back as qDegreesToRadians(52.5).
    EXPECT_NEAR(f.EditLatitude->Value(), qRadiansToDegrees(0.92), 1e-9);
    EXPECT_TRUE(f.EditName->isEnabled());
    EXPECT_EQ(f.NamePosition(), 6);
    f.EditName->setText(QStringLiteral("North pier"));
    f.EditLatitude->SetValue(52.5);
    Ok(f);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(WptObjectGetName(w), QStringLiteral("North pier"));
    EXPECT_NEAR(w->GetLatitude(), qDegreesToRadians(52.5), 1e-9);
    // Proximity has no field on this form, so OK must leave the stored 20 as it is.
    EXPECT_FLOAT_EQ(float(w->GetProximity()), 20.0f) << "the hidden proximity is never written";
}

// Three waypoints with equal values: the panel counts them, the name cannot be edited, and the
// shared subtext is shown. Only the edited link is written to all three.
TEST_F(WaypointEdit, SeveralEqualWaypointsGetTheSharedValuesOnly) {
    IWptWaypoint *a = Waypoint(QStringLiteral("A")), *b = Waypoint(QStringLiteral("B")), *c = Waypoint(QStringLiteral("C"));
    TFormWaypointEdit f(List, *Env);
    f.show();
    EXPECT_TRUE(f.PanelInformation->isVisible());
    EXPECT_EQ(f.LabelInformation->text(), QStringLiteral("3 waypoints selected"));
    EXPECT_FALSE(f.PanelWarning->isVisible());
    EXPECT_FALSE(f.EditName->isEnabled());
    EXPECT_EQ(f.EditSubName->text(), QStringLiteral("sub"));
    QTest::keyClicks(f.EditLink, QStringLiteral("/y"));
    Ok(f);
    for (IWptWaypoint *w : {a, b, c}) {
        EXPECT_EQ(WptWaypointGetLink(w), QStringLiteral("http://x/y"));
        // Latitude is compared in radians: the unedited position fields must not be written back,
        // not even rounded through degrees.
        EXPECT_NEAR(w->GetLatitude(), 0.92, 1e-12) << "position left alone";
    }
    EXPECT_EQ(WptObjectGetName(a), QStringLiteral("A"));
}

// Subtexts "one" and "two" differ, so the field starts empty and shows its warning icon. The first
// dialog proves that OK without an edit keeps each waypoint's own value. The second dialog proves
// that an edit leading back to empty text is still written.
TEST_F(WaypointEdit, ADifferingSubtextIsWrittenOnlyWhenEdited) {
    IWptWaypoint *a = Waypoint(QStringLiteral("A"), QStringLiteral("one"));
    IWptWaypoint *b = Waypoint(QStringLiteral("B"), QStringLiteral("two"));
    {
        TFormWaypointEdit f(List, *Env);
        f.show();
        EXPECT_EQ(f.EditSubName->text(), QString());
        EXPECT_TRUE(f.ImageWarningSubName->isVisible());
        EXPECT_FALSE(f.ImageWarningLink->isVisible());
        EXPECT_TRUE(f.PanelWarning->isVisible());
        Ok(f);
        EXPECT_EQ(WptWaypointGetSubName(a), QStringLiteral("one"));
        EXPECT_EQ(WptWaypointGetSubName(b), QStringLiteral("two"));
    }
    TFormWaypointEdit f(List, *Env);
    f.show();
    // Typing X and then Backspace leaves the text empty but counts as an edit. That hides the icon
    // and makes OK write "" to both waypoints.
    f.EditSubName->setFocus();
    QTest::keyClick(f.EditSubName, Qt::Key_X);
    QTest::keyClick(f.EditSubName, Qt::Key_Backspace);
    EXPECT_FALSE(f.ImageWarningSubName->isVisible());
    Ok(f);
    EXPECT_EQ(WptWaypointGetSubName(a), QString());
    EXPECT_EQ(WptWaypointGetSubName(b), QString());
}

// Scales 1.5 and 3.0 differ. Focus entering and leaving the field without typing must keep the
// Scale bit in Differing(), so OK keeps each scale.
TEST_F(WaypointEdit, TabbingThroughADifferingScaleWritesNothing) {
    IWptWaypoint *a = Waypoint(QStringLiteral("A"), QStringLiteral("s"), 1.5f);
    IWptWaypoint *b = Waypoint(QStringLiteral("B"), QStringLiteral("s"), 3.0f);
    TFormWaypointEdit f(List, *Env);
    f.show();
    // The window is activated so that setFocus and the Tab key act on a focused widget of the
    // active window.
    f.activateWindow();
    EXPECT_TRUE(f.ImageWarningScale->isVisible());
    f.EditScale->setFocus();
    QTest::keyClick(f.EditScale, Qt::Key_Tab);
    EXPECT_TRUE(f.Differing() & WaypointDiff::Scale);
    Ok(f);
    EXPECT_FLOAT_EQ(a->GetScale(), 1.5f);
    EXPECT_FLOAT_EQ(b->GetScale(), 3.0f);
}

// Only the proximity differs, and it has no field. The warning band still shows, but none of the
// four field icons does.
TEST_F(WaypointEdit, OnlyProximityOrTypeDifferingShowsTheBandWithoutIcons) {
    Waypoint(QStringLiteral("A"));
    IWptWaypoint *b = Waypoint(QStringLiteral("B"));
    int32_t err = 0;
    b->SetProximity(55.0f, err);
    TFormWaypointEdit f(List, *Env);
    f.show();
    EXPECT_TRUE(f.PanelWarning->isVisible());
    for (QLabel *icon : {f.ImageWarningSubName, f.ImageWarningLink, f.ImageWarningScale, f.ImageWarningNamePos})
        EXPECT_FALSE(icon->isVisible());
    bool explained = false;
    // Set just around the "More info" click and cleared right after, so the explanation dialog is
    // inspected instead of run modally.
    TFormWaypointDifference::SetPrompter([&](TFormWaypointDifference &d) {
        explained = d.windowTitle() == QStringLiteral("Different values") &&
                    d.LabelText->text().startsWith(QStringLiteral("Waypoint properties with this icon"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(f.ButtonMoreInfo, Qt::LeftButton);
    TFormWaypointDifference::SetPrompter(nullptr);
    EXPECT_TRUE(explained);
    Ok(f);
    // The differing proximity of B survives OK, because the form never writes that property.
    EXPECT_FLOAT_EQ(float(b->GetProximity()), 55.0f);
}

// The name-origin picture is a 3×3 grid whose cell number is row + 3 × column. Clicking any cell
// resolves a differing name position, and OK writes the picked cell to every waypoint.
TEST_F(WaypointEdit, PickerCellsAreRowPlusThreeTimesColumn) {
    Waypoint(QStringLiteral("A"));
    int32_t err = 0;
    // B gets name position 2 while A keeps 6, so the NamePosition bit starts set.
    Waypoint(QStringLiteral("B"))->SetNamePosition(2, err);
    TFormWaypointEdit f(List, *Env);
    f.show();
    ASSERT_TRUE(f.Differing() & WaypointDiff::NamePosition);
    EXPECT_TRUE(f.ImageWarningNamePos->isVisible());
    QWidget *box = f.PaintBoxNameOrigin;
    const int w = box->width(), h = box->height();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            // Centre of each cell: for example, column 1, row 2 gives x = w/3 + w/6 and y = 2h/3 +
            // h/6, and the expected cell is 2 + 3 = 5.
            const QPoint at(column * w / 3 + w / 6, row * h / 3 + h / 6);
            QTest::mouseClick(box, Qt::LeftButton, {}, at);
            EXPECT_EQ(f.NamePosition(), row + 3 * column) << column << "," << row;
        }
    EXPECT_FALSE(f.Differing() & WaypointDiff::NamePosition);
    // x = 1 lies in column 0 and y = h/2 in row 1, so the cell is 1 + 0 = 1.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(1, h / 2));
    EXPECT_EQ(f.NamePosition(), 1);
    // A release outside the picture (pressed inside) changes nothing.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(w + 30, h + 30));
    EXPECT_EQ(f.NamePosition(), 1);
    // PickerCell takes the width, height, x and y. Here x = 45 is the middle third of 90 (column
    // 1) and y = 0 is row 0, so the cell is 0 + 3 × 1 = 3.
    EXPECT_EQ(TFormWaypointEdit::PickerCell(90, 60, 45, 0), 3) << "top centre";
    // A point left of the picture yields -1, the value for no cell.
    EXPECT_EQ(TFormWaypointEdit::PickerCell(90, 60, -1, 5), -1);
    // The last pixel, (89, 59), is column 2, row 2, so the cell is 2 + 3 × 2 = 8.
    EXPECT_EQ(TFormWaypointEdit::PickerCell(90, 60, 89, 59), 8);
    Ok(f);
    for (int32_t i = 0; i < List->GetCount(); ++i)
        EXPECT_EQ(static_cast<IWptWaypoint *>(List->GetItem(i))->GetNamePosition(), 1);
}

// A protected waypoint and a writable one share the dialog. The refused link yields exactly one
// message, naming the waypoint, the property and the ReadOnly error text. The dialog stays open
// and is not accepted.
TEST_F(WaypointEdit, ARefusedValueNamesWaypointAndPropertyAndKeepsTheDialogOpen) {
    IWptWaypoint *sealed = ProtectedWaypoint();
    ASSERT_TRUE(sealed);
    ASSERT_TRUE(sealed->IsProtected());
    // The protected waypoint is first in the list and "Open" is second.
    List->Add(sealed);
    IWptWaypoint *open = Waypoint(QStringLiteral("Open"));
    TFormWaypointEdit f(List, *Env);
    f.show();
    QTest::keyClicks(f.EditLink, QStringLiteral("/z"));
    Ok(f);
    ASSERT_EQ(Messages.size(), 1);
    // The name positions and subtexts differ and stay untouched; the typed link is refused.
    EXPECT_EQ(Messages[0], QStringLiteral("Cannot change the link of waypoint \"Sealed buoy\" (%1).")
                               .arg(ErrorToStrA(KvErr::ReadOnly)));
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(WptWaypointGetLink(open), QStringLiteral("/z")) << "the last waypoint is written first";
    EXPECT_EQ(WptWaypointGetLink(sealed), QString());
}

TEST_F(WaypointEdit, ScreenshotOfSeveralDifferentWaypoints) {
    Waypoint(QStringLiteral("A"), QStringLiteral("one"), 1.0f);
    Waypoint(QStringLiteral("B"), QStringLiteral("two"), 2.0f);
    TFormWaypointEdit f(List, *Env);
    f.show();
    // Pending layout and paint events are handled before the dialog is grabbed.
    QCoreApplication::processEvents();
    shelltest::SaveScreenshot(&f, QStringLiteral("WaypointEdit_several"));
}

// ---- The type chooser ------------------------------------------------------------------

class WaypointTypeChooser : public WaypointEdit {
protected:
    // A 16×16 icon with origin (7.5, 7.5). The bitmap is deleted right after the call. The name is
    // set only when a type was made, and any error gives nullptr.
    IWptWaypointType *NewType(IWptDatabase *db, const QString &name) {
        IBmp32 *icon = Bmp32Create(16, 16, 0);
        int32_t err = 0;
        IWptWaypointType *t = WptDatabaseNewType(db, icon, nullptr, false, 7.5f, 7.5f, {}, {}, {}, err);
        ObjectDelete(icon);
        if (t) WptObjectSetName(t, name, err);
        return err == 0 ? t : nullptr;
    }
    // Column-0 texts of the top-level rows only; child rows under a database row are not included.
    QStringList TopTexts(TFormWaypointEditType &f) {
        QStringList texts;
        QAbstractItemModel *m = f.ListView->model();
        for (int r = 0; r < m->rowCount(); ++r) texts << m->index(r, 0).data().toString();
        return texts;
    }
    // A database that is not writable, with one type.
    IWptDatabase *ReadOnlyDatabase() {
        IWptDatabase *db = WptManagerNewDatabase(Env->WaypointManager, QStringLiteral("Charts"));
        NewType(db, QStringLiteral("Chart buoy"));
        const QString file = Dir.filePath(QStringLiteral("charts.wdb"));
        int32_t err = 0;
        WptDatabaseSaveToFile(db, file, err);
        db->Close();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {file, QStringLiteral("DELETE FROM meta WHERE key IN ('title', 'protected'); INSERT INTO meta(key, "
                                           "value) VALUES ('title', 'Chart objects'), ('protected', 1);")});
        if (!sqlite.waitForFinished(testsupport::PatientWaitMs) || sqlite.exitCode() != 0) return nullptr;
        return WptManagerOpenDatabase(Env->WaypointManager, file, 0, err);
    }
};

// Row 0 is the default type row, and row 1 is the user database by its title. The unwritable
// database is hidden while its filter is on. Types inside a database sort by number, so "Mooring
// 9" comes before "Mooring 10", although plain text order would put "10" first.
TEST_F(WaypointTypeChooser, ListsDefaultTypeFirstThenOwnDatabaseInBothDirections) {
    IWptDatabase *charts = ReadOnlyDatabase();
    ASSERT_TRUE(charts);
    ASSERT_FALSE(charts->IsWritable());
    NewType(Env->UserDatabase, QStringLiteral("Mooring 10"));
    NewType(Env->UserDatabase, QStringLiteral("Mooring 9"));
    // The chooser starts with no type and the mode value 2 used throughout these tests.
    TFormWaypointEditType f(nullptr, 2, Env->UserDatabase);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Select waypoint type"));
    EXPECT_TRUE(f.CheckFilterReadOnly->isChecked()) << "default on";
    QStringList tops = TopTexts(f);
    ASSERT_GE(tops.size(), 2);
    EXPECT_EQ(TFormWaypointEditType::Kind(f.ListView->model()->index(0, 0)), TFormWaypointEditType::TypeRow);
    EXPECT_EQ(tops[1], QStringLiteral("User database"));
    EXPECT_FALSE(tops.contains(QStringLiteral("Chart objects")));
    QAbstractItemModel *m = f.ListView->model();
    const QModelIndex user = m->index(1, 0);
    QStringList names;
    for (int r = 0; r < m->rowCount(user); ++r) names << m->index(r, 0, user).data().toString();
    EXPECT_LT(names.indexOf(QStringLiteral("Mooring 9")), names.indexOf(QStringLiteral("Mooring 10")));

    // A click on the first header column changes the sort. The default type must stay in row 0 and
    // the user database in row 1 either way.
    QTest::mouseClick(f.ListView->header()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    tops = TopTexts(f);
    EXPECT_EQ(TFormWaypointEditType::Kind(m->index(0, 0)), TFormWaypointEditType::TypeRow) << "default type stays on top";
    EXPECT_EQ(tops[1], QStringLiteral("User database"));

    // Unchecking the filter shows the read-only database and stores false. The registry read
    // defaults to true, so EXPECT_FALSE passes only if false was written.
    QTest::mouseClick(f.CheckFilterReadOnly, Qt::LeftButton);
    EXPECT_TRUE(TopTexts(f).contains(QStringLiteral("Chart objects")));
    EXPECT_FALSE(RegReadBoolDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Desktop\\WaypointEditType"),
                                RegName(u"FilterReadOnly"), true));
}

// With Execute, the prompter stands in for the modal run. Accepting without a pick leaves the
// caller's type as given, including nullptr. Rejecting after a click leaves it unchanged, and
// accepting after a click returns the clicked type.
TEST_F(WaypointTypeChooser, OkWithoutAPickKeepsTheCallersTypeAndCancelChangesNothing) {
    IWptWaypointType *mooring = NewType(Env->UserDatabase, QStringLiteral("Mooring"));
    IWptWaypointType *anchor = NewType(Env->UserDatabase, QStringLiteral("Anchorage"));
    TFormWaypointEditType::SetPrompter([](TFormWaypointEditType &) { return int(QDialog::Accepted); });
    IWptWaypointType *type = nullptr;
    EXPECT_TRUE(TFormWaypointEditType::Execute(type, Env->UserDatabase, 2));
    EXPECT_EQ(type, nullptr) << "nil stays nil";
    type = mooring;
    EXPECT_TRUE(TFormWaypointEditType::Execute(type, Env->UserDatabase, 2));
    EXPECT_EQ(type, mooring);

    TFormWaypointEditType::SetPrompter([&](TFormWaypointEditType &f) {
        // The search starts at the top row and runs recursively, because types are children of
        // their database's row; at most one exact match is asked for.
        const QModelIndexList found = f.ListView->model()->match(
            f.ListView->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Anchorage"), 1,
            Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1);
        // The view is shown so it is laid out and visualRect gives a clickable place for the found
        // row.
        f.show();
        const QRect r = f.ListView->visualRect(found.value(0));
        QTest::mouseClick(f.ListView->viewport(), Qt::LeftButton, {}, r.center());
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TFormWaypointEditType::Execute(type, Env->UserDatabase, 2));
    EXPECT_EQ(type, mooring);
    TFormWaypointEditType::SetPrompter([&](TFormWaypointEditType &f) {
        const QModelIndexList found = f.ListView->model()->match(
            f.ListView->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Anchorage"), 1,
            Qt::MatchExactly | Qt::MatchRecursive);
        f.show();
        QTest::mouseClick(f.ListView->viewport(), Qt::LeftButton, {}, f.ListView->visualRect(found.value(0)).center());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(TFormWaypointEditType::Execute(type, Env->UserDatabase, 2));
    EXPECT_EQ(type, anchor);
}

// Add is enabled only when a type editor is installed when the chooser is built. The editor gets
// the database, a list to fill and the mode. The type it adds becomes both Chosen() and the single
// selected row.
TEST_F(WaypointTypeChooser, AddSelectsTheNewType) {
    TFormWaypointEditType f(nullptr, 2, Env->UserDatabase);
    // The fixture removed the type editor, so this chooser has the button but disabled.
    EXPECT_FALSE(f.ButtonAdd->isEnabled()) << "no type editor: present and disabled";
    EXPECT_TRUE(FOldEditor) << "the type editor is the default";
    uint8_t modeSeen = 0;
    TFormWaypointEditType::SetTypeEditor([&](IWptDatabase *db, IWptWaypointTypeList *list, uint8_t mode) {
        modeSeen = mode;
        list->Add(NewType(db, QStringLiteral("Fresh type")));
        return true;
    });
    // Built after SetTypeEditor, since f shows that the button state is fixed when the dialog is
    // constructed.
    TFormWaypointEditType g(nullptr, 2, Env->UserDatabase);
    g.show();
    ASSERT_TRUE(g.ButtonAdd->isEnabled());
    QTest::mouseClick(g.ButtonAdd, Qt::LeftButton);
    EXPECT_EQ(modeSeen, 2);
    ASSERT_TRUE(g.Chosen());
    EXPECT_EQ(WptObjectGetName(g.Chosen()), QStringLiteral("Fresh type"));
    const QModelIndexList selected = g.ListView->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].data().toString(), QStringLiteral("Fresh type"));
    shelltest::SaveScreenshot(&g, QStringLiteral("WaypointEditType"));
}

}  // namespace
