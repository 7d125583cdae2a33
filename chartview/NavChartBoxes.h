// Where the chart draws its own boxes in its corners: the course and speed box at the top left
// (8 pixels in, three lines of text) and the scale at the bottom left (a bar of at most 150
// pixels, 12 in and 14 up, with its length and the scale's value above it). They are drawn
// in the chart's font. Floating panels keep out of them, as out of the notice band.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>

// The course and speed box on a chart of that size, in the chart's own coordinates, widened
// by margin to the right and below; room for the widest speed the box shows.
inline QRect CourseSpeedBoxOn(QSize chart, const QFontMetrics &font, int margin) {
    const int width = 8 + font.horizontalAdvance(QStringLiteral("SOG 888.8 km/h")) + 12;
    const int height = 8 + 3 * font.height() + 8;
    return QRect(0, 0, std::min(width + margin, chart.width()), std::min(height + margin, chart.height()));
}

// The scale bar with its two lines of text, widened by margin to the right and above.
inline QRect ScaleBoxOn(QSize chart, const QFontMetrics &font, int margin) {
    const int width = std::max(12 + 150, 16 + font.horizontalAdvance(QStringLiteral("1:88 888 888"))) + 4;
    const int height = 14 + 6 + 2 * font.height() + 4;
    const QRect box(0, chart.height() - height - margin, width + margin, height + margin);
    return box & QRect(QPoint(0, 0), chart);
}
