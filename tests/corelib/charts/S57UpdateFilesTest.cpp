// The update files of a real cell as a copied folder may hold them: GDAL opens a cell's updates
// itself, so a pipe under an update's name held the chart scan for ever. Each update file is
// now judged as any outside file; one that is no file, or holds no data throughout, is named
// with its reason in the problem list, and the cell is read and drawn with the updates before
// it.
#include "ChartTestRig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using chartrig::TManagerRig;
using chartrig::TViewRig;

namespace {

constexpr char Cell[] = "US4MD81M";

bool CopyFile(const QString &from, const QString &to) {
    QFile::remove(to);
    return QFile::copy(from, to) && QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The cell's update number as the scan read it (after the updates GDAL applied), from the
// catalogue cache the manager wrote.
QString CachedUpdateNumber(const TManagerRig &rig) {
    QFile f(rig.CacheFile());
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no cache");
    for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).object().value("s57").toArray())
        if (v.toObject().value("cell").toString() == QLatin1String(Cell)) return v.toObject().value("updn").toString();
    return QStringLiteral("no cell");
}

}  // namespace

TEST(S57UpdateFiles, AnUpdateThatIsNoFileIsRefusedWithItsReasonAndTheCellKeepsTheUpdatesBefore) {
    const QString source = testsupport::TestDataPath(QStringLiteral("charts/s57/") + Cell);
    ASSERT_TRUE(QFileInfo::exists(source + "/" + Cell + ".003")) << source.toStdString();
    // A 20 GB file, mostly holes: refused by its size before anything is read.
    constexpr qint64 Huge = qint64(20) << 30;
    struct Case {
        const char *name;
        // Puts what the case needs where update 2 belongs; the real update is there before.
        std::function<bool(const QString &update, const QString &numbered)> make;
        const char *refused;  // the reason after "<update> is not read: "; nullptr: none
        const char *updateNumber;
    };
    const Case cases[] = {
        {"three real updates", [](const QString &, const QString &) { return true; }, nullptr, "3"},
        {"a pipe", [](const QString &u, const QString &) { return QFile::remove(u) && ::mkfifo(QFile::encodeName(u), 0644) == 0; },
         "it is not a file but a pipe, a device or a folder.", "1"},
        {"a folder", [](const QString &u, const QString &) { return QFile::remove(u) && QDir().mkdir(u); },
         "it is not a file but a pipe, a device or a folder.", "1"},
        {"a device", [](const QString &u, const QString &) { return QFile::remove(u) && QFile::link("/dev/zero", u); },
         "it is not a file but a pipe, a device or a folder.", "1"},
        {"an empty file", [](const QString &u, const QString &) { return QFile(u).resize(0); }, "it is empty.", "1"},
        {"the update with a tail never written",
         [](const QString &u, const QString &) { return QFile(u).resize(20 << 20); },
         "parts of it were never written (a sparse file).", "1"},
        {"20 GB of holes", [](const QString &u, const QString &) { return QFile(u).resize(Huge); },
         "it is larger than 64 MB.", "1"},
        // GDAL looks for an update missing beside the cell in a folder named by its number
        // beside the cell's folder, as exchange sets on disc keep them.
        {"a pipe in the numbered folder",
         [](const QString &u, const QString &n) {
             return QFile::remove(u) && QDir().mkpath(QFileInfo(n).path()) && ::mkfifo(QFile::encodeName(n), 0644) == 0;
         },
         "it is not a file but a pipe, a device or a folder.", "1"},
        {"a folder in the numbered folder",
         [](const QString &u, const QString &n) { return QFile::remove(u) && QDir().mkpath(n); },
         "it is not a file but a pipe, a device or a folder.", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TManagerRig charts("s57-update-files");
        const QString folder = charts.Root + "/s57/" + Cell;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char *ext : {".000", ".001", ".002", ".003"})
            ASSERT_TRUE(CopyFile(source + "/" + Cell + ext, folder + "/" + Cell + ext));
        const QString update = folder + "/" + Cell + ".002";
        const QString numbered = charts.Root + "/s57/2/" + Cell + ".002";
        ASSERT_TRUE(c.make(update, numbered)) << std::strerror(errno);
        const QString refusedFile = QFileInfo::exists(update) || QFileInfo(update).isSymLink() ? update : numbered;

        {
            const testsupport::TWatchdog watchdog("the scan of a cell whose update is no file", 120);
            charts.Create();
            charts.AddS57(charts.Root + "/s57");
        }
        ASSERT_EQ(charts.Manager->GetChartCount(), 1) << charts.Problems().join("\n").toStdString();
        EXPECT_EQ(CachedUpdateNumber(charts), QLatin1String(c.updateNumber));
        const QStringList problems = charts.Problems();
        if (!c.refused) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        } else {
            ASSERT_EQ(problems.size(), 1) << problems.join("\n").toStdString();
            // The update file named by its whole path, after the cell's name.
            EXPECT_TRUE(problems[0].startsWith(QString("%1.000: /").arg(Cell))) << problems[0].toStdString();
            EXPECT_TRUE(problems[0].endsWith(QString("/%1 is not read: %2 The cell is shown without this update and "
                                                     "those after it.")
                                                 .arg(QDir(charts.Root).relativeFilePath(refusedFile), c.refused)))
                << problems[0].toStdString();
            EXPECT_TRUE(charts.Manager->IsRefusedFileProblem(0)) << "named as a refused file at start-up";
        }

        // Drawn, the cell is read again with the same updates, and nothing waits on the pipe.
        TViewRig rig(300, 200);
        rig.Show(charts.All());
        rig.Viewer->ZoomToS57Chart(charts.Manager->GetChart(0));
        {
            const testsupport::TWatchdog watchdog("drawing a cell whose update is no file", 120);
            rig.RenderLoaded();
        }
        EXPECT_EQ(charts.Problems(), problems) << "the drawing adds no problem";
        rig.Save(QStringLiteral("s57-update-files-") + QString::fromLatin1(c.name).replace(' ', '-'));
    }
}
