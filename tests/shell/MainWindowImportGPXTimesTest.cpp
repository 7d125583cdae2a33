// GPX tracks imported as the skipper imports them: File -> Import..., the GPX choice, the
// file, Next, the track chosen, Import. A sport device's times carry their offset without a
// colon ("+0000"): every point arrives with its time. Times whose zone cannot be read (a
// zone's name, an offset after a space or of other digits) are no UTC times: their points are
// left out and counted, never placed hours off.
#include "MainWindowScope.h"
#include "TestSupport.h"

#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"
#include "base/waypoints/KvWaypoints.h"

#include <KvLibNav6/KvTracks.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

namespace {

class MainWindowImportGPXTimes : public shelltest::TMainWindowTest {
protected:
    MainWindowImportGPXTimes() : TMainWindowTest(QStringLiteral("importgpxtimes"), mrOk) {}

    // The GPX file written into a folder of the test's own, then the window started with no
    // message noted yet; the file's path, empty (and a failure) when it could not be written.
    QString WrittenAndWindowRunning(const QString &folder, const QString &name, const QByteArray &gpx) {
        const QString file = testsupport::MakeTempDir(folder) + QLatin1Char('/') + name;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(gpx) != gpx.size()) {
            ADD_FAILURE() << "cannot write " << file.toStdString();
            return QString();
        }
        out.close();
        MakeRunning();
        Messages.clear();
        return file;
    }
};

}  // namespace

TEST_F(MainWindowImportGPXTimes, ATrackWithOffsetsWithoutAColonArrivesWhole) {
    constexpr int points = 30;
    QByteArray gpx = "<?xml version='1.0' encoding='UTF-8'?>\n"
                     "<gpx version='1.1' creator='rowing computer' xmlns='http://www.topografix.com/GPX/1/1'>\n"
                     "<trk><name>Morning row</name><trkseg>\n";
    for (int i = 0; i < points; ++i) {
        // Half the session in UTC, the other half in summer time: one clock all the same.
        const int minute = i / 2, second = (i % 2) * 30;
        const QByteArray zone = i < points / 2 ? "+0000" : "+0200";
        const int hour = i < points / 2 ? 6 : 8;
        gpx += QStringLiteral("<trkpt lat='52.%1' lon='5.%1'><time>2019-06-01T%2:%3:%4%5</time></trkpt>\n")
                   .arg(1000 + i)
                   .arg(hour, 2, 10, QLatin1Char('0'))
                   .arg(minute, 2, 10, QLatin1Char('0'))
                   .arg(second, 2, 10, QLatin1Char('0'))
                   .arg(QString::fromLatin1(zone))
                   .toUtf8();
    }
    gpx += "</trkseg></trk></gpx>\n";
    const QString file = WrittenAndWindowRunning(QStringLiteral("gpxtimes"), QStringLiteral("row.gpx"), gpx);
    ASSERT_FALSE(file.isEmpty());
    const int32_t listedBefore = Env().TrackList->GetCount();
    ASSERT_EQ(ImportGPXTracks(file, {QStringLiteral("Morning row")}), 1);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Import completed.\n\r\n 1 track files imported.")});
    ASSERT_EQ(Env().TrackList->GetCount(), listedBefore + 1) << "shown on the chart";
    auto *track = static_cast<INavTrack *>(Env().TrackList->GetItem(Env().TrackList->GetCount() - 1));
    EXPECT_EQ(NavTrackGetFileName(track), Env().TracksFolder + QStringLiteral("Morning row.trk"));
    ASSERT_EQ(track->GetPointCount(), points) << "no point left out";
    ASSERT_TRUE(track->HasTimes());
    for (int i = 1; i < points; ++i)
        EXPECT_NEAR((track->GetPoint(i)->Time - track->GetPoint(i - 1)->Time) * 86400.0, 30.0, 1e-3) << i;
}

TEST_F(MainWindowImportGPXTimes, PointsWhoseZoneCannotBeReadAreLeftOutAndCounted) {
    // One point a minute in summer time, a few of them written with a zone this reader cannot
    // make UTC.
    const char *const zones[] = {"+02:00", "+02:00", " +0200", "+02:00", "CEST", "+02:0",
                                 "+02:00", "++200",  "+02:5",  "+02:00", "+0200"};
    constexpr int unreadable = 5;
    QByteArray gpx = "<?xml version='1.0' encoding='UTF-8'?>\n"
                     "<gpx version='1.1' creator='hand' xmlns='http://www.topografix.com/GPX/1/1'>\n"
                     "<trk><name>Evening sail</name><trkseg>\n";
    int minute = 0;
    for (const char *zone : zones) {
        gpx += QStringLiteral("<trkpt lat='52.%1' lon='5.%1'><time>2019-06-01T20:%2:00%3</time></trkpt>\n")
                   .arg(1000 + minute)
                   .arg(minute, 2, 10, QLatin1Char('0'))
                   .arg(QString::fromLatin1(zone))
                   .toUtf8();
        ++minute;
    }
    gpx += "</trkseg></trk></gpx>\n";
    const QString file = WrittenAndWindowRunning(QStringLiteral("gpxzones"), QStringLiteral("sail.gpx"), gpx);
    ASSERT_FALSE(file.isEmpty());
    const int32_t listedBefore = Env().TrackList->GetCount();
    ASSERT_EQ(ImportGPXTracks(file, {QStringLiteral("Evening sail")}), 1);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Import completed.\n\r\n 1 track files imported.\r\n\r\n"
                                                   "%1 track point(s) in this file were left out: their time could "
                                                   "not be read.")
                                        .arg(unreadable)})
        << Messages.join(u'|').toStdString();
    ASSERT_EQ(Env().TrackList->GetCount(), listedBefore + 1) << "shown on the chart";
    auto *track = static_cast<INavTrack *>(Env().TrackList->GetItem(Env().TrackList->GetCount() - 1));
    ASSERT_EQ(track->GetPointCount(), int32_t(std::size(zones)) - unreadable);
    ASSERT_TRUE(track->HasTimes());
    // 18:00 UTC onwards, each where its minute says, the last at 18:10.
    const double start = (QDate(2019, 6, 1).toJulianDay() - QDate(1899, 12, 30).toJulianDay()) + 18.0 / 24;
    EXPECT_NEAR(track->GetStartTime(), start, 1e-9);
    EXPECT_NEAR(track->GetEndTime(), start + 10.0 / 1440, 1e-9);
    for (int32_t i = 1; i < track->GetPointCount(); ++i)
        EXPECT_GT(track->GetPoint(i)->Time, track->GetPoint(i - 1)->Time) << i;
}
