/*
 * Shows what the account offers as a two-level tree and lets the user tick it. TSelectChartsModel
 * turns the account's item list into root rows (category bands, group bands, products) and puts
 * chart-set rows as children under chart products. Each node keeps its own check state, and
 * SetCheck copies that state into the item's selection. TSelectChartsDelegate paints each row by
 * the Kind role, and it reads the view's HotRow and PressedRow through references.
 * TSelectChartsView tracks the expand buttons and toggles a check on a plain left click. Indexes
 * carry raw node pointers, so every index is stale after Build or Clear.
 */
#include "online/FraPageSelectChartsModel.h"

#include "base/charts/KvOnlineServices.h"
#include "base/texts/KvLanguage.h"
#include "navenv/MarivoUtils.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Each table holds one text per language; LanguageText picks the entry for the current language,
// for the bands, headers and status column.
const TLanguageStrings SGeneral = {"General", "Algemeen", "Allgemein", "G\u00E9n\u00E9ral", "General", "Generale",
                                   "Generelt", "Allm\u00E4nt"};
const TLanguageStrings SPrograms = {"Programs", "Programma's", "Programme", "Programmes", "Programas", "Programmi",
                                    "Programmer", "Program"};
const TLanguageStrings SCharts = {"Charts", "Kaarten", "Karten", "Cartes", "Cartas", "Carte", "S\u00F8kort",
                                  "Sj\u00F6kort"};
const TLanguageStrings SAddons = {"Addons", "Add-ons", "Add-ons", "Modules compl\u00E9mentaires", "Complementos",
                                  "Componenti aggiuntivi", "Tilf\u00F8jelser", "Till\u00E4gg"};
const TLanguageStrings SUpdateAvailable = {"update available", "update beschikbaar", "Update verf\u00FCgbar",
                                           "mise \u00E0 jour disponible", "actualizaci\u00F3n disponible",
                                           "aggiornamento disponibile", "opdatering tilg\u00E6ngelig",
                                           "uppdatering tillg\u00E4nglig"};
const TLanguageStrings SAlreadyInstalled = {"already installed", "al ge\u00EFnstalleerd", "bereits installiert",
                                            "d\u00E9j\u00E0 install\u00E9", "ya instalado", "gi\u00E0 installato",
                                            "allerede installeret", "redan installerad"};
const TLanguageStrings SNewSoftware = {"new software", "nieuwe software", "neue Software", "nouveau logiciel",
                                       "software nuevo", "nuovo software", "ny software", "ny programvara"};
const TLanguageStrings SNewChartSet = {"new chartset", "nieuwe kaartset", "neuer Kartensatz",
                                       "nouveau jeu de cartes", "nuevo conjunto de cartas", "nuovo set di carte",
                                       "nyt korts\u00E6t", "ny kortupps\u00E4ttning"};
const TLanguageStrings SProducts = {"Products", "Producten", "Produkte", "Produits", "Productos", "Prodotti",
                                    "Produkter", "Produkter"};
const TLanguageStrings SStatus = {"Status", "Status", "Status", "\u00C9tat", "Estado", "Stato", "Status", "Status"};

// The delegate's sizeHint forces this height on every row, so the 11-point category bands and the
// 8-point items are all 24 pixels high.
constexpr int RowHeight = 24;

// Mixes two colours channel by channel and drops alpha. Factor 1 gives a and 0 gives b. For
// example, dark green (greenF about 0.5) at 0.1 over a white base gives red 0.9, green 0.95, blue
// 0.9, a pale green band.
QColor Blend(const QColor &a, const QColor &b, double factor) {
    return QColor::fromRgbF(float(a.redF() * factor + b.redF() * (1 - factor)),
                            float(a.greenF() * factor + b.greenF() * (1 - factor)),
                            float(a.blueF() * factor + b.blueF() * (1 - factor)));
}

}  // namespace

TSelectChartsModel::TSelectChartsModel(QObject *parent) : QAbstractItemModel(parent) {}

// The reset brackets the freeing of the nodes, so views drop every index holding their internal
// pointers before those pointers dangle.
void TSelectChartsModel::Clear() {
    beginResetModel();
    FRoots.clear();
    endResetModel();
}

// Walks the items once. A Category root is added whenever the category changes, and lastGroup then
// returns to 0, so group 0 right after a category gets no Group row. For example, items [Programs
// g0 A, Charts g0 P1/s1, Charts g0 P1/s2, Charts g2 P2/s3] give the roots Category Programs,
// Product A, Category Charts, Product P1 (children s1 and s2), Group 2, Product P2 (child s3).
void TSelectChartsModel::Build(const std::vector<IMRCAvailableChartSet *> &items,
                               const std::function<bool(IMRCAvailableChartSet *)> &writable) {
    beginResetModel();
    FRoots.clear();
    int32_t lastCategory = -1, lastGroup = 0;
    QString lastProduct;
    TSelectChartsNode *product = nullptr;
    const auto addRoot = [this](int kind, int32_t category, int32_t group) {
        auto node = std::make_unique<TSelectChartsNode>();
        node->Kind = kind;
        node->Category = category;
        node->Group = group;
        FRoots.push_back(std::move(node));
        return FRoots.back().get();
    };
    for (IMRCAvailableChartSet *item : items) {
        const int32_t category = item->GetCategory();
        // Companion items get no row; their selection is set only through SelectCompanions when
        // their program is ticked.
        if (category == MRCCategory::Companion) continue;
        if (category != lastCategory) {
            addRoot(SelectChartsRow::Category, category, 0);
            lastCategory = category;
            lastGroup = 0;
        }
        if (item->GetGroup() != lastGroup) {
            addRoot(SelectChartsRow::Group, category, item->GetGroup());
            lastGroup = item->GetGroup();
        }
        const QString name = OnlineChartProductGetName(item);
        // A new product row starts when the name or the category changes, so one name in two
        // categories makes two rows. Before that, CloseProduct settles the previous product's
        // tri-state from its children.
        if (name != lastProduct || !product || product->Category != category) {
            CloseProduct(product);
            product = addRoot(SelectChartsRow::Product, category, lastGroup);
            product->Text = name;
            lastProduct = name;
            // Only programs and add-ons put the item and its check on the product row itself. A
            // chart product is a header whose check comes from its children.
            if (category != MRCCategory::Charts) {
                product->Item = item;
                product->Check = item->IsSelected() ? Qt::Checked : Qt::Unchecked;
            }
        }
        if (category == MRCCategory::Charts) {
            auto child = std::make_unique<TSelectChartsNode>();
            child->Kind = SelectChartsRow::ChartSet;
            child->Item = item;
            child->Category = category;
            child->Group = lastGroup;
            // An empty writable function leaves every chart-set row marked not writable.
            child->Writable = writable && writable(item);
            child->Check = item->IsSelected() ? Qt::Checked : Qt::Unchecked;
            child->Parent = product;
            product->Children.push_back(std::move(child));
        }
    }
    // The loop closes a product only when the next one starts, so the last product is closed here.
    CloseProduct(product);
    endResetModel();
}

// Products without children keep their own check. Otherwise the check is counted from the
// children: with 3 children, 0 checked gives Unchecked, 1 gives PartiallyChecked and 3 gives
// Checked.
void TSelectChartsModel::CloseProduct(TSelectChartsNode *product) {
    if (!product || product->Children.empty()) return;
    size_t checked = 0;
    for (const auto &c : product->Children) checked += c->Check == Qt::Checked;
    product->Check = checked == 0                           ? Qt::Unchecked
                     : checked == product->Children.size() ? Qt::Checked
                                                           : Qt::PartiallyChecked;
}

// An invalid index stands for the invisible root, and callers read nullptr as "top level".
const TSelectChartsNode *TSelectChartsModel::Node(const QModelIndex &index) const {
    return index.isValid() ? static_cast<const TSelectChartsNode *>(index.internalPointer()) : nullptr;
}

const TSelectChartsNode *TSelectChartsModel::FindItem(IMRCAvailableChartSet *item) const {
    for (const auto &r : FRoots) {
        if (r->Kind != SelectChartsRow::Product) continue;
        if (r->Item == item) return r.get();
        for (const auto &c : r->Children)
            if (c->Item == item) return c.get();
    }
    return nullptr;
}

// Finds the row by a linear search among the siblings: the parent's children for chart sets,
// FRoots for all other rows. A node not in the model yields an invalid index.
QModelIndex TSelectChartsModel::IndexOf(const TSelectChartsNode *node, int column) const {
    const auto &siblings = node->Parent ? node->Parent->Children : FRoots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == node) return createIndex(int(i), column, const_cast<TSelectChartsNode *>(node));
    return {};
}

QModelIndex TSelectChartsModel::index(int row, int column, const QModelIndex &parent) const {
    // Only columns 0 and 1 exist; a negative or too large row gives an invalid index.
    if (column < 0 || column > 1 || row < 0) return {};
    const TSelectChartsNode *p = Node(parent);
    const auto &list = p ? p->Children : FRoots;
    return size_t(row) < list.size() ? createIndex(row, column, list[size_t(row)].get()) : QModelIndex();
}

QModelIndex TSelectChartsModel::parent(const QModelIndex &child) const {
    const TSelectChartsNode *n = Node(child);
    // Only chart-set rows have a Parent, so every other row reports the root as its parent.
    return n && n->Parent ? IndexOf(n->Parent, 0) : QModelIndex();
}

int TSelectChartsModel::rowCount(const QModelIndex &parent) const {
    // Children hang only off column 0, as QTreeView expects.
    if (parent.isValid() && parent.column() != 0) return 0;
    const TSelectChartsNode *p = Node(parent);
    return int(p ? p->Children.size() : FRoots.size());
}

int TSelectChartsModel::columnCount(const QModelIndex &) const {
    return 2;
}

QString TSelectChartsModel::StatusText(IMRCAvailableChartSet *item, bool chartSet) {
    // The order matters: an installed item with an update says "update available" instead of
    // "already installed". An item that is not installed is labelled by the row kind.
    if (item->IsInstalled() && item->IsUpdateAvailable()) return LanguageText(SUpdateAvailable);
    if (item->IsInstalled()) return LanguageText(SAlreadyInstalled);
    return LanguageText(chartSet ? SNewChartSet : SNewSoftware);
}

QString TSelectChartsModel::Text(const TSelectChartsNode &n, int column) const {
    switch (n.Kind) {
    case SelectChartsRow::Group:
        // The general group is named; every other group shows its number.
        return column ? QString() : n.Group == MRCGroupGeneral ? LanguageText(SGeneral) : QString::number(n.Group);
    case SelectChartsRow::Category:
        if (column) return QString();
        return LanguageText(n.Category == MRCCategory::Programs ? SPrograms
                            : n.Category == MRCCategory::Charts ? SCharts
                                                                : SAddons);
    case SelectChartsRow::Product:
        // Chart product rows carry no Item, so their status column stays empty.
        return column == 0 ? n.Text : n.Item ? StatusText(n.Item, false) : QString();
    default:
        // The kept item may have gone with a later account answer; the row then shows nothing.
        if (!n.Item) return QString();
        return column == 0 ? OnlineChartItemGetName(n.Item) : StatusText(n.Item, true);
    }
}

QVariant TSelectChartsModel::data(const QModelIndex &index, int role) const {
    const TSelectChartsNode *n = Node(index);
    if (!n) return {};
    switch (role) {
    case Qt::DisplayRole: return Text(*n, index.column());
    case Qt::CheckStateRole:
        // Check boxes appear only in column 0 of product and chart-set rows (Kind 2 and 3).
        if (index.column() == 0 && n->Kind >= SelectChartsRow::Product) return int(n->Check);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == 0 && n->Item) return OnlineChartItemGetName(n->Item);
        // This tooltip also works as a marker: the delegate paints column 1 green when it exists,
        // which is for installed items only.
        if (index.column() == 1 && n->Item && n->Item->IsInstalled()) return LanguageText(SAlreadyInstalled);
        return {};
    case SelectChartsRole::Kind: return n->Kind;
    case SelectChartsRole::Writable: return n->Writable;
    case SelectChartsRole::HasChildren: return !n->Children.empty();
    default: return {};
    }
}

// Only a full Checked counts as selected in the item. For a program, the owner's SelectCompanions
// also sets the companions with the same product number. dataChanged covers both columns.
void TSelectChartsModel::SetCheck(TSelectChartsNode *n, Qt::CheckState state) {
    n->Check = state;
    if (n->Item) n->Item->SetSelected(state == Qt::Checked);
    if (n->Item && n->Item->GetCategory() == MRCCategory::Programs && SelectCompanions)
        SelectCompanions(n->Item->GetProductNumber(), state == Qt::Checked);
    const QModelIndex first = IndexOf(n, 0);
    emit dataChanged(first, first.siblingAtColumn(1));
}

bool TSelectChartsModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    auto *n = const_cast<TSelectChartsNode *>(Node(index));
    if (!n || role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
    // Any value except Checked, PartiallyChecked included, unchecks the row.
    const Qt::CheckState state = value.toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    SetCheck(n, state);
    // Checking a product cascades to all its chart sets. Chart sets have no children, so one level
    // is enough.
    for (const auto &c : n->Children) SetCheck(c.get(), state);
    // A chart-set change re-derives its product's tri-state and repaints that product row.
    if (n->Parent) {
        CloseProduct(n->Parent);
        const QModelIndex p = IndexOf(n->Parent, 0);
        emit dataChanged(p, p);
    }
    // Fired once per change, after the cascade and the parent update, so listeners see the final
    // selection.
    emit Checked();
    return true;
}

Qt::ItemFlags TSelectChartsModel::flags(const QModelIndex &index) const {
    const TSelectChartsNode *n = Node(index);
    if (!n) return Qt::NoItemFlags;
    // Chart sets can be selected and checked; category and group bands can only be enabled.
    if (n->Kind == SelectChartsRow::ChartSet) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // Root rows are never selected: a click on them only checks.
    if (n->Kind == SelectChartsRow::Product) return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled;
}

QVariant TSelectChartsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Column 0 is titled as products and column 1 as status.
    return LanguageText(section == 0 ? SProducts : SStatus);
}

// The delegate keeps references rather than copies, so every paint sees the view's current HotRow
// and PressedRow.
TSelectChartsDelegate::TSelectChartsDelegate(QTreeView *view, const int &hotRow, const int &pressedRow)
    : QStyledItemDelegate(view), FView(view), FHot(hotRow), FPressed(pressedRow) {}

QSize TSelectChartsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(RowHeight);
    return s;
}

void TSelectChartsDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const int kind = index.data(SelectChartsRole::Kind).toInt();
    const bool hasChildren = index.data(SelectChartsRole::HasChildren).toBool();
    const bool lastColumn = index.column() == index.model()->columnCount() - 1;
    const QPalette &pal = option.palette;
    QStyleOptionViewItem opt = option;
    opt.font.setBold(kind == SelectChartsRow::Group || kind == SelectChartsRow::Category ||
                     (kind == SelectChartsRow::Product && hasChildren));
    // Group bands use 10 points, categories 11 and all other rows 8; products with children are
    // bold as well.
    opt.font.setPointSize(kind == SelectChartsRow::Group ? 10 : kind == SelectChartsRow::Category ? 11 : 8);
    // The focus frame is dropped, so a clicked row shows no dotted rectangle.
    opt.state &= ~QStyle::State_HasFocus;
    p->save();
    if (kind == SelectChartsRow::Category) {
        DrawGroupRowCell(*p, option.rect, index.column(), lastColumn, pal.color(QPalette::Dark),
                         pal.color(QPalette::Button), index.model()->columnCount());
    } else if (kind == SelectChartsRow::Group) {
        QRect r = option.rect.adjusted(index.column() == 0 ? 1 : 0, 1, lastColumn ? -1 : 0, -1);
        p->fillRect(r, Blend(QColor(Qt::darkGreen), pal.color(QPalette::Base), 0.1));
    } else if (kind == SelectChartsRow::ChartSet) {
        // Odd chart-set rows get a light grey stripe, and each chart-set row gets a separator.
        if (index.row() % 2) p->fillRect(option.rect, QColor(0xFA, 0xFA, 0xFA));
        DrawRowSeparator(*p, option.rect);
    }
    // A non-empty status with a tooltip (an installed item) is drawn in dark green.
    if (index.column() == 1 && index.data(Qt::DisplayRole).toString() != QString() &&
        index.data(Qt::ToolTipRole).isValid())
        opt.palette.setColor(QPalette::Text, QColor(Qt::darkGreen));
    // Bands draw their text directly, with no check box, indent or base painting.
    if (kind == SelectChartsRow::Group || kind == SelectChartsRow::Category) {
        p->setFont(opt.font);
        p->setPen(pal.color(QPalette::Text));
        p->drawText(option.rect.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    index.data(Qt::DisplayRole).toString());
    } else {
        // The base background is cleared, so the stripe painted above is not covered.
        opt.backgroundBrush = Qt::NoBrush;
        QStyledItemDelegate::paint(p, opt, index);
    }
    // Only rows with children (chart products) get an expand button, drawn in the last column with
    // the hot, pressed and expanded state.
    if (hasChildren && lastColumn)
        DrawGroupExpandButton(*p, option.rect, index.siblingAtColumn(0), FHot, FPressed,
                              FView->isExpanded(index.siblingAtColumn(0)));
    p->restore();
}

TSelectChartsView::TSelectChartsView(QWidget *parent) : QTreeView(parent) {
    setMouseTracking(true);
    setAllColumnsShowFocus(true);
}

void TSelectChartsView::paintEvent(QPaintEvent *event) {
    QTreeView::paintEvent(event);
    // The empty texts are drawn only while the model has no rows and the owner has set EmptyTexts.
    if (!model() || model()->rowCount() > 0 || !EmptyTexts) return;
    const auto [caption, hint] = EmptyTexts();
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    // The line is at most 300 pixels wide with 10-pixel margins. For example, a viewport 200 wide
    // gives a 180-pixel line from x 10 to 190 at mid height.
    const int width = qMin(area.width() - 20, 300);
    const int y = area.height() / 2;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(area.width() / 2 - width / 2, y, area.width() / 2 + width / 2, y);
    QFont f = font();
    f.setPointSize(11);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Highlight));
    const QRect captionRect(10, 0, area.width() - 20, y - 5);
    p.drawText(captionRect, Qt::AlignHCenter | Qt::AlignBottom,
               QFontMetrics(f).elidedText(caption, Qt::ElideRight, captionRect.width()));
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(QRect(10, y + 5, area.width() - 20, area.height() - y - 5), Qt::AlignHCenter | Qt::AlignTop, hint);
}

int TSelectChartsView::ButtonRowAt(const QPoint &pos, QModelIndex &node) const {
    int column = 0;
    // Returns the row of the expand button under pos, or -1; node receives the button's index.
    if (!GroupExpandButtonHitTest(this, pos.x(), pos.y(), node, column)) return -1;
    return node.row();
}

void TSelectChartsView::mousePressEvent(QMouseEvent *event) {
    QModelIndex node;
    PressedRow = ButtonRowAt(event->position().toPoint(), node);
    // A press on a button is swallowed, so the tree neither selects nor expands; the release
    // toggles it.
    if (PressedRow >= 0) {
        viewport()->update();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TSelectChartsView::mouseMoveEvent(QMouseEvent *event) {
    QModelIndex node;
    const int hot = ButtonRowAt(event->position().toPoint(), node);
    // Repaints only when the hovered button row changes, not on every move.
    if (hot != HotRow) {
        HotRow = hot;
        viewport()->update();
    }
    QTreeView::mouseMoveEvent(event);
}

void TSelectChartsView::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    QModelIndex node;
    // A press that began on a button ends here, and the row is toggled only if the release is
    // still over a button.
    if (PressedRow >= 0) {
        PressedRow = -1;
        if (ButtonRowAt(pos, node) >= 0) setExpanded(node.siblingAtColumn(0), !isExpanded(node.siblingAtColumn(0)));
        viewport()->update();
        return;
    }
    const QModelIndex at = indexAt(pos).siblingAtColumn(0);
    // A plain left click anywhere on a checkable row toggles its column-0 check. A partly checked
    // product becomes fully checked.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && at.isValid() &&
        (model()->flags(at) & Qt::ItemIsUserCheckable)) {
        const bool checked = at.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model()->setData(at, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}
