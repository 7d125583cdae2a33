// One language and one number format at a time: on a German desktop with the program switched
// to German, what the navigation panel's blocks, the route-navigation window, the track replay
// and the route table show while the demo route is followed is German, with decimal commas;
// on an English desktop in English it is English with decimal points. Words that both runs
// show are only names, units and the nautical abbreviations every language keeps.
#include "CoreTestSupport.h"
#include "DemoData.h"
#include "MainWindowScope.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/waypoints/KvRouteNodes.h"
#include "chartview/FraNavInfoTexts.h"
#include "chartview/NavViewerControl.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoNavEnv.h"
#include "routes/FrmRoutePointSelect.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTreeView>

namespace {

// The panels the test reads, as the main window names them.
const char *const Panels[] = {"DockablePanelNavInfo", "DockablePanelNavInfoRoute", "DockablePanelTrackReplay",
                              "DockablePanelRoute"};

// Words every language shows alike (the nautical abbreviations and unit symbols), and the
// few that German spells as English does.
const QSet<QString> &SharedWords() {
    static const QSet<QString> words{
        "SOG", "COG", "DOG", "HDG", "VMG", "DTG", "DTGt", "CTS", "XTE", "ETA", "TTGt", "TonR", "Vmax", "VHF", "GPS",
        "SAT", "hdop", "km", "NM", "kn", "min", "WP", "UTC", "Marivo", "Route", "Name", "Track", "Radius", "in"};
    return words;
}

struct TShown {
    QStringList Texts;
    QSet<QString> Words;
};

const QRegularExpression WordPattern(QStringLiteral("[^\\W\\d_]{2,}"), QRegularExpression::UseUnicodePropertiesOption);
// A decimal number: digits, one separator, digits, not part of a date or a time.
const QRegularExpression PointNumber(QStringLiteral("(?<![\\d.,:])\\d+\\.\\d+(?![\\d.,:])"));
const QRegularExpression CommaNumber(QStringLiteral("(?<![\\d.,:])\\d+,\\d+(?![\\d.,:])"));

class MainWindowLocaleTexts : public shelltest::TMainWindowTest {
protected:
    MainWindowLocaleTexts() : TMainWindowTest(QStringLiteral("localetexts"), mrNo) {
        Geometry = QRect(0, 0, 1500, 1000);
        CancelDialog<TFormRoutePointSelect>();
    }
    void TearDown() override {
        TMainWindowTest::TearDown();
        QLocale::setDefault(FDesktop);
    }

    // The program on a desktop of that locale, in that language, following the demo route
    // with the panels open; what they show.
    TShown Run(const QLocale &desktop, const QString &language) {
        QLocale::setDefault(desktop);
        MakeRunning();
        EXPECT_TRUE(WaitForChart());
        shelltest::SwitchLanguage(*Main, language);
        Flush();
        FollowDemoRoute();
        ReplayTrack();
        for (const char *panel : Panels) ShowPanel(panel);
        Env().Loop->Advance(2.0f);
        Flush();
        TShown shown = Read();
        for (const char *panel : Panels)
            if (QWidget *w = Main->Panel(QString::fromLatin1(panel)))
                shelltest::SaveScreenshot(w, QStringLiteral("locale-%1-%2")
                                                 .arg(desktop.name(), QString::fromLatin1(panel).mid(13).toLower()));
        Env().Loop->SetManualClock(false);
        Main->close();
        Main.reset();
        return shown;
    }

    // The user's route from the haven to Dunmeer, planned and followed on the simulator until
    // the ship has its place on the route.
    void FollowDemoRoute() {
        const demo::TNetwork net = demo::BuildDemoNetwork();
        IWptRoute *route = Env().UserDatabase->NewRoute(Now());
        int32_t err = 0;
        TGeoPoint start{};
        for (const char *name : {"Saltmere Yacht Haven", "Dunmeer Marina"}) {
            const demo::TMarina *m = nullptr;
            for (const demo::TMarina &each : net.Marinas)
                if (each.Name == QLatin1String(name)) m = &each;
            ASSERT_TRUE(m) << name;
            int32_t index = -1;
            ASSERT_TRUE(Env().WaterwayNetwork->FindSection(testsupport::Guid(m->Section), index));
            IWWSection *section = Env().WaterwayNetwork->GetSection(index);
            if (route->GetPointCount() == 0) start = SectionGeoPosition(section, m->SectionPosition);
            route->AddNetworkPoint(section, m->SectionPosition, 0, err);
            ASSERT_EQ(err, 0);
        }
        route->SetStartTime(Now());
        int32_t index = -1;
        if (!Env().RouteList->Find(route, index)) Env().RouteList->Add(route);
        Env().Post(NavNotify::RouteChanged, reinterpret_cast<intptr_t>(route));
        Env().RecalculateRoute(route, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return RouteCheckAllPoints(route); }, testsupport::PatientWaitMs));
        Main->SelectRoute(route);
        Env().Boat->SetPosition(start);
        Env().Loop->SetManualClock(true);
        Env().ActivateRoute(route->GetPoint(1), true, 0.0, Now());
        Flush();
        ASSERT_TRUE(Env().StartNavigation(true));
        for (int i = 0; i < 60 && !Env().GetRouteNavigation()->GetNavData()->NetworkPosition; ++i)
            Env().Loop->Advance(1.0f);
        Flush();
    }
    static TDateTime Now() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }

    // A track recorded an hour ago, replayed in the main chart.
    void ReplayTrack() {
        INavTrack *track = NavTrackCreate1();
        const TGeoPoint *centre = Viewer()->GetCenterPosition();
        ASSERT_TRUE(centre);
        for (int i = 0; i < 30; ++i) {
            int32_t err = 0;
            track->AddPoint(Now() - (60 - i) / 1440.0, TGeoPoint3{centre->Lat + i * 2e-5, centre->Lon, 0.0}, err);
        }
        track->SetHasTimes(true);
        Env().TrackList->Add(track);
        Env().Post(NavNotify::TrackListChanged);
        Flush();
        Viewer()->SetReplayTrack(track);
        Main->UpdateActionStates();
        Flush();
    }

    void ShowPanel(const char *name) {
        QDockWidget *dock = Main->Panel(QString::fromLatin1(name));
        ASSERT_TRUE(dock) << name;
        if (!dock->isVisible()) {
            dock->show();
            dock->raise();
        }
        Flush();
    }

    // Every text of the four panels: labels and buttons, also those of the sections the
    // route's legs do not show now (an open-water leg shows what a network leg hides), list
    // headers and cells.
    TShown Read() {
        TShown shown;
        auto take = [&shown](const QString &text) {
            if (text.trimmed().isEmpty()) return;
            shown.Texts << text;
            for (auto it = WordPattern.globalMatch(text); it.hasNext();) shown.Words << it.next().captured();
        };
        for (const char *panel : Panels) {
            QDockWidget *dock = Main->Panel(QString::fromLatin1(panel));
            if (!dock || !dock->isVisible()) continue;
            take(dock->windowTitle());
            for (QLabel *l : dock->findChildren<QLabel *>()) take(l->text());
            for (QAbstractButton *b : dock->findChildren<QAbstractButton *>()) take(b->text());
            for (QTreeView *tree : dock->findChildren<QTreeView *>()) {
                if (!tree->isVisibleTo(dock)) continue;
                QAbstractItemModel *model = tree->model();
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (tree->isColumnHidden(c)) continue;
                    if (!tree->isHeaderHidden()) take(model->headerData(c, Qt::Horizontal).toString());
                    for (int r = 0; r < model->rowCount(); ++r) take(model->index(r, c).data().toString());
                }
            }
        }
        return shown;
    }

    // Words of the names the demo data gives: routes, marinas, fairways and structures.
    QSet<QString> NameWords() {
        QSet<QString> words;
        auto add = [&words](const QString &name) {
            for (auto it = WordPattern.globalMatch(name); it.hasNext();) words << it.next().captured();
        };
        const demo::TNetwork net = demo::BuildDemoNetwork();
        for (const demo::TMarina &m : net.Marinas) add(m.Name + u' ' + m.Place);
        for (const demo::TStructure &s : net.Structures) add(s.Name + u' ' + s.Place);
        for (const demo::TFairway &f : net.Fairways) add(f.Name);
        for (const demo::TFairwayPart &f : net.FairwayParts) add(f.Name);
        for (const demo::TSection &s : net.Sections) add(s.Name);
        return words;
    }

    const QLocale FDesktop;
};

}  // namespace

TEST_F(MainWindowLocaleTexts, GermanOnAGermanDesktopAndEnglishOnAnEnglishOneEachWithOneNumberFormat) {
    const TShown german = Run(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Deutsch"));
    const TShown english = Run(QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("English"));
    ASSERT_GT(german.Texts.size(), 40) << german.Texts.join(QStringLiteral(" | ")).toStdString();

    // The route blocks' words come from the language tables.
    for (const TLanguageStrings *table : {&NavInfoText::TimeToGo, &NavInfoText::PathWidth, &NavInfoText::Stops}) {
        const QString de = LanguageTextIn(*table, KvLang::German);
        const QString en = LanguageTextIn(*table, KvLang::English);
        EXPECT_TRUE(german.Texts.filter(de).size() > 0) << de.toStdString();
        EXPECT_TRUE(german.Texts.filter(en, Qt::CaseSensitive).isEmpty()) << en.toStdString();
        EXPECT_TRUE(english.Texts.filter(en).size() > 0) << en.toStdString();
    }
    // The track replay's time column, and the speed of the track replayed.
    EXPECT_TRUE(german.Texts.contains(QStringLiteral("Zeit")));
    EXPECT_TRUE(english.Texts.contains(QStringLiteral("Time")));
    EXPECT_FALSE(german.Texts.filter(QRegularExpression(QStringLiteral("^\\d+,\\d km/h$"))).isEmpty());
    EXPECT_FALSE(english.Texts.filter(QRegularExpression(QStringLiteral("^\\d+\\.\\d km/h$"))).isEmpty());

    // Nothing stayed English: what both runs show is a name, a unit or an abbreviation.
    QSet<QString> both = german.Words & english.Words;
    both -= SharedWords();
    both -= NameWords();
    for (const QString &word : both)
        ADD_FAILURE() << word.toStdString() << " in German: "
                      << german.Texts.filter(QRegularExpression(QStringLiteral("\\b") + word + QStringLiteral("\\b")))
                             .join(QStringLiteral(" | "))
                             .toStdString()
                      << "; in English: "
                      << english.Texts.filter(QRegularExpression(QStringLiteral("\\b") + word + QStringLiteral("\\b")))
                             .join(QStringLiteral(" | "))
                             .toStdString();

    // One number format in each run, and numbers in both.
    auto matching = [](const QStringList &texts, const QRegularExpression &re) {
        QStringList found;
        for (const QString &t : texts)
            if (re.match(t).hasMatch()) found << t;
        return found;
    };
    EXPECT_TRUE(matching(german.Texts, PointNumber).isEmpty())
        << matching(german.Texts, PointNumber).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(matching(english.Texts, CommaNumber).isEmpty())
        << matching(english.Texts, CommaNumber).join(QStringLiteral(" | ")).toStdString();
    EXPECT_GE(matching(german.Texts, CommaNumber).size(), 5);
    EXPECT_GE(matching(english.Texts, PointNumber).size(), 5);
}
