/*
 * Chart manager dialog for one viewer. It shows a tree of installed charts whose check boxes
 * select charts, along with counts, a list of files the manager left out, and buttons for help,
 * downloading and S57 folders. BuildTree rebuilds the tree from the manager's raster products and
 * its S57 charts grouped by folder. ApplyCheckStates then sets the checks from the selection, with
 * FUpdating muting ItemChanged meanwhile. Raster checks edit the selected and newly selected GUID
 * sets; S57 checks change the chart's visibility in the viewer at once. done writes both sets back
 * to the manager, and Execute runs the form through a replaceable prompter and reports base map
 * state and change.
 */
#include "online/FrmChartManager.h"

#include "base/charts/KvCharts.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvStrings.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/texts/KvStr.h"
#include "base/units/KvUnitsTime.h"
#include "navenv/ChartNames.h"
#include "online/FrmS57ChartFolderManager.h"
#include "online/FrmWizardInstallCharts.h"
#include "online/S57FolderList.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvUnits.h>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractItemModel>
#include <QListWidget>
#include <QPushButton>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const TLanguageStrings TextCaption = {"Chart manager", "Kaartbeheer", "Kartenverwaltung",
                                      "Gestionnaire de cartes", "Gestor de cartas", "Gestione carte",
                                      "Korthåndtering", "Sjökortshanterare"};
const TLanguageStrings TextClose = {"Close", "Sluiten", "Schließen", "Fermer", "Cerrar", "Chiudi",
                                    "Luk", "Stäng"};
const TLanguageStrings TextDownload = {"Download charts...", "Kaarten downloaden...",
                                       "Karten herunterladen...", "Télécharger des cartes...",
                                       "Descargar cartas...", "Scarica carte...", "Hent kort...",
                                       "Hämta sjökort..."};
const TLanguageStrings TextS57Folders = {"S57 folders...", "S57 mappen...", "S57 Ordner...",
                                         "Dossiers S57...", "Carpetas S57...", "Cartelle S57...",
                                         "S57-mapper...", "S57-mappar..."};
const TLanguageStrings TextTotal = {"Total number", "Totaal aantal", "Gesamtzahl", "Nombre total",
                                    "Número total", "Numero totale", "Samlet antal", "Totalt antal"};
const TLanguageStrings TextSelected = {"selected", "geselecteerd", "ausgewählt", "sélectionnées",
                                       "seleccionadas", "selezionate", "valgt", "valda"};
const TLanguageStrings TextCharts = {"Charts", "Kaarten", "Karten", "Cartes", "Cartas", "Carte",
                                     "Kort", "Sjökort"};
const TLanguageStrings TextCount = {"Count", "Aantal", "Anzahl", "Nombre", "Cantidad", "Numero",
                                    "Antal", "Antal"};
const TLanguageStrings TextScale = {"Scale", "Schaal", "Maßstab", "Échelle", "Escala", "Scala",
                                    "Målestok", "Skala"};
const TLanguageStrings TextUpdated = {"Updated", "Bijgewerkt", "Aktualisiert", "Mis à jour",
                                      "Actualizado", "Aggiornato", "Opdateret", "Uppdaterad"};
const TLanguageStrings TextNoCharts = {"< No charts installed >", "< Geen kaarten geïnstalleerd >",
                                       "< Keine Karten installiert >", "< Aucune carte installée >",
                                       "< No hay cartas instaladas >", "< Nessuna carta installata >",
                                       "< Ingen kort installeret >", "< Inga sjökort installerade >"};
const TLanguageStrings TextChartsReloaded = {
    "The charts were loaded again while this window was open. Open it again to see them.",
    "De kaarten zijn opnieuw geladen terwijl dit venster open was. Open het opnieuw om ze te zien.",
    "Die Karten wurden neu geladen, während dieses Fenster geöffnet war. Öffnen Sie es erneut, um sie zu sehen.",
    "Les cartes ont été rechargées pendant que cette fenêtre était ouverte. Rouvrez-la pour les voir.",
    "Las cartas se han vuelto a cargar mientras esta ventana estaba abierta. Vuelva a abrirla para verlas.",
    "Le carte sono state ricaricate mentre questa finestra era aperta. Riaprila per vederle.",
    "Kortene blev indlæst igen, mens dette vindue var åbent. Åbn det igen for at se dem.",
    "Sjökorten lästes in igen medan det här fönstret var öppet. Öppna det igen för att se dem."};
const TLanguageStrings TextProblems = {
    "Left out of the charts (%1):", "Weggelaten uit de kaarten (%1):", "Bei den Karten ausgelassen (%1):",
    "Laiss\u00E9s de c\u00F4t\u00E9 dans les cartes (%1) :", "Excluidos de las cartas (%1):",
    "Esclusi dalle carte (%1):", "Udeladt af kortene (%1):", "Utel\u00E4mnade ur sj\u00F6korten (%1):"};
const TLanguageStrings TextS57Charts = {"S57 charts", "S57 kaarten", "S57 Karten", "Cartes S57",
                                        "Cartas S57", "Carte S57", "S57-kort", "S57-sjökort"};
const TLanguageStrings TextMRC1 = {"MRC1 charts", "MRC1 kaarten", "MRC1 Karten", "Cartes MRC1",
                                   "Cartas MRC1", "Carte MRC1", "MRC1-kort", "MRC1-sjökort"};
const TLanguageStrings TextBSB = {"BSB charts", "BSB kaarten", "BSB Karten", "Cartes BSB",
                                  "Cartas BSB", "Carte BSB", "BSB-kort", "BSB-sjökort"};
const TLanguageStrings TextUser = {"MRC Builder charts", "MRC Builder kaarten", "MRC Builder Karten",
                                   "Cartes MRC Builder", "Cartas MRC Builder", "Carte MRC Builder",
                                   "MRC Builder-kort", "MRC Builder-sjökort"};

const TLanguageStrings TextENCDownload = {
    "Click for an overview of free to download ENC charts.", "Klik voor een overzicht van gratis te downloaden ENC-kaarten.",
    "Klicken Sie f\u00FCr eine \u00DCbersicht kostenlos herunterladbarer ENC-Karten.",
    "Cliquez pour un aper\u00E7u des cartes ENC t\u00E9l\u00E9chargeables gratuitement.",
    "Haga clic para ver las cartas ENC de descarga gratuita.", "Fare clic per le carte ENC scaricabili gratuitamente.",
    "Klik for en oversigt over gratis ENC-kort.", "Klicka f\u00F6r en \u00F6versikt \u00F6ver gratis ENC-sj\u00F6kort."};

const QString BaseMapName = QStringLiteral("ESRI World Topo Map");
const QString Attribution = QStringLiteral(
    "Sources: Esri, HERE, DeLorme, Intermap, increment P Corp., GEBCO, USGS, FAO, NPS, NRCAN, "
    "GeoBase, IGN, Kadaster NL, Ordnance Survey, Esri Japan, METI, Esri China (Hong Kong),"
    " swisstopo, MapmyIndia, © OpenStreetMap contributors, and the GIS User Community");
// Settings section for the dialog's width, height and maximised state.
const QString Key = QStringLiteral("Desktop\\ChartManager");
// Help context handed to the help viewer by the Help button and by F1.
constexpr int HelpContextChartManager = 3003;
// Every row keeps its kind and its chart index in column 0 under these two roles.
constexpr int KindRole = Qt::UserRole;
constexpr int ObjectRole = Qt::UserRole + 1;

// A function-local static, shared by all forms. While it is empty, Prompt falls back to exec.
TFormChartManager::TPrompter &Prompter() {
    static TFormChartManager::TPrompter prompter;
    return prompter;
}

// Siblings by their Charts text without regard to case; the base map stays on top in
// either direction.
class TChartRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override {
        // Without a tree the order counts as ascending. Trace for descending: the base map against
        // another row returns false, and the other row against the base map returns true. The base
        // map is therefore the greatest and comes first.
        const bool ascending = !treeWidget() || treeWidget()->header()->sortIndicatorOrder() == Qt::AscendingOrder;
        const bool mine = TFormChartManager::RowKind(this) == ChartManagerRow::BaseMap;
        const bool theirs = TFormChartManager::RowKind(&other) == ChartManagerRow::BaseMap;
        if (mine != theirs) return mine == ascending;
        // Rows other than the base map compare by their Charts text only, ignoring case and
        // ignoring the column clicked.
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

// chart: the row's index into the dialog's chart lists, -1 for a row of no chart.
QTreeWidgetItem *AddRow(QTreeWidgetItem *parent, int kind, const QString &text, int chart = -1) {
    // Each row is a TChartRow so that sorting uses the comparison above.
    auto *row = new TChartRow(parent);
    row->setText(ChartManagerColumn::Charts, text);
    row->setData(0, KindRole, kind);
    row->setData(0, ObjectRole, chart);
    return row;
}

// Non-chart rows give -1, so callers read it only for raster and S57 chart rows.
int RowChart(const QTreeWidgetItem *row) { return row->data(0, ObjectRole).toInt(); }

void MakeCheckable(QTreeWidgetItem *row, bool tristate) {
    Qt::ItemFlags flags = row->flags() | Qt::ItemIsUserCheckable;
    // Auto-tristate rows take their check from their children and push a click down to them.
    if (tristate) flags |= Qt::ItemIsAutoTristate;
    row->setFlags(flags);
    // A leaf needs an explicit check state before its box shows, so it starts unchecked.
    if (!tristate) row->setCheckState(0, Qt::Unchecked);
}

QString ProductText(IChartProductInfo *info) {
    const QString code = ChartProductGetCode(info);
    // Three known product codes get a translated name. Any other product shows its title, or its
    // code when the title is empty.
    if (code == QString::fromUtf16(ChartProductCode::MRC1)) return LanguageText(TextMRC1);
    if (code == QString::fromUtf16(ChartProductCode::BSB)) return LanguageText(TextBSB);
    if (code == QString::fromUtf16(ChartProductCode::User)) return LanguageText(TextUser);
    const QString title = ChartProductGetTitle(info);
    return title.isEmpty() ? code : title;
}

QString DateText(TDateTime value, bool withTime) {
    // withTime adds the time of day; the S57 issue dates are shown as dates only.
    return FormatDateTime(withTime ? QStringLiteral("ddddd tt") : QStringLiteral("ddddd"), 1, value);
}

// The attribution is one long sentence; its row shows it over several lines.
QString Wrapped(const QString &text, const QFontMetrics &metrics, int width) {
    // Words are placed greedily. When the next word would push the line past width, the line is
    // closed. A single word wider than width still gets a line of its own.
    QString out, line;
    for (const QString &word : text.split(u' ')) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + u' ' + word) > width) {
            out += line + u'\n';
            line.clear();
        }
        line += line.isEmpty() ? word : u' ' + word;
    }
    return out + line;
}

// The parts of a folder's real path: a folder listed as "a/../b" or through a link holds
// the same charts as its real path. Compared part by part, "/x/A" never holds "/x/AB".
QStringList FolderParts(const QString &folder) {
    // canonicalFilePath is empty for a path that does not exist, so cleanPath is used instead.
    // Both slash kinds split, and empty parts are dropped, so "/x/A/" gives ["x","A"].
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QString real = QFileInfo(folder).canonicalFilePath();
    return (real.isEmpty() ? QDir::cleanPath(folder) : real).split(separators, Qt::SkipEmptyParts);
}

TS57FolderHit FolderHit(IChartManager *manager, int32_t index, const QString &folder, bool excluded) {
    // A folder with an empty cc is not an IENC set and gets no Identity.
    TS57FolderHit hit{index, folder, excluded, false, {}};
    QString cc, region, water;
    ChartManagerGetS57FolderInfo(manager, index, cc, region, water);
    hit.IsIENCSet = !cc.isEmpty();
    if (!hit.IsIENCSet) return hit;
    QStringList parts;
    // Empty parts are dropped, so a folder with only cc and water gives "cc, water".
    for (const QString &part : {cc, region, water})
        if (!part.isEmpty()) parts << part;
    hit.Identity = parts.join(QStringLiteral(", "));
    return hit;
}

// Leaves are counted through every level. Example: a group whose two folder rows hold 3 and 2
// charts counts 5.
int ChildCharts(const QTreeWidgetItem *row) {
    int n = 0;
    for (int i = 0; i < row->childCount(); ++i) {
        const QTreeWidgetItem *child = row->child(i);
        n += child->childCount() ? ChildCharts(child) : 1;
    }
    return n;
}

}  // namespace

// An exact match returns at once. Otherwise the hit is the listed folder with the most parts that
// is a leading part of the chart's folder. Example: for /d/enc/NL/1, with /d/enc and /d/enc/NL
// both listed, /d/enc/NL wins with 3 parts.
TS57FolderHit TFormChartManager::FindS57Folder(IChartManager *manager, const QString &chartFolder) {
    TS57FolderHit hit;
    if (!manager) return hit;
    const QStringList chartParts = FolderParts(chartFolder);
    qsizetype best = 0;
    for (int32_t i = 0; i < manager->GetS57FolderCount(); ++i) {
        QString folder;
        bool excluded = false, withSubfolders = false;
        ChartManagerGetS57Folder(manager, i, folder, excluded, withSubfolders);
        const QStringList parts = FolderParts(folder);
        if (parts == chartParts) return FolderHit(manager, i, folder, excluded);
        // A folder is skipped when it is no longer than the best so far (so ties keep the first
        // listed), when it is longer than the chart's path, or when it is not that path's start.
        if (parts.size() <= best || parts.size() > chartParts.size() || chartParts.mid(0, parts.size()) != parts) continue;
        best = parts.size();
        hit = FolderHit(manager, i, folder, excluded);
    }
    return hit;
}

// Each member read by later steps is set before them: the manager and the selection before
// BuildTree, and the placement before the texts and the tree.
TFormChartManager::TFormChartManager(IChartManager *manager, int32_t viewerIndex, const QString &title,
                                     bool baseMapOn, QWidget *owner, const TChartManagerServices &services)
    : TFormScaled(owner), FServices(services), FViewerIndex(viewerIndex), FTitle(title),
      FSelectedCharts(SortedGUIDArrayCreate()), FNewlySelectedCharts(SortedGUIDArrayCreate()) {
    FManager = manager;
    setObjectName(QStringLiteral("FormChartManager"));
    setMinimumSize(692, 498);
    auto *layout = new QVBoxLayout(this);
    ListViewCharts = new QTreeWidget(this);
    ListViewCharts->setObjectName(QStringLiteral("ListViewCharts"));
    ListViewCharts->setColumnCount(5);
    ListViewCharts->setColumnWidth(ChartManagerColumn::Charts, 282);
    ListViewCharts->setColumnWidth(ChartManagerColumn::Count, 60);
    ListViewCharts->setColumnWidth(ChartManagerColumn::Scale, 70);
    ListViewCharts->setColumnWidth(ChartManagerColumn::Updated, 125);
    // The hidden TC column carries each S57 folder's identity text.
    ListViewCharts->setColumnHidden(ChartManagerColumn::TC, true);
    ListViewCharts->setWordWrap(true);
    ListViewCharts->header()->setSortIndicatorShown(true);
    layout->addWidget(ListViewCharts, 1);
    auto *counts = new QHBoxLayout;
    LabelChartsTotal = new QLabel(this);
    LabelChartsTotalValue = new QLabel(this);
    LabelChartsSelected = new QLabel(this);
    LabelChartsSelectedValue = new QLabel(this);
    LabelChartsTotalValue->setObjectName(QStringLiteral("LabelChartsTotalValue"));
    LabelChartsSelectedValue->setObjectName(QStringLiteral("LabelChartsSelectedValue"));
    counts->addStretch(1);
    for (QLabel *l : {LabelChartsTotal, LabelChartsTotalValue, LabelChartsSelected, LabelChartsSelectedValue})
        counts->addWidget(l);
    layout->addLayout(counts);
    // What the chart manager left out, and why: a refused file is otherwise told only in the
    // notice at start.
    LabelProblems = new QLabel(this);
    ListProblems = new QListWidget(this);
    ListProblems->setObjectName(QStringLiteral("ListProblems"));
    ListProblems->setWordWrap(true);
    // The problem list is capped at six text lines; it scrolls beyond that.
    ListProblems->setMaximumHeight(ListProblems->fontMetrics().height() * 6);
    layout->addWidget(LabelProblems);
    layout->addWidget(ListProblems);
    // The heading and its count follow the list whoever fills or empties it (a chart reload
    // empties it under the open window).
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(ListProblems->model(), signal, this, [this] { ShowProblemsHeading(); });
    connect(ListProblems->model(), &QAbstractItemModel::modelReset, this, [this] { ShowProblemsHeading(); });
    auto *buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(this);
    ButtonDownload = new QPushButton(this);
    ButtonS57Folders = new QPushButton(this);
    ButtonClose = new QPushButton(this);
    ButtonDownload->setObjectName(QStringLiteral("ButtonDownload"));
    // The wizard needs the account; without one there is nothing to download from.
    ButtonDownload->setEnabled(FManager && FServices.Account && FServices.Dispatcher);
    ButtonS57Folders->setEnabled(FManager != nullptr);
    // The S57 folders button and the ENC label are hidden, though the button's enabled state is
    // still kept and its click still connected.
    ButtonS57Folders->hide();
    LabelENCDownload = new QLabel(this);
    LabelENCDownload->hide();
    ButtonClose->setDefault(true);
    buttons->addWidget(ButtonHelp);
    buttons->addWidget(ButtonDownload);
    buttons->addWidget(ButtonS57Folders);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, ButtonHelp, &QPushButton::click);
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHTMLHelper().HelpContext(HelpContextChartManager); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonDownload, &QPushButton::clicked, this, &TFormChartManager::ButtonDownloadClick);
    connect(ButtonS57Folders, &QPushButton::clicked, this, &TFormChartManager::ButtonS57FoldersClick);
    connect(ListViewCharts, &QTreeWidget::itemChanged, this, &TFormChartManager::ItemChanged);
    // The dispatcher calls back with this form as data; the destructor unsubscribes the same pair.
    if (FServices.Dispatcher) FServices.Dispatcher->Subscribe(&TFormChartManager::RepaintOnNotification, this);
    // The selection is read before BuildTree and ApplyCheckStates, which set the checks from it.
    if (FManager) FManager->GetSelectedCharts(FSelectedCharts, FViewerIndex);
    RestorePlacement();
    UpdateTexts();
    BuildTree();
    ApplyCheckStates(baseMapOn);
    UpdateCounts();
    ScaleConstraints();
}

TFormChartManager::~TFormChartManager() {
    // The list empties as the window's children go, its heading among them.
    ListProblems->model()->disconnect(this);
    if (FServices.Dispatcher) FServices.Dispatcher->Unsubscribe(&TFormChartManager::RepaintOnNotification, this);
    int32_t err = 0;
    // Only maximised or 0 is stored here; the normal size is stored by WritePlacement on close.
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, Key, RegName(u"State"),
                    isMaximized() ? int(Qt::WindowMaximized) : 0, err);
    ObjectDelete(FSelectedCharts);
    ObjectDelete(FNewlySelectedCharts);
}

void TFormChartManager::UpdateTexts() {
    setWindowTitle(FTitle.isEmpty() ? LanguageText(TextCaption) : LanguageText(TextCaption) + QStringLiteral(" - ") + FTitle);
    ButtonClose->setText(LanguageText(TextClose));
    ButtonHelp->setText(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"));
    ButtonDownload->setText(LanguageText(TextDownload));
    ButtonS57Folders->setText(LanguageText(TextS57Folders));
    LabelChartsTotal->setText(LanguageText(TextTotal) + u':');
    LabelChartsSelected->setText(LanguageText(TextSelected) + u':');
    LabelENCDownload->setText(LanguageText(TextENCDownload));
    // The header order must match the ChartManagerColumn values used for setText: Charts, TC,
    // Count, Scale, Updated.
    ListViewCharts->setHeaderLabels({LanguageText(TextCharts), QStringLiteral("TC"), LanguageText(TextCount),
                                     LanguageText(TextScale), LanguageText(TextUpdated)});
}

// A null item gives -1, a kind that no row has.
int TFormChartManager::RowKind(const QTreeWidgetItem *item) { return item ? item->data(0, KindRole).toInt() : -1; }

void TFormChartManager::BuildTree() {
    // FUpdating mutes ItemChanged while MakeCheckable sets initial states. Sorting is off while
    // rows are added, so new rows stay where AddRow put them.
    FUpdating = true;
    ListViewCharts->setSortingEnabled(false);
    ListViewCharts->clear();
    // The index lists are cleared with the tree, so the indices stored in new rows start again at
    // 0.
    FRasterRows.clear();
    FChartRows.clear();
    QTreeWidgetItem *root = ListViewCharts->invisibleRootItem();
    QTreeWidgetItem *baseMap = AddRow(root, ChartManagerRow::BaseMap, BaseMapName);
    MakeCheckable(baseMap, false);
    AddRow(baseMap, ChartManagerRow::Attribution, Wrapped(Attribution, ListViewCharts->fontMetrics(), 560))
        ->setToolTip(0, Attribution);
    if (FManager) {
        AddProducts();
        AddS57Charts();
    }
    ListProblemsOfManager();
    // Only the base map at top level means no product or S57 group was added. A placeholder row is
    // shown, and the expand marks are hidden.
    const bool empty = root->childCount() == 1;
    if (empty) AddRow(root, ChartManagerRow::NoCharts, LanguageText(TextNoCharts));
    ListViewCharts->setRootIsDecorated(!empty);
    for (QTreeWidgetItemIterator it(ListViewCharts); *it; ++it) {
        const int kind = RowKind(*it);
        // Heading rows (products, the S57 group and the placeholder) are shown bold.
        if (kind == ChartManagerRow::NoCharts || kind == ChartManagerRow::Product || kind == ChartManagerRow::S57Group) {
            QFont font = (*it)->font(0);
            font.setBold(true);
            (*it)->setFont(0, font);
        }
        // The wrapped attribution spans all columns so its lines are not cut at the Charts column
        // width.
        if (kind == ChartManagerRow::Attribution) (*it)->setFirstColumnSpanned(true);
    }
    ListViewCharts->setSortingEnabled(true);
    // Sorting is turned on only after all rows exist, so every level is sorted once by the Charts
    // text.
    ListViewCharts->sortByColumn(ChartManagerColumn::Charts, Qt::AscendingOrder);
    FUpdating = false;
    UpdateCounts();
}

void TFormChartManager::AddProducts() {
    QTreeWidgetItem *root = ListViewCharts->invisibleRootItem();
    // Products, sets and entries are walked from last to first; the final order comes from the
    // sort.
    for (int32_t p = FManager->GetProductCount() - 1; p >= 0; --p) {
        IChartProduct *product = FManager->GetProduct(p);
        QTreeWidgetItem *productRow = AddRow(root, ChartManagerRow::Product, ProductText(product->GetInfo()));
        int productCount = 0;
        for (int32_t s = product->GetChartSetCount() - 1; s >= 0; --s) {
            IChartSet *set = product->GetChartSet(s);
            // Inactive sets get no row at all.
            if (!set->IsActive()) continue;
            const QString title = ChartSetGetTitle(set);
            QTreeWidgetItem *setRow =
                AddRow(productRow, ChartManagerRow::ChartSet, title.isEmpty() ? ChartSetGetCode(set) : title);
            for (int32_t e = set->GetEntryCount() - 1; e >= 0; --e) {
                IChartCatalogueEntry *entry = set->GetEntry(e);
                // Entries without a raster chart are skipped, which can leave a set row empty.
                IRasterChart *raster = entry ? entry->GetCatalogueObject()->GetRasterChart() : nullptr;
                if (!raster) continue;
                // The index is the list size before the push, so it names the GUID pushed on the
                // next line.
                QTreeWidgetItem *row = AddRow(setRow, ChartManagerRow::RasterChart, ChartDisplayName(raster),
                                              int(FRasterRows.size()));
                FRasterRows.push_back(*raster->GetInfo()->GetGUID());
                MakeCheckable(row, false);
                row->setText(ChartManagerColumn::Scale, RasterChartInfoGetOriginalScale(raster->GetInfo()));
                IRasterChartUpdateInfo *update = raster->GetUpdateInfo();
                const TDateTime updated = update ? update->GetUpdateTime() : 0.0;
                // An update time is shown in local time. Without one, the catalogue entry's date
                // is used.
                const TDateTime shown = updated != 0.0 ? GetLocalDateTime(updated) : entry->GetDate();
                // A chart without any date shows none rather than the calendar's day zero.
                if (shown != 0.0) row->setText(ChartManagerColumn::Updated, DateText(shown, true));
            }
            // Deleting the item removes it from its product row, so empty sets vanish from the
            // tree.
            if (setRow->childCount() == 0) {
                delete setRow;
                continue;
            }
            MakeCheckable(setRow, true);
            // The set's own chart count is used when it has info, so it can exceed the rows shown.
            // The product count sums these set counts.
            const int count = set->GetInfo() ? set->GetInfo()->GetChartCount() : setRow->childCount();
            setRow->setText(ChartManagerColumn::Count, QString::number(count));
            productCount += count;
        }
        // A product with no remaining set rows is removed the same way.
        if (productRow->childCount() == 0) {
            delete productRow;
            continue;
        }
        MakeCheckable(productRow, true);
        productRow->setText(ChartManagerColumn::Count, QString::number(productCount));
    }
}

// Charts are walked in the manager's order. A folder row starts whenever the folder key changes
// from the previous chart, so charts of one folder interrupted by another get two rows.
void TFormChartManager::AddS57Charts() {
    QTreeWidgetItem *group = nullptr;
    QTreeWidgetItem *folderRow = nullptr;
    QString lastChartFolder;
    TS57FolderHit folder;
    bool first = true;
    for (int32_t i = 0; i < FManager->GetChartCount(); ++i) {
        IChart *chart = FManager->GetChart(i);
        // Hidden charts are skipped. The group is made on the first chart shown, so a manager with
        // none adds no S57 group.
        if (!chart || chart->IsHiddenInManager()) continue;
        if (!group)
            group = AddRow(ListViewCharts->invisibleRootItem(), ChartManagerRow::S57Group, LanguageText(TextS57Charts));
        const QString chartFolder = ChartGetFolder(chart);
        // The folder lookup runs only when the chart's folder differs from the previous chart's.
        if (first || chartFolder != lastChartFolder) {
            const TS57FolderHit hit = FindS57Folder(FManager, chartFolder);
            // Charts outside every listed folder are grouped by their own folder.
            const QString key = hit.Index >= 0 ? hit.Folder : chartFolder;
            const QString lastKey = folder.Index >= 0 ? folder.Folder : lastChartFolder;
            // An excluded folder gets no row; its charts are then skipped below.
            if (!hit.Excluded && (first || key != lastKey || !folderRow)) {
                // The folder label is shortened to fit 270 pixels; the tooltip keeps the full
                // path.
                const QString shown = ShortenFileName(chartFolder, ListViewCharts->fontMetrics(), 270);
                folderRow = AddRow(group, ChartManagerRow::S57Folder, shown);
                folderRow->setToolTip(0, hit.IsIENCSet ? chartFolder + u'\n' + hit.Identity : chartFolder);
                folderRow->setText(ChartManagerColumn::TC, hit.Identity);
                MakeCheckable(folderRow, true);
            }
            folder = hit;
            lastChartFolder = chartFolder;
            first = false;
        }
        if (folder.Excluded) continue;
        // completeBaseName drops only the last suffix of the file name.
        QTreeWidgetItem *row = AddRow(folderRow, ChartManagerRow::S57Chart,
                                      QFileInfo(ChartGetFileName(chart)).completeBaseName(), int(FChartRows.size()));
        FChartRows.emplace_back(chart);
        MakeCheckable(row, false);
        row->setText(ChartManagerColumn::Scale, QStringLiteral("1:") + QString::number(chart->GetScale()));
        row->setText(ChartManagerColumn::Updated, DateText(chart->GetIssueDate(), false));
    }
    if (!group) return;
    // Folder rows with no charts are deleted from the end, so the indices still to be visited do
    // not shift.
    for (int i = group->childCount() - 1; i >= 0; --i)
        if (group->child(i)->childCount() == 0) delete group->child(i);
    if (group->childCount() == 0) {
        delete group;
        return;
    }
    MakeCheckable(group, true);
    // The group shows all charts under it, and each folder row shows its direct children.
    group->setText(ChartManagerColumn::Count, QString::number(ChildCharts(group)));
    for (int i = 0; i < group->childCount(); ++i)
        group->child(i)->setText(ChartManagerColumn::Count, QString::number(group->child(i)->childCount()));
}

void TFormChartManager::ApplyCheckStates(bool baseMapOn) {
    FUpdating = true;
    // One bit per viewer: viewer 2 gives mask 4.
    const uint32_t mask = 1u << FViewerIndex;
    for (QTreeWidgetItemIterator it(ListViewCharts); *it; ++it) {
        QTreeWidgetItem *row = *it;
        bool on = false;
        switch (RowKind(row)) {
        case ChartManagerRow::RasterChart:
            on = FSelectedCharts->Contains(FRasterRows[size_t(RowChart(row))]);
            break;
        case ChartManagerRow::S57Chart:
            // A null chart leaves its row unchecked.
            if (IChart *chart = FChartRows[size_t(RowChart(row))]) on = chart->IsVisibleIn(mask);
            break;
        case ChartManagerRow::BaseMap: on = baseMapOn; break;
        // Product, set, group and folder rows are left to auto-tristate, which derives them from
        // their children.
        default: continue;
        }
        row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    FUpdating = false;
}

bool TFormChartManager::BaseMapOn() const {
    for (int i = 0; i < ListViewCharts->topLevelItemCount(); ++i)
        if (RowKind(ListViewCharts->topLevelItem(i)) == ChartManagerRow::BaseMap)
            return ListViewCharts->topLevelItem(i)->checkState(0) == Qt::Checked;
    return false;
}

void TFormChartManager::ItemChanged(QTreeWidgetItem *item, int column) {
    // Only check changes in column 0 count. A parent's check reaches each child as its own
    // itemChanged, handled here as a leaf.
    if (FUpdating || column != 0) return;
    const bool on = item->checkState(0) == Qt::Checked;
    const int kind = RowKind(item);
    if (kind == ChartManagerRow::RasterChart) {
        const TGUID guid = FRasterRows[size_t(RowChart(item))];
        // Signals that leave the selection as it was (a text change, or a repeat) end here without
        // marking a change.
        if (FSelectedCharts->Contains(guid) == on) return;
        if (on) {
            FSelectedCharts->Add(guid);
            // Only raster charts are tracked as newly selected; both sets lose the GUID on
            // uncheck.
            FNewlySelectedCharts->Add(guid);
        } else {
            FSelectedCharts->Remove(guid);
            FNewlySelectedCharts->Remove(guid);
        }
    } else if (kind == ChartManagerRow::S57Chart) {
        IChart *chart = FChartRows[size_t(RowChart(item))];
        if (!chart) return;  // freed by its manager since the row was made
        // Visibility is compared in the same bit mask form that ApplyCheckStates reads.
        if (chart->IsVisibleIn(1u << FViewerIndex) == on) return;
        chart->SetVisibleInViewer(FViewerIndex, on);
        if (on)
            FSelectedCharts->Add(*chart->GetGUID());
        else
            FSelectedCharts->Remove(*chart->GetGUID());
    } else {
        return;
    }
    // FChanged is set only when the selection really changed; Execute reports it to the caller.
    FChanged = true;
    // The count follows every check; a stale figure would misreport what the viewer shows.
    UpdateCounts();
}

void TFormChartManager::UpdateCounts() {
    // The total is the manager's raster count plus its chart count, not the number of rows in the
    // tree.
    const int total = FManager ? FManager->GetRasterChartCount() + FManager->GetChartCount() : 0;
    LabelChartsTotalValue->setText(u' ' + QString::number(total) + u' ');
    LabelChartsSelectedValue->setText(u' ' + QString::number(FSelectedCharts->GetCount()) + u' ');
}

void TFormChartManager::WritePlacement() {
    int32_t err = 0;
    // A maximised window keeps its stored normal size, so leaving maximised state later restores
    // that size.
    if (isMaximized()) return;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Width"), width(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Height"), height(), err);
}

void TFormChartManager::ListProblemsOfManager() {
    ListProblems->clear();
    const int32_t count = FManager ? FManager->GetProblemCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        TStrWOut file, message;
        // A problem that the manager cannot report is skipped.
        if (!FManager->GetProblem(i, file.get(), message.get())) continue;
        const QString name = QDir::toNativeSeparators(file.Text());
        // A refused file's reason names it already.
        const QString text = message.Text().contains(name) || name.isEmpty() ? message.Text()
                                                                             : name + QStringLiteral(": ") + message.Text();
        auto *row = new QListWidgetItem(text, ListProblems);
        row->setToolTip(name);
    }
    ShowProblemsHeading();
}

void TFormChartManager::ShowProblemsHeading() {
    // The %1 in the heading takes the row count. Heading and list are both hidden while the list
    // is empty.
    LabelProblems->setText(LanguageText(TextProblems).arg(ListProblems->count()));
    LabelProblems->setVisible(ListProblems->count() > 0);
    ListProblems->setVisible(ListProblems->count() > 0);
}

void TFormChartManager::ManagerGone() {
    // The rows name the old manager's charts: none may stay to be read.
    FUpdating = true;
    ListViewCharts->clear();
    ListProblems->clear();
    FRasterRows.clear();
    FChartRows.clear();
    FUpdating = false;
    // Download and S57 folders both work on the manager, so both are disabled.
    for (QPushButton *b : {ButtonDownload, ButtonS57Folders}) b->setEnabled(false);
    // The message and the rejection are handed to FManagerGone.Post rather than run inside this
    // call.
    FManagerGone.Post(this, [this] {
        MsgBox(LanguageText(TextChartsReloaded), mtInformation, MsgButtons({mbOK}));
        reject();
    });
}

void TFormChartManager::done(int result) {
    if (FManager) {
        // The selection is written back on every close, by Close, by reject or by any other path
        // through done.
        FManager->SetSelectedCharts(FViewerIndex, FSelectedCharts);
        FManager->SetNewlySelectedCharts(FViewerIndex, FNewlySelectedCharts);
    }
    WritePlacement();
    TFormScaled::done(result);
}

TFormChartManager::TPrompter TFormChartManager::SetPrompter(TPrompter prompter) {
    // The old prompter is returned, so a caller that sets one can put the previous one back.
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

// A set prompter decides how the form is shown and what it returns; otherwise the form runs
// modally.
int TFormChartManager::Prompt(TFormChartManager &form) { return Prompter() ? Prompter()(form) : form.exec(); }

void TFormChartManager::Execute(IChartManager *manager, const QString &title, int32_t viewerIndex, bool &changed,
                                bool &baseMapOn, int32_t /*mode*/, const TChartManagerServices &services,
                                bool openDownload) {
    TFormChartManager form(manager, viewerIndex, title, baseMapOn, nullptr, services);
    // With openDownload the download wizard runs before the dialog is shown, and the tree is
    // rebuilt after it.
    if (openDownload) form.ButtonDownloadClick();
    Prompt(form);
    baseMapOn = form.BaseMapOn();
    // changed is only ever raised, so a caller's earlier true survives a dialog that changed
    // nothing.
    changed = changed || form.Changed();
}

bool TFormChartManager::Execute(IChartManager *manager, int32_t viewerIndex, const QString &title, bool &baseMapOn) {
    bool changed = false;
    // Runs with default-constructed services and without opening the download wizard.
    Execute(manager, title, viewerIndex, changed, baseMapOn, 0, {});
    return changed;
}

void TFormChartManager::RestorePlacement() {
    const int width = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Width"), minimumWidth());
    const int height = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"Height"), minimumHeight());
    // A stored size below the minimum is raised to it. The dialog is then centred on the primary
    // screen, when there is one.
    resize(qMax(width, minimumWidth()), qMax(height, minimumHeight()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A dialog that opened minimised could not be seen: it comes back normal.
    if (RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"State"), 0) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);
}

void TFormChartManager::RepaintOnNotification(void *data, TNavNotification *n) {
    // Only completed account requests cause a repaint of the tree; data is the form given to
    // Subscribe.
    if (n->Code != NavNotify::AccountRequestDone) return;
    static_cast<TFormChartManager *>(data)->ListViewCharts->viewport()->update();
}

void TFormChartManager::RebuildKeepingBaseMap() {
    // The base map state is read before BuildTree clears the tree. The selection is then read
    // again from the manager, replacing the set this dialog held.
    const bool baseMap = BaseMapOn();
    if (FManager) FManager->GetSelectedCharts(FSelectedCharts, FViewerIndex);
    BuildTree();
    ApplyCheckStates(baseMap);
}

void TFormChartManager::ButtonDownloadClick() {
    // The guard applies when Execute calls this with openDownload while the button is disabled.
    if (!ButtonDownload->isEnabled()) return;
    TFormWizardInstallCharts::Execute(FManager, FServices.Account, FServices.Dispatcher);
    // Sets may have come or gone: the viewer has to look again.
    FChanged = true;
    RebuildKeepingBaseMap();
}

void TFormChartManager::ButtonS57FoldersClick() {
    if (!FManager) return;
    // A copy of the folder list is edited in the folder dialog, then applied to the manager.
    TS57ChartFolderList list = S57FolderListFromManager(FManager);
    TFormS57ChartFolderManager::Execute(list, FServices.Dispatcher, FServices.Account, FServices.SailingAreas);
    // The dialog is disabled while the list is applied. The tree is rebuilt only when applying
    // reports a change.
    setEnabled(false);
    const bool changed = ApplyS57FolderList(FManager, list, FServices.S57Registrar, FServices.S52Library, this);
    setEnabled(true);
    if (!changed) return;
    FChanged = true;
    RebuildKeepingBaseMap();
}
