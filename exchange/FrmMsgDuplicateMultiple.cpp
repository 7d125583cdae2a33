/*
 * Asks which existing item a new one duplicates when several candidates match, and what to do with
 * it. The model lists each candidate as a top row with exactly one detail child: internal id 0
 * marks a top row, and id row + 1 marks the detail of candidate row. The tree keeps every row
 * expanded and paints them through TCandidateDelegate. It turns presses and Up/Down keys into
 * SetChecked, whose CheckedChanged repaints the view and enables OK. Execute builds the form, runs
 * it through exec or through a prompter set with SetPrompter, and then reads back the checked
 * candidate, the action and apply-all.
 */
#include "exchange/FrmMsgDuplicateMultiple.h"

#include "base/graphics/KvNightScreen.h"
#include "exchange/FrmMsgDuplicateTexts.h"
#include "navenv/MarivoDraw.h"

#include <KvLibNav6/KvWaypoints.h>

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace DuplicateText;

namespace {

// Unscaled client size; the constructor scales it by the screen's DPI.
constexpr int ClientWidth = 592;
constexpr int ClientHeight = 435;
// Height of one text line in the delegate, both for the caption and for each detail line.
constexpr int LineStep = 20;
constexpr int NewPanelWidth = 250;

// A function-local static, so SetPrompter and Execute share one prompter; while it is empty,
// Execute uses exec.
TFormMsgDuplicateMultiple::TPrompter &ThePrompter() {
    static TFormMsgDuplicateMultiple::TPrompter prompter;
    return prompter;
}

// Only these four kinds have multiple-question texts. For any other kind the nil result leaves
// AddCandidates adding nothing and makes UpdateTexts return at once.
const TMultipleTexts *MultipleTexts(TDuplicateKind kind) {
    switch (kind) {
    case dkWaypointGroup: return &SMultipleGroup;
    case dkRoute: return &SMultipleRoute;
    case dkWaypointType: return &SMultipleType;
    case dkWaypoint: return &SMultipleWaypoint;
    default: return nullptr;
    }
}

// Candidate lines: the waypoint shows all three, the others their first one or two.
int DetailLineCount(TDuplicateKind kind) {
    // For example, a route shows its name and point count; a waypoint type shows only its name.
    return kind == dkWaypoint ? 3 : kind == dkWaypointType ? 1 : 2;
}

class TCandidateDelegate : public QStyledItemDelegate {
public:
    // Parented to the tree, so the delegate is deleted with it.
    explicit TCandidateDelegate(TDuplicateCandidateTree *tree) : QStyledItemDelegate(tree), FTree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override {
        // The caption row is one DefaultRowHeight high; a detail row is three for a waypoint and
        // two otherwise, so a one-line type detail still gets two.
        const int rows = FTree->Model()->IsDetail(index) ? (FTree->DetailLines() == 3 ? 3 : 2) : 1;
        return {400, rows * TDuplicateCandidateTree::DefaultRowHeight};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const TDuplicateCandidateModel *model = FTree->Model();
        const TDuplicateNodeData *node = model->Node(index);
        if (!node) return;
        const bool detail = model->IsDetail(index);
        // A detail row takes its parent's row, so both rows of a candidate share the checked
        // colours.
        const int candidate = detail ? index.parent().row() : index.row();
        const bool checked = candidate == model->Checked();
        const QPalette &pal = option.palette;
        QColor back = pal.color(QPalette::Base), text = pal.color(QPalette::Text);
        // Without focus the checked candidate still stands out, in the Button colour.
        if (checked && FTree->hasFocus()) {
            back = pal.color(QPalette::Highlight);
            text = pal.color(QPalette::HighlightedText);
        } else if (checked) {
            back = pal.color(QPalette::Button);
            text = pal.color(QPalette::WindowText);
        }
        // The view's indentation is left of option.rect: paint the row from the viewport's edge.
        QRect cell = option.rect;
        cell.setLeft(0);
        p->save();
        p->fillRect(cell, back);
        p->setPen(text);
        const int indent = FTree->indentation();
        const int m = TDuplicateCandidateTree::Margin, tm = TDuplicateCandidateTree::TextMargin;
        if (!detail) {
            TCheckCell check;
            check.Type = TCheckType::RadioButton;
            check.State = checked ? TCheckState::Checked : TCheckState::Unchecked;
            check.TreeEnabled = FTree->isEnabled();
            // The radio image sits in the indentation column at the margin, and the caption starts
            // past the indentation.
            p->drawImage(QPoint(cell.left() + m, cell.top() + 2), PaintCheckBoxBitmap(check));
            QFont bold = option.font;
            bold.setBold(true);
            p->setFont(bold);
            p->drawText(QRect(cell.left() + indent + m + tm, cell.top() + 2, cell.width(), LineStep),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, node->Caption);
        } else {
            int x = cell.left() + indent + m + tm;
            if (node->Icon) {
                const QRect box(cell.left() + m + tm, cell.top(), 32, 32);
                // Alpha is forced to opaque so the icon's background matches the filled row.
                DrawDuplicateIcon(*p, box, node->Icon, false, back.rgba() | 0xFF000000u);
                // With an icon, the text moves one more indentation to the right to clear the
                // 32-pixel box.
                x = cell.left() + 2 * indent + m + tm;
            }
            p->setFont(option.font);
            for (int i = 0; i < node->Lines.size(); ++i)
                p->drawText(QRect(x, cell.top() + 2 + i * LineStep, cell.right() - x, LineStep),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, node->Lines[i]);
            p->setPen(pal.color(QPalette::Button));
            // A line along the bottom of each detail row separates one candidate from the next.
            p->drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        p->restore();
    }

private:
    TDuplicateCandidateTree *FTree;
};

}  // namespace

// ---- model ----

TDuplicateCandidateModel::TDuplicateCandidateModel(QObject *parent) : QAbstractItemModel(parent) {}

void TDuplicateCandidateModel::Add(NavObject *candidate, const QString &caption, const QStringList &lines,
                                   IBmp32 *icon) {
    // Candidates are only appended, so the new row is the current count.
    const int row = CandidateCount();
    beginInsertRows({}, row, row);
    // Each candidate is held through a unique_ptr, so the pointers Node returns stay valid while
    // the vector grows.
    auto c = std::make_unique<TCandidate>();
    c->Row.Candidate = candidate;
    c->Row.Caption = caption;
    c->Detail.Lines = lines;
    c->Detail.Icon = icon;
    FCandidates.push_back(std::move(c));
    endInsertRows();
}

void TDuplicateCandidateModel::SetChecked(int candidate) {
    // -1 clears the check; an index out of range or the index already checked is ignored, and no
    // signal fires.
    if (candidate < -1 || candidate >= CandidateCount() || candidate == FChecked) return;
    const int old = FChecked;
    FChecked = candidate;
    // Both candidates' rows change colour, their detail rows with them.
    for (int row : {old, candidate}) {
        if (row < 0) continue;
        const QModelIndex top = index(row, 0);
        emit dataChanged(top, top);
        const QModelIndex detail = index(0, 0, top);
        emit dataChanged(detail, detail);
    }
    emit CheckedChanged(candidate);
}

const TDuplicateNodeData *TDuplicateCandidateModel::Node(const QModelIndex &index) const {
    if (!index.isValid()) return nullptr;
    const quintptr id = index.internalId();
    // Example: the detail of candidate 2 has id 3 and maps to FCandidates[2]; a top row's id is 0,
    // so it maps by its row.
    if (id == 0) return index.row() < CandidateCount() ? &FCandidates[size_t(index.row())]->Row : nullptr;
    return id <= quintptr(CandidateCount()) ? &FCandidates[size_t(id - 1)]->Detail : nullptr;
}

QModelIndex TDuplicateCandidateModel::index(int row, int column, const QModelIndex &parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row < CandidateCount() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    // A candidate has only row 0 as child, and details have no children.
    if (IsDetail(parent) || row != 0) return {};
    // Adding 1 keeps a detail's id from ever being 0, the top-row mark.
    return createIndex(0, 0, quintptr(parent.row() + 1));
}

QModelIndex TDuplicateCandidateModel::parent(const QModelIndex &child) const {
    if (!IsDetail(child)) return {};
    // The parent's row is recovered from the detail's id.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int TDuplicateCandidateModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid()) return CandidateCount();
    return IsDetail(parent) ? 0 : 1;
}

int TDuplicateCandidateModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TDuplicateCandidateModel::data(const QModelIndex &index, int role) const {
    const TDuplicateNodeData *node = Node(index);
    if (!node) return {};
    // A detail row's display text is its lines joined by newlines.
    if (role == Qt::DisplayRole) return IsDetail(index) ? node->Lines.join(QLatin1Char('\n')) : node->Caption;
    if (role == Qt::CheckStateRole && !IsDetail(index))
        return index.row() == FChecked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool TDuplicateCandidateModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || IsDetail(index)) return false;
    // Only a check goes through; unchecking is refused, as with radio buttons, so the user cannot
    // clear the choice.
    if (value.toInt() != Qt::Checked) return false;
    SetChecked(index.row());
    return true;
}

Qt::ItemFlags TDuplicateCandidateModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Detail rows take no check of their own.
    return IsDetail(index) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

// ---- tree ----

TDuplicateCandidateTree::TDuplicateCandidateTree(TDuplicateCandidateModel *model, int detailLines, QWidget *parent)
    : QTreeView(parent), FModel(model), FDetailLines(detailLines) {
    setModel(model);
    setItemDelegate(new TCandidateDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // With expanding disabled, the user cannot collapse or expand rows; only the code below
    // expands them.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    // No selection is kept; the delegate draws the checked candidate itself.
    setSelectionMode(QAbstractItemView::NoSelection);
    // The indentation equals the row height and serves the delegate as the width of the radio and
    // icon column.
    setIndentation(DefaultRowHeight);
    header()->setStretchLastSection(false);
    header()->resizeSection(0, 400);
    // Collapsing is refused: the detail rows stay visible.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) { expand(index); });
    // A press on either row of a candidate checks that candidate.
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        FModel->SetChecked(FModel->IsDetail(index) ? index.parent().row() : index.row());
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // Each inserted candidate is expanded as soon as it arrives, so its detail row is visible.
        for (int row = first; row <= last; ++row) expand(FModel->index(row, 0));
    });
    connect(model, &TDuplicateCandidateModel::CheckedChanged, viewport(), qOverload<>(&QWidget::update));
}

void TDuplicateCandidateTree::keyPressEvent(QKeyEvent *event) {
    const int count = FModel->CandidateCount();
    const int checked = FModel->Checked();
    if (count > 0 && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        // The check moves one candidate and is clamped to the list. Example: with nothing checked
        // (-1), Up gives -2, which clamps to 0.
        FModel->SetChecked(std::clamp(checked + step, 0, count - 1));
        scrollTo(FModel->index(FModel->Checked(), 0));
        return;
    }
    // All other keys keep the tree's usual handling.
    QTreeView::keyPressEvent(event);
}

// ---- dialog ----

TFormMsgDuplicateMultiple::TFormMsgDuplicateMultiple(TDuplicateKind kind, IWptObjectList *candidates,
                                                     NavObject *newObject, TMarivoNavEnv *env)
    : TFormMsgDuplicateBase(kind, env), FNew(newObject) {
    // Runs before the layout below places LabelMessage and ImageInformation.
    BuildMessage(this);
    LabelTypeExisting = new QLabel(this);
    QFont bold = LabelTypeExisting->font();
    bold.setBold(true);
    LabelTypeExisting->setFont(bold);
    FModel = new TDuplicateCandidateModel(this);
    ListView = new TDuplicateCandidateTree(FModel, DetailLineCount(kind), this);
    ListView->setFixedSize(240, 150);

    // All four panels are built whatever the kind, and only the kind's panel is shown later. The
    // type and waypoint panels carry a framed icon, so their lines are narrower: 210 instead of
    // 240.
    PanelTypeGroup = MakeDuplicateItemPanel(this, NewPanelWidth, 240, LabelGroupNew, nullptr, nullptr,
                                            {&LabelGroupNewName, &LabelGroupNewWaypoints});
    PanelTypeRoute = MakeDuplicateItemPanel(this, NewPanelWidth, 240, LabelRouteNew, nullptr, nullptr,
                                            {&LabelRouteNewName, &LabelRouteNewPoints});
    PanelTypeType = MakeDuplicateItemPanel(this, NewPanelWidth, 210, LabelTypeNew, &PanelTypeNew, &PaintBoxTypeNew,
                                           {&LabelTypeNewName});
    PanelTypeWaypoint =
        MakeDuplicateItemPanel(this, NewPanelWidth, 210, LabelWaypointNew, &PanelWaypointNew, &PaintBoxWaypointNew,
                               {&LabelWaypointNewName, &LabelWaypointNewSubName, &LabelWaypointNewPosition});
    // Both icon boxes get the new object's icon; DuplicateItemIcon's dynamic_cast gives nil for
    // the kind that does not match.
    const TDuplicateItem added{newObject, QString(), false};
    static_cast<TDuplicateIconBox *>(PaintBoxTypeNew)->Icon = DuplicateItemIcon(dkWaypointType, added);
    static_cast<TDuplicateIconBox *>(PaintBoxWaypointNew)->Icon = DuplicateItemIcon(dkWaypoint, added);

    auto *existingColumn = new QVBoxLayout;
    existingColumn->addWidget(LabelTypeExisting);
    existingColumn->addWidget(ListView);
    auto *itemsRow = new QHBoxLayout;
    itemsRow->addLayout(existingColumn);
    auto *newColumn = new QVBoxLayout;
    for (QWidget *panel : {PanelTypeGroup, PanelTypeRoute, PanelTypeType, PanelTypeWaypoint}) {
        panel->hide();
        newColumn->addWidget(panel);
    }
    newColumn->addStretch();
    itemsRow->addLayout(newColumn);
    itemsRow->addStretch();

    const TAnswerLayouts answers = BuildAnswers(this, 20);

    auto *content = new QVBoxLayout;
    content->addWidget(LabelMessage);
    content->addSpacing(8);
    content->addLayout(itemsRow);
    content->addSpacing(4);
    content->addLayout(answers.Block);
    content->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(ImageInformation, 0, Qt::AlignTop);
    body->addLayout(content, 1);
    auto *top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(answers.Buttons);
    // Toggling any answer runs ActionClicked again to keep the check box in step.
    for (QRadioButton *b : {RadioButtonActionKeep, RadioButtonActionOverwrite, RadioButtonActionDuplicate})
        connect(b, &QRadioButton::toggled, this, [this] { ActionClicked(); });
    // OK is enabled only while a candidate is checked.
    connect(FModel, &TDuplicateCandidateModel::CheckedChanged, this,
            [this](int candidate) { ButtonOk->setEnabled(candidate >= 0); });

    // Candidates come before SetChecked and UpdateTexts, so the message's count and the first
    // check see them all.
    AddCandidates(candidates);
    if (QWidget *panel = KindPanel()) panel->show();
    // The layout moves the duplicate answer and the box up into the overwrite answer's place.
    if (kind == dkWaypointGroup) RadioButtonActionOverwrite->hide();
    // The first candidate is checked by default; with none, -1 leaves OK disabled.
    FModel->SetChecked(FModel->CandidateCount() > 0 ? 0 : -1);
    // SetChecked emits nothing when the value does not change, so OK is set here directly.
    ButtonOk->setEnabled(GetSelectedIndex() >= 0);
    UpdateTexts();
    // Brings the check box into line with the answer checked at start.
    ActionClicked();
    resize(ScaleValue(ClientWidth, ScreenDpi()), ScaleValue(ClientHeight, ScreenDpi()));
    ScaleConstraints();
}

TFormMsgDuplicateMultiple::~TFormMsgDuplicateMultiple() = default;

QWidget *TFormMsgDuplicateMultiple::KindPanel() const {
    switch (FKind) {
    case dkWaypointGroup: return PanelTypeGroup;
    case dkRoute: return PanelTypeRoute;
    case dkWaypointType: return PanelTypeType;
    case dkWaypoint: return PanelTypeWaypoint;
    default: return nullptr;
    }
}

void TFormMsgDuplicateMultiple::AddCandidates(IWptObjectList *candidates) {
    const TMultipleTexts *texts = MultipleTexts(FKind);
    // A nil list, or a kind without texts, adds no candidates.
    const int count = candidates && texts ? candidates->GetCount() : 0;
    const int lineCount = DetailLineCount(FKind);
    for (int i = 0; i < count; ++i) {
        NavObject *candidate = candidates->GetItem(i);
        const TDuplicateItem item{candidate, QString(), false};
        // The lines are trimmed to the kind's count: three for a waypoint, one for a type, two
        // otherwise.
        const QStringList lines = DuplicateItemLines(FKind, item, FEnv).mid(0, lineCount);
        // The caption is CandidateCaption followed by a 1-based number, so the third candidate
        // ends in "3".
        FModel->Add(candidate, QString::fromUtf8(texts->CandidateCaption) + QString::number(i + 1), lines,
                    DuplicateItemIcon(FKind, item));
    }
}

void TFormMsgDuplicateMultiple::UpdateTexts() {
    const TMultipleTexts *texts = MultipleTexts(FKind);
    if (!texts) return;
    const TKindTexts &single = SKinds[FKind];
    // The plural is lowercased and put into the apply-every text.
    const QString plural = LanguageText(single.Plural).toLower();
    setWindowTitle(LanguageText(texts->Caption));
    // The message's "%s" gets the number of candidates.
    LabelMessage->setText(DuplicateFormat(LanguageText(texts->Message), QString::number(FModel->CandidateCount())));
    LabelTypeExisting->setText(LanguageText(texts->ExistingTitle));
    for (QLabel *title : {LabelGroupNew, LabelRouteNew, LabelTypeNew, LabelWaypointNew})
        title->setText(LanguageText(single.NewTitle));
    // The new item's lines go into the shown panel's labels; only the four kinds with texts reach
    // this point.
    const QStringList lines = DuplicateItemLines(FKind, {FNew, QString(), false}, FEnv);
    const std::vector<QLabel *> kindLines =
        FKind == dkWaypointGroup  ? std::vector<QLabel *>{LabelGroupNewName, LabelGroupNewWaypoints}
        : FKind == dkRoute        ? std::vector<QLabel *>{LabelRouteNewName, LabelRouteNewPoints}
        : FKind == dkWaypointType ? std::vector<QLabel *>{LabelTypeNewName}
                                  : std::vector<QLabel *>{LabelWaypointNewName, LabelWaypointNewSubName,
                                                          LabelWaypointNewPosition};
    // value() gives an empty string for a missing line instead of failing.
    for (size_t i = 0; i < kindLines.size(); ++i) kindLines[i]->setText(lines.value(int(i)));
    // The shared answer texts are set first; keep, overwrite and duplicate are then set over them
    // with this question's own words.
    UpdateAnswerTexts();
    RadioButtonActionKeep->setText(LanguageText(texts->Keep));
    RadioButtonActionOverwrite->setText(LanguageText(texts->Overwrite));
    RadioButtonActionDuplicate->setText(LanguageText(single.Duplicate));
    CheckBoxAction->setText(DuplicateFormat(LanguageText(SApplyEvery), plural));
}

void TFormMsgDuplicateMultiple::ActionClicked() {
    const bool duplicate = RadioButtonActionDuplicate->isChecked();
    // A tick the user can no longer see as applying must not turn a plain answer into an
    // answer for all.
    if (!duplicate) CheckBoxAction->setChecked(false);
    // The check box can be used only with the duplicate answer.
    CheckBoxAction->setEnabled(duplicate);
}

int TFormMsgDuplicateMultiple::GetSelectedIndex() const { return FModel->Checked(); }

bool TFormMsgDuplicateMultiple::ApplyAll() const { return CheckBoxAction->isEnabled() && CheckBoxAction->isChecked(); }

// Returns the previous prompter so the caller can restore it.
TFormMsgDuplicateMultiple::TPrompter TFormMsgDuplicateMultiple::SetPrompter(TPrompter prompter) {
    TPrompter previous = std::move(ThePrompter());
    ThePrompter() = std::move(prompter);
    return previous;
}

bool TFormMsgDuplicateMultiple::Execute(TDuplicateKind kind, IWptObjectList *candidates, NavObject *newObject,
                                        TMarivoNavEnv *env, int &selectedIndex, TDuplicateAction &action,
                                        bool &applyAll) {
    TFormMsgDuplicateMultiple form(kind, candidates, newObject, env);
    // A prompter, when one is set, is handed the form and takes the place of exec.
    const int result = ThePrompter() ? ThePrompter()(form) : form.exec();
    // The answers are read even on cancel; only the return value says whether they count.
    selectedIndex = form.GetSelectedIndex();
    action = form.Action();
    applyAll = form.ApplyAll();
    // OK with nothing checked cannot happen through the buttons; a prompter that says so
    // anyway gets a cancel, so no caller acts on a missing candidate.
    return result == QDialog::Accepted && selectedIndex >= 0;
}
