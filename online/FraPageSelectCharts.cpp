/*
 * Shows the items on offer from the account as a checkable list, together with the disk space the
 * checked ones need, the default installation folder and the auto-update threshold. CanProceed
 * decides whether the wizard may go on. The owner fills FList through ClearChartSets and
 * AddChartSet and then calls Refresh, which rebuilds the model; each check in the model updates
 * the required space and calls OnChange. The free functions store the default folder in the
 * current user's registry, test a folder for writing, measure free space, and find installed
 * products and chart sets by product number and module bit mask. FFree and FRequired are cached,
 * and CanProceed compares them without recomputing either.
 */
#include "online/FraPageSelectCharts.h"

#include "base/charts/KvCharts.h"
#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "online/InstalledSoftware.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

// Registry key under the current user's root that holds the default chart folder. UpdatesKey,
// under the product root, holds the auto-update threshold.
const QString MakerKey = QStringLiteral("Software\\Korvane\\Marivo");
const QString UpdatesKey = QStringLiteral("Updates");

// Same language order as the other tables.
const TLanguageStrings SDefaultFolder = {"Default installation folder", "Standaard installatiemap",
                                         "Standard-Installationsordner", "Dossier d'installation par d\u00E9faut",
                                         "Carpeta de instalaci\u00F3n predeterminada",
                                         "Cartella di installazione predefinita", "Standardinstallationsmappe",
                                         "Standardinstallationsmapp"};
const TLanguageStrings SAutoUpdate = {"Automatic update up to", "Automatisch bijwerken tot",
                                      "Automatische Aktualisierung bis", "Mise \u00E0 jour automatique jusqu'\u00E0",
                                      "Actualizaci\u00F3n autom\u00E1tica hasta", "Aggiornamento automatico fino a",
                                      "Automatisk opdatering op til", "Automatisk uppdatering upp till"};
const TLanguageStrings SBrowse = {"Browse...", "Bladeren...", "Durchsuchen...", "Parcourir...", "Examinar...",
                                  "Sfoglia...", "Gennemse...", "Bl\u00E4ddra..."};
const TLanguageStrings SMegabyte = {"Megabyte", "Megabyte", "Megabyte", "M\u00E9gaoctet", "Megabyte", "Megabyte",
                                    "Megabyte", "Megabyte"};
const TLanguageStrings SDiskSpaceRequired = {"Disk space required:", "Benodigde schijfruimte:",
                                             "Ben\u00F6tigter Speicherplatz:", "Espace disque requis :",
                                             "Espacio en disco necesario:", "Spazio su disco richiesto:",
                                             "N\u00F8dvendig diskplads:", "Diskutrymme som kr\u00E4vs:"};
const TLanguageStrings SBrowseTitle = {"Select the default chart installation folder",
                                       "Selecteer de standaard installatiemap voor kaarten",
                                       "W\u00E4hlen Sie den Standard-Installationsordner f\u00FCr Karten",
                                       "S\u00E9lectionnez le dossier d'installation des cartes par d\u00E9faut",
                                       "Seleccione la carpeta de instalaci\u00F3n de cartas predeterminada",
                                       "Selezionare la cartella di installazione delle carte predefinita",
                                       "V\u00E6lg standardinstallationsmappen for s\u00F8kort",
                                       "V\u00E4lj standardinstallationsmapp f\u00F6r sj\u00F6kort"};
const TLanguageStrings SCannotWrite = {"Cannot write to chosen folder. Choose another.",
                                       "Kan niet schrijven in de gekozen map. Kies een andere.",
                                       "In den gew\u00E4hlten Ordner kann nicht geschrieben werden. W\u00E4hlen Sie einen anderen.",
                                       "Impossible d'\u00E9crire dans le dossier choisi. Choisissez-en un autre.",
                                       "No se puede escribir en la carpeta elegida. Elija otra.",
                                       "Impossibile scrivere nella cartella scelta. Sceglierne un'altra.",
                                       "Kan ikke skrive til den valgte mappe. V\u00E6lg en anden.",
                                       "Kan inte skriva till den valda mappen. V\u00E4lj en annan."};
const TLanguageStrings SNoSpace = {
    "There is not enough disk space available in the selected folder.\r\n\r\nSelect a different installation location or select fewer charts.",
    "Er is niet genoeg schijfruimte beschikbaar in de geselecteerde map.\r\n\r\nKies een andere installatielocatie of selecteer minder kaarten.",
    "Im gew\u00E4hlten Ordner ist nicht gen\u00FCgend Speicherplatz verf\u00FCgbar.\r\n\r\nW\u00E4hlen Sie einen anderen Installationsort oder weniger Karten.",
    "L'espace disque disponible dans le dossier s\u00E9lectionn\u00E9 est insuffisant.\r\n\r\nChoisissez un autre emplacement ou moins de cartes.",
    "No hay suficiente espacio en disco en la carpeta seleccionada.\r\n\r\nElija otra ubicaci\u00F3n o menos cartas.",
    "Lo spazio su disco nella cartella selezionata non \u00E8 sufficiente.\r\n\r\nScegliere un'altra posizione o meno carte.",
    "Der er ikke nok diskplads i den valgte mappe.\r\n\r\nV\u00E6lg en anden placering eller f\u00E6rre s\u00F8kort.",
    "Det finns inte tillr\u00E4ckligt med diskutrymme i den valda mappen.\r\n\r\nV\u00E4lj en annan plats eller f\u00E4rre sj\u00F6kort."};
const TLanguageStrings SOverwrite = {
    "You have selected one or more products that have been installed already.\r\n\r\nDo you wish to overwrite these?",
    "U heeft een of meer producten geselecteerd die al ge\u00EFnstalleerd zijn.\r\n\r\nWilt u deze overschrijven?",
    "Sie haben ein oder mehrere bereits installierte Produkte ausgew\u00E4hlt.\r\n\r\nM\u00F6chten Sie diese \u00FCberschreiben?",
    "Vous avez s\u00E9lectionn\u00E9 un ou plusieurs produits d\u00E9j\u00E0 install\u00E9s.\r\n\r\nVoulez-vous les remplacer ?",
    "Ha seleccionado uno o m\u00E1s productos ya instalados.\r\n\r\n\u00BFDesea sobrescribirlos?",
    "Sono stati selezionati uno o pi\u00F9 prodotti gi\u00E0 installati.\r\n\r\nSovrascriverli?",
    "Du har valgt et eller flere produkter, der allerede er installeret.\r\n\r\nVil du overskrive dem?",
    "Du har valt en eller flera produkter som redan \u00E4r installerade.\r\n\r\nVill du skriva \u00F6ver dem?"};
const TLanguageStrings SNothingChecked = {
    "No charts checked for installation.\r\n\r\nPlease check at least one product to install before proceeding.",
    "Geen kaarten aangevinkt voor installatie.\r\n\r\nVink ten minste \u00E9\u00E9n product aan om verder te gaan.",
    "Keine Karten zur Installation ausgew\u00E4hlt.\r\n\r\nBitte w\u00E4hlen Sie mindestens ein Produkt aus, bevor Sie fortfahren.",
    "Aucune carte coch\u00E9e pour l'installation.\r\n\r\nCochez au moins un produit avant de continuer.",
    "No se ha marcado ninguna carta para instalar.\r\n\r\nMarque al menos un producto antes de continuar.",
    "Nessuna carta selezionata per l'installazione.\r\n\r\nSelezionare almeno un prodotto prima di procedere.",
    "Ingen s\u00F8kort markeret til installation.\r\n\r\nMarker mindst \u00E9t produkt, f\u00F8r du forts\u00E6tter.",
    "Inga sj\u00F6kort markerade f\u00F6r installation.\r\n\r\nMarkera minst en produkt innan du forts\u00E4tter."};
const TLanguageStrings SPleaseWait = {"Please wait...", "Even geduld...", "Bitte warten...", "Veuillez patienter...",
                                      "Espere, por favor...", "Attendere...", "Vent venligst...", "V\u00E4nta..."};
const TLanguageStrings SGettingCharts = {"Getting charts available for you.", "Uw beschikbare kaarten worden opgehaald.",
                                         "Ihre verf\u00FCgbaren Karten werden abgerufen.",
                                         "R\u00E9cup\u00E9ration des cartes disponibles.",
                                         "Obteniendo las cartas disponibles.", "Recupero delle carte disponibili.",
                                         "Henter dine tilg\u00E6ngelige s\u00F8kort.", "H\u00E4mtar tillg\u00E4ngliga sj\u00F6kort."};
const TLanguageStrings SNoCharts = {"The chosen account does not contain charts that can be downloaded.",
                                    "Het gekozen account bevat geen kaarten die gedownload kunnen worden.",
                                    "Das gew\u00E4hlte Konto enth\u00E4lt keine herunterladbaren Karten.",
                                    "Le compte choisi ne contient aucune carte t\u00E9l\u00E9chargeable.",
                                    "La cuenta elegida no contiene cartas descargables.",
                                    "L'account scelto non contiene carte scaricabili.",
                                    "Den valgte konto indeholder ingen s\u00F8kort, der kan hentes.",
                                    "Det valda kontot inneh\u00E5ller inga sj\u00F6kort som kan h\u00E4mtas."};
const TLanguageStrings SNoChartsHint = {"Choose another account or connect charts to your account.",
                                        "Kies een ander account of koppel kaarten aan uw account.",
                                        "W\u00E4hlen Sie ein anderes Konto oder verbinden Sie Karten mit Ihrem Konto.",
                                        "Choisissez un autre compte ou associez des cartes \u00E0 votre compte.",
                                        "Elija otra cuenta o vincule cartas a su cuenta.",
                                        "Scegliere un altro account o collegare carte al proprio account.",
                                        "V\u00E6lg en anden konto, eller knyt s\u00F8kort til din konto.",
                                        "V\u00E4lj ett annat konto eller koppla sj\u00F6kort till ditt konto."};

// For example, "D:/Charts" becomes "D:/Charts/", while "D:/Charts/" is returned unchanged.
QString WithSlash(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// One prompter per process, kept in a function-local static so SetFolderPrompter can swap it. The
// default opens a folder dialog at the current folder and returns false on cancel, leaving the
// folder untouched.
TFramePageSelectCharts::TFolderPrompter &FolderPrompter() {
    static TFramePageSelectCharts::TFolderPrompter prompter = [](QWidget *owner, QString &folder) {
        const QString chosen = QFileDialog::getExistingDirectory(owner, LanguageText(SBrowseTitle), folder);
        if (chosen.isEmpty()) return false;
        folder = chosen;
        return true;
    };
    return prompter;
}

}  // namespace

// For example, "D:/A/B/C" where only "D:/A" exists yields "D:/A". The loop also stops at the root,
// whose absolutePath is itself, so it ends even when nothing exists.
QString NearestExisting(const QString &path) {
    QString clean = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo::exists(clean) && QFileInfo(clean).absolutePath() != clean) clean = QFileInfo(clean).absolutePath();
    return clean;
}

// A folder that exists is tested by really writing and removing a 4-byte file. A folder that does
// not exist yet is judged by whether its nearest existing ancestor is a writable folder. Empty
// input gives InvalidArgument.
int32_t ChartFolderWriteTest(const QString &folder) {
    if (folder.isEmpty()) return KvErr::InvalidArgument;
    if (!QFileInfo(folder).isDir()) {
        const QFileInfo ancestor(NearestExisting(folder));
        return ancestor.isDir() && ancestor.isWritable() ? KvErr::Ok : KvErr::WriteFailed;
    }
    QFile test(WithSlash(folder) + QLatin1String(ChartFolderTestFile));
    // write returns the number of bytes written and "test" is 4 bytes, so a short write also
    // counts as a failure.
    if (!test.open(QIODevice::WriteOnly) || test.write("test") != 4) return KvErr::WriteFailed;
    test.close();
    test.remove();
    return KvErr::Ok;
}

// The folder is always filled in: a fixed subfolder of the user's documents folder, unless a
// non-empty value is stored in the registry. The returned code is only the write test of that
// folder, so a caller may get a folder together with an error.
int32_t GetDefaultChartFolder(QString &folder) {
    folder = WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
             QStringLiteral("Korvane/Charts/");
    QString stored;
    RegReadStringDef(GetAppReg(), AppRegRoot::CurrentUser, MakerKey, RegName(u"MRC2ChartFolder"), QString(), stored);
    if (!stored.isEmpty()) folder = WithSlash(stored);
    return ChartFolderWriteTest(folder);
}

// The returned code reflects only the write test, not whether the registry value was written.
int32_t SetDefaultChartFolder(const QString &folder) {
    int32_t err = 0;
    // Created when missing: the choice is to be the default of the next run.
    RegWriteString(GetAppReg(), AppRegRoot::CurrentUser, MakerKey, RegName(u"MRC2ChartFolder"), folder, err);
    return ChartFolderWriteTest(folder);
}

// Measured on the volume that holds the nearest existing ancestor, so a folder not yet created
// still gets a figure. An invalid or unready volume gives 0, which makes CanProceed refuse any
// selection that needs space.
int64_t ChartFolderFreeSpace(const QString &folder) {
    const QStorageInfo storage(NearestExisting(folder));
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : 0;
}

// For example, chart set 3 with mask 0x8 is in the mask. Numbers outside 0..63 are never in it,
// which also keeps the shift within 64 bits.
bool ModuleInMask(int32_t chartSetNumber, uint64_t mask) {
    return chartSetNumber >= 0 && chartSetNumber < 64 && (mask & (uint64_t(1) << chartSetNumber)) != 0;
}

// Finds the first installed product with this number; a null manager finds nothing and leaves
// index at -1.
bool FindInstalledProduct(IChartManager *manager, uint32_t productNumber, int32_t &index) {
    index = -1;
    for (int32_t i = 0; manager && i < manager->GetProductCount(); ++i)
        if (manager->GetProduct(i)->GetInfo()->GetProductNumber() == productNumber) {
            index = i;
            return true;
        }
    return false;
}

// Finds the first chart set of the product whose set number has its bit in the mask; a null
// product finds nothing.
bool FindInstalledChartSetIndex(IChartProduct *product, uint64_t mask, int32_t &index) {
    index = -1;
    for (int32_t i = 0; product && i < product->GetChartSetCount(); ++i)
        if (ModuleInMask(product->GetChartSet(i)->GetInfo()->GetChartSetNumber(), mask)) {
            index = i;
            return true;
        }
    return false;
}

// set is null whenever the answer is false.
bool FindInstalledChartSet(IChartManager *manager, IMRCAvailableChartSet *item, IChartSet *&set) {
    set = nullptr;
    int32_t p = -1, s = -1;
    if (!item || !FindInstalledProduct(manager, item->GetProductNumber(), p)) return false;
    IChartProduct *product = manager->GetProduct(p);
    if (!FindInstalledChartSetIndex(product, uint64_t(item->GetModuleMask()), s)) return false;
    set = product->GetChartSet(s);
    return true;
}

// True when any installed chart set of the product lies in the mask.
bool ProductHasModuleIn(IChartProduct *product, uint64_t mask) {
    int32_t index = -1;
    return FindInstalledChartSetIndex(product, mask, index);
}

// The list starts empty; the tree gets its rows from Refresh or from a parent change, after the
// owner has added the items.
TFramePageSelectCharts::TFramePageSelectCharts(IChartManager *manager, IMRCChartCheck *account,
                                               const QString &folder, bool waiting, QWidget *owner)
    : QWidget(owner), ListView(new TSelectChartsView(this)), LabelSpaceRequired(new QLabel(this)),
      LabelDefaultInstallationFolder(new QLabel(this)), EditDefaultInstallationFolder(new QLineEdit(this)),
      ButtonBrowse(new QPushButton(this)), LabelAutoUpdateThreshold(new QLabel(this)),
      EditAutoUpdateThreshold(new QSpinBox(this)), LabelMegabytes(new QLabel(this)), FFolder(folder),
      FAccount(account), FChartManager(manager), FWaiting(waiting), FModel(new TSelectChartsModel(this)) {
    setObjectName(QStringLiteral("FramePageSelectCharts"));
    ListView->setModel(FModel);
    ListView->setItemDelegate(new TSelectChartsDelegate(ListView, ListView->HotRow, ListView->PressedRow));
    ListView->setColumnWidth(0, 476);
    ListView->setColumnWidth(1, 140);
    ListView->setRootIsDecorated(false);
    // The view asks for its empty texts each time it needs them, so they follow FWaiting and the
    // account's busy state.
    ListView->EmptyTexts = [this] { return EmptyTexts(); };
    // Checking or unchecking a product also sets each Companion item with the same product number
    // to the same state.
    FModel->SelectCompanions = [this](uint32_t product, bool selected) {
        for (IMRCAvailableChartSet *item : FList)
            if (item && item->GetCategory() == MRCCategory::Companion && item->GetProductNumber() == product)
                item->SetSelected(selected);
    };
    // Each check or uncheck tells the owner and recomputes the required space shown below the
    // list.
    connect(FModel, &TSelectChartsModel::Checked, this, [this] {
        if (OnChange) OnChange(this);
        UpdateSpaceLabel();
    });
    LabelSpaceRequired->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = LabelSpaceRequired->font();
    bold.setBold(true);
    LabelSpaceRequired->setFont(bold);
    LabelSpaceRequired->setAutoFillBackground(true);
    LabelSpaceRequired->setStyleSheet(QStringLiteral("background-color: #FFFFE1; color: black; padding: 3px;"));
    EditDefaultInstallationFolder->setReadOnly(true);
    // A stored value outside 0..99999 is clamped by the spin box; the unit is megabytes, as the
    // label next to it says.
    EditAutoUpdateThreshold->setRange(0, 99999);
    // 500 when no value is stored.
    EditAutoUpdateThreshold->setValue(RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, UpdatesKey,
                                                        RegName(u"ChartAutoUpdateThreshold"), 500));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView, 1);
    layout->addWidget(LabelSpaceRequired);
    auto *grid = new QGridLayout;
    grid->addWidget(LabelDefaultInstallationFolder, 0, 0);
    grid->addWidget(EditDefaultInstallationFolder, 0, 1, 1, 2);
    grid->addWidget(ButtonBrowse, 0, 3);
    grid->addWidget(LabelAutoUpdateThreshold, 1, 0);
    grid->addWidget(EditAutoUpdateThreshold, 1, 1);
    grid->addWidget(LabelMegabytes, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    connect(ButtonBrowse, &QPushButton::clicked, this, &TFramePageSelectCharts::BrowseClicked);
    // The threshold is stored when editing ends, not on every step of the spin box.
    connect(EditAutoUpdateThreshold, &QSpinBox::editingFinished, this, &TFramePageSelectCharts::ThresholdEdited);
    EditDefaultInstallationFolder->setText(FFolder);
    UpdateTexts();
    UpdateFreeSpace();
    UpdateSpaceLabel();
}

// Returns the prompter in use. An empty argument keeps the current one, so the call can also just
// read it, and the returned value can be passed back later to restore it.
TFramePageSelectCharts::TFolderPrompter TFramePageSelectCharts::SetFolderPrompter(TFolderPrompter prompter) {
    TFolderPrompter previous = FolderPrompter();
    if (prompter) FolderPrompter() = std::move(prompter);
    return previous;
}

void TFramePageSelectCharts::ClearChartSets() {
    // The account may rebuild its list after this: no row may keep an item.
    FModel->Clear();
    FList.clear();
}

// Flags are reset before being recomputed, so an item added again carries nothing over from an
// earlier list. An update is offered when the item's edition is above the edition in the account's
// record for the same product and module, for example 5 against 4; with no record there is no
// update. The tree is not rebuilt here.
void TFramePageSelectCharts::AddChartSet(IMRCAvailableChartSet *item) {
    if (!item) return;
    FList.push_back(item);
    item->SetSelected(false);
    item->SetInstalled(false);
    item->SetUpdateAvailable(false);
    item->SetInstalled(IsItemInstalled(item));
    IMRCChartSetRecord *record = FAccount ? FAccount->FindChartSetRecord(item->GetProductNumber(), item->GetModuleMask())
                                          : nullptr;
    if (record && item->GetEdition() > record->GetEdition()) item->SetUpdateAvailable(true);
}

// Clearing FWaiting lets an empty list show the no-charts texts, unless the account is still busy.
void TFramePageSelectCharts::Refresh() {
    FWaiting = false;
    EditDefaultInstallationFolder->setText(FFolder);
    UpdateFreeSpace();
    BuildTree();
    UpdateSpaceLabel();
}

// Unchecks the item and recomputes only its installed state; the update mark is cleared and not
// recomputed.
void TFramePageSelectCharts::ResetChartSet(IMRCAvailableChartSet *item) {
    if (!item) return;
    item->SetSelected(false);
    item->SetUpdateAvailable(false);
    item->SetInstalled(IsItemInstalled(item));
}

bool TFramePageSelectCharts::IsItemInstalled(IMRCAvailableChartSet *item) const {
    // The chart manager knows chart sets only: programs and add-ons are installed when their
    // installation was noted and their files are still there.
    if (item->GetCategory() != MRCCategory::Charts)
        return IsSoftwareInstalled(item->GetProductNumber(), item->GetModuleMask());
    // A chart item counts as installed when its product is installed and any of the product's
    // chart sets is in the item's module mask.
    int32_t p = -1;
    return FindInstalledProduct(FChartManager, item->GetProductNumber(), p) &&
           ProductHasModuleIn(FChartManager->GetProduct(p), uint64_t(item->GetModuleMask()));
}

// Read from the node built by BuildTree; an item without a node counts as not writable.
bool TFramePageSelectCharts::IsChartSetFolderWritable(IMRCAvailableChartSet *item) const {
    const TSelectChartsNode *node = FModel->FindItem(item);
    return node && node->Writable;
}

// Only chart sets the manager knows are tested. The set's folder must exist and must take a test
// file.
bool TFramePageSelectCharts::TestChartSetFolder(IMRCAvailableChartSet *item) const {
    IChartSet *set = nullptr;
    if (!FindInstalledChartSet(FChartManager, item, set)) return false;
    const QString folder = ChartSetGetFolder(set);
    return QFileInfo(folder).isDir() && ChartFolderWriteTest(folder) == KvErr::Ok;
}

// Null entries of FList are left out of the model. TestChartSetFolder is handed to Build to judge
// item folders, and it writes a test file into each installed set's folder it checks.
void TFramePageSelectCharts::BuildTree() {
    std::vector<IMRCAvailableChartSet *> items;
    for (IMRCAvailableChartSet *item : FList)
        if (item) items.push_back(item);
    FModel->Build(items, [this](IMRCAvailableChartSet *item) { return TestChartSetFolder(item); });
    ListView->expandAll();
    UpdateSpaceLabel();
}

// Sums the sizes of the checked items into FRequired, which CanProceed compares with FFree. The
// header is hidden while the list is empty.
void TFramePageSelectCharts::UpdateSpaceLabel() {
    FRequired = 0;
    for (IMRCAvailableChartSet *item : FList)
        if (item && item->IsSelected()) FRequired += item->GetSize();
    LabelSpaceRequired->setText(QLatin1Char(' ') + LanguageText(SDiskSpaceRequired) + QLatin1Char(' ') +
                                SizeToStr(FRequired, 14, 1, false));
    ListView->header()->setVisible(!FList.empty());
}

// FFree is refreshed only on construction, on Refresh and when a new folder is chosen.
void TFramePageSelectCharts::UpdateFreeSpace() {
    FFree = ChartFolderFreeSpace(FFolder);
}

// Checks in a fixed order: free space, overwrite consent, at least one checked item, and then a
// write test of the folder. Each refusal shows its message and returns false. The space check uses
// FRequired from the last UpdateSpaceLabel.
bool TFramePageSelectCharts::CanProceed() {
    const QString title = ProgInfoGetTitle();
    if (FFree < FRequired) {
        MsgBoxCaption(title, LanguageText(SNoSpace), mtError, MsgButtons({mbOK}));
        return false;
    }
    bool any = false, askedYes = false;
    for (IMRCAvailableChartSet *item : FList) {
        if (!item || !item->IsSelected()) continue;
        any = true;
        // The overwrite question is asked at most once, however many installed items are checked;
        // any answer other than Yes stops at once.
        if (item->IsInstalled() && !askedYes) {
            if (MsgBoxCaption(title, LanguageText(SOverwrite), mtInformation, MsgButtons({mbYes, mbNo})) != mrYes)
                return false;
            askedYes = true;
        }
    }
    if (!any) {
        MsgBoxCaption(title, LanguageText(SNothingChecked), mtInformation, MsgButtons({mbOK}));
        return false;
    }
    // A folder that takes no files would fail the installation file by file.
    if (ChartFolderWriteTest(FFolder) != KvErr::Ok) {
        MsgBox(LanguageText(SCannotWrite), mtError, MsgButtons({mbOK}));
        return false;
    }
    return true;
}

void TFramePageSelectCharts::UpdateTexts() {
    // Makes the view fetch the header titles again, so they appear in the current language.
    FModel->headerDataChanged(Qt::Horizontal, 0, 1);
    LabelDefaultInstallationFolder->setText(LanguageText(SDefaultFolder) + QLatin1Char(':'));
    LabelAutoUpdateThreshold->setText(LanguageText(SAutoUpdate) + QLatin1Char(':'));
    ButtonBrowse->setText(LanguageText(SBrowse));
    LabelMegabytes->setText(LanguageText(SMegabyte));
}

// While the page is waiting or the account is busy, the empty list says charts are being fetched;
// otherwise it says the account has none.
std::pair<QString, QString> TFramePageSelectCharts::EmptyTexts() const {
    if (FWaiting || (FAccount && FAccount->IsBusy()))
        return {LanguageText(SPleaseWait), LanguageText(SGettingCharts)};
    return {LanguageText(SNoCharts), LanguageText(SNoChartsHint)};
}

// Starts from the folder shown. A cancelled dialog changes nothing. A chosen folder is stored in
// the registry and taken over even when the write test fails; only a message is shown, and
// CanProceed refuses the folder later.
void TFramePageSelectCharts::BrowseClicked() {
    QString folder = EditDefaultInstallationFolder->text();
    if (!FolderPrompter()(this, folder)) return;
    folder = WithSlash(folder);
    if (SetDefaultChartFolder(folder) != KvErr::Ok) MsgBox(LanguageText(SCannotWrite), mtError, MsgButtons({mbOK}));
    EditDefaultInstallationFolder->setText(folder);
    FFolder = folder;
    UpdateFreeSpace();
}

// The error code of the write is not used; the value is stored as the spin box shows it.
void TFramePageSelectCharts::ThresholdEdited() {
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, UpdatesKey, RegName(u"ChartAutoUpdateThreshold"),
                    EditAutoUpdateThreshold->value(), err);
}

// When the page is placed under a new parent, for example into the wizard, the tree, the folder
// text and the translated texts are rebuilt before the event is passed on.
bool TFramePageSelectCharts::event(QEvent *event) {
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        BuildTree();
        EditDefaultInstallationFolder->setText(FFolder);
        UpdateTexts();
        UpdateSpaceLabel();
    }
    return QWidget::event(event);
}
