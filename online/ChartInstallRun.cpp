/*
 * Drives one install run as a chain of steps over the account's download records. Start resets the
 * counters and the done marks and calls Advance. For the current record, Advance skips files
 * already on disk, starts the download of the first file that is missing or older, and returns.
 * The account's answer comes back through FileFinished, which counts the file or fails the record
 * and calls Advance again; FileProgress only updates the per-file bar. When a record has nothing
 * left to fetch, FinishRecord registers it and NextRecord picks and prepares the next one.
 * FRecord, FFile, FFailed and FChartFolder carry the position between these calls, and the
 * FRunning guard lets Finish report only once per run.
 */
#include "online/ChartInstallRun.h"

#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvStrings.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "online/FraPageProgress.h"
#include "online/FraPageSelectCharts.h"
#include "online/InstalledSoftware.h"
#include "online/SafeFolders.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

// Each table holds one text per interface language, in the same order in every table: English,
// Dutch, German, French, Spanish, Italian, Danish, Swedish.
const TLanguageStrings STotal = {"Total:", "Totaal:", "Gesamt:", "Total :", "Total:", "Totale:", "I alt:", "Totalt:"};
const TLanguageStrings SDone = {"Done...", "Klaar...", "Fertig...", "Termin\u00E9...", "Terminado...", "Fatto...",
                                "F\u00E6rdig...", "Klart..."};
const TLanguageStrings SDownloading = {"Downloading", "Downloaden", "Herunterladen", "T\u00E9l\u00E9chargement",
                                       "Descargando", "Download", "Henter", "H\u00E4mtar"};
const TLanguageStrings SFolderError = {
    "Error creating installation folder, please choose a different one...",
    "Fout bij het aanmaken van de installatiemap, kies een andere...",
    "Fehler beim Anlegen des Installationsordners, bitte w\u00E4hlen Sie einen anderen...",
    "Erreur lors de la cr\u00E9ation du dossier d'installation, choisissez-en un autre...",
    "Error al crear la carpeta de instalaci\u00F3n, elija otra...",
    "Errore durante la creazione della cartella di installazione, sceglierne un'altra...",
    "Fejl ved oprettelse af installationsmappen, v\u00E6lg en anden...",
    "Fel n\u00E4r installationsmappen skulle skapas, v\u00E4lj en annan..."};
// Shown in English whatever the interface language, when the subfolder of a single file, such as
// an add-on folder, cannot be created.
const QString SFileFolderError = QStringLiteral("Error creating installation folder, please try again...");
const TLanguageStrings SSuccess = {"The selected charts have been installed successfully!",
                                   "De geselecteerde kaarten zijn met succes ge\u00EFnstalleerd!",
                                   "Die ausgew\u00E4hlten Karten wurden erfolgreich installiert!",
                                   "Les cartes s\u00E9lectionn\u00E9es ont \u00E9t\u00E9 install\u00E9es avec succ\u00E8s !",
                                   "\u00A1Las cartas seleccionadas se han instalado correctamente!",
                                   "Le carte selezionate sono state installate correttamente!",
                                   "De valgte s\u00F8kort er installeret!",
                                   "De valda sj\u00F6korten har installerats!"};
const TLanguageStrings SFailed = {"Chart installation failed. Please try again.",
                                  "Installatie van de kaarten mislukt. Probeer het opnieuw.",
                                  "Installation der Karten fehlgeschlagen. Bitte versuchen Sie es erneut.",
                                  "L'installation des cartes a \u00E9chou\u00E9. Veuillez r\u00E9essayer.",
                                  "La instalaci\u00F3n de las cartas ha fallado. Int\u00E9ntelo de nuevo.",
                                  "Installazione delle carte non riuscita. Riprovare.",
                                  "Installationen af s\u00F8kort mislykkedes. Pr\u00F8v igen.",
                                  "Installationen av sj\u00F6kort misslyckades. F\u00F6rs\u00F6k igen."};
const TLanguageStrings SPartial = {
    "The selected charts have been partially installed. Some items could not be installed. Please check...",
    "De geselecteerde kaarten zijn gedeeltelijk ge\u00EFnstalleerd. Sommige onderdelen konden niet worden ge\u00EFnstalleerd. Controleer dit...",
    "Die ausgew\u00E4hlten Karten wurden teilweise installiert. Einige Elemente konnten nicht installiert werden. Bitte pr\u00FCfen...",
    "Les cartes s\u00E9lectionn\u00E9es ont \u00E9t\u00E9 partiellement install\u00E9es. Certains \u00E9l\u00E9ments n'ont pas pu \u00EAtre install\u00E9s. Veuillez v\u00E9rifier...",
    "Las cartas seleccionadas se han instalado parcialmente. Algunos elementos no se han podido instalar. Compruebe...",
    "Le carte selezionate sono state installate parzialmente. Alcuni elementi non sono stati installati. Verificare...",
    "De valgte s\u00F8kort er delvist installeret. Nogle elementer kunne ikke installeres. Kontroller venligst...",
    "De valda sj\u00F6korten har delvis installerats. Vissa delar kunde inte installeras. Kontrollera..."};
// Used for the Nothing outcome, under the failed caption.
const TLanguageStrings SNothing = {
    "Nothing has been installed: the service sent none of the selected items.",
    "Er is niets ge\u00EFnstalleerd: de dienst heeft geen van de geselecteerde onderdelen gestuurd.",
    "Es wurde nichts installiert: Der Dienst hat keines der ausgew\u00E4hlten Elemente gesendet.",
    "Rien n'a \u00E9t\u00E9 install\u00E9 : le service n'a envoy\u00E9 aucun des \u00E9l\u00E9ments s\u00E9lectionn\u00E9s.",
    "No se ha instalado nada: el servicio no ha enviado ninguno de los elementos seleccionados.",
    "Non \u00E8 stato installato nulla: il servizio non ha inviato nessuno degli elementi selezionati.",
    "Intet er installeret: tjenesten sendte ingen af de valgte elementer.",
    "Inget har installerats: tj\u00E4nsten skickade inget av de valda objekten."};
const TLanguageStrings SSuccessCaption = {"Success", "Gelukt", "Erfolg", "Succ\u00E8s", "\u00C9xito", "Completato",
                                          "Udf\u00F8rt", "Klart"};
const TLanguageStrings SFailedCaption = {"Failed", "Mislukt", "Fehlgeschlagen", "\u00C9chec", "Error", "Non riuscito",
                                         "Mislykkedes", "Misslyckades"};
const TLanguageStrings SPartialCaption = {"Partial success", "Gedeeltelijk gelukt", "Teilweise erfolgreich",
                                          "Succ\u00E8s partiel", "\u00C9xito parcial", "Completato in parte",
                                          "Delvist udf\u00F8rt", "Delvis klart"};

// Every byte count on the progress page goes through this one format, so the total and per-file
// texts read alike.
QString Size(int64_t bytes) {
    return SizeToStr2(15, 1, 0, 1, bytes);
}

}  // namespace

// Only stores the collaborators; no record is touched until Start.
TChartInstallRun::TChartInstallRun(IMRCChartCheck *account, IChartManager *manager, TFramePageProgress *progress,
                                   QObject *parent)
    : QObject(parent), FAccount(account), FManager(manager), FProgress(progress) {}

// For example, installFolder "D:/Charts/" with product folder P and set folder S gives
// "D:/Charts/MRC2/P/S/", while "D:/Charts/MRC2" gives the same path without a second MRC2. The
// trailing slash is kept because FileTarget appends names directly.
QString TChartInstallRun::RecordFolder(const QString &installFolder, IMRCChartSetRecord *record) {
    const QString product = OnlineChartSetGetProductFolderName(record);
    const QString set = OnlineChartSetGetFolderName(record);
    if (installFolder.isEmpty() || !SafeFolderComponent(product) || !SafeFolderComponent(set)) return QString();
    // cleanPath drops a trailing slash, so fileName() sees the last component instead of an empty
    // string.
    QString folder = QDir::cleanPath(installFolder);
    if (QFileInfo(folder).fileName() != QLatin1String("MRC2")) folder += QStringLiteral("/MRC2");
    return folder + QLatin1Char('/') + product + QLatin1Char('/') + set + QLatin1Char('/');
}

// Only requested records count: three requested with two done gives Partial, and none done gives
// Failed. Start clears the done mark of every requested record and only FinishRecord sets it, so
// after a run, done means installed in that run.
TChartInstallRun::TOutcome TChartInstallRun::Count(IMRCChartCheck *account) {
    int requested = 0, done = 0;
    for (int32_t i = 0; i < account->GetDownloadCount(); ++i) {
        IMRCChartSetRecord *r = account->GetDownload(i);
        if (!r->IsRequested()) continue;
        ++requested;
        // The bool adds as 0 or 1.
        done += r->IsDone();
    }
    if (requested == 0) return TOutcome::Nothing;
    if (done == requested) return TOutcome::Success;
    return done == 0 ? TOutcome::Failed : TOutcome::Partial;
}

// Null before the first NextRecord (FRecord is -1) and after the last record; Advance treats null
// as nothing to work on.
IMRCChartSetRecord *TChartInstallRun::Current() const {
    return FRecord >= 0 && FRecord < FAccount->GetDownloadCount() ? FAccount->GetDownload(FRecord) : nullptr;
}

void TChartInstallRun::ShowTotal() {
    FProgress->SetTotalText(LanguageText(STotal) + QLatin1Char(' ') + Size(FDoneBytes) + QStringLiteral(" / ") +
                            Size(FTotalBytes));
}

// Every counter and the failed set are reset, so a second Start on the same object begins clean.
// The file and byte totals are summed over the requested records before any file is looked at, so
// the total bar has its maximum from the start.
void TChartInstallRun::Start(const QString &installFolder) {
    FInstallFolder = installFolder;
    FRunning = true;
    FAbort = false;
    FDownloading = false;
    FFailed.clear();
    FChartFolder.clear();
    FProgress->SetSingleText(QString());
    FProgress->SetSingleMax(100);
    FProgress->SetSinglePosition(0);
    FProgress->SetTotalPosition(0);
    FTotalFiles = 0;
    FTotalBytes = FDoneBytes = 0;
    for (int32_t i = 0; i < FAccount->GetDownloadCount(); ++i) {
        IMRCChartSetRecord *r = FAccount->GetDownload(i);
        if (!r->IsRequested()) continue;
        r->SetDone(false);
        FTotalFiles += r->GetFileCount();
        for (int32_t f = 0; f < r->GetFileCount(); ++f) FTotalBytes += r->GetFileSize(f);
    }
    // At least 1, so a run with no files still gets a usable maximum.
    FProgress->SetTotalMax(qMax(FTotalFiles, 1));
    ShowTotal();
    // With FRecord at -1, the first pass of Advance has no current record and goes straight to
    // NextRecord, whose pre-increment lands on record 0.
    FRecord = -1;
    FFile = 0;
    Advance();
}

// Each pass handles the current record and then moves to the next. The loop returns early only
// when a download has been started; control then comes back through FileFinished, which calls this
// again with FFile on the next file of the same record.
void TChartInstallRun::Advance() {
    for (;;) {
        IMRCChartSetRecord *record = Current();
        if (record && !FFailed.contains(FRecord)) {
            if (SkipPresentFiles()) {
                StartFileDownload();
                return;
            }
            // SkipPresentFiles can itself fail the record on an unsafe file name, so the check is
            // repeated before registering.
            if (!FFailed.contains(FRecord)) FinishRecord();
        }
        // An abort is looked at only here, once the current record has been handled and before the
        // next one is chosen.
        if (FAbort) break;
        bool folderError = false;
        if (!NextRecord(folderError)) break;
        FFile = 0;
    }
    // Reached when the records are exhausted, when the installation folder could not be made, or
    // when an abort was seen.
    Finish();
}

// Moves FRecord to the next record that is requested, has a zero result and still has its product
// and module on offer. Requested records that are passed over stay not done, so they count against
// success in Count.
bool TChartInstallRun::NextRecord(bool &folderError) {
    folderError = false;
    while (++FRecord < FAccount->GetDownloadCount()) {
        IMRCChartSetRecord *record = Current();
        IMRCAvailableChartSet *item = FAccount->FindAvailableChartSet(record->GetProductNumber(), record->GetModuleMask());
        if (!record->IsRequested() || record->GetResult() != 0 || !item) continue;
        FChartFolder = RecordFolder(FInstallFolder, record);
        if (FChartFolder.isEmpty()) {
            // A record whose names give no safe folder is failed, but the run goes on with the
            // next record.
            FFailed.insert(FRecord);
            continue;
        }
        FProgress->SetSingleHeader(OnlineChartSetGetProductName(record) + QStringLiteral(" - ") +
                                   OnlineChartSetGetName(record));
        // mkpath also creates any missing MRC2 and product folders, and it succeeds when the
        // folder already exists.
        if (!QDir().mkpath(FChartFolder)) {
            MsgBox(LanguageText(SFolderError), mtError, MsgButtons({mbOK}));
            folderError = true;
            // Returning false ends the whole run, not just this record, and the remaining records
            // stay not done.
            return false;
        }
        return true;
    }
    // Set only when the list is exhausted; the folder-error path leaves the previous text.
    FProgress->SetSingleText(LanguageText(SDone));
    return false;
}

// For example, an add-on file of product 1234 goes to FChartFolder + "Addons1234/". Folder and
// name are filled in even when the answer is false. The check is made against the set folder, so
// the add-on subfolder must also stay inside it.
bool TChartInstallRun::FileTarget(int32_t i, QString &folder, QString &name) const {
    IMRCChartSetRecord *record = Current();
    name = DownloadListGetFileName(record, i);
    folder = FChartFolder;
    if (record->IsAddonFile(i)) folder += QStringLiteral("Addons") + QString::number(record->GetProductNumber()) + '/';
    return SafeRelativeName(name) && StaysInside(FChartFolder, folder + name);
}

// Walks the current record from FFile and returns true with FFile on the first file that is
// missing or older than the service's copy; files already present are counted as done on the total
// bar. Returns false when every remaining file is present, or when an unsafe name has failed the
// record.
bool TChartInstallRun::SkipPresentFiles() {
    IMRCChartSetRecord *record = Current();
    for (; FFile < record->GetFileCount(); ++FFile) {
        QString folder, name;
        if (!FileTarget(FFile, folder, name)) {
            FFailed.insert(FRecord);
            return false;
        }
        const QFileInfo file(folder + name);
        // The service gives seconds since the epoch; read as UTC, the comparison with the local
        // file time does not depend on the time zone.
        const QDateTime service = QDateTime::fromSecsSinceEpoch(record->GetFileTime(FFile), Qt::UTC);
        // For example, a local file modified at 10:00 UTC is kept against a service time of 09:00
        // and fetched again against 11:00. Equal times count as present.
        if (!file.isFile() || file.lastModified() < service) return true;
        FDoneBytes += record->GetFileSize(FFile);
        ShowTotal();
        FProgress->SetTotalPosition(FProgress->GetTotalPosition() + 1);
    }
    return false;
}

// The result of FileTarget is not checked here because SkipPresentFiles has just accepted the same
// index. When the file's folder cannot be made, the record is failed and Advance moves on to the
// next record.
void TChartInstallRun::StartFileDownload() {
    IMRCChartSetRecord *record = Current();
    QString folder, name;
    FileTarget(FFile, folder, name);
    FFileSize = record->GetFileSize(FFile);
    if (!QDir().mkpath(folder)) {
        MsgBox(SFileFolderError, mtError, MsgButtons({mbOK}));
        FFailed.insert(FRecord);
        Advance();
        return;
    }
    // Set before the start call because FileFinished ignores answers while this flag is false, and
    // a refused start is answered like a finished one.
    FDownloading = true;
    FProgress->SetSinglePosition(0);
    FProgress->SetSingleText(LanguageText(SDownloading) + QStringLiteral("... ") + Size(0) + QStringLiteral(" / ") +
                             Size(FFileSize) + QStringLiteral(" (0%)"));
    int32_t err = 0;
    // A refused start is answered like a finished one, with the error as its result.
    MRCChartCheckStartFileDownload(FAccount, record, FFile, folder, name, err);
}

// Answers that arrive while no download is running, for example after Finish, are ignored. A
// failed file fails the whole record, and Advance then skips its remaining files because FFailed
// holds the record.
void TChartInstallRun::FileFinished() {
    if (!FDownloading) return;
    FDownloading = false;
    if (FAccount->GetLastResult() != MRCResult::Ok) {
        FFailed.insert(FRecord);
    } else {
        // Counted when it arrived: a started file may still fail.
        FDoneBytes += FFileSize;
        ShowTotal();
        FProgress->SetTotalPosition(FProgress->GetTotalPosition() + 1);
        // Only a successful file moves FFile on, so a failed record is not retried.
        ++FFile;
    }
    Advance();
}

void TChartInstallRun::FileProgress(double received) {
    if (!FDownloading) return;
    // For example, 2,500,000 of 10,000,000 bytes gives 25. The value is kept within 0..100, and a
    // zero file size gives 0 instead of a division by zero.
    const int percent = FFileSize > 0 ? int(qBound(0.0, std::round(received / double(FFileSize) * 100.0), 100.0)) : 0;
    FProgress->SetSinglePosition(percent);
    FProgress->SetSingleText(LanguageText(SDownloading) + QStringLiteral("... ") + Size(int64_t(received)) +
                             QStringLiteral(" / ") + Size(FFileSize) + QStringLiteral(" (") + QString::number(percent) +
                             QStringLiteral("%)"));
}

// Does nothing outside a run. During a download only the flag is set, and the run ends when
// Advance reaches its abort check.
void TChartInstallRun::Abort() {
    if (!FRunning) return;
    FAbort = true;
    // Between files nothing is waited for: end now.
    if (!FDownloading) Finish();
}

// Registers the finished record and marks it done. When the offer item can no longer be found, the
// record is left not done without being added to FFailed.
void TChartInstallRun::FinishRecord() {
    IMRCChartSetRecord *record = Current();
    IMRCAvailableChartSet *item = FAccount->FindAvailableChartSet(record->GetProductNumber(), record->GetModuleMask());
    if (!item) return;
    if (item->GetCategory() == MRCCategory::Charts) {
        // The chart manager was replaced (a chart update) during the run: the set counts as
        // failed and the user is told so at the end, as for any set that did not install.
        if (!FManager) {
            FFailed.insert(FRecord);
            return;
        }
        int32_t err = 0;
        FManager->InstallChartSet(record, StrW(FChartFolder), err);
        // AlreadyExists: the set was there and has been read again.
        if (err != KvErr::Ok && err != KvErr::AlreadyExists) {
            FFailed.insert(FRecord);
            return;
        }
    } else {
        // No chart manager lists programs and add-ons: the selection page reads this note.
        NoteSoftwareInstalled(record->GetProductNumber(), record->GetModuleMask(), FChartFolder);
    }
    // The only place a record is marked done, and this mark is what Count reads.
    record->SetDone(true);
    if (OnChartSetInstalled) OnChartSetInstalled(item);
}

// The FRunning guard makes later calls do nothing, for example an Advance that runs after Abort
// has already finished the run.
void TChartInstallRun::Finish() {
    if (!FRunning) return;
    FRunning = false;
    // Cleared so that late answers and progress from the account are ignored.
    FDownloading = false;
    // The outcome comes from the records' done marks, not from FFailed.
    const TOutcome outcome = Count(FAccount);
    switch (outcome) {
    case TOutcome::Success:
        MsgBoxCaption(LanguageText(SSuccessCaption), LanguageText(SSuccess), mtInformation, MsgButtons({mbOK}));
        break;
    case TOutcome::Failed:
        MsgBoxCaption(LanguageText(SFailedCaption), LanguageText(SFailed), mtError, MsgButtons({mbOK}));
        break;
    case TOutcome::Partial:
        MsgBoxCaption(LanguageText(SPartialCaption), LanguageText(SPartial), mtWarning, MsgButtons({mbOK}));
        break;
    case TOutcome::Nothing:
        MsgBoxCaption(LanguageText(SFailedCaption), LanguageText(SNothing), mtWarning, MsgButtons({mbOK}));
        break;
    }
    emit Finished(outcome);
}
