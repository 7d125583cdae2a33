/*
 * Runs a modal dialog that checks a server for a newer build, shows its release history and
 * downloads the installer. A click on Check, or the request posted when autoCheck is set, calls
 * RequestVersion. The client's OnCommandDone callback then drives CommandDone: VersionDone asks
 * for the history, and HistoryDone sets FDownloadMode and shows the second page. A second click
 * starts RequestUpdateFile, whose progress arrives in FileProgress and whose end in FileDone
 * closes the dialog as accepted. Execute wraps all this and then offers to start the file, while
 * three static hooks can replace the modal loop, the launcher and the installed-version lookup.
 */
#include "online/FrmCheckUpdates.h"

#include "online/FrmCheckUpdatesHistory.h"

#include "base/dialogs/KvDialogs.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/platform/KvShell.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/web/KvWBContainer.h"
#include "base/graphics/KvNightScreen.h"
#include "navenv/FrmLanguage.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvFiles.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvLanguage.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const TLanguageStrings TextCaption = {"Check for updates", "Controleren op updates", "Nach Updates suchen",
                                      "Rechercher des mises à jour", "", "Controlla aggiornamenti",
                                      "Søg efter opdateringer", "Sök efter uppdateringar"};
const TLanguageStrings TextCheck = {"Check", "Controleren", "Prüfen", "Vérifier", "", "Controlla", "Søg", "Sök"};
const TLanguageStrings TextDownload = {"Download", "Downloaden", "Herunterladen", "Télécharger", "", "Scarica",
                                       "Hent", "Hämta"};
const TLanguageStrings TextBrowse = {"Browse...", "Bladeren...", "Durchsuchen...", "Parcourir...", "", "Sfoglia...",
                                     "Gennemse...", "Bläddra..."};
const TLanguageStrings TextCancel = {"Cancel", "Annuleren", "Abbrechen", "Annuler", "", "Annulla", "Annuller",
                                     "Avbryt"};
const TLanguageStrings TextShowIn = {"Show Release History in:", "Toon versiegeschiedenis in:",
                                     "Versionshistorie anzeigen in:", "", "", "Mostra la cronologia in:", "", ""};
const TLanguageStrings TextDstFolder = {"The update file will be saved in the following folder:",
                                        "Het updatebestand wordt in de volgende map opgeslagen:",
                                        "Die Update-Datei wird im folgenden Ordner gespeichert:", "", "", "", "", ""};
const TLanguageStrings TextIntro = {
    "%s can check for updates on the internet. To use this function you need to have an active internet "
    "connection.",
    "%s kan op internet controleren of er updates zijn. Hiervoor heeft u een actieve internetverbinding nodig.",
    "%s kann im Internet nach Updates suchen. Dazu benötigen Sie eine aktive Internetverbindung.", "", "", "", "",
    ""};
const TLanguageStrings TextAvailable = {
    "of %s is now available. Click 'Download' to download and install this new version.",
    "van %s is nu beschikbaar. Klik op 'Downloaden' om deze nieuwe versie te downloaden en te installeren.",
    "von %s ist jetzt verfügbar. Klicken Sie auf 'Herunterladen', um diese neue Version herunterzuladen und zu "
    "installieren.",
    "", "", "", "", ""};
const TLanguageStrings TextVersion = {"Version", "Versie", "Version", "Version", "", "Versione", "Version",
                                      "Version"};
const TLanguageStrings TextLatest = {"You already have the latest version", "U heeft al de nieuwste versie",
                                     "Sie haben bereits die neueste Version", "", "", "", "", ""};
const TLanguageStrings TextAborted = {"The download of the update was aborted", "Het downloaden van de update is afgebroken",
                                      "Das Herunterladen des Updates wurde abgebrochen", "", "", "", "", ""};
const TLanguageStrings TextNoFolder = {
    "The specified destination folder does not exist. Please specify an existing destination folder.",
    "De opgegeven doelmap bestaat niet. Geef een bestaande doelmap op.",
    "Der angegebene Zielordner existiert nicht. Bitte geben Sie einen vorhandenen Zielordner an.", "", "", "", "",
    ""};
const TLanguageStrings TextNotFound = {
    "The update could not be found on the server. Please try again later.",
    "De update kon niet op de server worden gevonden. Probeer het later opnieuw.",
    "Das Update wurde auf dem Server nicht gefunden. Bitte versuchen Sie es später erneut.", "", "", "", "", ""};
const TLanguageStrings TextComplete = {"Complete", "Voltooid", "Abgeschlossen", "Terminé", "", "Completato",
                                       "Fuldført", "Klart"};
const TLanguageStrings TextQuestionHead = {"The download of the update has completed and stored as:",
                                           "Het downloaden van de update is voltooid en opgeslagen als:",
                                           "Das Herunterladen des Updates ist abgeschlossen, gespeichert als:", "", "",
                                           "", "", ""};
const TLanguageStrings TextQuestion = {"Do you want to start the update now?", "Wilt u de update nu starten?",
                                       "Möchten Sie das Update jetzt starten?", "", "", "", "", ""};

// Registry path under the product root that holds the "Timeout" value (seconds) and the
// "DstFolder" value, both used by this form.
const QString Key = QStringLiteral("Desktop\\Update");
constexpr int32_t Root = AppRegRoot::Product;
// Used when no "Timeout" value is stored; the constructor turns 15 into an idle timeout of 15000
// ms.
constexpr int DefaultTimeoutSeconds = 15;
const QSize FlagSize(24, 16);

// Process-wide hook, empty by default. When it holds a function, Execute calls it with the form
// instead of exec().
TFormCheckUpdates::TPrompter &Prompter() {
    static TFormCheckUpdates::TPrompter prompter;
    return prompter;
}

// Default opener: hands the downloaded file to the shell and passes a non-zero error code to
// RaiseIfError.
void OpenThroughDesktop(const QString &file) {
    int32_t err = 0;
    ExecuteFile(nullptr, QString(), file, QString(), QString(), 5, err);
    RaiseIfError(err);
}

// Hook that Execute calls with the downloaded path. It is never empty, because SetOpener puts
// OpenThroughDesktop back when given an empty function.
TFormCheckUpdates::TOpener &Opener() {
    static TFormCheckUpdates::TOpener opener = OpenThroughDesktop;
    return opener;
}

// Default version source. It returns the running program's version, or for the chart manager
// target the value GetChartManagerProgramVersion writes, starting from 0.
int32_t InstalledVersion(bool forChartManager) {
    if (!forChartManager) return ProgInfoGetVersion();
    int32_t version = 0;
    GetChartManagerProgramVersion(version);
    return version;
}

// Hook whose result VersionDone compares with the server's version. SetVersionSource refills it
// with InstalledVersion when given an empty function.
TFormCheckUpdates::TVersionSource &VersionSource() {
    static TFormCheckUpdates::TVersionSource source = InstalledVersion;
    return source;
}

// Replaces every "%s" in the current-language text with value; "%s can check..." with "Foo" gives
// "Foo can check...".
QString Filled(const TLanguageStrings &table, const QString &value) {
    return LanguageText(table).replace(QLatin1String("%s"), value);
}

void Warn(const QString &text) {
    MsgBoxCaption(ProgInfoGetTitle(), text, mtWarning, MsgButtons({mbOK}));
}

QString DocumentsFolder() {
    QString folder;
    GetSpecialFolderPath(KvSpecialFolder::Documents, folder);
    return folder;
}

}  // namespace

// The chart manager target always shows its fixed label, whatever productName holds. All client
// callbacks are wired before any request can be issued.
TFormCheckUpdates::TFormCheckUpdates(const QString &productName, bool autoCheck, bool forChartManager, QWidget *owner)
    : TFormScaled(owner),
      FProductLabel(forChartManager ? QStringLiteral("MRC Manager") : productName),
      FForChartManager(forChartManager),
      FClient(new TPUSClient(this)) {
    setObjectName(QStringLiteral("FormCheckUpdates"));
    BuildPages();
    FClient->OnCommandDone = [this](TPUSCommand c, int32_t r) { CommandDone(c, r); };
    FClient->OnRequestVersion = [this](int32_t, int32_t, const TPUSVersionInfo &info) { FVersionInfo = info; };
    FClient->OnRequestHistory = [this](const QByteArray &history) { FHistory = QString::fromUtf8(history); };
    FClient->OnRequestUpdateFile = [this](int64_t written, int64_t size, int32_t, int32_t, const TGUID &,
                                          const QString &file) { FileProgress(written, size, file); };
    // Only an HTTP layer of type TPUSHttpQt gets the idle timeout. The stored seconds are clamped
    // to at least 1, so a stored 0 or negative value gives 1000 ms.
    if (auto *http = dynamic_cast<TPUSHttpQt *>(&FClient->Http()))
        http->SetIdleTimeoutMs(1000 * std::max(1, RegReadIntegerDef(GetAppReg(), Root, Key, RegName(u"Timeout"),
                                                                  DefaultTimeoutSeconds)));
    QString folder;
    // When no "DstFolder" value exists, the folder defaults to the user's documents folder.
    RegReadStringDef(GetAppReg(), Root, Key, RegName(u"DstFolder"), DocumentsFolder(), folder);
    EditDstFolder->setText(folder);
    UpdateTexts();
    if (autoCheck) {
        // Disabled until HistoryDone, so Check cannot start a second version request while this
        // one runs.
        ButtonDownload->setEnabled(false);
        // From the running dialog: a request that fails at once must find a loop to close.
        QTimer::singleShot(0, this, [this] { FClient->RequestVersion(ProductGUID()); });
    }
    ScaleConstraints();
}

// Stops any request still in flight when the form is destroyed. Execute lets the form leave scope
// before it asks the user anything.
TFormCheckUpdates::~TFormCheckUpdates() {
    FClient->Abort();
}

void TFormCheckUpdates::BuildPages() {
    // Page index 0 is the introduction label and index 1 the history/download page built by
    // BuildPage2.
    setFixedSize(467, 441);
    auto *layout = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    LabelUpdateText = new QLabel(PageControl);
    LabelUpdateText->setAlignment(Qt::AlignCenter);
    LabelUpdateText->setWordWrap(true);
    PageControl->addWidget(LabelUpdateText);
    PageControl->addWidget(BuildPage2());
    layout->addWidget(PageControl, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonDownload = new QPushButton(this);
    ButtonCancel = new QPushButton(this);
    for (QPushButton *b : {ButtonDownload, ButtonCancel}) {
        b->setFixedWidth(100);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Download is the default button, so Enter triggers Check or Download depending on
    // FDownloadMode.
    ButtonDownload->setDefault(true);
    connect(ButtonDownload, &QPushButton::clicked, this, &TFormCheckUpdates::ButtonDownloadClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormCheckUpdates::ButtonCancelClick);
}

QWidget *TFormCheckUpdates::BuildPage2() {
    auto *page = new QWidget(PageControl);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    LabelHeader = new QLabel(page);
    LabelHeader->setWordWrap(true);
    LabelHeader->setMinimumHeight(35);
    layout->addWidget(LabelHeader);
    PanelLanguage = new QWidget(page);
    auto *language = new QHBoxLayout(PanelLanguage);
    language->setContentsMargins(0, 0, 0, 0);
    language->addStretch(1);
    LabelLanguage = new QLabel(PanelLanguage);
    ComboBoxLanguage = new QComboBox(PanelLanguage);
    ComboBoxLanguage->setFixedWidth(150);
    ComboBoxLanguage->setMaxVisibleItems(8);
    ComboBoxLanguage->setIconSize(FlagSize);
    language->addWidget(LabelLanguage);
    language->addWidget(ComboBoxLanguage);
    layout->addWidget(PanelLanguage);
    connect(ComboBoxLanguage, &QComboBox::activated, this, &TFormCheckUpdates::ComboBoxLanguageSelect);
    PanelHistory = new QWidget(page);
    auto *history = new QVBoxLayout(PanelHistory);
    history->setContentsMargins(0, 0, 0, 0);
    HTMLViewer = new TWBContainer(PanelHistory);
    // Links in the release history are not followed inside the viewer.
    HTMLViewer->setOpenLinks(false);
    history->addWidget(HTMLViewer);
    layout->addWidget(PanelHistory, 1);
    PanelProgress = new QWidget(page);
    auto *progress = new QVBoxLayout(PanelProgress);
    LabelProgress = new QLabel(PanelProgress);
    ProgressBar = new QProgressBar(PanelProgress);
    ProgressBar->setTextVisible(false);
    progress->addStretch(1);
    progress->addWidget(LabelProgress);
    progress->addWidget(ProgressBar);
    progress->addStretch(1);
    // Hidden until StartDownload swaps it in for the header, language, history and destination
    // panels.
    PanelProgress->hide();
    layout->addWidget(PanelProgress, 1);
    PanelDestination = new QWidget(page);
    auto *destination = new QGridLayout(PanelDestination);
    destination->setContentsMargins(0, 0, 0, 0);
    LabelDstFolder = new QLabel(PanelDestination);
    EditDstFolder = new QLineEdit(PanelDestination);
    ButtonBrowse = new QPushButton(PanelDestination);
    ButtonBrowse->setFixedWidth(110);
    destination->addWidget(LabelDstFolder, 0, 0, 1, 2);
    destination->addWidget(EditDstFolder, 1, 0);
    destination->addWidget(ButtonBrowse, 1, 1);
    layout->addWidget(PanelDestination);
    connect(ButtonBrowse, &QPushButton::clicked, this, &TFormCheckUpdates::ButtonBrowseClick);
    return page;
}

void TFormCheckUpdates::UpdateTexts() {
    setWindowTitle(LanguageText(TextCaption));
    LabelUpdateText->setText(Filled(TextIntro, FProductLabel));
    // In download mode the header keeps the versioned text that VersionDone wrote, so it is only
    // reset before then.
    if (!FDownloadMode) LabelHeader->setText(Filled(TextAvailable, FProductLabel));
    ButtonDownload->setText(LanguageText(FDownloadMode ? TextDownload : TextCheck));
    ButtonCancel->setText(LanguageText(TextCancel));
    ButtonBrowse->setText(LanguageText(TextBrowse));
    LabelLanguage->setText(LanguageText(TextShowIn));
    LabelDstFolder->setText(LanguageText(TextDstFolder));
}

int TFormCheckUpdates::Page() const {
    // One-based: 1 is the introduction page and 2 the history/download page.
    return PageControl->currentIndex() + 1;
}

// The version, history and file requests all use this GUID, so the chart manager flag decides
// which product is queried.
TGUID TFormCheckUpdates::ProductGUID() const {
    return FForChartManager ? ChartManagerProductGUID : ProgInfoGetProductGUID();
}

// ---- buttons --------------------------------------------------------------------------------

void TFormCheckUpdates::ButtonDownloadClick() {
    // The same button serves two stages: before HistoryDone it starts the version check,
    // afterwards the download.
    if (!FDownloadMode) {
        ButtonDownload->setEnabled(false);
        FClient->RequestVersion(ProductGUID());
        return;
    }
    const QString folder = EditDstFolder->text().trimmed();
    // An empty or whitespace-only entry, or a path that is not an existing directory, stops here.
    // The dialog stays open so the user can correct it.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Warn(LanguageText(TextNoFolder));
        return;
    }
    // Without a size and a checksum the update cannot be verified, so it is not offered.
    if (FVersionInfo.Value2 < 1 || FVersionInfo.Text3.trimmed().isEmpty()) return CloseWith(LanguageText(TextNotFound));
    StartDownload(folder);
}

void TFormCheckUpdates::StartDownload(const QString &folder) {
    ButtonDownload->setEnabled(false);
    LabelHeader->hide();
    PanelLanguage->hide();
    PanelDestination->hide();
    PanelHistory->hide();
    PanelProgress->show();
    LabelProgress->clear();
    // Per-mille scale, matching the written * 1000 / size value that FileProgress sets.
    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    FClient->SetDownloadFolder(folder);
    // Size and checksum are handed to the client before RequestUpdateFile is issued.
    FClient->ExpectedSize = FVersionInfo.Value2;
    FClient->ExpectedSHA256 = FVersionInfo.Text3.trimmed();
    FClient->RequestUpdateFile(ProductGUID());
    // Paints the progress panel at once, before the first progress callback arrives.
    repaint();
}

void TFormCheckUpdates::ButtonCancelClick() {
    // Busy is read before Abort and decides whether the abort warning appears. Only an aborted
    // download is reported; cancelling a version or history request closes silently. Hiding first
    // keeps the warning off the dialog.
    const bool busy = FClient->IsBusy();
    if (busy) FClient->Abort();
    hide();
    if (busy && FDownloadMode) Warn(LanguageText(TextAborted));
    // Calls the base class directly, because this->reject() would loop back here.
    TFormScaled::reject();
}

// Routes Esc and every other reject() through ButtonCancelClick, so a running request is aborted
// too.
void TFormCheckUpdates::reject() {
    ButtonCancelClick();
}

void TFormCheckUpdates::ButtonBrowseClick() {
    TBrowseFolderDialog dialog;
    dialog.Folder = EditDstFolder->text();
    // A cancelled folder dialog changes neither the edit nor the registry. Only a folder chosen
    // here is stored; one typed into the edit is used for the download but not saved.
    if (!dialog.Execute()) return;
    EditDstFolder->setText(dialog.Folder);
    int32_t err = 0;
    RegWriteString(GetAppReg(), Root, Key, RegName(u"DstFolder"), dialog.Folder, err);
    RaiseIfError(err);
}

void TFormCheckUpdates::ComboBoxLanguageSelect() {
    // Scrolls the history to the anchor named by LanguageToCode of the language kept as the
    // selected entry's data.
    HTMLViewer->scrollToAnchor(LanguageToCode(ComboBoxLanguage->currentData().toInt()));
}

// ---- answers --------------------------------------------------------------------------------

void TFormCheckUpdates::CommandDone(TPUSCommand command, int32_t result) {
    // Commands other than these three are ignored.
    switch (command) {
    case TPUSCommand::pcReqVersion: return VersionDone(result);
    case TPUSCommand::pcReqHistory: return HistoryDone(result);
    case TPUSCommand::pcReqUpdateFile: return FileDone(result);
    default: break;
    }
}

// Hides first so the warning does not stack over the dialog, then closes as rejected, which
// Execute reads as no download.
void TFormCheckUpdates::CloseWith(const QString &warning) {
    hide();
    Warn(warning);
    done(QDialog::Rejected);
}

void TFormCheckUpdates::CloseWithLatest() {
    hide();
    MsgBox(LanguageText(TextLatest), mtInformation, MsgButtons({mbOK}));
    done(QDialog::Rejected);
}

void TFormCheckUpdates::VersionDone(int32_t result) {
    if (result != 0) return CloseWith(FClient->ErrorText(result));
    // A reply with both Version and Date1 at zero is treated as nothing newer, without comparing
    // versions.
    if (FVersionInfo.Version == 0 && FVersionInfo.Date1 == 0) return CloseWithLatest();
    const QString label = FForChartManager ? QStringLiteral("MRC Manager") : QStringLiteral("Marivo 6");
    // Compared as unsigned, so a server version whose int32 value is negative ranks above every
    // non-negative installed version. An equal version also counts as the latest.
    if (uint32_t(FVersionInfo.Version) <= uint32_t(VersionSource()(FForChartManager))) return CloseWithLatest();
    // Uses a fixed label per target instead of FProductLabel, giving the translated "Version",
    // then VersionToStr's text, then the available text with %s filled.
    LabelHeader->setText(LanguageText(TextVersion) + u' ' + VersionToStr(FVersionInfo.Version, 4) + u' ' +
                         Filled(TextAvailable, label));
    // The dialog stays on the intro page until HistoryDone switches it.
    FClient->RequestHistory(ProductGUID());
}

void TFormCheckUpdates::HistoryDone(int32_t result) {
    // A failed history request closes the dialog even though a newer version was found.
    if (result != 0) return CloseWith(FClient->ErrorText(result));
    FDownloadMode = true;
    PageControl->setCurrentIndex(1);
    // A history of zero or one character counts as none. The language and history panels then stay
    // hidden, and the combo lists only the current language.
    const bool hasHistory = FHistory.size() > 1;
    PanelLanguage->setVisible(hasHistory);
    PanelHistory->setVisible(hasHistory);
    ComboBoxLanguage->clear();
    QList<int32_t> languages{GetCurrentLanguage()};
    if (hasHistory) {
        ShowHistory();
        languages = HistoryLanguages(HistoryAnchors(FHistory));
    } else {
        // Lets the header take the space the hidden panels leave.
        LabelHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
    INightScreen *ns = NightScreen();
    // When night screen is active, flags are recoloured so they match the converted history.
    const bool night = ns && ns->IsActive();
    for (int32_t language : languages) {
        QImage flag = LanguageFlag(language, FlagSize).toImage();
        if (night) NightScreenConvertPNG(ns, flag);
        ComboBoxLanguage->addItem(QIcon(QPixmap::fromImage(flag)), LanguageToStrLocalA(language), language);
    }
    const int current = ComboBoxLanguage->findData(GetCurrentLanguage());
    // Falls back to the first entry when the current language is not among the listed ones.
    ComboBoxLanguage->setCurrentIndex(current >= 0 ? current : 0);
    if (hasHistory) ComboBoxLanguageSelect();
    ButtonDownload->setText(LanguageText(TextDownload));
    ButtonDownload->setEnabled(true);
}

void TFormCheckUpdates::ShowHistory() {
    INightScreen *ns = NightScreen();
    // Without an active night screen the HTML is shown as received. Otherwise both the viewer's
    // stylesheet and the colours inside the HTML are converted.
    if (!ns || !ns->IsActive()) {
        HTMLViewer->LoadFromString(FHistory);
        return;
    }
    const TColor white = ns->ConvertColor(TColor(0xFFFFFF));
    // The history's text is black on white by default; both take their night colours.
    HTMLViewer->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                  .arg(HtmlColor(white), HtmlColor(ns->ConvertColor(TColor(0)))));
    HTMLViewer->LoadFromString(NightHistory(FHistory, [ns](TColor c) { return ns->ConvertColor(c); }));
}

void TFormCheckUpdates::FileProgress(int64_t written, int64_t size, const QString &fileName) {
    // Name and size are kept for FileDone and DownloadedFile. The percentage rounds to nearest:
    // 512 of 1000 bytes gives (51200 + 500) / 1000 = 51, while the bar gets 512 of its 1000 steps.
    FFileName = fileName;
    FFileSize = size;
    // A missing file is announced with size 0: no division by it.
    const int64_t percent = size < 1 ? 0 : (written * 100 + size / 2) / size;
    const QString text = SizeToStr2(7, 1, 0, 1, written) + QStringLiteral(" / ") + SizeToStr2(7, 2, 0, 1, size) +
                         QStringLiteral(" (") + QString::number(percent) + QStringLiteral("%)");
    // The label is only reset when its text changes, so repeated callbacks with the same figures
    // cost nothing.
    if (LabelProgress->text() != text) LabelProgress->setText(text);
    ProgressBar->setValue(size < 1 ? 0 : int(written * 1000 / size));
}

void TFormCheckUpdates::FileDone(int32_t result) {
    if (result != 0) return CloseWith(FClient->ErrorText(result));
    // A successful result with no bytes announced means the server had no file.
    if (FFileSize < 1) return CloseWith(LanguageText(TextNotFound));
    // Sets the flag that Execute reads through DownloadComplete, before the modal loop ends.
    FComplete = true;
    done(QDialog::Accepted);
}

// ---- class entry ----------------------------------------------------------------------------

TFormCheckUpdates::TPrompter TFormCheckUpdates::SetPrompter(TPrompter prompter) {
    // Returns the hook it replaces so a caller can restore it. An empty prompter makes Execute
    // fall back to exec().
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

TFormCheckUpdates::TOpener TFormCheckUpdates::SetOpener(TOpener opener) {
    TOpener previous = std::move(Opener());
    // An empty opener is replaced by OpenThroughDesktop, so Opener() is always callable.
    Opener() = opener ? std::move(opener) : TOpener(OpenThroughDesktop);
    return previous;
}

TFormCheckUpdates::TVersionSource TFormCheckUpdates::SetVersionSource(TVersionSource source) {
    TVersionSource previous = std::move(VersionSource());
    // Same fallback as SetOpener, to InstalledVersion.
    VersionSource() = source ? std::move(source) : TVersionSource(InstalledVersion);
    return previous;
}

bool TFormCheckUpdates::Execute(QString &fileName, bool autoCheck, bool forChartManager, QWidget *owner) {
    // Cleared first, so every false return before the download completes leaves it empty. When the
    // user declines to start the update, it still holds the path.
    fileName.clear();
    bool complete = false;
    {
        TFormCheckUpdates form(ProgInfoGetTitle(), autoCheck, forChartManager, owner);
        // The prompter receives the form in place of the modal loop; the result is still read from
        // DownloadComplete afterwards.
        if (Prompter())
            Prompter()(form);
        else
            form.exec();
        complete = form.DownloadComplete();
        if (complete) fileName = form.DownloadedFile();
    }
    if (!complete) return false;
    const QString question = LanguageText(TextQuestionHead) + QStringLiteral("\n\n\"") + fileName +
                             QStringLiteral("\"\n\n") + LanguageText(TextQuestion);
    if (MsgBoxCaption(LanguageText(TextComplete), question, mtInformation, MsgButtons({mbYes, mbNo}), 0, true) != mrYes)
        return false;
    // For the chart manager the file is not opened, yet true is still returned once the user
    // answers Yes.
    if (!forChartManager) Opener()(fileName);
    return true;
}
