/*
 * Reads a Marivo data file for the import wizard, lists its route profiles, waypoint profiles and
 * tracks as selectable items, and imports what the user picks. Read must run first: it opens the
 * backup into FDataFile, opens the file's embedded waypoint database through the import manager
 * when there is one, and builds the item lists; every later step works on FDataFile. NextPage
 * picks the wizard page that follows from what the file holds. After CheckSelection,
 * ImportSelected runs the chosen steps in a fixed order and stops at the first one that does not
 * return Done. FItems owns the items, the item lists only point at them, and Clear drops all of it
 * together with the backup.
 */
#include "exchange/ImportDataFile.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvLib.h"
#include "base/logbook/KvLogbook.h"
#include "base/txtformat/KvTxtFormat.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvBackup.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvTxtFormat.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QDir>

namespace {

// One text per language in the order LanguageText picks from; the report lines build "<count>
// <kind> imported." from these words.
const TLanguageStrings SImported = {"imported.", "geïmporteerd.", "importiert.", "importé(s).", "", "importati.",
                                    "importeret.", "importerade."};
const TLanguageStrings SChartCollections = {"chart collection(s)", "kaartcollectie(s)", "Kartensammlung(en)",
                                            "collection(s) de cartes", "", "raccolta/e di carte",
                                            "kortsamling(er)", "kortsamling(ar)"};
const TLanguageStrings SRouteProfiles = {"route profile(s)", "routeprofiel(en)", "Routenprofil(e)",
                                         "profil(s) de route", "", "profilo/i di rotta", "ruteprofil(er)",
                                         "ruttprofil(er)"};
const TLanguageStrings SWaypointProfiles = {"waypoint profile(s)", "waypointprofiel(en)", "Wegpunktprofil(e)",
                                            "profil(s) de waypoint", "", "profilo/i di waypoint",
                                            "waypointprofil(er)", "vägpunktsprofil(er)"};
const TLanguageStrings STracks = {"track(s)", "spo(o)r(en)", "Track(s)", "trace(s)", "", "traccia/e", "spor",
                                  "spår"};
const TLanguageStrings SPolars = {"Polar diagram(s)", "Polaire diagram(men)", "Polardiagramm(e)",
                                  "Diagramme(s) polaire(s)", "", "Diagramma/i polare/i", "Polardiagram(mer)",
                                  "Polärdiagram"};
const TLanguageStrings SImportCompleted = {"Import completed.", "Importeren voltooid.", "Import abgeschlossen.",
                                           "Importation terminée.", "", "Importazione completata.",
                                           "Import fuldført.", "Importen är klar."};
// %1 takes the file name and %2 the library's error text, as ShowCannotOpen fills them.
const TLanguageStrings SCannotOpen = {
    "Cannot open the file '%1'.\r\n\r\n%2", "Kan het bestand '%1' niet openen.\r\n\r\n%2",
    "Die Datei '%1' kann nicht geöffnet werden.\r\n\r\n%2", "Impossible d'ouvrir le fichier '%1'.\r\n\r\n%2", "",
    "Impossibile aprire il file '%1'.\r\n\r\n%2", "Kan ikke åbne filen '%1'.\r\n\r\n%2",
    "Det går inte att öppna filen '%1'.\r\n\r\n%2"};
const TLanguageStrings SNoData = {
    "Cannot import data file.\r\n\r\nNo valid import data has been found.",
    "Kan het gegevensbestand niet importeren.\r\n\r\nEr zijn geen geldige importgegevens gevonden.",
    "Die Datendatei kann nicht importiert werden.\r\n\r\nEs wurden keine gültigen Importdaten gefunden.",
    "Impossible d'importer le fichier de données.\r\n\r\nAucune donnée d'importation valide n'a été trouvée.", "",
    "Impossibile importare il file di dati.\r\n\r\nNon sono stati trovati dati di importazione validi.",
    "Kan ikke importere datafilen.\r\n\r\nDer blev ikke fundet gyldige importdata.",
    "Det går inte att importera datafilen.\r\n\r\nInga giltiga importdata hittades."};
const TLanguageStrings SNothingSelected = {
    "You have selected nothing to import.\r\n\r\nPlease select at least one item to import.",
    "U hebt niets geselecteerd om te importeren.\r\n\r\nSelecteer ten minste één item om te importeren.",
    "Sie haben nichts zum Importieren ausgewählt.\r\n\r\nBitte wählen Sie mindestens ein Element aus.",
    "Vous n'avez rien sélectionné à importer.\r\n\r\nVeuillez sélectionner au moins un élément à importer.", "",
    "Non è stato selezionato nulla da importare.\r\n\r\nSelezionare almeno un elemento da importare.",
    "Du har ikke valgt noget at importere.\r\n\r\nVælg mindst ét element at importere.",
    "Du har inte valt något att importera.\r\n\r\nVälj minst ett objekt att importera."};
const TLanguageStrings SDatabaseCaption = {"Marivo data file", "Marivo-gegevensbestand", "Marivo-Datendatei",
                                           "Fichier de données Marivo", "", "File di dati Marivo",
                                           "Marivo-datafil", "Marivo-datafil"};

// Turns a library error code into readable text with ErrorToStrA and shows it beside the file name
// in an error box with only an OK button.
void ShowCannotOpen(const QString &fileName, int32_t err) {
    MsgBox(LanguageText(SCannotOpen).arg(fileName, ErrorToStrA(err)), mtError, MsgButtons({mbOK}));
}

}  // namespace

// Builds one report line, for example (3, "track(s)") gives "\n\r 3 track(s) imported." in
// English; the break comes before the text so lines can be appended one after another.
QString ImportReportLine(int32_t count, const QString &what) {
    return QStringLiteral("\n\r %1 %2 %3").arg(count).arg(what, LanguageText(SImported));
}

// Always reports a count of 0 for polar diagrams.
QString PolarReportLine() { return ImportReportLine(0, LanguageText(SPolars)); }

// The full polar report: the completion sentence, a newline, then the polar line.
QString PolarImportReport() { return LanguageText(SImportCompleted) + QStringLiteral("\n") + PolarReportLine(); }

QString DataFileDatabaseCaption() { return LanguageText(SDatabaseCaption); }

TImportDataFile::TImportDataFile(TMarivoNavEnv *env) : FEnv(env) {}

// Clear also frees the backup, so nothing read from the file outlives this object.
TImportDataFile::~TImportDataFile() { Clear(); }

// The six item lists in one fixed order, for callers that walk all of them.
std::vector<TDataItemList *> TImportDataFile::ItemLists() {
    return {&CollectionItems, &LogbookItems, &PolarItems, &RouteProfileItems, &WaypointProfileItems, &TrackItems};
}

// The lists are emptied before FItems because they point at the items FItems owns; the backup goes
// last, since the items and the selected-entry lists point at its entries.
void TImportDataFile::Clear() {
    for (TDataItemList *list : ItemLists()) list->Clear();
    FItems.clear();
    for (TBackupEntryList *list : {&SelectedCollections, &SelectedLogbooks, &SelectedPolars, &SelectedRouteProfiles,
                                   &SelectedWaypointProfiles, &SelectedTracks})
        list->Clear();
    ObjectDeleteAndNil(FDataFile);
}

// On every failure database is left null, a message has already been shown and false is returned;
// on success database is the file's waypoint database, or null when the file has none.
bool TImportDataFile::Read(const QString &fileName, IWptManager *importManager, IWptDatabase *&database) {
    database = nullptr;
    Clear();
    int32_t err = KvErr::Ok;
    FDataFile = CreateNavBackup(fileName, err);
    // A null backup with no error code is still a failure; it is then reported as ReadFailed so
    // the message always carries an error text.
    if (!FDataFile || err != KvErr::Ok) {
        ObjectDeleteAndNil(FDataFile);
        ShowCannotOpen(fileName, err != KvErr::Ok ? err : KvErr::ReadFailed);
        return false;
    }
    if (FDataFile->GetContents() & NavBackupContents::WaypointDatabase) {
        // The open is bracketed by BeginUpdate and EndUpdate; the catch calls EndUpdate before
        // rethrowing, so an exception never leaves the manager in update mode.
        importManager->BeginUpdate(1, 0);
        try {
            // The database sits inside the same file, at the position the backup reports.
            database = WptManagerOpenDatabase(importManager, fileName, FDataFile->GetDatabasePosition(), err);
        } catch (...) {
            importManager->EndUpdate();
            throw;
        }
        importManager->EndUpdate();
        // A failed database open also drops the backup, leaving this object as empty as before
        // Read.
        if (!database || err != KvErr::Ok) {
            database = nullptr;
            ObjectDeleteAndNil(FDataFile);
            ShowCannotOpen(fileName, err != KvErr::Ok ? err : KvErr::ReadFailed);
            return false;
        }
    }
    // Items are built only after both opens succeeded, so a failed Read leaves every list empty.
    BuildItems();
    return true;
}

// Takes the entry getter as a member-function pointer, so one loop serves every kind of entry; a
// count of 0 or less adds nothing.
void TImportDataFile::AddItems(TDataItemList &list, const char *kind, int32_t count,
                               INavBackupEntry *(INavBackup::*entry)(int32_t)) {
    // From the last entry down, as the item page has always listed them.
    for (int32_t i = count - 1; i >= 0; --i) {
        // A null entry is skipped, so the list may hold fewer items than count; with count 3 the
        // indices come in the order 2, 1, 0.
        INavBackupEntry *e = (FDataFile->*entry)(i);
        if (!e) continue;
        // The item refers to the backup entry e and does not own it; FItems owns the item and the
        // list gets the raw pointer.
        FItems.push_back(std::make_unique<TDataItem>(QString::fromLatin1(kind), NavBackupItemGetName(e), e, 0));
        list.Add(FItems.back().get());
    }
}

// Only route profiles, waypoint profiles and tracks are filled here, each only when its content
// bit is set; the collection, logbook and polar lists are left as Clear left them.
void TImportDataFile::BuildItems() {
    const uint32_t contents = FDataFile->GetContents();
    if (contents & NavBackupContents::RouteProfiles)
        AddItems(RouteProfileItems, DataItemRouteProfile, FDataFile->GetRouteProfileCount(),
                 &INavBackup::GetRouteProfile);
    if (contents & NavBackupContents::WaypointProfiles)
        AddItems(WaypointProfileItems, DataItemWaypointProfile, FDataFile->GetWaypointProfileCount(),
                 &INavBackup::GetWaypointProfile);
    if (contents & NavBackupContents::Tracks)
        AddItems(TrackItems, DataItemTrack, FDataFile->GetTrackCount(), &INavBackup::GetTrack);
}

// Bit mask of the database object kinds that are present; a null database gives 0. Example: 5
// waypoints, no groups or types, 1 route and no polygons give Waypoints | Routes.
uint8_t TImportDataFile::ObjectKinds(IWptDatabase *database) {
    if (!database) return 0;
    uint8_t kinds = 0;
    if (database->GetObjectCount() > 0) kinds |= DataSelectKind::Waypoints;
    if (database->GetWaypointGroupCount() > 0) kinds |= DataSelectKind::Groups;
    if (database->GetWaypointTypeCount() > 0) kinds |= DataSelectKind::Types;
    if (database->GetRouteCount() > 0) kinds |= DataSelectKind::Routes;
    if (database->GetPolygonCount() > 0) kinds |= DataSelectKind::Polygons;
    return kinds;
}

uint8_t TImportDataFile::ItemKinds() const {
    uint8_t kinds = 0;
    // Route and waypoint profiles share the single Profiles bit.
    if (RouteProfileItems.Count() > 0 || WaypointProfileItems.Count() > 0) kinds |= DataSelectOtherKind::Profiles;
    if (TrackItems.Count() > 0) kinds |= DataSelectOtherKind::Tracks;
    return kinds;
}

bool TImportDataFile::HasItems() const {
    for (const TDataItemList *list : {&CollectionItems, &LogbookItems, &PolarItems, &RouteProfileItems,
                                      &WaypointProfileItems, &TrackItems})
        if (list->Count() > 0) return true;
    return false;
}

// Database objects come first: a file holding both objects and items opens on the object page, and
// the item page is reached directly only when the database holds nothing.
TImportDataFile::TNextPage TImportDataFile::NextPage(IWptDatabase *database) const {
    if (ObjectKinds(database) != 0) return TNextPage::ObjectPage;
    if (HasItems()) return TNextPage::ItemPage;
    return TNextPage::NothingToImport;
}

void TImportDataFile::ShowNothingToImport() { MsgBox(LanguageText(SNoData), mtError, MsgButtons({mbOK})); }

// objects is the number of database objects the caller already counts as chosen; each selected
// entry of every list adds one, and the error box appears only when the total is 0.
bool TImportDataFile::CheckSelection(int32_t objects) const {
    int32_t chosen = objects;
    for (const TBackupEntryList *list : {&SelectedCollections, &SelectedLogbooks, &SelectedPolars,
                                         &SelectedRouteProfiles, &SelectedWaypointProfiles, &SelectedTracks})
        chosen += list->Count();
    if (chosen > 0) return true;
    MsgBox(LanguageText(SNothingSelected), mtError, MsgButtons({mbOK}));
    return false;
}

// Returns how many entries stay selected, or -1 when the user cancels a duplicate question. Each
// entry starts marked overwrite and selected; when find reports an entry's name as already
// present, the answer daKeep unmarks it again. Example: 3 entries whose second is a duplicate
// answered keep give 2.
int32_t TImportDataFile::MarkEntries(TBackupEntryList &entries, TDuplicateKind kind, const TFindExisting &find) {
    int32_t count = 0;
    // The dialog writes its answer here; once applyAll is set, that answer is reused for every
    // later duplicate without asking.
    TDuplicateAction remembered = daKeep;
    bool applyAll = false;
    for (INavBackupEntry *e : entries) {
        e->SetOverwrite(true);
        e->SetSelected(true);
        ++count;
        const QString name = NavBackupItemGetName(e);
        QString existing;
        if (!find(name, existing)) continue;
        // On cancel the entries marked so far keep their marks.
        if (!applyAll && !TFormMsgDuplicate::ExecuteByName(kind, existing, name, FEnv, remembered, applyAll))
            return -1;
        if (remembered == daKeep) {
            e->SetOverwrite(false);
            e->SetSelected(false);
            --count;
        }
    }
    return count;
}

// Duplicates are looked up by name in target; the question shows the existing item's name.
int32_t TImportDataFile::ImportChartCollections(IChartCollectionList *target, TBackupEntryList &selected,
                                                QString &report) {
    // No list of chart collections is supplied to import into: refuse instead of looking
    // names up in nothing.
    if (!target || !FDataFile) return KvErr::InvalidArgument;
    // The lambda finds the existing collection by name and hands its name to the duplicate
    // question.
    const int32_t count = MarkEntries(selected, dkChartCollection, [target](const QString &name, QString &existing) {
        int32_t index = -1;
        if (!ImportListFindByName(target, name, index)) return false;
        existing = ImportObjectGetName(dynamic_cast<IImportObject *>(target->GetItem(index)));
        return true;
    });
    // A cancelled question stops the step before anything is imported.
    if (count < 0) return ImportStepResult::Cancelled;
    int32_t err = KvErr::Ok;
    FDataFile->ImportChartCollections(target, 0, err);
    // The report line counts the entries MarkEntries left selected, and is added only when the
    // library reports no error.
    if (err == KvErr::Ok) report += ImportReportLine(count, LanguageText(SChartCollections));
    return err;
}

int32_t TImportDataFile::ImportFormatProfiles(TBackupEntryList &selected, ITxtFormatProfileManager *manager,
                                              QString &report) {
    if (!manager || !FDataFile) return KvErr::InvalidArgument;
    // The manager decides the kind: only the environment's waypoint-profile manager gets waypoint
    // questions and the waypoint import; any other manager is treated as route profiles.
    const bool waypoints = FEnv && manager == FEnv->WaypointProfiles;
    const int32_t count = MarkEntries(selected, waypoints ? dkWaypointProfile : dkRouteProfile,
                                      [manager](const QString &name, QString &existing) {
                                          int32_t index = -1;
                                          if (!TxtFormatProfileManagerFind(manager, name, index)) return false;
                                          existing = TxtFormatProfileGetName(manager->GetProfile(index));
                                          return true;
                                      });
    if (count < 0) return ImportStepResult::Cancelled;
    int32_t err = KvErr::Ok;
    if (waypoints)
        FDataFile->ImportWaypointProfiles(manager, 0, err);
    else
        FDataFile->ImportRouteProfiles(manager, 0, err);
    if (err != KvErr::Ok) return err;
    // The restored profiles last beyond this run only once their file is written.
    if (!TxtFormatProfileManagerGetFileName(manager).isEmpty()) manager->SaveToFile(err);
    if (err != KvErr::Ok) return err;
    report += ImportReportLine(count, LanguageText(waypoints ? SWaypointProfiles : SRouteProfiles));
    return KvErr::Ok;
}

int32_t TImportDataFile::ImportDataFileTracks(TBackupEntryList &selected, QString &report) {
    if (!FDataFile || !FEnv) return KvErr::InvalidArgument;
    // Tracks get no duplicate question: every selected entry is marked to import without
    // overwriting.
    for (INavBackupEntry *e : selected) {
        e->SetOverwrite(false);
        e->SetSelected(true);
    }
    int32_t err = KvErr::Ok;
    // The line counts the tracks actually written, not the ones chosen.
    const int32_t restored = NavBackupImportTracks(FDataFile, FEnv->TracksFolder, 0, err);
    if (err == KvErr::Ok) report += ImportReportLine(restored, LanguageText(STracks));
    return err;
}

// Runs chart collections, the caller's merge step, route profiles, waypoint profiles and tracks in
// that order. A kind with nothing selected is skipped, and the first result other than Done ends
// the chain and is returned. merge may be empty.
int32_t TImportDataFile::ImportSelected(QString &report, const TMergeStep &merge) {
    int32_t result = ImportStepResult::Done;
    if (SelectedCollections.Count() > 0) result = ImportChartCollections(nullptr, report);
    if (result == ImportStepResult::Done && merge) result = merge(report);
    if (result == ImportStepResult::Done && SelectedRouteProfiles.Count() > 0)
        result = ImportFormatProfiles(SelectedRouteProfiles, FEnv ? FEnv->RouteProfiles : nullptr, report);
    if (result == ImportStepResult::Done && SelectedWaypointProfiles.Count() > 0)
        result = ImportFormatProfiles(SelectedWaypointProfiles, FEnv ? FEnv->WaypointProfiles : nullptr, report);
    if (result == ImportStepResult::Done && SelectedTracks.Count() > 0) result = ImportDataFileTracks(report);
    return result;
}
