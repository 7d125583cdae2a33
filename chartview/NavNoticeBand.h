// Where the chart draws its alarms and notices: boxes of at most NoticeBoxMaxWidth pixels,
// centred at its top edge and stacked downwards. The band holds three one-line notices with
// a sound button (36 pixels, 5 apart, 10 from the top); a taller band would leave a low
// screen's chart no room below it for a panel. Floating panels keep out of it.
#pragma once

#include <QRect>
#include <QSize>

#include <algorithm>

inline constexpr int NoticeBoxMaxWidth = 420;
inline constexpr int NoticeBandHeight = 136;

// The band on a chart of that size, in the chart's own coordinates, widened by margin on
// either side.
inline QRect NoticeBandOn(QSize chart, int margin) {
    const int width = std::min(NoticeBoxMaxWidth, chart.width()) + 2 * margin;
    return {chart.width() / 2 - width / 2, 0, width, std::min(NoticeBandHeight, chart.height())};
}

// A panel of that width stands beside the band on the chart, else it has to lie below it.
inline bool FitsBesideNoticeBand(QSize chart, int margin, int panelWidth) {
    const QRect band = NoticeBandOn(chart, margin);
    return band.left() >= panelWidth || chart.width() - band.right() - 1 >= panelWidth;
}
