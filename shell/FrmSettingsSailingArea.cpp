/*
 * Edits which inland countries make up the IENC sailing area and where the S57 chart set folder
 * lies. A one-column tree model shows a root row with one checkable child per country; the checked
 * countries live in a 16-bit mask, and each index's internal id is its kind: a country's position
 * in the table, or RootKind for the root. The model keeps the countries in name order for the
 * current language, so that order changes whenever the language does. The dialog stores the folder
 * itself on OK, while Execute hands the chosen mask back to the caller and to the environment.
 */
#include "shell/FrmSettingsSailingArea.h"

#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvDialogs.h"
#include "base/platform/KvShell.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegCharts.h"
#include "base/settings/KvRegRoutes.h"
#include "base/strings/KvStrUtils.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvFiles.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWebServices.h>

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

namespace Txt {
// Each table holds eight texts, one per language, and every table lists its languages in the same
// order.
const TLanguageStrings SailingArea = {
    "IENC Sailing area",        "IENC-vaargebied",          "IENC-Fahrgebiet",
    "Zone de navigation IENC",  "Zona de navegación IENC",  "Area di navigazione IENC",
    "IENC-sejlområde",          "IENC-fartområde"};
const TLanguageStrings Browse = {"Browse...",   "Bladeren...", "Durchsuchen...", "Parcourir...",
                                 "Examinar...", "Sfoglia...",  "Gennemse...",    "Bläddra..."};
const TLanguageStrings AutoUpdates = {"Update charts automatically",
                                      "Kaarten automatisch bijwerken",
                                      "Karten automatisch aktualisieren",
                                      "Mettre à jour les cartes automatiquement",
                                      "Actualizar cartas automáticamente",
                                      "Aggiorna le carte automaticamente",
                                      "Opdater kort automatisk",
                                      "Uppdatera sjökort automatiskt"};
const TLanguageStrings BaseFolder = {"Base folder",  "Basismap",         "Basisordner",
                                     "Dossier de base", "Carpeta base", "Cartella di base",
                                     "Basismappe",   "Basmapp"};
const TLanguageStrings BrowseTitle = {"Select the S57 chart set folder",
                                      "Kies de map van de S57-kaartset",
                                      "Ordner des S57-Kartensatzes auswählen",
                                      "Sélectionnez le dossier du jeu de cartes S57",
                                      "Seleccione la carpeta del conjunto de cartas S57",
                                      "Selezionare la cartella del set di carte S57",
                                      "Vælg mappen med S57-kortsættet",
                                      "Välj mappen för S57-sjökortsuppsättningen"};
}  // namespace Txt

// A country's name in each language, plus the position of its bit in the area mask.
struct TCountry {
    TLanguageStrings Name;
    int Bit;
};

// In the order the tree adds them (the kind); the bit is the country's in the set.
const TCountry Countries[] = {
    {{"Austria", "Oostenrijk", "Österreich", "Autriche", "Austria", "Austria", "Østrig",
      "Österrike"},
     SailingArea::Austria},
    {{"Belgium", "België", "Belgien", "Belgique", "Bélgica", "Belgio", "Belgien", "Belgien"},
     SailingArea::Belgium},
    {{"Bulgaria", "Bulgarije", "Bulgarien", "Bulgarie", "Bulgaria", "Bulgaria", "Bulgarien",
      "Bulgarien"},
     SailingArea::Bulgaria},
    {{"Switzerland", "Zwitserland", "Schweiz", "Suisse", "Suiza", "Svizzera", "Schweiz",
      "Schweiz"},
     SailingArea::Switzerland},
    {{"Czech Republic", "Tsjechië", "Tschechien", "République tchèque", "República Checa",
      "Repubblica Ceca", "Tjekkiet", "Tjeckien"},
     SailingArea::CzechRepublic},
    {{"Germany", "Duitsland", "Deutschland", "Allemagne", "Alemania", "Germania", "Tyskland",
      "Tyskland"},
     SailingArea::Germany},
    {{"France", "Frankrijk", "Frankreich", "France", "Francia", "Francia", "Frankrig",
      "Frankrike"},
     SailingArea::France},
    {{"Hungary", "Hongarije", "Ungarn", "Hongrie", "Hungría", "Ungheria", "Ungarn", "Ungern"},
     SailingArea::Hungary},
    {{"Croatia", "Kroatië", "Kroatien", "Croatie", "Croacia", "Croazia", "Kroatien",
      "Kroatien"},
     SailingArea::Croatia},
    {{"Netherlands", "Nederland", "Niederlande", "Pays-Bas", "Países Bajos", "Paesi Bassi",
      "Holland", "Nederländerna"},
     SailingArea::Netherlands},
    {{"Poland", "Polen", "Polen", "Pologne", "Polonia", "Polonia", "Polen", "Polen"},
     SailingArea::Poland},
    {{"Romania", "Roemenië", "Rumänien", "Roumanie", "Rumanía", "Romania", "Rumænien",
      "Rumänien"},
     SailingArea::Romania},
    {{"Serbia", "Servië", "Serbien", "Serbie", "Serbia", "Serbia", "Serbien", "Serbien"},
     SailingArea::Serbia},
    {{"Slovakia", "Slowakije", "Slowakei", "Slovaquie", "Eslovaquia", "Slovacchia",
      "Slovakiet", "Slovakien"},
     SailingArea::Slovakia},
};
constexpr int CountryCount = int(std::size(Countries));
// Ties the table size to RootKind, so the root's kind is one past the last country and can never
// collide with a country's index.
static_assert(CountryCount == TSailingAreaModel::RootKind);

const TLanguageStrings RootName = {"All available inland Europe",
                                   "Alle beschikbare binnenwateren van Europa",
                                   "Alle verfügbaren Binnengewässer Europas",
                                   "Toutes les voies navigables d'Europe disponibles",
                                   "Todas las vías navegables de Europa disponibles",
                                   "Tutte le acque interne europee disponibili",
                                   "Alle tilgængelige indre vandveje i Europa",
                                   "Alla tillgängliga inre vattenvägar i Europa"};

// The low 14 bits. The constructor masks the incoming set with it, and the root counts as fully
// checked only when the set equals it exactly.
constexpr uint16_t AllCountries = 0x3FFF;
// Execute checks whether this key exists before deciding whether to hand the set on.
const QString KeySailingArea = QStringLiteral("Desktop\\SailingArea");

}  // namespace

// ---- model -------------------------------------------------------------------------------

int TSailingAreaModel::Bit(int kind) {
    // Indexes the table directly, so it is valid only for country kinds; the root has no bit.
    return Countries[kind].Bit;
}

QString TSailingAreaModel::Name(int kind) {
    return LanguageText(kind == RootKind ? RootName : Countries[kind].Name);
}

TSailingAreaModel::TSailingAreaModel(uint16_t areas, QObject *parent)
    : QAbstractItemModel(parent), FAreas(areas & AllCountries) {
    // The order starts as table order; SetLanguage then sorts it by name.
    for (int kind = 0; kind < CountryCount; ++kind) FOrder.push_back(kind);
    SetLanguage();
}

// Re-sorting moves countries to new rows. The layout signals, together with the persistent-index
// remapping, keep the view's selection and current item on the same country rather than on the
// same row.
void TSailingAreaModel::SetLanguage() {
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> kinds;
    // A persistent index's internal id is its kind, so the kind survives the re-sort and is used
    // to rebuild the index at its new row.
    for (const QModelIndex &i : before) kinds.push_back(int(i.internalId()));
    // A stable sort keeps the previous relative order of names that compare equal when case is
    // ignored.
    std::stable_sort(FOrder.begin(), FOrder.end(), [](int a, int b) {
        return QString::compare(Name(a), Name(b), Qt::CaseInsensitive) < 0;
    });
    QModelIndexList after;
    for (int kind : kinds) after << (kind == RootKind ? RootIndex() : CountryIndex(kind));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

QModelIndex TSailingAreaModel::CountryIndex(int kind) const {
    // Linear search over the 14 kinds. It returns an invalid index for the root kind or an unknown
    // kind, because neither appears in the order.
    const auto it = std::find(FOrder.begin(), FOrder.end(), kind);
    if (it == FOrder.end()) return {};
    return createIndex(int(it - FOrder.begin()), 0, quintptr(kind));
}

QModelIndex TSailingAreaModel::index(int row, int column, const QModelIndex &parent) const {
    if (column != 0 || row < 0) return {};
    // There is exactly one top-level row, the root; any other top-level row is invalid.
    if (!parent.isValid()) return row == 0 ? RootIndex() : QModelIndex();
    // Only the root has children, and only rows below CountryCount exist under it.
    if (parent.internalId() != RootKind || row >= CountryCount) return {};
    // The row maps through the sorted order to a kind. For example, after an English sort row 0 is
    // Austria, so its internal id is Austria's table position.
    return createIndex(row, 0, quintptr(FOrder[size_t(row)]));
}

QModelIndex TSailingAreaModel::parent(const QModelIndex &child) const {
    // The root and invalid indexes have no parent; every country has the root as its parent.
    if (!child.isValid() || child.internalId() == RootKind) return {};
    return RootIndex();
}

int TSailingAreaModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid()) return 1;
    // The root has CountryCount children; countries have none.
    if (parent.column() == 0 && parent.internalId() == RootKind) return CountryCount;
    return 0;
}

int TSailingAreaModel::columnCount(const QModelIndex &) const {
    return 1;
}

Qt::CheckState TSailingAreaModel::RootState() const {
    // The root's state is derived from the mask. For example, 0 gives unchecked, 0x3FFF gives
    // checked, and a single bit such as 0x0001 gives partially checked.
    if (FAreas == 0) return Qt::Unchecked;
    return FAreas == AllCountries ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant TSailingAreaModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    const int kind = int(index.internalId());
    if (role == Qt::DisplayRole) return Name(kind);
    if (role == Qt::CheckStateRole) {
        if (kind == RootKind) return RootState();
        return (FAreas & (1u << Bit(kind))) ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

bool TSailingAreaModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    const int kind = int(index.internalId());
    // Any value other than Unchecked counts as on, PartiallyChecked included.
    const bool on = value.toInt() != Qt::Unchecked;
    if (kind == RootKind) {
        // A click on a partly checked root checks everything, as the tree's tri-state does.
        FAreas = on ? AllCountries : 0;
        // A root change rewrites every country's bit, so all rows from 0 to CountryCount - 1 under
        // the root are reported as changed.
        emit dataChanged(this->index(0, 0, RootIndex()),
                         this->index(CountryCount - 1, 0, RootIndex()), {Qt::CheckStateRole});
    } else {
        const uint16_t bit = uint16_t(1u << Bit(kind));
        FAreas = on ? (FAreas | bit) : (FAreas & ~bit);
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    const QModelIndex root = RootIndex();
    // The root's state follows from the mask, so every change, whether to a country or to the
    // root, also repaints the root.
    emit dataChanged(root, root, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TSailingAreaModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // No auto-tristate flag is set; the root's partial state comes only from RootState.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// ---- dialog ------------------------------------------------------------------------------

TFormSettingsSailingArea::TFormSettingsSailingArea(TMarivoNavEnv &env, uint16_t areas,
                                                   QWidget *parent)
    : TFormSettingsDialog(4015, parent), LabelSailingArea(SettingsHeading(this)),
      ListView(new QTreeView(this)), LabelS57ChartFolder(new QLabel(this)),
      EditS57ChartFolder(new QLineEdit(this)), ButtonBrowse(new QPushButton(this)),
      CheckAutoUpdates(new QCheckBox(this)), FEnv(env),
      FModel(new TSailingAreaModel(areas, this)) {
    // Drops the fixed-size hint so the dialog can be resized above its minimum.
    setWindowFlags(windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint);
    setMinimumSize(459, 500);
    // The download client answers through the dispatcher; the dialog asks it nothing, so
    // its handler has nothing to do, but the client lives as long as the dialog.
    FDispatcher = FEnv.CoreEnv->GetDispatcher();
    FChartCheck = CreateS57ChartCheck(FDispatcher, QString(), MakeVersion(1, 0, 0, 0));
    // Paired with the Unsubscribe in the destructor.
    FDispatcher->Subscribe(&TFormSettingsSailingArea::DispatcherHandler, this);
    // The folder at opening is kept so that CloseQuery writes only a changed folder.
    FLoadedFolder = GetIENCFolder(DefaultIENCFolder());
    EditS57ChartFolder->setText(FLoadedFolder);
    // Read-only, so the folder changes only through Browse.
    EditS57ChartFolder->setReadOnly(true);
    // Its state was never kept, so it is not offered.
    CheckAutoUpdates->hide();

    ListView->setModel(FModel);
    ListView->setHeaderHidden(true);
    ListView->setUniformRowHeights(true);
    ListView->setStyleSheet(QStringLiteral("QTreeView::item { height: 22px; }"));
    // Expands the root so the countries show without a click.
    ListView->expand(FModel->RootIndex());
    // Without this, Enter could press Browse instead of the dialog's default button.
    ButtonBrowse->setAutoDefault(false);
    connect(ButtonBrowse, &QPushButton::clicked, this,
            &TFormSettingsSailingArea::ButtonBrowseClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelSailingArea);
    layout->addWidget(ListView, 1);
    auto *folder = new QHBoxLayout;
    folder->addWidget(LabelS57ChartFolder);
    folder->addWidget(EditS57ChartFolder, 1);
    folder->addWidget(ButtonBrowse);
    layout->addLayout(folder);
    layout->addWidget(CheckAutoUpdates);
    layout->addLayout(ButtonRow());
    // Runs after all the widgets exist, because it sets their captions and sorts the model for the
    // current language.
    SetLanguage();
    ScaleConstraints();
}

TFormSettingsSailingArea::~TFormSettingsSailingArea() {
    // Unsubscribes before the client is deleted, so that the handler is no longer registered with
    // the dispatcher once this dialog is gone.
    FDispatcher->Unsubscribe(&TFormSettingsSailingArea::DispatcherHandler, this);
    ObjectDelete(FChartCheck);
}

QString TFormSettingsSailingArea::DefaultIENCFolder() {
    QString documents;
    GetSpecialFolderPath(KvSpecialFolder::Documents, documents);
    // The library gives the folder without a closing separator: without one added here the
    // default would be a sibling named "…DocumentsIENC".
    if (!documents.isEmpty() && !documents.endsWith(QLatin1Char('/')))
        documents += QLatin1Char('/');
    // For example, "/home/user/Documents" becomes "/home/user/Documents/IENC/"; an empty documents
    // path gives the relative "IENC/".
    return documents + QStringLiteral("IENC/");
}

void TFormSettingsSailingArea::SetLanguage() {
    setWindowTitle(LanguageText(Txt::SailingArea));
    LabelSailingArea->setText(LanguageText(Txt::SailingArea));
    ButtonBrowse->setText(LanguageText(Txt::Browse));
    CheckAutoUpdates->setText(LanguageText(Txt::AutoUpdates));
    LabelS57ChartFolder->setText(ColonCaption(Txt::BaseFolder));
    SetButtonCaptions();
    FModel->SetLanguage();
}

void TFormSettingsSailingArea::ButtonBrowseClick() {
    TBrowseFolderDialog dialog;
    // Browsing starts at the folder currently shown, which is the loaded one or the last folder
    // picked.
    dialog.Folder = EditS57ChartFolder->text();
    dialog.Kind = bkSave;
    dialog.Title = LanguageText(Txt::BrowseTitle);
    // A cancelled browse leaves the shown folder as it was.
    if (dialog.Execute()) EditS57ChartFolder->setText(dialog.Folder);
}

// Runs on both OK and Cancel; only OK with a changed folder writes anything.
void TFormSettingsSailingArea::CloseQuery(bool ok) {
    // A folder chosen and then cancelled is not kept.
    if (ok && EditS57ChartFolder->text() != FLoadedFolder)
        SetIENCFolder(EditS57ChartFolder->text());
}

void TFormSettingsSailingArea::DispatcherHandler(void *, TNavNotification *) {
    // The client's completion (134) among others: nothing of it is shown here.
}

bool TFormSettingsSailingArea::Execute(TMarivoNavEnv &env, uint16_t &areas, QWidget *parent) {
    TFormSettingsSailingArea form(env, areas, parent);
    // Runs the dialog modally, or through a prompter registered for this form type if there is
    // one. Anything other than Accepted leaves areas untouched.
    if (Run(form, TSettingsPrompter<TFormSettingsSailingArea>::Get()) != QDialog::Accepted) return false;
    const uint16_t chosen = form.CollectCountries();
    // The set is also handed on when the registry key is missing, so a first OK stores even an
    // unchanged set. For example, areas 0x3FFF kept as 0x3FFF with no key is still written.
    if (chosen != areas || !RegKeyExists(GetAppReg(), AppRegRoot::Product, KeySailingArea)) {
        // The caller's mask changes only in this branch, yet any accepted close returns true, even
        // when nothing changed.
        areas = chosen;
        env.SetSailingAreas(chosen);
    }
    return true;
}
