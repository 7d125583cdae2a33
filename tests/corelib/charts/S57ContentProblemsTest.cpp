// What a cell holds that cannot be shown or breaks the standard reaches the chart manager's
// problem list, one entry per cell and class with its count, and the cell still loads.
#include "ChartTestRig.h"
#include "S57TestCells.h"

#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

using chartrig::TManagerRig;
using s57cells::Box;
using s57cells::TCellWriter;

TEST(S57ContentProblems, FeaturesWithoutGeometryAndBadIdentificationAreListedAndTheCellLoads) {
    struct Case {
        const char *cell;
        QStringList options;     // the writer's identification values
        int riversWithoutGeometry;
        int unlinkedAggregates;  // PRIM 255: no geometry by nature, no problem
        QStringList problems;
    };
    const Case cases[] = {
        {"PRTEST01", {"S57_INTU=5", "S57_CSCL=22000"}, 0, 1, {}},
        {"PRTEST02", {"S57_INTU=5", "S57_CSCL=22000"}, 1, 0,
         {"PRTEST02.000: 1 RIVERS feature(s) have no usable geometry and are not shown."}},
        {"PRTEST03", {"S57_INTU=5", "S57_CSCL=22000"}, 3, 0,
         {"PRTEST03.000: 3 RIVERS feature(s) have no usable geometry and are not shown."}},
        {"PRTEST04", {"S57_INTU=65", "S57_CSCL=0"}, 0, 0,
         {"PRTEST04.000: The data set identification gives intended usage 65, which is not one of 1 to 6; "
          "the cell is shown as it is.",
          "PRTEST04.000: The data set parameters give compilation scale 0, which is not a scale; the cell is "
          "shown as it is."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        TManagerRig charts(QStringLiteral("s57-problems-") + QLatin1String(c.cell));
        const QString folder = charts.Root + "/s57";
        {
            TCellWriter w(folder + "/" + QLatin1String(c.cell) + ".000", c.options);
            w.Area("LNDARE", Box(4.0, 52.0, 4.1, 52.1), [](OGRFeature &f) { f.SetField("OBJNAM", "Test Island"); });
            for (int i = 0; i < c.riversWithoutGeometry; ++i) w.WithoutGeometry("RIVERS", 3);
            for (int i = 0; i < c.unlinkedAggregates; ++i) w.Unlinked("M_QUAL");
            QString problem;
            ASSERT_TRUE(w.Finish(problem)) << problem.toStdString();
        }
        charts.Create();
        charts.AddS57(folder);
        EXPECT_EQ(charts.Problems(), c.problems);
        ASSERT_NE(charts.Cell(QLatin1String(c.cell)), nullptr) << "the cell still loads";

        // The list comes back from the chart manager's cache as it was read.
        charts.Create();
        charts.AddS57(folder);
        EXPECT_EQ(charts.Problems(), c.problems);
    }
}
