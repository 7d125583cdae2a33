// Editing the route table while the environment edits the shown route: names, positions and
// radii of route points in place, the stay through its dialog, Delete, and one radius for all.
#include "routes/FraRoutes.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/strings/KvFormatSettings.h"
#include "base/strings/KvStrUtils.h"
#include "base/units/KvAngles.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/FraRoutesTexts.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

#include <cmath>

namespace {
constexpr int32_t MetresUnit = 0x6800B;
}  // namespace

// Both ',' and '.' are rewritten to the locale's decimal separator before parsing, so either mark
// is accepted: "12.5" becomes "12,5" under a comma locale. Unparsable text, or a value outside
// 1..10000 in the user's small distance unit, returns false and leaves metres untouched. Otherwise
// the value is converted from that unit to MetresUnit.
bool RouteParseRadius(const QString &text, const TFormatSettings &fs, int32_t smallUnit, double &metres) {
    QString typed = text.trimmed();
    typed.replace(u',', fs.DecimalSeparator).replace(u'.', fs.DecimalSeparator);
    double value = 0.0;
    if (!TryStrToFloatRange(typed, value, fs, 1.0, 10000.0)) return false;
    metres = UnitConvert(value, smallUnit, MetresUnit);
    return true;
}

// Three error codes get their own message. Any other code is put into the generic message's %1 as
// the text ErrorToStrA gives for it.
QString RouteEditErrorText(int32_t err) {
    switch (err) {
    case KvErr::ReadOnly: return LanguageText(RouteText::ErrReadOnly);
    case KvErr::NameTooLong: return LanguageText(RouteText::ErrNameTooLong);
    case KvErr::PointAttached: return LanguageText(RouteText::ErrAttached);
    default: return LanguageText(RouteText::ErrOther).arg(ErrorToStrA(err));
    }
}

// Only a live route point of the shown route is editable, and nothing is while the route choice is
// visible. Columns 1, 2, 3 and 28 are then always editable. Column 28 is edited through the visit
// dialog, not in place.
bool TFrameRoutes::CanEdit(int row, int column) {
    const TRteNodeData *r = FModel->Row(row);
    if (FRouteChoiceVisible || !r || r->Kind != RteNodeKind::RoutePoint || !RteLivePoint(*r, Route())) return false;
    switch (column) {
    case 1:
    case 2:
    case 3:
    case 28: return true;
    case 4: {
        // The last point has no next point, so its own IsDirect alone decides whether the radius
        // can be edited.
        IWptRoutePoint *next = r->Point->GetNext();
        return r->Point->IsDirect() || (next && next->IsDirect());
    }
    default: return false;
    }
}

// Column 1 starts from the stored point name, not from the shown cell text. Other columns start
// from their cell text, with the "---" placeholder turned into an empty editor.
QString TFrameRoutes::EditText(int row, int column) {
    const TRteNodeData *r = FModel->Row(row);
    if (!r || !RteLivePoint(*r, Route())) return {};
    if (column == 1) return WptRoutePointGetName(r->Point);
    const QString text = CellText(row, column);
    return text == QLatin1String("---") ? QString() : text;
}

void TFrameRoutes::ShowEditError(int32_t err) {
    MsgBox(RouteEditErrorText(err), mtWarning, MsgButtons({mbOK}));
}

// The change notice is posted only when a core environment exists; the viewport is repainted
// either way.
void TFrameRoutes::PointChanged(IWptRoutePoint *point) {
    if (FEnv.CoreEnv)
        FEnv.Post(NavNotify::RouteObjectChanged, point);
    FTree->viewport()->update();
}

// Column 28 is refused here because EditVisit writes it. The method returns true only when the
// value really changed and the setter reported no error. Unparsable or unchanged input returns
// false without calling any setter.
bool TFrameRoutes::CommitEdit(int row, int column, const QString &text) {
    if (!CanEdit(row, column) || column == 28) return false;
    IWptRoutePoint *p = FModel->Row(row)->Point;
    int32_t err = 0;
    if (column == 1) {
        if (text == WptRoutePointGetName(p)) return false;
        WptRoutePointSetName(p, text, err);
    } else if (column == 2 || column == 3) {
        const bool lat = column == 2;
        double angle = 0.0;
        if (!StrToAngleTryA(angle, text, RouteCompassLetter(lat ? 'N' : 'E'),
                            RouteCompassLetter(lat ? 'S' : 'W'), lat ? 1 : 2, 1))
            return false;
        const TRoutePosition *now = p->GetPosition();
        if (!now) return false;
        // Only the edited coordinate is replaced; the other keeps its current value, because
        // SetPosition takes both.
        TGeoPoint pos{now->Lat, now->Lon};
        (lat ? pos.Lat : pos.Lon) = angle;
        if (pos.Lat == now->Lat && pos.Lon == now->Lon) return false;
        p->SetPosition(pos, err);
    } else {
        double metres = 0.0;
        if (!RouteParseRadius(text, LocaleFormatSettings(), FEnv.UnitDistanceSmall, metres)) return false;
        // Differences under a millimetre count as no change, which absorbs the float round trip of
        // the stored radius.
        if (std::fabs(metres - p->GetRadius()) < 1e-3) return false;
        p->SetRadius(float(metres), err);
    }
    // A failed setter shows its message and skips PointChanged, so no change notice is posted.
    if (err != 0) {
        ShowEditError(err);
        return false;
    }
    PointChanged(p);
    return true;
}

void TFrameRoutes::EditVisit(int row) {
    if (!CanEdit(row, 28) || !ExecuteRouteVisitEdit) return;
    // Kept across the dialog, whose event loop runs the navigation loop and the frees it
    // starts: the point may end before OK.
    TKeptObject<IWptRoutePoint> p = FModel->Row(row)->Point;
    // A point without a stay opens the dialog with a default record.
    TRouteStayRec stay = p->GetStay() ? *p->GetStay() : TRouteStayRec{};
    // The kept pointer is checked again after the dialog; if the point ended meanwhile, nothing is
    // written.
    if (!ExecuteRouteVisitEdit(p, stay) || !p) return;
    int32_t err = 0;
    p->SetStay(stay, err);
    if (err != 0) {
        ShowEditError(err);
        return;
    }
    PointChanged(p);
}

// Several selected rows can refer to the same point, so points are collected once each. A single
// point goes to the single delete and several go to the batch delete. An empty selection does
// nothing.
void TFrameRoutes::DeleteSelectedPoints() {
    if (FRouteChoiceVisible || !Route()) return;
    std::vector<IWptRoutePoint *> points;
    for (const QModelIndex &i : FTree->selectionModel()->selectedRows()) {
        const TRteNodeData *r = FModel->Row(i.row());
        if (r && r->Kind == RteNodeKind::RoutePoint && RteLivePoint(*r, FRoute) &&
            std::find(points.begin(), points.end(), r->Point) == points.end())
            points.push_back(r->Point);
    }
    if (points.size() == 1)
        FEnv.DeleteRoutePoint(points.front());
    else if (points.size() > 1)
        FEnv.DeleteRoutePoints(points);
}

// Copies the source radius to every other live route point, skipping points whose radius already
// equals it as a float. Each success posts its own change notice. Failures are collected by
// 1-based point number under the first error's text; for example, read-only points 3 and 5 give
// the read-only message followed by "(3, 5)".
void TFrameRoutes::CopyRadiusToAll(int row) {
    const TRteNodeData *source = FModel->Row(row);
    IWptRoute *route = Route();
    if (!source || !RteLivePoint(*source, route) || FRouteChoiceVisible) return;
    const float radius = float(source->Point->GetRadius());
    QStringList failed;
    int32_t firstError = 0;
    for (const TRteNodeData &r : FModel->Rows()) {
        if (r.Kind != RteNodeKind::RoutePoint || !RteLivePoint(r, route) || r.Point == source->Point ||
            float(r.Point->GetRadius()) == radius)
            continue;
        int32_t err = 0;
        r.Point->SetRadius(radius, err);
        if (err == 0) {
            PointChanged(r.Point);
            continue;
        }
        if (firstError == 0) firstError = err;
        failed << QString::number(r.Point->GetIndex() + 1);
    }
    // One message for every point that kept its radius.
    if (firstError != 0)
        MsgBox(RouteEditErrorText(firstError) + QStringLiteral(" (") + failed.join(QStringLiteral(", ")) + u')',
               mtWarning, MsgButtons({mbOK}));
}

// The menu is built once and reused. Each call refreshes only its two texts and the remembered
// point. It returns null outside column 4 or where the radius is not editable.
QMenu *TFrameRoutes::CopyMenuFor(int row, int column) {
    if (column != 4 || !CanEdit(row, 4)) return nullptr;
    if (!FCopyMenu) {
        FCopyMenu = new QMenu(this);
        // The title line names the value: the column's title and its unit.
        QAction *title = FCopyMenu->addAction(QString());
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        QAction *a = FCopyMenu->addAction(QString());
        // The point is looked up again by identity when the action fires, because the rows may
        // have changed since the menu opened. If the point has ended or is no longer in the rows,
        // nothing happens.
        connect(a, &QAction::triggered, this, [this] {
            const auto &rows = FModel->Rows();
            for (int i = 0; FCopyPoint && i < int(rows.size()); ++i)
                if (rows[size_t(i)].Point == FCopyPoint.get()) return CopyRadiusToAll(i);
        });
    }
    const QString title = FModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    FCopyMenu->actions().at(0)->setText(title + u' ' + RouteUnitText(column, CellContext(), false));
    FCopyMenu->actions().at(1)->setText(LanguageText(RouteText::UseForAll));
    FCopyPoint = FModel->Row(row)->Point;
    return FCopyMenu;
}

// Returns true only for a key it handled; every other key goes on to the tree.
bool TFrameRoutes::KeyPressed(QKeyEvent *event) {
    // Keys an open editor passes on are its own.
    if (FRouteChoiceVisible || FModel->EditRow >= 0) return false;
    // Enter and Delete act only on their own; with a modifier they are the tree's.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    const QModelIndex current = FTree->currentIndex();
    switch (event->key()) {
    // Delete counts as handled even when nothing deletable is selected.
    case Qt::Key_Delete: DeleteSelectedPoints(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On a cell that cannot be edited, Enter is left to the tree.
        if (!current.isValid() || !CanEdit(current.row(), current.column())) return false;
        if (current.column() == 28)
            EditVisit(current.row());
        else
            FTree->edit(current);
        return true;
    default: return false;
    }
}
