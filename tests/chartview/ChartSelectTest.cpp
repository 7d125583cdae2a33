// The chart selection dialog over the demo catalogue and the NOAA and S-58 test cells.
#include "ChartInfoFixture.h"

#include "base/charts/KvCharts.h"
#include "base/registry/KvRegistry.h"
#include "chartview/FrmChartSelect.h"
#include "TestSupport.h"

#include <KvLibNav6/KvAppReg.h>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

// Every node's text with its depth, skipping hidden rows, in tree order.
void Visible(QTreeView *tree, const QModelIndex &parent, int depth, QStringList &out) {
    // Walks the tree's model but asks the view whether each row is hidden, so the list shows what
    // the filter leaves visible; each level adds two spaces, giving a top node "name", a child "
    // name" and a grandchild "    name".
    const QAbstractItemModel *m = tree->model();
    for (int r = 0; r < m->rowCount(parent); ++r) {
        // A hidden row is skipped together with its whole subtree, because the recursive call
        // below is never reached for it; a product the filter removes takes its sets and charts
        // with it.
        if (tree->isRowHidden(r, parent)) continue;
        const QModelIndex i = m->index(r, 0, parent);
        out << QString(depth * 2, u' ') + i.data().toString();
        Visible(tree, i, depth + 1, out);
    }
}

// Starts at the invisible root with depth 0, so the first entries are the top-level nodes without
// indentation.
QStringList Visible(TFormChartSelect &form) {
    QStringList out;
    Visible(form.TreeCharts, {}, 0, out);
    return out;
}

// The search starts at the first top-level row and descends recursively, returning the first exact
// display-text match in tree order. It works on the model, not the view, so a node is found even
// while the filter hides it. When nothing matches it returns an invalid index.
QModelIndex Find(QTreeView *tree, const QString &text) {
    const QModelIndexList hits = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                      Qt::MatchRecursive | Qt::MatchExactly);
    return hits.isEmpty() ? QModelIndex() : hits.first();
}

}  // namespace

class ChartSelect : public ChartInfoFixture {
protected:
    // The prompter is static, and a test's lambda captures that test's locals by reference, so it
    // is emptied here before the next test can call it.
    void TearDown() override {
        TFormChartSelect::SetPrompter({});
        ChartInfoFixture::TearDown();
    }
};

TEST_F(ChartSelect, TreeHoldsProductsSetsChartsAndTheS57GroupSortedAndFiltered) {
    TFormChartSelect form(nullptr, Env->ChartManager, 0xFFFFFF);
    // The tester checks the model's structural rules for as long as it lives; in Warning mode a
    // breach is reported as a Qt warning and the test goes on.
    QAbstractItemModelTester tester(form.TreeCharts->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // The full unfiltered listing, used as the reference for the order and indentation checks
    // below.
    const QStringList all = Visible(form);
    // The groups sort by text: "S57 charts" before the demo product "Velmer Roads".
    ASSERT_GE(all.size(), 10) << all.join("\n").toStdString();
    EXPECT_EQ(all.at(0), "S57 charts");
    // Greater than 0 because index 0 is taken by the group.
    const qsizetype product = all.indexOf("Velmer Roads");
    ASSERT_GT(product, 0) << all.join("\n").toStdString();
    // product + 1 must be the set at depth 1 and product + 2 a chart at depth 2, so both indexes
    // must exist.
    ASSERT_LT(product + 2, all.size());
    EXPECT_EQ(all.at(product + 1), "  Velmer Roads and River Orle");
    EXPECT_TRUE(all.at(product + 2).startsWith("    ")) << all.at(product + 2).toStdString();
    // Two spaces put these cells one level below a top-level node, with no set level in between,
    // unlike the raster charts at depth 2.
    EXPECT_TRUE(all.contains("  XX5VELM1"));
    EXPECT_TRUE(all.contains("  US4MD81M"));
    EXPECT_TRUE(all.contains("  AA400001"));
    // A mask no chart is selected for leaves no product and no group.
    for (int32_t i = 0; i < Env->ChartManager->GetChartCount(); ++i)
        Env->ChartManager->GetChart(i)->SetVisibleInViewer(30, false);
    // The form is built only after the flags are changed, because a form's tree is already filled
    // once it has been constructed.
    TFormChartSelect none(nullptr, Env->ChartManager, 1u << 30);
    EXPECT_TRUE(Visible(none).isEmpty()) << Visible(none).join("\n").toStdString();
    // Bold: products and the group.
    EXPECT_TRUE(Find(form.TreeCharts, "Velmer Roads").data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(Find(form.TreeCharts, "S57 charts").data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Find(form.TreeCharts, "Velmer Roads and River Orle").data(Qt::FontRole).isValid());
}

TEST_F(ChartSelect, SearchWordsInAnyOrderAndCaseAndClearingShowsAllCollapsed) {
    TFormChartSelect form(nullptr, Env->ChartManager, 0xFFFFFF);
    const QStringList all = Visible(form);
    // The first chart under the demo product's first set, with its four-space indentation trimmed.
    const QString chartName = all.at(all.indexOf("Velmer Roads") + 2).trimmed();
    const QStringList words = chartName.split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(words.size(), 2) << chartName.toStdString();
    // The words come reversed, with their case changed and extra blanks added: a chart named "Foo
    // Bar" is searched as "  BAR   foo ". Matching must therefore go by word, ignore case and
    // order, and drop the surplus blanks.
    form.SetSearchText(QStringLiteral("  %1   %2 ").arg(words.last().toUpper(), words.first().toLower()));
    EXPECT_EQ(Visible(form), QStringList({"Velmer Roads", "  Velmer Roads and River Orle", "    " + chartName}));
    // Filtering expands the ancestors of a match, and a single matching catalogue entry becomes
    // the focused node, which enables Ok.
    EXPECT_TRUE(form.TreeCharts->isExpanded(Find(form.TreeCharts, "Velmer Roads and River Orle")));
    ASSERT_NE(form.FocusedNode(), nullptr);
    EXPECT_NE(form.FocusedNode()->Entry.get(), nullptr);
    EXPECT_TRUE(form.ButtonOk->isEnabled());

    // A search of blanks only counts as cleared: the listing returns in its first order,
    // expansions collapse and the focus is dropped.
    form.SetSearchText(QStringLiteral(" "));
    EXPECT_EQ(Visible(form), all);
    EXPECT_FALSE(form.TreeCharts->isExpanded(Find(form.TreeCharts, "Velmer Roads and River Orle")));
    EXPECT_EQ(form.FocusedNode(), nullptr);
    EXPECT_FALSE(form.ButtonOk->isEnabled());

    // Only an S-57 cell matches: nothing is focused, Ok stays off.
    form.SetSearchText(QStringLiteral("us4md"));
    // A cell that is the only match still gets no focus, in contrast to the raster chart matched
    // above.
    EXPECT_EQ(Visible(form), QStringList({"S57 charts", "  US4MD81M"}));
    EXPECT_EQ(form.FocusedNode(), nullptr);
    EXPECT_FALSE(form.ButtonOk->isEnabled());
}

TEST_F(ChartSelect, OkOnlyOnChartNodesAndTheAnswerFillsOnlyItsOwnValue) {
    TFormChartSelect form(nullptr, Env->ChartManager, 0xFFFFFF);
    // Selecting a product, a set or the group leaves Ok disabled.
    for (const char *text : {"Velmer Roads", "Velmer Roads and River Orle", "S57 charts"}) {
        ASSERT_TRUE(Find(form.TreeCharts, text).isValid()) << text;
        SCOPED_TRACE(text);
        form.TreeCharts->setCurrentIndex(Find(form.TreeCharts, text));
        EXPECT_FALSE(form.ButtonOk->isEnabled());
    }
    // A cell chosen by hand enables Ok, even though a search does not focus it automatically.
    form.TreeCharts->setCurrentIndex(Find(form.TreeCharts, "XX5VELM1"));
    EXPECT_TRUE(form.ButtonOk->isEnabled());

    // Both out-parameters start at an address no real object has, so an equality check afterwards
    // shows which one the dialog left unwritten.
    IChart *const sentinelChart = reinterpret_cast<IChart *>(0x1);
    IChartCatalogueEntry *const sentinelEntry = reinterpret_cast<IChartCatalogueEntry *>(0x1);
    struct Case {
        const char *name;
        QString pick;
        bool raster;
    };
    // The raster case has no pick. It relies on the search for "velm" and the form's own focusing
    // to reach its node.
    const Case cases[] = {{"S-57 cell", "XX5VELM1", false}, {"raster chart", {}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter replaces showing the dialog. SelectChartDialog gets the form from it and
        // follows the returned result, as the rejecting prompter at the end shows. The capture of
        // c by reference is valid because each iteration installs a new prompter before the call.
        TFormChartSelect::SetPrompter([&c](TFormChartSelect &f) {
            QModelIndex i = c.pick.isEmpty() ? QModelIndex() : Find(f.TreeCharts, c.pick);
            if (c.raster) {
                f.SetSearchText(QStringLiteral("velm"));
                i = f.TreeCharts->currentIndex();
            }
            // A double click on a chart confirms.
            f.TreeCharts->doubleClicked(i);
            return f.result();
        });
        IChart *chart = sentinelChart;
        IChartCatalogueEntry *entry = sentinelEntry;
        ASSERT_TRUE(SelectChartDialog(Env->ChartManager, 0xFFFFFF, chart, entry));
        // Only the out-parameter that fits the chosen node is written: a raster chart fills the
        // entry and leaves the chart alone, and a cell does the reverse.
        if (c.raster) {
            EXPECT_EQ(chart, sentinelChart);
            ASSERT_NE(entry, sentinelEntry);
            EXPECT_NE(entry->GetCatalogueObject()->GetRasterChart(), nullptr);
        } else {
            EXPECT_EQ(entry, sentinelEntry);
            ASSERT_NE(chart, sentinelChart);
            // section with -1 keeps only the text after the last slash, that is, the file name.
            EXPECT_EQ(ChartGetFileName(chart).section(u'/', -1), "XX5VELM1.000");
        }
    }
    // A prompter that returns Rejected makes SelectChartDialog report false.
    TFormChartSelect::SetPrompter([](TFormChartSelect &) { return int(QDialog::Rejected); });
    IChart *chart = nullptr;
    IChartCatalogueEntry *entry = nullptr;
    EXPECT_FALSE(SelectChartDialog(Env->ChartManager, 0xFFFFFF, chart, entry));
}

TEST_F(ChartSelect, SizeIsKeptForTheNextTime) {
    {
        TFormChartSelect form(nullptr, Env->ChartManager, 0xFFFFFF);
        form.resize(520, 610);
        // By the time this form has been rejected and destroyed at the closing brace, the size has
        // been stored, and the next form reads it back in its constructor.
        form.reject();
    }
    TFormChartSelect again(nullptr, Env->ChartManager, 0xFFFFFF);
    EXPECT_EQ(again.size(), QSize(520, 610));
}
