/*
 * Shows the route table through Qt's model/view classes. TRouteTableModel holds the built rows and
 * answers each cell through callbacks the owning frame sets (Context, Title, Editable, EditText,
 * Commit). TRouteHeaderView draws each heading on two lines, title above and unit below, and shows
 * a tooltip when the title is cut. TRouteRowDelegate paints the icon, the text and the row
 * colours, and opens the in-place editors. The delegate and the model share EditRow/EditColumn:
 * createEditor sets them so data() blanks that cell, and destroyEditor puts them back to -1. The
 * header only learns which titles are cut while it paints, so a hint exists only after its section
 * has been painted.
 */
#include "routes/FraRoutesView.h"

#include "base/graphics/KvImageList.h"
#include "base/strings/KvColors.h"

#include <KvLibNav6/KvGraphics.h>

#include "base/strings/KvFormatSettings.h"

#include <QFontMetrics>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

// ---- model ----

TRouteTableModel::TRouteTableModel(QObject *parent) : QAbstractTableModel(parent) {}

// Replaces all rows inside a model reset, so views drop their indexes into the old rows. The
// vector is moved in, not copied.
void TRouteTableModel::SetRows(std::vector<TRteNodeData> rows) {
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

// Bounds-checked access: a negative or too large row gives null, which data() and the delegate use
// to skip the cell.
const TRteNodeData *TRouteTableModel::Row(int row) const {
    return row >= 0 && row < int(FRows.size()) ? &FRows[size_t(row)] : nullptr;
}

// A flat table: only the invisible root has children.
int TRouteTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(FRows.size());
}

int TRouteTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : RouteColumnCount;
}

QVariant TRouteTableModel::data(const QModelIndex &index, int role) const {
    // An invalid index, or a row outside FRows, gives an empty QVariant for every role.
    if (!index.isValid() || !Row(index.row())) return {};
    switch (role) {
    // The editor's starting text comes from the callback; without one, the editor opens empty.
    case Qt::EditRole: return EditText ? EditText(index.row(), index.column()) : QString();
    case Qt::DisplayRole:
        // The cell under an open editor returns no text, so the old value does not show through
        // behind the editor.
        if (index.row() == EditRow && index.column() == EditColumn) return QString();
        // The context is fetched for each cell, so a change of units shows at the next repaint
        // without rebuilding the rows. Without a callback, a default context is used.
        return RouteCellText(FRows, index.row(), index.column(), Context ? Context() : TRouteCellContext{});
    case Qt::TextAlignmentRole: {
        const TRouteAlign a = RouteColumnDef(index.column()).Align;
        // Left and Right map straight to Qt; any other alignment centres. The vertical centre is
        // added for body cells only.
        const Qt::Alignment h = a == TRouteAlign::Left    ? Qt::AlignLeft
                                : a == TRouteAlign::Right ? Qt::AlignRight
                                                          : Qt::AlignHCenter;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default: return {};
    }
}

QVariant TRouteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal header has content; the vertical one gets nothing.
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return Title ? Title(section) : QString();
    if (role == Qt::TextAlignmentRole) {
        const TRouteAlign a = RouteColumnDef(section).Align;
        // Only the horizontal part is returned here; paintSection adds top or bottom itself for
        // its two lines.
        return QVariant::fromValue(a == TRouteAlign::Left    ? Qt::AlignLeft
                                   : a == TRouteAlign::Right ? Qt::AlignRight
                                                             : Qt::AlignHCenter);
    }
    return {};
}

Qt::ItemFlags TRouteTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every valid cell is enabled and selectable. Editability is added only when the Editable
    // callback agrees.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The stay is edited in its own dialog, never in place.
    if (index.column() != 28 && Editable && Editable(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool TRouteTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !Commit) return false;
    // Commit reports whether the value changed. Only then is dataChanged emitted, and a refused
    // edit returns false to the view.
    const bool changed = Commit(index.row(), index.column(), value.toString());
    if (changed) emit dataChanged(index, index);
    return changed;
}

void TRouteTableModel::Refresh() {
    // One dataChanged covers the whole table; for example, with 3 rows it spans (0,0) to (2,
    // RouteColumnCount-1). It is skipped when empty, since row -1 would give an invalid index.
    if (!FRows.empty()) emit dataChanged(index(0, 0), index(int(FRows.size()) - 1, RouteColumnCount - 1));
}

// ---- header ----

namespace {
// Pixels kept free at the left and right of text, in the header and the cells alike. ContentWidth
// counts the same margin, so measured widths match what paint uses.
constexpr int TextMargin = 4;

QFont HeaderFont(int points, bool bold) {
    // Starts from the application font, so only the size and the weight differ from the rest of
    // the user interface.
    QFont f = QApplication::font();
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

Qt::Alignment HorizontalOf(const QAbstractItemModel *model, int section) {
    const QVariant v = model ? model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant();
    // Keeps only the horizontal bits of the model's alignment. With no model or no value, the
    // heading is left aligned.
    return v.isValid() ? Qt::Alignment(v.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
}
}  // namespace

TRouteHeaderView::TRouteHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    // Columns can be dragged into a new order, but clicking a heading does nothing.
    setSectionsMovable(true);
    setSectionsClickable(false);
    setStretchLastSection(false);
    setMinimumSectionSize(16);
}

QSize TRouteHeaderView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // A fixed height of 30 pixels gives room for the title line and the unit line that
    // paintSection draws.
    s.setHeight(30);
    return s;
}

QString TRouteHeaderView::Hint(int column) const {
    // Empty for a column whose title fitted at its last paint, or that has not been painted yet.
    auto it = FHints.find(column);
    return it == FHints.end() ? QString() : it->second;
}

void TRouteHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    painter->save();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    // The style draws the plain section background first; the text is drawn over it by hand.
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    const QRect text = rect.adjusted(TextMargin, 1, -TextMargin, -2);
    const Qt::Alignment h = HorizontalOf(model(), logicalIndex);
    const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setFont(HeaderFont(8, false));
    const QFontMetrics fm(painter->font());
    // FHints is kept up to date as a side effect of painting: a title wider than the text area is
    // stored for the tooltip, otherwise it is removed. The hint thus follows the column's current
    // width, which is why FHints is mutable.
    if (fm.horizontalAdvance(title) > text.width())
        FHints[logicalIndex] = title;
    else
        FHints.erase(logicalIndex);
    painter->drawText(text, h | Qt::AlignTop, fm.elidedText(title, Qt::ElideRight, text.width()));
    // The unit goes at the bottom in a smaller bold font. Without a UnitText callback the second
    // line stays empty.
    painter->setFont(HeaderFont(7, true));
    const QString unit = UnitText ? UnitText(logicalIndex) : QString();
    painter->drawText(text, h | Qt::AlignBottom, unit);
    painter->restore();
}

bool TRouteHeaderView::viewportEvent(QEvent *event) {
    // Every tooltip event is consumed here, so the base class never shows its own tooltip. An
    // empty hint hides any tooltip still showing.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // logicalIndexAt gives -1 outside any section, and -1 never has a hint.
        const QString hint = Hint(logicalIndexAt(help->pos()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

// ---- rows ----

namespace {
// Typing ',' or '.' in a number gives the user's decimal separator.
class TDecimalEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        // Either key inserts the locale's separator instead of the typed character; every other
        // key behaves normally.
        if (event->text() == QLatin1String(",") || event->text() == QLatin1String(".")) {
            insert(QString(LocaleFormatSettings().DecimalSeparator));
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};
}  // namespace

QWidget *TRouteRowDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const {
    // Positions and the radius are numbers; a name keeps what is typed.
    const bool number = index.column() >= 2 && index.column() <= 4;
    QLineEdit *editor = number ? new TDecimalEdit(parent) : new QLineEdit(parent);
    editor->setFrame(false);
    // Tells the model which cell is under the editor, so data() hides that cell's display text.
    FModel->EditRow = index.row();
    FModel->EditColumn = index.column();
    return editor;
}

void TRouteRowDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const {
    // Both go back to -1 before the editor is destroyed, so the cell shows its text again.
    FModel->EditRow = FModel->EditColumn = -1;
    QStyledItemDelegate::destroyEditor(editor, index);
}

TRouteRowDelegate::TRouteRowDelegate(TRouteTableModel *model, TImageList *images, QObject *parent)
    : QStyledItemDelegate(parent), FModel(model), FImages(images) {}

QSize TRouteRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Rows are at least 26 pixels high; they are taller if the style asks for more.
    s.setHeight(std::max(s.height(), 26));
    return s;
}

int TRouteRowDelegate::ContentWidth(const QFont &font, const QString &text, int column) {
    // Column 0 draws its icon at the left, two pixels in, beside the number.
    const int icon = column == 0 ? 2 + 24 + TextMargin : 0;
    // Example: for a 50-pixel text, column 0 needs (2 + 24 + 4) + 50 + 8 + 1 = 89 pixels and any
    // other column needs 50 + 8 + 1 = 59.
    return icon + QFontMetrics(font).horizontalAdvance(text) + 2 * TextMargin + 1;
}

TRouteRowDelegate::TColors TRouteRowDelegate::ColorsOf(const QStyleOptionViewItem &option,
                                                       const QModelIndex &index) const {
    // A background left invalid means the view paints its own. Only a selected row, or the current
    // row of a followed route, gets one here.
    TColors c;
    const TRteNodeData *r = FModel->Row(index.row());
    if (!r) return c;
    const TRouteRowPaintState s = State ? State(index.row()) : TRouteRowPaintState{};
    const QPalette &pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool editing = Editing && Editing();
    const QColor red(255, 0, 0);
    // A point row with a non-zero state, a row that blocks, or a reason of 7 or more counts as
    // red. When selected, it gets red instead of the palette's highlight.
    const bool redRow = (r->Point && r->State != 0) || r->Blocks() || r->Reason >= 7;
    if (selected) {
        c.Background = redRow ? red : pal.color(QPalette::Highlight);
    } else if (s.Followed && s.MarkedCurrent) {
        const TColor v = TColor(ColorSwapRB(int32_t(GetColorVectorCurrent())));
        // After the red/blue swap, the lowest byte becomes the red component, the next one green
        // and the third blue.
        c.Background = QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    }
    // Warning text is red, except on a selected row, where the window colour is used instead.
    // While an editor is open, this applies only to a selected row without focus.
    const bool warnSelected = editing ? selected && !focused : selected;
    const QColor warning = warnSelected ? pal.color(QPalette::Window) : red;
    const QString text = index.data(Qt::DisplayRole).toString();
    // Precedence: a selected row without focus gets the highlighted text; a "---" cell is greyed;
    // a followed route's rows go by current object, blocking, then target; any other row uses the
    // warning colour if it warns.
    if (selected && !focused)
        c.Text = pal.color(QPalette::HighlightedText);
    else if (text == QLatin1String("---"))
        c.Text = pal.color(QPalette::Disabled, QPalette::Text);
    else if (s.Followed) {
        if (s.CurrentObject)
            c.Text = Qt::black;
        else if (r->Blocks())
            c.Text = warning;
        else if (s.Target)
            c.Text = pal.color(s.Night ? QPalette::WindowText : QPalette::Window);
        else
            c.Text = pal.color(QPalette::Text);
    } else {
        c.Text = r->Warns() ? warning : pal.color(QPalette::WindowText);
    }
    return c;
}

void TRouteRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    // initStyleOption loads the model's display text and font, so opt.text is empty for a cell
    // under an editor.
    initStyleOption(&opt, index);
    const TColors c = ColorsOf(opt, index);
    painter->save();
    if (c.Background.isValid()) painter->fillRect(opt.rect, c.Background);
    if (index.column() == 0) {
        const TRteNodeData *r = FModel->Row(index.row());
        // A route-point row without an item uses image 18, other rows use their own Icon, and a
        // missing row gives -1 so no image is drawn.
        const int icon = r && r->Kind == RteNodeKind::RoutePoint && !r->HasItem ? 18 : r ? r->Icon : -1;
        // An index outside the image list draws no icon.
        if (FImages && icon >= 0 && icon < FImages->Count()) {
            const QImage image = FImages->Image(icon);
            // The icon sits 2 pixels in and is centred vertically, matching the space that
            // ContentWidth reserves.
            const QPoint at(opt.rect.left() + 2, opt.rect.top() + (opt.rect.height() - image.height()) / 2);
            painter->drawImage(at, image);
        }
    }
    painter->setPen(c.Text);
    painter->setFont(opt.font);
    const QRect text = opt.rect.adjusted(TextMargin, 0, -TextMargin, 0);
    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    // Text is cut with an ellipsis to the width inside the margins; ContentWidth gives the width
    // at which nothing is cut.
    painter->drawText(text, align, opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, text.width()));
    // The focus frame is drawn last, so it lies over the background and the text.
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = opt.rect;
        focus.state = opt.state;
        focus.palette = opt.palette;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
    painter->restore();
}
