// The import selection page: grouping by file or route, the check box as the import flag by
// mouse, keyboard and menu, the cell texts, numeric sorting and the import check.
#include "TextImportFixture.h"

#include "base/controls/MarivoListViewPopup.h"
#include "exchange/FraImportSelect.h"

#include <QAction>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <cmath>

using namespace textimporttest;

namespace {

// Deg turns degrees into radians. Item stores its latitude in radians, so a test can give 52.5 and
// check the page's degree text.
constexpr double Deg = M_PI / 180.0;

// Each point gets the same longitude of 5 degrees and starts with Import true, so a test only sets
// the flags it wants cleared.
TPointData Item(const QString &file, const QString &name, double lat, const QString &route = {}) {
    TPointData p;
    p.FileName = file;
    p.Name = name;
    p.LatitudeRad = lat * Deg;
    p.LongitudeRad = 5 * Deg;
    p.RouteName = route;
    p.Import = true;
    return p;
}

class ImportSelect : public TextImportFixture {
protected:
    // The page has no parent and a fixed size, so the tree lays out real cells that the mouse
    // click test can hit.
    void SetUp() override {
        TextImportFixture::SetUp();
        Page = std::make_unique<TFrameImportSelect>(nullptr);
        Page->resize(1100, 400);
    }
    // One title per top-level item, that is per group, in the model's row order.
    QStringList Titles() const {
        QStringList t;
        for (int r = 0; r < Page->Model()->rowCount(); ++r) t << Page->Model()->item(r)->text();
        return t;
    }
    // group is the top-level row, and row and column address a child under it, so Cell(0, 0, c) is
    // the first point of the first group.
    QStandardItem *Cell(int group, int row, int column) const {
        return Page->Model()->item(group)->child(row, column);
    }
    std::unique_ptr<TFrameImportSelect> Page;
};

}  // namespace

TEST_F(ImportSelect, GroupsByFullPathForWaypointsAndByRouteAndFileForRoutes) {
    // The first and third points share "/d/a.txt", so that group gets two children, while
    // "/d/A.txt" only differs by case and becomes a group of its own.
    std::vector<TPointData> items = {Item("/d/a.txt", "B", 52), Item("/d/A.txt", "C", 52),
                                     Item("/d/a.txt", "A", 53)};
    Page->SetKind(ImportTextKind::Waypoints);
    Page->Fill(items);
    EXPECT_EQ(Titles(), (QStringList{"/d/a.txt", "/d/A.txt"})) << "paths differ by case on Linux";
    EXPECT_EQ(Page->Model()->item(0)->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColName)->text(), "A") << "sorted by name";
    EXPECT_TRUE(Page->Tree()->isColumnHidden(TFrameImportSelect::ColRadius));
    EXPECT_FALSE(Page->Tree()->isColumnHidden(TFrameImportSelect::ColGroup));
    EXPECT_EQ(Page->Information(), QStringLiteral("Select the waypoints you want to import."));

    std::vector<TPointData> routes = {Item("/d/one.txt", "P1", 52, "Trip"), Item("/e/one.txt", "P2", 52, "Trip"),
                                      Item("/d/one.txt", "P3", 52, "Trip")};
    // Within "/d/one.txt", P3 has Index 0 and P1 has Index 1, so P3 comes first. Its number cell
    // reads "1", so the shown number counts from one.
    routes[0].Index = 1;
    routes[2].Index = 0;
    Page->SetKind(ImportTextKind::Routes);
    Page->Fill(routes);
    // The same route name in two files gives two groups, each titled with the name and then the
    // path in brackets.
    EXPECT_EQ(Titles(), (QStringList{"Trip (/d/one.txt)", "Trip (/e/one.txt)"}));
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColName)->text(), "P3") << "sorted by number";
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColNr)->text(), "1");
    EXPECT_FALSE(Page->Tree()->isColumnHidden(TFrameImportSelect::ColRadius));
    EXPECT_TRUE(Page->Tree()->isColumnHidden(TFrameImportSelect::ColProximity));
}

TEST_F(ImportSelect, CellTextsAndTheirColours) {
    std::vector<TPointData> items = {Item("/d/a.txt", "", 52.5)};
    // A proximity of 0 is a real value and shows as "0.00m", while a negative value means none. A
    // radius of -1 is hidden by no colour, unlike the empty name that is greyed.
    items[0].ProximityM = 0.0;
    items[0].RadiusM = -1.0;
    Page->SetKind(ImportTextKind::Waypoints);
    Page->Fill(items);
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColProximity)->text(), "0.00m");
    // 52.5 degrees is 52 degrees and 30 minutes. Only six characters are compared, so the decimals
    // of the minutes do not matter.
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColLatitude)->text().left(6), QStringLiteral("52°30."));
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColName)->text(), "<none>");
    EXPECT_TRUE(Cell(0, 0, TFrameImportSelect::ColName)->data(Qt::ForegroundRole).isValid()) << "grey";
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColRadius)->text(), "<none>");
    EXPECT_FALSE(Cell(0, 0, TFrameImportSelect::ColRadius)->data(Qt::ForegroundRole).isValid())
        << "a missing radius keeps the normal colour";
    items[0].ProximityM = -1.0;
    items[0].RadiusM = 50.0;
    Page->Fill(items);
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColProximity)->text(), "<none>");
    EXPECT_TRUE(Cell(0, 0, TFrameImportSelect::ColProximity)->data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColRadius)->text(), "50.00m");
}

TEST_F(ImportSelect, ClickKeyboardAndMenuWriteTheImportFlag) {
    std::vector<TPointData> items = {Item("/d/a.txt", "A", 52), Item("/d/a.txt", "B", 53)};
    Page->SetKind(ImportTextKind::Waypoints);
    Page->Fill(items);
    Page->show();
    QTreeView *tree = Page->Tree();
    // Column 0 holds the check box. The click changes items[0] itself, so the page writes into the
    // vector given to Fill.
    const QModelIndex a = Cell(0, 0, 0)->index();
    const QRect r = tree->visualRect(a);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(items[0].Import) << "click";
    tree->setCurrentIndex(a);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_TRUE(items[0].Import) << "space";
    // With every row selected, the popup's SetChecks(false) clears the flag of both points at
    // once.
    tree->selectAll();
    Page->Popup()->SetChecks(false);
    EXPECT_FALSE(items[0].Import);
    EXPECT_FALSE(items[1].Import) << "menu";
    // Nothing checked: the error.
    EXPECT_FALSE(Page->Validate());
    // Validate reports through exactly one message, collected by the fixture.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("You have checked no waypoints."));
}

TEST_F(ImportSelect, LatitudeSortsNumerically) {
    // As text, "-10", "10" and "9" would give B, C, A. Numerically, -10, 9 and 10 give B, A, C.
    std::vector<TPointData> items = {Item("/d/a.txt", "A", 9), Item("/d/a.txt", "B", -10), Item("/d/a.txt", "C", 10)};
    Page->SetKind(ImportTextKind::Waypoints);
    Page->Fill(items);
    // The header's sectionClicked signal is emitted directly, so the sort runs without a mouse
    // event.
    Page->Tree()->header()->sectionClicked(TFrameImportSelect::ColLatitude);
    QStringList names;
    for (int i = 0; i < 3; ++i) names << Cell(0, i, TFrameImportSelect::ColName)->text();
    EXPECT_EQ(names, (QStringList{"B", "A", "C"}));
    Page->Tree()->header()->sectionClicked(TFrameImportSelect::ColLatitude);
    EXPECT_EQ(Cell(0, 0, TFrameImportSelect::ColName)->text(), "C") << "descending on a second click";
}

TEST_F(ImportSelect, RoutesNeedTwoCheckedPoints) {
    // Route "a" holds A1 and A2, and route "b" holds B1 and B2. A route needs two checked points
    // to be imported.
    std::vector<TPointData> items = {Item("/d/a.txt", "A1", 52, "a"), Item("/d/a.txt", "A2", 52, "a"),
                                     Item("/d/b.txt", "B1", 52, "b"), Item("/d/b.txt", "B2", 52, "b")};
    Page->SetKind(ImportTextKind::Routes);
    struct Case {
        std::vector<bool> checked;
        std::vector<int> answers;
        bool result;
        int messages;
    } cases[] = {
        {{true, true, true, true}, {}, true, 0},
        {{true, true, true, false}, {mrYes}, true, 1},
        {{true, true, true, false}, {mrNo}, false, 1},
        {{true, false, false, true}, {}, false, 1},
        {{false, false, false, false}, {}, false, 1},
    };
    for (const Case &c : cases) {
        // Fill runs again for each case so the page sees the new flags. Messages and Answers are
        // reset first, so the counts belong to this case only.
        for (size_t i = 0; i < items.size(); ++i) items[i].Import = c.checked[i];
        Page->Fill(items);
        Messages.clear();
        Answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Page->Validate(), c.result);
        EXPECT_EQ(Messages.size(), c.messages);
        if (c.messages == 1 && !c.answers.empty()) {
            EXPECT_TRUE(Messages[0].contains("Do you want to continue without importing"));
        }
        if (c.messages == 1 && c.answers.empty()) {
            EXPECT_TRUE(Messages[0].startsWith("No routes can be imported."));
        }
    }
}
