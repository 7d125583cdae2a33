// File -> Import of a route text file whose route has the name of the route the own ship
// follows, answered "Overwrite": the core frees the followed route and puts the imported one
// in its place. The following stops as when the route is deleted, and the own ship's next
// ticks, the route-navigation window and the panels show the new route or nothing; under the
// sanitizer build a read of the freed route is reported.
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/registry/KvRegistry.h"
#include "base/txtformat/KvTxtFormat.h"
#include "base/waypoints/KvRouteNodes.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavRoute.h"
#include "exchange/FrmImportText.h"
#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"
#include "online/FrmChartManager.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvTxtFormat.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class LifetimeImportOverwrite : public shelltest::TMainWindowTest {
protected:
    LifetimeImportOverwrite() : TMainWindowTest(QStringLiteral("lifetime-import"), mrOk) {
        CancelDialog<TFormChartManager>();
    }
    static TDateTime Now() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }
    IWptRoute *RouteNamed(const QString &name) {
        for (int32_t i = 0; i < Env().UserDatabase->GetRouteCount(); ++i)
            if (WptObjectGetName(Env().UserDatabase->GetRoute(i)) == name) return Env().UserDatabase->GetRoute(i);
        return nullptr;
    }
};

}  // namespace

TEST_F(LifetimeImportOverwrite, OverwritingTheFollowedRouteStopsTheFollowingAndShowsTheNewRoute) {
    MakeRunning();
    ASSERT_NO_FATAL_FAILURE(UseSemicolonRouteProfile());
    // The followed route, named as the file the skipper imports next.
    IWptRoute *followed = MarinaRoute("Saltmere Yacht Haven", "Dunmeer Marina");
    ASSERT_NE(followed, nullptr);
    Env().RenameRoute(followed, QStringLiteral("Texel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(followed); }, testsupport::PatientWaitMs));
    Main->SelectRoute(followed);
    const TRoutePosition *start = followed->GetPoint(0)->GetPosition();
    ASSERT_NE(start, nullptr);
    Env().Boat->SetPosition(TGeoPoint{start->Lat, start->Lon});
    Env().Loop->SetManualClock(true);
    Env().ActivateRoute(followed->GetPoint(1), true, 0.0, Now());
    ASSERT_TRUE(Env().StartNavigation(true));
    for (int i = 0; i < 5; ++i) Env().Loop->Advance(1.0f);
    Flush();
    ASSERT_EQ(Env().GetActiveRoute(), followed);
    QDockWidget *dock = Main->Panel(QStringLiteral("DockablePanelNavInfoRoute"));
    ASSERT_NE(dock, nullptr);
    auto *window = dock->findChild<TFrameNavRoute *>();
    ASSERT_NE(window, nullptr);
    dock->show();
    Flush();
    ASSERT_EQ(window->RouteCombo()->currentText(), QStringLiteral("Texel")) << "the window shows the followed route";

    QStringList asked;
    Prompt<TFormMsgDuplicate>([&](TFormMsgDuplicate &form) {
        asked << form.LabelExistingLine01->text();
        form.RadioButtonActionOverwrite->setChecked(true);
        return int(QDialog::Accepted);
    });
    ImportRouteTexts({QStringLiteral("Texel")});
    Flush();

    ASSERT_EQ(asked.size(), 1) << "the name was put to the skipper";
    IWptRoute *imported = RouteNamed(QStringLiteral("Texel"));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetPointCount(), 3) << "the file's route took the name";
    EXPECT_EQ(Env().GetActiveRoute(), nullptr) << "the following stopped";
    EXPECT_EQ(Env().GetRouteNavigation(), nullptr);
    // The core may give the new route the old one's address: what is kept is the new route or nothing.
    EXPECT_TRUE(Env().SelectedRoute.get() == nullptr || Env().SelectedRoute.get() == imported);
    EXPECT_EQ(Env().EditedRoute.get(), nullptr);
    EXPECT_EQ(Env().PendingNavigateToRoute.get(), nullptr);
    IWptRoute *shown = window->ListedRoute(window->RouteCombo()->currentIndex());
    EXPECT_TRUE(shown == nullptr || shown == imported) << "the window shows the new route or nothing";

    // The own ship's next ticks, and the skipper's next steps on the route-navigation window:
    // the new route chosen from its list, the window repainted.
    for (int i = 0; i < 5; ++i) Env().Loop->Advance(1.0f);
    Flush();
    const int entry = window->RouteCombo()->findText(QStringLiteral("Texel"));
    ASSERT_GE(entry, 0) << "the imported route is listed";
    window->ChooseRoute(entry);
    Flush();
    for (int i = 0; i < 5; ++i) Env().Loop->Advance(1.0f);
    Flush();
    window->repaint();
    Main->repaint();
    EXPECT_EQ(window->ListedRoute(window->RouteCombo()->currentIndex()), Env().GetActiveRoute())
        << "the window shows what the own ship follows";
    shelltest::SaveScreenshot(dock, QStringLiteral("lifetime-import-overwrite-route-window"));
}
