/*
 * Holds the time rules the replay panel shares with its list, the table model of tracks and the
 * delegate that paints the rows. The rules build a common axis over every track that has times and
 * map a time to a slider position or a pixel of the time column, and back. The model keeps one row
 * per track, with its speed, course and follow bits; a track that goes away is dropped from the
 * rows later, in one posted pass. The delegate paints each row: a colour square and the name, the
 * track's span as a bar on the common axis with a line at the replay time, and the follow marks.
 */
#include "chartview/FraTrackReplayList.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvNightScreen.h"
#include "base/math/KvMath.h"
#include "base/texts/KvLanguage.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace TrackReplayRules {

// TDateTime counts days, with 25569.0 as the day of the Unix epoch and 86400000 milliseconds per
// day; epoch millisecond 0 gives 25569.0 and a further 12 hours gives 25569.5.
TDateTime NowUTC() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }

TAxis AxisOf(INavTrackList *list, TDateTime nowUTC) {
    // The start is seeded high and the end at zero, so the first track with times sets both.
    TAxis axis{2147483647.0, 0.0};
    bool any = false;
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        auto *track = dynamic_cast<INavTrack *>(list->GetItem(i));
        if (!track || !track->HasTimes()) continue;
        any = true;
        axis.Start = std::min(axis.Start, track->GetStartTime());
        axis.End = std::max(axis.End, track->GetEndTime());
    }
    // Without a track that has times the axis would be inverted: the present second instead.
    if (!any) axis = {nowUTC, nowUTC};
    // A single track whose start equals its end would give a zero span; one second keeps the
    // divisions in SliderPosition, SliderTime, ColumnTime and the time bar away from zero.
    if (axis.End <= axis.Start) axis.End = axis.Start + OneSecond;
    return axis;
}

TDateTime Clamp(const TAxis &axis, TDateTime t) { return t > axis.End ? axis.End : t < axis.Start ? axis.Start : t; }

int SliderPosition(const TAxis &axis, TDateTime t) {
    // The position is the share of the span, rounded: a time a quarter through the axis gives a
    // quarter of SliderMax. Times before or after the axis are held at 0 or SliderMax.
    return std::clamp(RoundHalfUpD((t - axis.Start) * SliderMax / (axis.End - axis.Start)), 0, SliderMax);
}

TDateTime SliderTime(const TAxis &axis, int position) {
    return axis.Start + double(position) / SliderMax * (axis.End - axis.Start);
}

bool ColumnTime(const TAxis &axis, int x, int left, int width, TDateTime &t) {
    // A width of one or less would divide by zero below; x outside the column returns false and
    // leaves t as it was.
    if (width <= 1 || x < left || x >= left + width) return false;
    // The first pixel maps to Start and the last one, left + width - 1, to End: with left 10 and
    // width 101, x 60 gives the middle of the axis.
    t = axis.Start + (axis.End - axis.Start) * (x - left) / (width - 1);
    return true;
}

// 90 gives " +90 min", -30 gives " -30 min" and 0 gives an empty string.
QString OffsetText(int minutes) {
    if (minutes == 0) return {};
    return (minutes > 0 ? QStringLiteral(" +") : QStringLiteral(" -")) + QString::number(std::abs(minutes)) +
           QStringLiteral(" min");
}

}  // namespace TrackReplayRules

// ---- model ----

int TTrackReplayModel::rowCount(const QModelIndex &parent) const {
    // The model is a flat list, so no row has children.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TTrackReplayModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant TTrackReplayModel::data(const QModelIndex &index, int role) const {
    const TTrackReplayNodeData *row = Row(index.row());
    if (!row) return {};
    // The follow bits are answered for any column, before the display role is checked.
    if (role == FollowRole) return int(row->Follow);
    if (role == Qt::TextAlignmentRole && (index.column() == ColSOG || index.column() == ColCOG))
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case ColName: return NavTrackGetName(row->Track);
    case ColSOG: return row->Speed;
    case ColCOG: return row->Course;
    default: return {};
    }
}

QVariant TTrackReplayModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The speed and course columns keep the nautical abbreviations in every language.
    static const TLanguageStrings names[] = {
        {"Name", /*nl*/ "Naam", /*de*/ "Name", /*fr*/ "Nom", /*es*/ "", /*it*/ "Nome", /*da*/ "Navn", /*sv*/ "Namn"},
        {"Time", /*nl*/ "Tijd", /*de*/ "Zeit", /*fr*/ "Heure", /*es*/ "", /*it*/ "Ora", /*da*/ "Tid", /*sv*/ "Tid"},
        {"SOG", "SOG", "SOG", "SOG", "", "SOG", "SOG", "SOG"},
        {"COG", "COG", "COG", "COG", "", "COG", "COG", "COG"},
        {"", "", "", "", "", "", "", ""}};
    // A section outside the columns gets an empty header.
    return section >= 0 && section < ColCount ? LanguageText(names[section]) : QString();
}

void TTrackReplayModel::LanguageChanged() { emit headerDataChanged(Qt::Horizontal, 0, ColCount - 1); }

void TTrackReplayModel::SetRows(std::vector<TTrackReplayNodeData> rows) {
    beginResetModel();
    FRows = std::move(rows);
    // Each track's OnGone does not remove its row; it posts DropEnded, which removes every row
    // whose track is gone in one pass.
    for (TTrackReplayNodeData &row : FRows) row.Track.OnGone = [this] { FDropEnded.Post(this, [this] { DropEnded(); }); };
    endResetModel();
}

void TTrackReplayModel::DropEnded() {
    // The rows are walked from the end, so that erasing a row does not shift the rows still to be
    // checked.
    for (int i = int(FRows.size()) - 1; i >= 0; --i) {
        if (FRows[size_t(i)].Track) continue;
        beginRemoveRows({}, i, i);
        FRows.erase(FRows.begin() + i);
        endRemoveRows();
    }
}

INavTrack *TTrackReplayModel::TrackAt(const QModelIndex &index) {
    // TrackAt works from the index alone; an index of another model or of no row gives nullptr.
    const auto *model = qobject_cast<const TTrackReplayModel *>(index.model());
    const TTrackReplayNodeData *row = model ? model->Row(index.row()) : nullptr;
    return row ? row->Track.get() : nullptr;
}

int TTrackReplayModel::RowOf(INavTrack *track) const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (track && FRows[i].Track.get() == track) return int(i);
    return -1;
}

void TTrackReplayModel::RowsChanged() {
    // Every cell is announced as changed, so the time bars and values repaint; an empty model
    // emits nothing.
    if (!FRows.empty()) emit dataChanged(index(0, 0), index(int(FRows.size()) - 1, ColCount - 1));
}

// ---- delegate ----

namespace {

constexpr int Margin = 4;
constexpr int Square = 11;

QImage MakeOverlay(bool night) {
    // A light rim and a soft top shine over the colour, so dark colours still read as a square.
    QImage img(Square, Square, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawRect(0, 0, Square - 1, Square - 1);
    // The shine covers the upper half inside the rim.
    p.fillRect(1, 1, Square - 2, (Square - 2) / 2, QColor(255, 255, 255, 70));
    p.end();
    // The overlay is made once for each night state and kept, not made again on every paint.
    if (night) NightScreenConvertPNG(NightScreen(), img);
    return img;
}

}  // namespace

TTrackReplayDelegate::TTrackReplayDelegate(QObject *parent, const TrackReplayRules::TAxis &axis, const TDateTime &time)
    : QStyledItemDelegate(parent), FAxis(axis), FTime(time) {
    NightChanged();
}

void TTrackReplayDelegate::NightChanged() {
    // The night state the overlay was made for is kept beside it.
    FOverlayNight = NightScreen() && NightScreen()->IsActive();
    FOverlay = MakeOverlay(FOverlayNight);
}

QSize TTrackReplayDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // The style decides the width; every row is 24 pixels high.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 24);
}

void TTrackReplayDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    const bool night = NightScreen() && NightScreen()->IsActive();
    // Alternate rows are tinted only by day; at night every row uses the base colour.
    QColor background = index.row() % 2 && !night ? TColorToColor(AlternateRowColor) : pal.color(QPalette::Base);
    if (selected) background = pal.color(QPalette::Highlight);
    p->fillRect(option.rect, background);
    INavTrack *track = TTrackReplayModel::TrackAt(index);
    p->save();
    switch (index.column()) {
    case TTrackReplayModel::ColName: PaintName(*p, option, track); break;
    case TTrackReplayModel::ColTime: PaintTimeBar(*p, option, track, selected); break;
    case TTrackReplayModel::ColFollow:
        PaintFollow(*p, option, uint16_t(index.data(TTrackReplayModel::FollowRole).toInt()));
        break;
    default: {
        const QString text = index.data().toString();
        QColor colour = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
        if (!selected && text.contains(QStringLiteral("---"))) colour = pal.color(QPalette::Mid);
        p->setPen(colour);
        p->drawText(option.rect, Qt::AlignCenter, text);
    }
    }
    p->restore();
    DrawRowSeparator(*p, option.rect);
}

void TTrackReplayDelegate::PaintName(QPainter &p, const QStyleOptionViewItem &o, INavTrack *track) const {
    if (!track) return;
    uint32_t rgb = track->GetColor();
    if (NightScreen() && NightScreen()->IsActive()) rgb = NightScreen()->ConvertRGB(rgb);
    const QRect square(o.rect.left() + Margin, o.rect.top() + (o.rect.height() - Square) / 2, Square, Square);
    // The colour keeps red in the low byte, green in the second and blue in the third.
    p.fillRect(square, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    p.drawImage(square.topLeft(), FOverlay);
    const bool selected = o.state & QStyle::State_Selected;
    p.setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text = o.rect.adjusted(Margin + Square + 5, 0, -2, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, o.fontMetrics.elidedText(NavTrackGetName(track), Qt::ElideRight, text.width()));
}

void TTrackReplayDelegate::PaintTimeBar(QPainter &p, const QStyleOptionViewItem &o, INavTrack *track,
                                        bool selected) const {
    if (!track) return;
    p.setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect r = o.rect;
    const double span = FAxis.End - FAxis.Start;
    // The axis is spread over the whole cell width; AxisOf keeps the span above zero.
    auto x = [&](TDateTime t) { return r.left() + int(std::lround(r.width() * (t - FAxis.Start) / span)); };
    const int y = r.top() + r.height() / 2;
    const int from = x(track->GetStartTime()), to = x(track->GetEndTime());
    p.drawLine(from, y, to, y);
    p.drawLine(from, y - 1, from, y + 2);
    // A track ending at the axis end maps to one pixel past the cell, so its end tick is drawn one
    // pixel to the left.
    p.drawLine(to - 1, y - 1, to - 1, y + 2);
    const int now = x(FTime);
    p.drawLine(now, r.top(), now, r.bottom());
}

void TTrackReplayDelegate::PaintFollow(QPainter &p, const QStyleOptionViewItem &o, uint16_t follow) const {
    int left = o.rect.left() + Margin;
    const int top = o.rect.top() + (o.rect.height() - 16) / 2;
    QFont small = o.font;
    small.setPointSize(7);
    p.setFont(small);
    // Each of the three low bits marks one viewer; set bits get a 16-pixel mark, 18 pixels apart,
    // and clear bits leave no gap.
    for (int bit = 0; bit < 3; ++bit) {
        if (!(follow & (1u << bit))) continue;
        const QRect icon(left, top, 16, 16);
        p.setPen(o.palette.color(QPalette::Text));
        p.setBrush(o.palette.color(QPalette::Highlight));
        p.drawRoundedRect(icon.adjusted(0, 0, -1, -1), 3, 3);
        p.setPen(o.palette.color(QPalette::Text));
        // The label is drawn first one pixel down and right in the text colour, then in the base
        // colour on top, so it reads as lettering with a shadow.
        p.drawText(icon.translated(1, 1), Qt::AlignCenter, FollowLabels[bit]);
        p.setPen(o.palette.color(QPalette::Base));
        p.drawText(icon, Qt::AlignCenter, FollowLabels[bit]);
        left += 18;
    }
}
