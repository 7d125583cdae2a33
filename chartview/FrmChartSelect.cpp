/*
 * Builds a tree of the charts a chart manager offers and shows it in a dialog where the user
 * narrows it with search words and confirms one chart. The model groups raster charts under
 * product and set nodes and puts S-57 charts in a separate group. It drops empty branches, sorts
 * siblings without regard to case, and hands nodes to Qt as index internal pointers. When a
 * referenced chart ends, a queued job prunes the tree and the dialog reapplies its filter.
 * SelectChartDialog runs the form through a replaceable prompter and reports the focused chart
 * through one of its two out parameters.
 */
#include "chartview/FrmChartSelect.h"

#include "base/charts/KvCharts.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "base/texts/KvStr.h"
#include "navenv/ChartNames.h"

#include <KvLibNav6/KvAppReg.h>

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const TLanguageStrings TextCaption = {"Select chart", "Selecteer kaart", "Karte auswählen",
                                      "Sélectionner une carte", "Seleccionar carta",
                                      "Seleziona carta", "Vælg kort", "Välj sjökort"};
const TLanguageStrings TextSearch = {"Search", "Zoeken", "Suchen", "Rechercher", "Buscar",
                                     "Cerca", "Søg", "Sök"};
const TLanguageStrings TextName = {"Name", "Naam", "Name", "Nom", "Nombre", "Nome", "Navn", "Namn"};
const TLanguageStrings TextS57Charts = {"S57 charts", "S57 kaarten", "S57 Karten", "Cartes S57",
                                        "Cartas S57", "Carte S57", "S57-kort", "S57-sjökort"};

// Registry key under which the dialog keeps its last width and height between runs.
const QString Key = QStringLiteral("Desktop\\ChartSelect");

// Function-local static holding the prompter hook. It starts empty, so Prompt falls back to exec
// until SetPrompter installs one.
TFormChartSelect::TPrompter &Prompter() {
    static TFormChartSelect::TPrompter prompter;
    return prompter;
}

// The parent's vector owns the new node. The returned raw pointer stays valid when the vector
// grows, because only the unique_ptrs move. LowerText is cached here so Filter does not lower-case
// on every keystroke.
TChartSelectNode *AddNode(TChartSelectNode &parent, const QString &text) {
    parent.Nodes.push_back(std::make_unique<TChartSelectNode>());
    TChartSelectNode *node = parent.Nodes.back().get();
    node->Text = text;
    node->LowerText = text.toLower();
    node->Parent = &parent;
    return node;
}

// The sort is stable, so names that are equal apart from case keep their insertion order. Build
// inserts in reverse manager order, so such ties appear in reverse.
void SortTree(TChartSelectNode &node) {
    std::stable_sort(node.Nodes.begin(), node.Nodes.end(), [](const auto &a, const auto &b) {
        return a->Text.compare(b->Text, Qt::CaseInsensitive) < 0;
    });
    for (auto &child : node.Nodes) SortTree(*child);
}

// Falls back to the code when the title is empty; for example, title "" and code "X" gives "X".
QString TitleOr(const QString &title, const QString &code) { return title.isEmpty() ? code : title; }

}  // namespace

TChartSelectModel::TChartSelectModel(IChartManager *manager, uint32_t mask, QObject *parent)
    : QAbstractItemModel(parent), FRoot(std::make_unique<TChartSelectNode>()) {
    Build(manager, mask);
}

TChartSelectModel::~TChartSelectModel() = default;

// Defers the work through FChartGone. The queued job prunes ended rows first and only then calls
// OnChartGone, so the owner sees the pruned tree.
void TChartSelectModel::ChartGone() {
    FChartGone.Post(this, [this] {
        DropEnded();
        if (OnChartGone) OnChartGone();
    });
}

// The whole model is reset because any number of rows at any depth may vanish. Existing indexes
// are invalid afterwards.
void TChartSelectModel::DropEnded() {
    beginResetModel();
    // A std::function is used so the lambda can call itself. It returns true when the caller
    // should erase the node.
    const std::function<bool(TChartSelectNode &)> ended = [&](TChartSelectNode &node) {
        // A chart row counts as ended once both its kept references are null.
        if (node.ChartRow) return !node.IsChart();
        std::erase_if(node.Nodes, [&](const auto &child) { return ended(*child); });
        // An emptied product, set or group is erased. The root has no flags and no parent, so it
        // is never erased.
        return node.Nodes.empty() && (node.ProductRow || node.SetRow || node.Parent);
    };
    ended(*FRoot);
    endResetModel();
}

void TChartSelectModel::Build(IChartManager *manager, uint32_t mask) {
    if (!manager) return;
    // Loops run from the last index down. Order only matters for ties, because SortTree reorders
    // everything at the end.
    for (int32_t p = manager->GetProductCount() - 1; p >= 0; --p) {
        IChartProduct *product = manager->GetProduct(p);
        IChartProductInfo *info = product->GetInfo();
        TChartSelectNode *productNode =
            AddNode(*FRoot, TitleOr(ChartProductGetTitle(info), ChartProductGetCode(info)));
        productNode->ProductRow = true;
        for (int32_t s = product->GetChartSetCount() - 1; s >= 0; --s) {
            IChartSet *set = product->GetChartSet(s);
            TChartSelectNode *setNode = AddNode(*productNode, TitleOr(ChartSetGetTitle(set), ChartSetGetCode(set)));
            setNode->SetRow = true;
            for (int32_t e = set->GetEntryCount() - 1; e >= 0; --e) {
                IChartCatalogueEntry *entry = set->GetEntry(e);
                // Skips null entries and entries sharing no viewer bit with the mask. For example,
                // mask 4 with bits 3 gives 4 & 3 = 0, so the entry is skipped.
                if (!entry || (entry->GetViewerBits() & mask) == 0) continue;
                IRasterChart *raster = entry->GetCatalogueObject()->GetRasterChart();
                TChartSelectNode *node = AddNode(*setNode, ChartDisplayName(raster));
                node->ChartRow = true;
                node->Entry.OnGone = [this] { ChartGone(); };
                node->Entry = entry;
            }
            // pop_back removes the right node because the empty set was the last child appended.
            // The same holds for the product below.
            if (setNode->Nodes.empty()) productNode->Nodes.pop_back();
        }
        if (productNode->Nodes.empty()) FRoot->Nodes.pop_back();
    }
    // The S-57 group is created lazily, so it only appears when at least one chart passes the
    // checks.
    TChartSelectNode *group = nullptr;
    for (int32_t i = manager->GetChartCount() - 1; i >= 0; --i) {
        IChart *chart = manager->GetChart(i);
        if (!chart || chart->IsHiddenInManager() || !chart->IsVisibleIn(mask)) continue;
        if (!group) group = AddNode(*FRoot, LanguageText(TextS57Charts));
        TChartSelectNode *node = AddNode(*group, S57ChartDisplayName(chart));
        node->ChartRow = true;
        node->S57Chart.OnGone = [this] { ChartGone(); };
        node->S57Chart = chart;
    }
    // Sorting happens once, after pruning, over every level of the tree.
    SortTree(*FRoot);
}

// An invalid index yields null. Callers then read it as the root or as no selection.
TChartSelectNode *TChartSelectModel::Node(const QModelIndex &index) const {
    return index.isValid() ? static_cast<TChartSelectNode *>(index.internalPointer()) : nullptr;
}

// Finds the row by a linear scan of the parent's children. The root has no parent and maps to the
// invalid index, as Qt expects.
QModelIndex TChartSelectModel::IndexOfNode(const TChartSelectNode *node) const {
    if (!node || !node->Parent) return {};
    const auto &siblings = node->Parent->Nodes;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [node](const auto &n) { return n.get() == node; });
    return createIndex(int(it - siblings.begin()), 0, const_cast<TChartSelectNode *>(node));
}

QModelIndex TChartSelectModel::index(int row, int column, const QModelIndex &parent) const {
    // An invalid parent index stands for the hidden root.
    const TChartSelectNode *p = parent.isValid() ? Node(parent) : FRoot.get();
    if (column != 0 || row < 0 || size_t(row) >= p->Nodes.size()) return {};
    return createIndex(row, 0, p->Nodes[size_t(row)].get());
}

QModelIndex TChartSelectModel::parent(const QModelIndex &child) const {
    const TChartSelectNode *node = Node(child);
    // Top-level nodes hang under FRoot, which is not a visible row, so their parent is the invalid
    // index.
    return node && node->Parent != FRoot.get() ? IndexOfNode(node->Parent) : QModelIndex();
}

int TChartSelectModel::rowCount(const QModelIndex &parent) const {
    // Only column 0 has children, per Qt's tree-model convention.
    if (parent.column() > 0) return 0;
    const TChartSelectNode *p = parent.isValid() ? Node(parent) : FRoot.get();
    return int(p->Nodes.size());
}

int TChartSelectModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TChartSelectModel::data(const QModelIndex &index, int role) const {
    const TChartSelectNode *node = Node(index);
    if (!node) return {};
    if (role == Qt::DisplayRole) return node->Text;
    // Product rows and the S-57 group are drawn bold; set and chart rows are not.
    if (role == Qt::FontRole && node->IsBold()) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

QVariant TChartSelectModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return LanguageText(TextName);
    return {};
}

void TChartSelectModel::Filter(const QStringList &words,
                               const std::function<void(const TChartSelectNode &, bool)> &visible) const {
    // Returns whether the node stays visible.
    std::function<bool(const TChartSelectNode &)> pass = [&](const TChartSelectNode &node) {
        bool shown = false;
        // With no words, all_of is true, so every live chart passes. A chart row whose reference
        // ended has no children and fails.
        if (node.IsChart()) {
            shown = std::all_of(words.begin(), words.end(),
                                [&node](const QString &w) { return node.LowerText.contains(w); });
        } else {
            // pass is called before the ||, so every child is visited and reported even after one
            // has already matched.
            for (const auto &child : node.Nodes) shown = pass(*child) || shown;
        }
        visible(node, shown);
        return shown;
    };
    // The root itself is never reported, only its descendants.
    for (const auto &node : FRoot->Nodes) pass(*node);
}

// ---- the dialog ----

TFormChartSelect::TFormChartSelect(QWidget *owner, IChartManager *manager, uint32_t mask)
    : TFormScaled(owner), FModel(new TChartSelectModel(manager, mask, this)) {
    setObjectName(QStringLiteral("FormChartSelect"));
    // The list follows the charts that are left; the filter is applied again.
    FModel->OnChartGone = [this] { SearchChanged(); };
    setMinimumSize(360, 400);
    auto *layout = new QVBoxLayout(this);
    TreeCharts = new QTreeView(this);
    TreeCharts->setObjectName(QStringLiteral("TreeCharts"));
    TreeCharts->setModel(FModel);
    TreeCharts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeCharts->header()->setStretchLastSection(true);
    layout->addWidget(TreeCharts, 1);
    auto *search = new QHBoxLayout;
    LabelSearch = new QLabel(this);
    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    LabelSearch->setBuddy(EditSearch);
    search->addWidget(LabelSearch);
    search->addWidget(EditSearch, 1);
    layout->addLayout(search);
    auto *buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(this);
    ButtonOk = new QPushButton(this);
    ButtonCancel = new QPushButton(this);
    ButtonOk->setDefault(true);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    // The dialog has no help topic: the button (and F1) does nothing.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, ButtonHelp, &QPushButton::click);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditSearch, &QLineEdit::textChanged, this, &TFormChartSelect::SearchChanged);
    // This connect must follow setModel, because setModel replaces the view's selection model.
    connect(TreeCharts->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormChartSelect::UpdateOkButton);
    connect(TreeCharts, &QTreeView::clicked, this, &TFormChartSelect::UpdateOkButton);
    connect(TreeCharts, &QTreeView::doubleClicked, this, &TFormChartSelect::TreeDoubleClicked);
    // Restores the saved size, defaulting to the minimum size when nothing has been stored yet.
    const int width = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Width"), minimumWidth());
    const int height = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Height"), minimumHeight());
    resize(width, height);
    UpdateTexts();
    // No current index exists yet, so Ok starts disabled.
    UpdateOkButton();
    ScaleConstraints();
}

TFormChartSelect::~TFormChartSelect() = default;

void TFormChartSelect::UpdateTexts() {
    setWindowTitle(LanguageText(TextCaption));
    LabelSearch->setText(LanguageText(TextSearch));
    ButtonHelp->setText(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"));
    ButtonOk->setText(LanguageText(KvStr::BtnOK));
    ButtonCancel->setText(LanguageText(KvStr::BtnCancel));
}

void TFormChartSelect::SetSearchText(const QString &text) { EditSearch->setText(text); }

TChartSelectNode *TFormChartSelect::FocusedNode() const { return FModel->Node(TreeCharts->currentIndex()); }

void TFormChartSelect::UpdateOkButton() {
    const TChartSelectNode *node = FocusedNode();
    // Ok needs a live chart reference, so group rows and rows whose chart ended keep it disabled.
    ButtonOk->setEnabled(node && node->IsChart());
}

void TFormChartSelect::TreeDoubleClicked(const QModelIndex &index) {
    const TChartSelectNode *node = FModel->Node(index);
    if (node && node->IsChart()) {
        // Making the clicked row current lets FocusedNode return it after accept.
        TreeCharts->setCurrentIndex(index);
        accept();
    }
}

void TFormChartSelect::SearchChanged() {
    // Focus is cleared before rows are hidden, so a hidden row cannot stay focused.
    TreeCharts->selectionModel()->clear();
    TreeCharts->setCurrentIndex({});
    // For example, "  Ab  cd " becomes ["ab", "cd"], and an all-blank text gives no words.
    const QStringList words = EditSearch->text().trimmed().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const TChartSelectNode *first = nullptr;
    FModel->Filter(words, [&](const TChartSelectNode &node, bool shown) {
        const QModelIndex index = FModel->IndexOfNode(&node);
        // With no words, every row is shown, including groups whose charts have all ended.
        TreeCharts->setRowHidden(index.row(), index.parent(), !(shown || words.isEmpty()));
        // Only raster charts are focused for the user; chart nodes come in tree order.
        if (!first && shown && node.Entry) first = &node;
    });
    // An empty search collapses the tree. Otherwise the tree is expanded and the first matching
    // raster chart in depth-first order gets focus.
    if (words.isEmpty()) {
        TreeCharts->collapseAll();
    } else {
        TreeCharts->expandAll();
        if (first) TreeCharts->setCurrentIndex(FModel->IndexOfNode(first));
    }
    UpdateOkButton();
}

// The size is saved on every close, whether accepted or rejected.
void TFormChartSelect::done(int result) {
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Width"), width(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Height"), height(), err);
    TFormScaled::done(result);
}

// The previous prompter is returned so the caller can restore it afterwards.
TFormChartSelect::TPrompter TFormChartSelect::SetPrompter(TPrompter prompter) {
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

int TFormChartSelect::Prompt(TFormChartSelect &form) { return Prompter() ? Prompter()(form) : form.exec(); }

bool SelectChartDialog(IChartManager *manager, uint32_t mask, IChart *&s57Chart,
                       IChartCatalogueEntry *&entry, QWidget *owner) {
    TFormChartSelect form(owner, manager, mask);
    // On rejection, both out parameters are left unchanged.
    if (TFormChartSelect::Prompt(form) != QDialog::Accepted) return false;
    const TChartSelectNode *node = form.FocusedNode();
    // The focused row may be a group, or its chart may have ended while the dialog was open.
    if (!node || !node->IsChart()) return false;
    // Each chart row holds only one of the two references, so exactly one out parameter is
    // written.
    if (node->Entry)
        entry = node->Entry.get();
    else
        s57Chart = node->S57Chart.get();
    return true;
}
