/*
 * Turns a duplicate item into what the duplicate questions show: three "label: value" lines, an
 * icon and the widgets that hold them. Values reads up to three values from the item's object
 * through dynamic_cast for each kind. DuplicateItemLines pairs those values with the labels in
 * SKinds. DuplicateItemIcon picks a waypoint type's bitmap, and DrawDuplicateIcon paints it
 * through an off-screen image. MakeDuplicateItemPanel builds an empty title-and-lines column whose
 * labels the caller fills in later. A nil env falls back to degrees-minutes and to the base units.
 */
#include "exchange/FrmMsgDuplicateItems.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvGraphics.h"
#include "base/graphics/KvNightScreen.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvStr.h"
#include "base/units/KvAngles.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FrmMsgDuplicateTexts.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoImages.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvUnits.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

using namespace DuplicateText;

namespace {

// The hemisphere marker is the first letter of the translated compass-point name; an empty
// translation gives a null QChar instead of calling at(0) on an empty string.
QChar FirstLetter(const TLanguageStrings &table) {
    const QString text = LanguageText(table);
    return text.isEmpty() ? QChar() : text.at(0);
}

// Each coordinate is formatted with the env's position format, or degrees-minutes without an env;
// the number of decimals follows from that format through DefAngleDecimalsFor.
QString Position(IWptWaypoint *waypoint, const TMarivoNavEnv *env) {
    const int32_t format = env ? env->PositionFormat : KvAngleFormat::DegreesMinutes;
    const int32_t decimals = DefAngleDecimalsFor(format);
    QString lat, lon;
    AngleToStr1(decimals, FirstLetter(KvStr::CompassPointN), FirstLetter(KvStr::CompassPointS),
                waypoint->GetLatitude(), format, KvAngleKind::Latitude, 1, lat);
    AngleToStr1(decimals, FirstLetter(KvStr::CompassPointE), FirstLetter(KvStr::CompassPointW),
                waypoint->GetLongitude(), format, KvAngleKind::Longitude, 1, lon);
    return lat + QStringLiteral(" / ") + lon;
}

// Two decimals with a point, a blank and the unit's text.
QString Measure(double baseValue, int32_t baseUnit, int32_t unit) {
    // The value is converted from its base unit to the display unit before rounding, so the two
    // decimals belong to the unit that is shown.
    return QString::number(UnitConvert(baseValue, baseUnit, unit), 'f', 2) + QLatin1Char(' ') + UnitToStr(unit);
}

// An empty name shows the placeholder text instead of leaving a bare "label: ".
QString OrText(const QString &value, const TLanguageStrings &empty) {
    return value.isEmpty() ? LanguageText(empty) : value;
}

// The values of the three lines, before their labels are put in front.
void Values(TDuplicateKind kind, const TDuplicateItem &item, const TMarivoNavEnv *env, QString (&v)[3]) {
    // A by-name item yields a null object here, so every dynamic_cast below fails and only the
    // kind's by-name branch, if it has one, sets values; lines that are not set stay empty.
    NavObject *o = item.ByName ? nullptr : item.Object;
    switch (kind) {
    case dkWaypointGroup:
        if (auto *group = dynamic_cast<IWptWaypointGroup *>(o)) {
            v[0] = group->IsUngrouped() ? LanguageText(SUngrouped) : WptObjectGetName(group);
            v[1] = QString::number(group->GetWaypointCount());
        }
        return;
    case dkRoute:
        if (auto *route = dynamic_cast<IWptRoute *>(o)) {
            v[0] = WptObjectGetName(route);
            v[1] = QString::number(route->GetPointCount());
        }
        return;
    case dkPolarDiagram:
        if (auto *polar = dynamic_cast<IPolarDiagram *>(o)) {
            v[0] = PolarDiagramGetName(polar);
            v[1] = Measure(polar->GetMaxBoatSpeed(), KvUnit::MetrePerSecond,
                           env ? env->UnitSpeed : KvUnit::MetrePerSecond);
            v[2] = Measure(polar->GetWaterlineLength(), KvUnit::Metre, env ? env->UnitDistanceSmall : KvUnit::Metre);
        } else {
            v[0] = item.Name;
            v[1] = v[2] = LanguageText(SUnknown);
        }
        return;
    case dkTrack:
        if (auto *track = dynamic_cast<INavTrack *>(o)) {
            v[0] = NavTrackGetName(track);
            // A track without times (a route read as a track, a plain GPX track) would show
            // the calendar's day zero and a duration of nothing.
            if (!track->HasTimes() || track->GetPointCount() == 0) {
                v[1] = v[2] = LanguageText(SUnknown);
                return;
            }
            v[1] = FormatDateTime(QStringLiteral("dddddd tt"), 1, track->GetStartTime());
            // GetDuration is rounded to whole seconds before formatting.
            v[2] = DurationToStr(std::llround(track->GetDuration()),
                                 KvDuration::Seconds | KvDuration::Minutes | KvDuration::Hours | KvDuration::Days,
                                 false, QStringLiteral("d"), QStringLiteral("h"), QStringLiteral("m"),
                                 QStringLiteral("s"));
        } else if (item.ByName) {
            // A track file whose contents could not be read: only its name is known.
            v[0] = item.Name;
            v[1] = v[2] = LanguageText(SUnknown);
        }
        return;
    case dkWaypointType:
        if (auto *type = dynamic_cast<IWptWaypointType *>(o))
            v[0] = type->IsDefault() ? LanguageText(SDefaultType) : WptObjectGetName(type);
        return;
    case dkWaypoint:
        if (auto *waypoint = dynamic_cast<IWptWaypoint *>(o)) {
            v[0] = OrText(WptObjectGetName(waypoint), SNoName);
            v[1] = OrText(WptWaypointGetSubName(waypoint), SNoSubName);
            v[2] = Position(waypoint, env);
        }
        return;
    default:  // chart collections, profiles and tide stations come by name
        v[0] = item.Name;
        return;
    }
}

}  // namespace

// SKinds is indexed by kind, so kinds past dkWaypoint and lines outside 0..2 get nil; a nil entry
// in the table also marks an unused line.
const TLanguageStrings *DuplicateLineLabel(TDuplicateKind kind, int line) {
    if (kind > dkWaypoint || line < 0 || line > 2) return nullptr;
    return SKinds[kind].Lines[line];
}

QStringList DuplicateItemLines(TDuplicateKind kind, const TDuplicateItem &item, const TMarivoNavEnv *env) {
    QString values[3];
    // Kinds past dkWaypoint skip Values, so any labelled line of theirs ends in an empty value.
    if (kind <= dkWaypoint) Values(kind, item, env, values);
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        const TLanguageStrings *label = DuplicateLineLabel(kind, i);
        // An unlabelled line still adds an empty string, so the list always has three entries and
        // index i matches label i.
        lines << (label ? LanguageText(*label) + QStringLiteral(": ") + values[i] : QString());
    }
    return lines;
}

IBmp32 *DuplicateItemIcon(TDuplicateKind kind, const TDuplicateItem &item) {
    // A by-name item has no object to take an icon from.
    if (item.ByName) return nullptr;
    if (kind == dkWaypointType) {
        auto *type = dynamic_cast<IWptWaypointType *>(item.Object);
        return type ? type->GetIcon() : nullptr;
    }
    if (kind == dkWaypoint) {
        auto *waypoint = dynamic_cast<IWptWaypoint *>(item.Object);
        IWptWaypointType *type = waypoint ? waypoint->GetType() : nullptr;
        return type ? type->GetIcon() : nullptr;
    }
    return nullptr;
}

void DrawDuplicateIcon(QPainter &p, const QRect &box, IBmp32 *icon, bool checkerboard, uint32_t background) {
    // A zero-sized box would make an empty QImage; nothing is drawn.
    if (box.isEmpty()) return;
    // Drawn off-screen first so the night screen converts the checkerboard with the icon.
    INightScreen *ns = NightScreen();
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps pixels the icon does not cover transparent when the image is
    // drawn onto p.
    image.fill(Qt::transparent);
    {
        QPainter q(&image);
        if (checkerboard)
            DrawBmp32Centered(icon, q, image.rect(), false, IconBackColor2, IconBackColor1, 3, 0.5f);
        else if (ns && ns->IsActive())
            // The row's colour is already a night colour: only the icon is converted.
            DrawBmp32Centered(icon, q, image.rect(), false, 0, 0, 0, 0.5f);
        else
            DrawBmp32Centered(icon, q, image.rect(), false, background, background, 0, 0.5f);
    }
    // The whole box is converted after painting, background included, so nothing in it stays in
    // day colours.
    if (ns && ns->IsActive()) NightScreenConvertBitmap(ns, image);
    p.drawImage(box.topLeft(), image);
}

// Only the first "%s" is replaced; text without one comes back unchanged.
QString DuplicateFormat(const QString &text, const QString &arg) {
    QString out = text;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    if (at >= 0) out.replace(at, 2, arg);
    return out;
}

// 32 × 32 fits inside the 36 × 36 framed panel at the 2-pixel offset MakeDuplicateItemPanel uses.
TDuplicateIconBox::TDuplicateIconBox(QWidget *parent) : QWidget(parent) { setFixedSize(32, 32); }

void TDuplicateIconBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The checkerboard is always on here, so the background argument goes unused.
    DrawDuplicateIcon(p, rect(), Icon, true, 0);
}

// Every widget is owned by parent through panel; each output pointer is written in place, and
// paintBox must be given whenever iconPanel is. The line labels are created in the order of lines,
// top to bottom.
QWidget *MakeDuplicateItemPanel(QWidget *parent, int width, int lineWidth, QLabel *&title, QFrame **iconPanel,
                                QWidget **paintBox, std::initializer_list<QLabel **> lines) {
    auto *panel = new QWidget(parent);
    panel->setFixedWidth(width);
    title = new QLabel(panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *lineColumn = new QVBoxLayout;
    lineColumn->setSpacing(0);
    for (QLabel **line : lines) {
        auto *label = new TLabelEx(QString(), panel);
        label->SetEllipsis(leEnd);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The fixed size makes long texts end in an ellipsis instead of widening the panel.
        label->setFixedSize(lineWidth, 20);
        *line = label;
        lineColumn->addWidget(label);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    if (iconPanel) {
        *iconPanel = new QFrame(panel);
        (*iconPanel)->setFrameShape(QFrame::Box);
        (*iconPanel)->setFixedSize(36, 36);
        *paintBox = new TDuplicateIconBox(*iconPanel);
        (*paintBox)->move(2, 2);
        // AlignTop keeps the icon level with the first line.
        row->addWidget(*iconPanel, 0, Qt::AlignTop);
    }
    row->addLayout(lineColumn);
    // The stretch holds the lines against the icon and keeps them from spreading across the width.
    row->addStretch();
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title);
    column->addLayout(row);
    return panel;
}
