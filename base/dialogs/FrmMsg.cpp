/*
 * Collects messages under case-insensitive headings in a TMessageList and shows them through
 * TMessageListModel as a two-level tree: heading rows with their messages as children, and
 * messages without a heading at the top level. All of this runs in a Yes/No dialog. Callers add
 * messages with AddMessage; Execute then fills the model from the list, expands every group and
 * sorts by the current order before showing the dialog, so messages added later appear only after
 * the next FillList. A delegate paints heading bands, pictures and separators through the
 * process-wide drawing routines, and reads the hot and pressed expand buttons that the form's
 * viewport event filter tracks.
 */
#include "base/dialogs/FrmMsg.h"

#include "base/dialogs/KvMsgIcons.h"
#include "base/graphics/KvGraphics.h"
#include "base/graphics/KvNightScreen.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvStr.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const TLanguageStrings TextReadOnly = {"read-only", "alleen-lezen", "schreibgeschützt", "lecture seule",
                                       "solo lectura", "sola lettura", "skrivebeskyttet", "skrivskyddad"};
const TLanguageStrings TextNoName = {"<no name>", "<geen naam>", "<kein Name>", "<sans nom>",
                                     "<sin nombre>", "<senza nome>", "<intet navn>", "<inget namn>"};

// Edge of the square a message picture is scaled into; rows that carry a picture are one pixel
// taller, at PictureRowHeight.
constexpr int PictureSize = 32;
constexpr int PictureRowHeight = 33;

// One drawing set for the whole process: every dialog's delegate reads it on each paint, so
// routines set with SetFormMsgDrawing apply from the next repaint on.
TFormMsgDrawing &Drawing() {
    static TFormMsgDrawing drawing;
    return drawing;
}

// One prompter shared by all message dialogs; when set, Execute calls it instead of exec.
TFormMsg::TPrompter &Prompter() {
    static TFormMsg::TPrompter prompter;
    return prompter;
}

// The match used for grouping headings and for the duplicate test, so "Routes" and "ROUTES" form
// one group.
bool SameText(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Swaps in the new routines and hands back the old ones, so a caller can restore them.
TFormMsgDrawing SetFormMsgDrawing(TFormMsgDrawing drawing) {
    return std::exchange(Drawing(), std::move(drawing));
}

const TFormMsgDrawing &FormMsgDrawing() {
    return Drawing();
}

// --- TMessageList -----------------------------------------------------------------------

void TMessageList::Add(const QString &text, const QString &heading, bool pinned, bool readOnly,
                       IBmp32 *image) {
    // Builds one item from the shared arguments. A heading item also carries the text, picture and
    // flags of the call that created it, and its Pinned decides how its group sorts.
    auto make = [&](bool isHeading) {
        auto item = std::make_unique<TMessageItem>();
        if (image) item->Picture = Bmp32ToImage(image);
        item->IsHeading = isHeading;
        item->Pinned = pinned;
        item->ReadOnly = readOnly;
        item->Heading = heading;
        item->Text = text;
        FItems.push_back(std::move(item));
    };
    // The heading item goes first so that Fill finds the group before its messages. A later Add
    // with the same heading in another case adds only its message, and the heading keeps the
    // Pinned of the first call. Example: Add("A", "Routes") then Add("B", "routes") gives the
    // items heading, A, B.
    if (!heading.isEmpty() &&
        std::none_of(FItems.begin(), FItems.end(), [&](const auto &i) {
            return i->IsHeading && SameText(i->Heading, heading);
        }))
        make(true);
    // An empty text adds nothing more, so Add("", "Tracks") only creates an empty group.
    if (!text.isEmpty()) make(false);
}

// Scans from the last item back and stops at the first match. Heading items can match too, since a
// heading item holds the text of the message that created it.
bool TMessageList::Contains(const QString &text, const QString &heading) const {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (SameText((*it)->Text, text) && SameText((*it)->Heading, heading)) return true;
    return false;
}

// Items live behind unique_ptr, so the pointers handed out stay valid while the vector grows; the
// model and the delegate's ItemRole rely on that.
const TMessageItem *TMessageList::Items(int index) const {
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

// --- TMessageListModel ------------------------------------------------------------------
// internalId 0: a top row; n > 0: a child of top row n - 1.

TMessageListModel::TMessageListModel(const TMessageList &list, QObject *parent)
    : QAbstractItemModel(parent), FList(list) {}

// Only the text column has a title; the signal makes an attached header repaint it.
void TMessageListModel::SetColumnTitle(const QString &title) {
    FColumnTitle = title;
    emit headerDataChanged(Qt::Horizontal, ColText, ColText);
}

// Walks the list in order. Each heading item opens a top row, and each message joins the first top
// row whose item is a heading of the same name in any case. A message with no matching heading,
// including one with an empty heading, becomes a top row of its own. Add puts a heading before its
// first message, so the group exists by the time its messages arrive.
void TMessageListModel::Fill() {
    beginResetModel();
    FRows.clear();
    for (int i = 0; i < FList.Count(); ++i) {
        const TMessageItem *item = FList.Items(i);
        if (item->IsHeading) {
            FRows.push_back({i, {}});
            continue;
        }
        auto group = std::find_if(FRows.begin(), FRows.end(), [&](const TRow &r) {
            const TMessageItem *h = FList.Items(r.Item);
            return h->IsHeading && SameText(h->Heading, item->Heading);
        });
        if (group != FRows.end()) group->Children.push_back(i);
        else FRows.push_back({i, {}});
    }
    endResetModel();
}

// Decodes the internalId scheme: 0 selects FRows[row], and n selects a child row of FRows[n - 1].
// Example: internalId 3 with row 1 is the second message under top row 2.
const TMessageItem *TMessageListModel::ItemAt(const QModelIndex &index) const {
    if (!index.isValid()) return nullptr;
    const quintptr id = index.internalId();
    if (id == 0) return FList.Items(FRows[size_t(index.row())].Item);
    return FList.Items(FRows[size_t(id - 1)].Children[size_t(index.row())]);
}

// Children get their parent's row plus one as internalId, which keeps 0 free for top rows. The
// rowCount check also rejects rows below a child, so the tree stays two levels deep.
QModelIndex TMessageListModel::index(int row, int column, const QModelIndex &parent) const {
    if (row < 0 || column < 0 || column >= ColumnCount || row >= rowCount(parent)) return {};
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
}

// A child's parent is column 0 of its top row, matching rowCount, which gives children only to
// column 0.
QModelIndex TMessageListModel::parent(const QModelIndex &child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int TMessageListModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid()) return int(FRows.size());
    // Children, and cells of columns other than 0, have no rows.
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return int(FRows[size_t(parent.row())].Children.size());
}

int TMessageListModel::columnCount(const QModelIndex &) const {
    return ColumnCount;
}

QVariant TMessageListModel::data(const QModelIndex &index, int role) const {
    const TMessageItem *item = ItemAt(index);
    if (!item) return {};
    switch (role) {
    case Qt::DisplayRole:
        // The read-only column shows only the localized mark or nothing. The text column falls
        // back to the "no name" text only when a message has neither text nor picture.
        if (index.column() == ColReadOnly) return item->ReadOnly ? LanguageText(TextReadOnly) : QString();
        if (item->IsHeading) return item->Heading;
        return item->Text.isEmpty() && item->Picture.isNull() ? LanguageText(TextNoName) : item->Text;
    case Qt::FontRole:
        // The delegate also reads this font when it draws the heading text on a shell band.
        if (item->IsHeading && index.column() == ColText) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() == ColReadOnly) return QColor(Qt::gray);
        return {};
    case ItemRole:
        // Hands the delegate a raw pointer to the item, which stays valid as long as the list
        // holds it.
        return QVariant::fromValue(static_cast<const void *>(item));
    case IsHeadingRole:
        return item->IsHeading;
    default:
        return {};
    }
}

QVariant TMessageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == ColText) return FColumnTitle;
    return {};
}

// Sorts the top rows with headingLess and each group's children by text, both with stable_sort, so
// equal keys keep list order; the column argument is ignored. Persistent indexes, such as the
// view's current and selected rows, are carried over by item rather than by row, inside the
// layoutAboutToBeChanged / layoutChanged pair the view expects.
void TMessageListModel::sort(int, Qt::SortOrder order) {
    const bool ascending = order == Qt::AscendingOrder;
    // Turns a three-way comparison into "less" for the chosen direction: ascending takes c < 0 and
    // descending c > 0. Descending thus reverses the order, while equal texts compare false both
    // ways.
    auto directed = [ascending](int c) { return ascending ? c < 0 : c > 0; };
    // Top rows are headings and messages without a heading; a message compares by its text.
    auto headingLess = [&](const TRow &a, const TRow &b) {
        const TMessageItem *x = FList.Items(a.Item), *y = FList.Items(b.Item);
        const bool px = x->IsHeading && x->Pinned, py = y->IsHeading && y->Pinned;
        if (px || py) return px && !py;  // of two pinned headings the first stays first
        return directed(StrCompareByTrailingNumberI(x->IsHeading ? x->Heading : x->Text,
                                                    y->IsHeading ? y->Heading : y->Text));
    };
    auto textLess = [&](int a, int b) {
        return directed(StrCompareByTrailingNumberI(FList.Items(a)->Text, FList.Items(b)->Text));
    };
    emit layoutAboutToBeChanged();
    // Records each persistent index as (list item index, column) before FRows moves, because row
    // numbers no longer point at the same items afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<int, int>> where;  // (item, column) of each persistent index
    for (const QModelIndex &i : before) {
        const TMessageItem *item = ItemAt(i);
        int n = 0;
        while (n < FList.Count() && FList.Items(n) != item) ++n;
        where.emplace_back(n, i.column());
    }
    std::stable_sort(FRows.begin(), FRows.end(), headingLess);
    for (TRow &r : FRows) std::stable_sort(r.Children.begin(), r.Children.end(), textLess);
    // Searches the sorted rows for each recorded item. Children are rebuilt with internalId r + 1
    // because their parent's row may have moved, and an item that is not found leaves an invalid
    // index.
    QModelIndexList after;
    for (const auto &[item, column] : where) {
        QModelIndex found;
        for (int r = 0; r < int(FRows.size()) && !found.isValid(); ++r) {
            if (FRows[size_t(r)].Item == item) found = createIndex(r, column, quintptr(0));
            const auto &ch = FRows[size_t(r)].Children;
            for (int c = 0; c < int(ch.size()) && !found.isValid(); ++c)
                if (ch[size_t(c)] == item) found = createIndex(c, column, quintptr(r + 1));
        }
        after << found;
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// --- Drawing ----------------------------------------------------------------------------

class TFormMsg::TDelegate : public QStyledItemDelegate {
public:
    // Holds the form so it can read the expand state and the form's hot and pressed rows; the form
    // owns the delegate as its QObject parent.
    explicit TDelegate(TFormMsg *form) : QStyledItemDelegate(form), FForm(form) {}

    // Only message rows with a picture are set to PictureRowHeight; heading rows and plain
    // messages keep the style's height.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        const auto *item = static_cast<const TMessageItem *>(index.data(TMessageListModel::ItemRole).value<const void *>());
        if (item && !item->IsHeading && !item->Picture.isNull()) s.setHeight(PictureRowHeight);
        return s;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const auto *item = static_cast<const TMessageItem *>(index.data(TMessageListModel::ItemRole).value<const void *>());
        const TFormMsgDrawing &d = Drawing();
        if (!item) return;
        const int lastColumn = TMessageListModel::ColumnCount - 1;
        // With the shell's band routine, every cell of a heading row is painted by hand and the
        // early return skips the default painting. Without it, the heading falls through to the
        // default path and shows as a plain bold row.
        if (item->IsHeading && d.DrawGroupRowCell) {
            d.DrawGroupRowCell(*p, option.rect, index.column(), index.column() == lastColumn);
            if (index.column() == TMessageListModel::ColText) {
                p->save();
                p->setFont(index.data(Qt::FontRole).value<QFont>());
                p->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                            index.data().toString());
                p->restore();
            }
            // The button sits in the last cell. Hot and pressed compare against the top-level row
            // numbers the event filter stores, and the expanded state is read from column 0, the
            // column that owns the children.
            if (index.column() == lastColumn && d.PaintGroupExpandButton)
                d.PaintGroupExpandButton(*p, option.rect, FForm->ListView->isExpanded(index.siblingAtColumn(0)),
                                         FForm->FHotRow == index.row(), FForm->FPressedRow == index.row());
            return;
        }
        // Draws the selection background through the style with the text cleared, so the default
        // text does not overlap the picture, then draws the picture and the text by hand.
        if (!item->IsHeading && !item->Picture.isNull() && index.column() == TMessageListModel::ColText) {
            QStyleOptionViewItem o(option);
            initStyleOption(&o, index);
            o.text.clear();
            QStyle *style = o.widget ? o.widget->style() : nullptr;
            if (style) style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, p, o.widget);
            const QRect square(option.rect.left(), option.rect.top(), PictureSize, PictureSize);
            // Example: a 64×32 picture scales to 32×16 and is drawn 8 pixels below the row top,
            // centered in the square.
            const QImage pic = item->Picture.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p->drawImage(square.left() + (PictureSize - pic.width()) / 2, square.top() + (PictureSize - pic.height()) / 2, pic);
            // The text starts 4 pixels right of the picture square and is cut off with an ellipsis
            // at the cell's right edge.
            const QRect textRect = option.rect.adjusted(PictureSize + 4, 0, 0, 0);
            p->save();
            p->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                            : option.palette.text().color());
            p->drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine,
                        option.fontMetrics.elidedText(item->Text, Qt::ElideRight, textRect.width()));
            p->restore();
        } else {
            QStyledItemDelegate::paint(p, option, index);
        }
        // Separators go under every cell of a message row, including top-level messages without a
        // heading.
        if (!item->IsHeading && d.DrawRowSeparator && !LastOfGroupBeforeAnother(index))
            d.DrawRowSeparator(*p, option.rect);
    }

private:
    // The last message of a group that another group follows gets no separator.
    static bool LastOfGroupBeforeAnother(const QModelIndex &index) {
        // Top-level rows have no valid parent and never count as last. Example: a group at top row
        // 0 with three messages, followed by another top row, returns true for its row-2 child.
        const QModelIndex parent = index.parent();
        if (!parent.isValid()) return false;
        return index.row() == index.model()->rowCount(parent) - 1 &&
               parent.row() + 1 < index.model()->rowCount();
    }
    TFormMsg *FForm;
};

// --- TFormMsg ---------------------------------------------------------------------------

TFormMsg::TFormMsg(int kind, bool allowDuplicates, QWidget *parent)
    : TFormScaled(parent), FAllowDuplicates(allowDuplicates) {
    // The model keeps a reference to FList, a member that is built before this body runs.
    FModel = new TMessageListModel(FList, this);
    ListView = new QTreeView(this);
    ListView->setModel(FModel);
    ListView->setItemDelegate(new TDelegate(this));
    // No branch arrows: groups open and close only through the shell's expand button, and FillList
    // expands them all.
    ListView->setRootIsDecorated(false);
    // Needed so the viewport sends MouseMove without a pressed button, which the event filter uses
    // to track the hot expand button.
    ListView->setMouseTracking(true);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setStretchLastSection(false);
    ListView->header()->setSectionResizeMode(TMessageListModel::ColText, QHeaderView::Stretch);
    ListView->header()->setSectionResizeMode(TMessageListModel::ColReadOnly, QHeaderView::ResizeToContents);
    ListView->viewport()->installEventFilter(this);
    // A click on any header section toggles the order; the text column is always the one sorted.
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int) {
        Sort(FOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    });

    LabelMessage = new QLabel(this);
    LabelMessage->setWordWrap(true);
    LabelQuestion = new QLabel(this);
    LabelQuestion->setWordWrap(true);
    // Index t matches the kind numbering, so only the label for kind is visible; a kind outside
    // 0–3 shows no icon. Each label is registered with the night screen here and unregistered in
    // the destructor.
    QLabel **images[] = {&ImageWarning, &ImageError, &ImageInformation, &ImageConfirmation};
    auto *icons = new QVBoxLayout;
    for (int t = 0; t < 4; ++t) {
        auto *l = new QLabel(this);
        l->setPixmap(MsgIconLoad(t, true, 32));
        l->setVisible(t == kind);
        icons->addWidget(l);
        *images[t] = l;
        NightScreenAddImage(NightScreen(), l);
    }
    icons->addStretch();
    ButtonYes = new QPushButton(LanguageText(KvStr::BtnYes), this);
    ButtonNo = new QPushButton(LanguageText(KvStr::BtnNo), this);
    // Enter presses Yes, which accepts the dialog.
    ButtonYes->setDefault(true);
    connect(ButtonYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonNo, &QPushButton::clicked, this, &QDialog::reject);

    auto *text = new QVBoxLayout;
    text->addWidget(LabelMessage);
    text->addWidget(ListView, 1);
    text->addWidget(LabelQuestion);
    auto *top = new QHBoxLayout;
    top->addLayout(icons);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonYes);
    buttons->addWidget(ButtonNo);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    resize(420, 360);
}

TFormMsg::~TFormMsg() {
    // The list dies before the base destructor hides the view, which still asks the model.
    ListView->setModel(nullptr);
    for (QLabel *l : {ImageWarning, ImageError, ImageInformation, ImageConfirmation})
        NightScreenRemoveImage(NightScreen(), l);
}

void TFormMsg::AddMessage(const QString &text, const QString &heading, bool pinned, bool readOnly,
                          IBmp32 *image) {
    // Duplicates are checked against the list only, on text and heading without case. The model
    // does not see the message until FillList runs.
    if (FAllowDuplicates || !FList.Contains(text, heading)) FList.Add(text, heading, pinned, readOnly, image);
}

void TFormMsg::SetColumnTitle(const QString &text) { FModel->SetColumnTitle(text); }
void TFormMsg::SetMessage(const QString &text) { LabelMessage->setText(text); }
void TFormMsg::SetQuestion(const QString &text) { LabelQuestion->setText(text); }
void TFormMsg::SetCaption(const QString &text) { setWindowTitle(text); }

// Fill resets the model, which collapses every row in the view, so expandAll must follow it. Sort
// then reapplies the current order and shows the indicator.
void TFormMsg::FillList() {
    FModel->Fill();
    ListView->expandAll();
    Sort(FOrder);
}

void TFormMsg::Sort(Qt::SortOrder order) {
    // The stored order is what the next header click toggles and what FillList reapplies.
    FOrder = order;
    FModel->sort(TMessageListModel::ColText, order);
    ListView->header()->setSortIndicator(TMessageListModel::ColText, order);
    ListView->header()->setSortIndicatorShown(true);
}

// Returns -1 when the shell gives no button box, when pos is not on a top-level row, or when that
// row has no children (a message without a heading, or a heading with no messages). Otherwise it
// returns the row if pos lies in the box the shell computes for the row's last cell.
int TFormMsg::ButtonRowAt(const QPoint &pos) const {
    const TFormMsgDrawing &d = Drawing();
    if (!d.GroupExpandButtonRect) return -1;
    const QModelIndex index = ListView->indexAt(pos);
    if (!index.isValid() || index.parent().isValid() || FModel->rowCount(index.siblingAtColumn(0)) == 0)
        return -1;
    const QRect cell = ListView->visualRect(index.siblingAtColumn(TMessageListModel::ColumnCount - 1));
    return d.GroupExpandButtonRect(cell).contains(pos) ? index.row() : -1;
}

// Only the list's viewport is handled here. Presses and releases on an expand button are consumed,
// so the tree view neither selects nor changes the current row; all other events go to the base
// filter.
bool TFormMsg::eventFilter(QObject *watched, QEvent *e) {
    if (watched != ListView->viewport()) return TFormScaled::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseMove: {
        // Repaints only when the hot row changes, not on every move.
        const int hot = ButtonRowAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        if (hot != FHotRow) {
            FHotRow = hot;
            ListView->viewport()->update();
        }
        break;
    }
    case QEvent::Leave:
        if (FHotRow != -1) {
            FHotRow = -1;
            ListView->viewport()->update();
        }
        break;
    case QEvent::MouseButtonPress: {
        // A press counts only on a button; the view repaints to show it pressed.
        FPressedRow = ButtonRowAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        if (FPressedRow != -1) {
            ListView->viewport()->update();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const int row = ButtonRowAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        // The pressed row is cleared on every release, so a drag that ends elsewhere leaves no
        // button pressed; only a release on the same button toggles that group.
        const int pressed = std::exchange(FPressedRow, -1);
        if (pressed != -1) {
            if (row == pressed) {
                const QModelIndex i = FModel->index(row, 0);
                ListView->setExpanded(i, !ListView->isExpanded(i));
            }
            ListView->viewport()->update();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TFormScaled::eventFilter(watched, e);
}

// Returns the previous prompter so a caller can restore it.
TFormMsg::TPrompter TFormMsg::SetPrompter(TPrompter prompter) {
    return std::exchange(Prompter(), std::move(prompter));
}

// Fills and sorts first, so a prompter sees the same rows a user would; the result is true only
// for Accepted.
bool TFormMsg::Execute() {
    FillList();
    const int result = Prompter() ? Prompter()(*this) : exec();
    return result == QDialog::Accepted;
}
