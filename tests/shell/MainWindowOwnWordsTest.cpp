// The words the skipper reads are the program's own in the language chosen: the title bar's
// user, the chart strip's upgrades and the track replay's button in every language; the name
// of a route navigated to a position, as the delete question shows it; the route manager's
// group of ungrouped routes after a deletion.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/FrmMsg.h"
#include "base/registry/KvRegistry.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraChartStatus.h"
#include "chartview/FraTrackReplay.h"
#include "chartview/NavViewerControl.h"
#include "routes/FrmRouteManager.h"
#include "routes/RouteManagerModel.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

using shelltest::UserAction;

class MainWindowOwnWords : public shelltest::TMainWindowTest {
protected:
    MainWindowOwnWords() : TMainWindowTest(QStringLiteral("ownwords"), mrNo) { Geometry = QRect(0, 0, 1400, 900); }

    // The route manager as the user opens it, act run in it, then Close.
    void InRouteManager(const std::function<void(TFormRouteManager &)> &act) {
        int shown = 0;
        Prompt<TFormRouteManager>([&](TFormRouteManager &form) {
            ++shown;
            form.show();
            act(form);
            form.ButtonClose->click();
            return form.result();
        });
        ChooseMenuItem("MenuItemRouteManager");
        EXPECT_EQ(shown, 1);
    }
    // The texts of the manager's top rows and of the rows under them, as the list shows them.
    static QStringList RowTexts(TFormRouteManager &form) {
        QStringList rows;
        QAbstractItemModel *m = form.ListView->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex top = m->index(r, 0);
            rows << top.siblingAtColumn(RouteManagerColumn::Name).data().toString();
            for (int c = 0; c < m->rowCount(top); ++c)
                rows << QStringLiteral("  ") + m->index(c, RouteManagerColumn::Name, top).data().toString();
        }
        return rows;
    }
    // The route rows of that name selected as the user clicks them, Delete, the list confirmed.
    static void DeleteRow(TFormRouteManager &form, const QString &name) {
        QAbstractItemModel *m = form.ListView->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex top = m->index(r, 0);
            for (int c = 0; c < m->rowCount(top); ++c) {
                const QModelIndex row = m->index(c, RouteManagerColumn::Name, top);
                if (row.data().toString() != name) continue;
                form.ListView->scrollTo(row);
                QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, form.ListView->visualRect(row).center());
                QTest::mouseClick(form.ButtonDelete, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
};

}  // namespace

// File -> Properties -> Regional settings, each language in turn: the title bar's user, the
// chart strip's "Upgrades" and the replay's "Track in" are that language's words, in German
// "Benutzer", "Neue Ausgaben" and "Track abspielen in" (a recorded track, not the verb).
TEST_F(MainWindowOwnWords, TheTitleBarChartStripAndTrackReplaySpeakTheChosenLanguage) {
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Online\\Account"), RegName(u"EMail"),
                   QStringLiteral("skipper@example.org"), err);
    ASSERT_EQ(err, 0);
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    ReplayEarlierTrack();
    TFrameTrackReplay *replay = ShowReplayPanel();
    ASSERT_NE(replay, nullptr);
    auto *strip = Main->findChild<TFrameChartStatus *>();
    ASSERT_NE(strip, nullptr);
    const auto userPart = [&] {
        const QString title = Main->windowTitle();
        const qsizetype at = title.indexOf(QStringLiteral("skipper@example.org"));
        return at < 0 ? QString() : title.left(at).section(QStringLiteral(" - "), -1);
    };
    struct Case {
        const char *shown;
        const char *user, *upgrades, *trackIn;
    };
    const Case cases[] = {
        {"English", "User: ", "Upgrades", "Track in"},
        {"Nederlands", "Gebruiker: ", "Nieuwe edities", "Track afspelen in"},
        {"Deutsch", "Benutzer: ", "Neue Ausgaben", "Track abspielen in"},
        {"Fran\u00E7ais", "Utilisateur : ", "Mises \u00E0 niveau", "Rejouer la trace dans"},
        {"Espa\u00F1ol", "Usuario: ", "Actualizaciones", "Reproducir track en"},
        {"Italiano", "Utente: ", "Aggiornamenti", "Riproduci traccia in"},
        {"Dansk", "Bruger: ", "Opgraderinger", "Afspil spor i"},
        {"Svenska", "Anv\u00E4ndare: ", "Uppgraderingar", "Spela upp sp\u00E5r i"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        shelltest::SwitchLanguage(*Main, QString::fromUtf8(c.shown));
        Flush();
        EXPECT_EQ(userPart(), QString::fromUtf8(c.user)) << Main->windowTitle().toStdString();
        EXPECT_EQ(strip->LabelChartUpgrades->text().trimmed(), QString::fromUtf8(c.upgrades));
        EXPECT_EQ(replay->TrackingButton()->text(), QString::fromUtf8(c.trackIn));
        // Each word of the button is whole on it.
        EXPECT_GE(replay->TrackingButton()->width(),
                  replay->TrackingButton()->fontMetrics().horizontalAdvance(replay->TrackingButton()->text()));
        if (QString::fromUtf8(c.shown) == QStringLiteral("Deutsch")) {
            shelltest::SaveScreenshot(replay, QStringLiteral("own-words-track-replay-de"));
            shelltest::SaveScreenshot(strip, QStringLiteral("own-words-chart-strip-de"));
        }
    }
}

// "Navigate to mouse position" on the chart names the route "Destination" and nothing after
// it: the chart's "Delete route..." asks about Route "Destination", not "Destination ".
TEST_F(MainWindowOwnWords, ARouteNavigatedToAPositionIsNamedWithoutATrailingBlank) {
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    IWptWaypoint *dunmeer = DemoWaypoint(QStringLiteral("Dunmeer Marina"), false);
    ASSERT_NE(dunmeer, nullptr);
    // A place off the water two kilometres north of the marina: neither a waypoint nor a
    // waterway names it.
    const TGeoPoint *marina = dunmeer->GetPosition();
    IWptRoute *route = NavigateFromTheHavenTo(TGeoPoint{marina->Lat + 0.0003, marina->Lon});
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(WptObjectGetName(route), QStringLiteral("Destination"));

    Env().RouteList->Add(route);
    Flush();
    // On the route's last point: its legs follow the waterways once planned.
    const TRoutePosition *b = route->GetLastPoint()->GetPosition();
    const QPoint at = MouseOn(TGeoPoint{b->Lat, b->Lon}, [&] { return Viewer()->GetRouteAtMouse() == route; });
    Messages.clear();
    ASSERT_TRUE(RunChartMenuItem(at, QStringLiteral("Delete route...")));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Route \"Destination\" will be deleted."))) << Messages[0].toStdString();
    EXPECT_EQ(Env().GetActiveRoute(), route) << "answered No: the route stays";
    Env().Loop->SetManualClock(false);
}

// Routes -> Route manager, one of two ungrouped routes deleted: the other stays under
// "Ungrouped". Only once the last route of the user database is gone does the database show
// its own row, "User database", with its note.
TEST_F(MainWindowOwnWords, AfterADeletionTheOtherRoutesStayUnderUngrouped) {
    MakeRunning();
    ASSERT_TRUE(WaitForChart());
    IWptRoute *there = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    IWptRoute *back = MarinaRoute("Dunmeer Marina", "Saltmere Yacht Haven");
    ASSERT_TRUE(there && back);
    Env().RenameRoute(there, QStringLiteral("There"));
    Env().RenameRoute(back, QStringLiteral("Back"));
    Flush();
    Prompt<TFormMsg>([](TFormMsg &) { return int(QDialog::Accepted); });
    QStringList before, after, last;
    InRouteManager([&](TFormRouteManager &form) {
        before = RowTexts(form);
        DeleteRow(form, QStringLiteral("There"));
        Flush();
        after = RowTexts(form);
        shelltest::SaveScreenshot(&form, QStringLiteral("own-words-route-manager-after-deletion"));
        DeleteRow(form, QStringLiteral("Back"));
        Flush();
        last = RowTexts(form);
    });
    // The chart product's waypoint database has no routes either, and shows as such throughout.
    const QStringList product{"VELM_Marinas", "  No routes present in this database"};
    EXPECT_EQ(before, QStringList({"Ungrouped", "  Back", "  There"}) + product);
    EXPECT_EQ(after, QStringList({"Ungrouped", "  Back"}) + product);
    EXPECT_EQ(last, QStringList({"User database", "  No routes present in this database"}) + product);
}
