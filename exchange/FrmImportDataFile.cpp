/*
 * Installs the data-file run of the import wizard. A helper object is made a child of the wizard
 * and is found again by its object name; it holds the file reader and the two selection frames.
 * InstallDataFileImportRun builds the frames, registers an objects page and an items page with
 * AddPage, and fills the wizard's step hooks. ReadDataFile reads the chosen file through the
 * wizard's import manager, stores the resulting database and picks the first page to show. Each
 * page's Next gathers both frames' choices into the wizard's lists and calls Finish. The wrapped
 * ClearImportLists hook empties the frames and the reader before the wizard's own lists.
 */
#include "exchange/FrmImportDataFile.h"

#include "base/dialogs/KvMsgBox.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDataSelectOther.h"
#include "exchange/FraImportFile.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportSource.h"
#include "exchange/FrmImport.h"
#include "exchange/FrmImportTexts.h"
#include "exchange/ImportDataFile.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvWaypoints.h>

#include <QObject>

namespace {

// Keeps the run with the wizard; the frames are the wizard's from AddPage on.
class TDataFileRun : public QObject {
public:
    // Parented to the wizard, so the run is destroyed with it and the raw pointers captured in the
    // page lambdas stay valid for the wizard's lifetime. RunOf looks the run up by this object
    // name.
    TDataFileRun(TFormImport &form) : QObject(&form), Data(&form.Env) {
        setObjectName(QStringLiteral("DataFileImportRun"));
    }
    TImportDataFile Data;
    TFrameDataSelect *ObjectFrame = nullptr;
    TFrameDataSelectOther *ItemFrame = nullptr;
};

// Searches direct children only; returns null when InstallDataFileImportRun was never called on
// this wizard.
TDataFileRun *RunOf(TFormImport &form) {
    return form.findChild<TDataFileRun *>(QStringLiteral("DataFileImportRun"), Qt::FindDirectChildrenOnly);
}

// True when the import database holds any object kind the objects page can show; an absent kind
// mask (0) means only the items page applies.
bool HasObjects(TFormImport &f) { return TImportDataFile::ObjectKinds(f.ImportDatabase) != 0; }

// The choice of both pages into the wizard's lists; False, after the message, when nothing
// at all was chosen.
bool CollectDataFileSelection(TFormImport &f, TDataFileRun &run) {
    // The object frame fills the wizard's five object lists. The item frame fills the six entry
    // lists; the polar and track lists are passed by pointer.
    run.ObjectFrame->GetSelection(f.Groups, f.Waypoints, f.Routes, f.Types, f.Polygons);
    run.ItemFrame->GetSelection(f.SelectedCollections, f.SelectedRouteProfiles, f.SelectedWaypointProfiles,
                                f.SelectedLogbooks, &f.SelectedPolars, &f.SelectedTracks);
    // Counts everything chosen on both pages. For example, no objects plus two logbooks gives 2,
    // which passes; only a total of 0 shows the message.
    int chosen = f.Groups->GetCount() + f.Waypoints->GetCount() + f.Routes->GetCount() + f.Types->GetCount() +
                 f.Polygons->GetCount();
    for (const TBackupEntryList *list : {&f.SelectedCollections, &f.SelectedLogbooks, &f.SelectedPolars,
                                         &f.SelectedRouteProfiles, &f.SelectedWaypointProfiles, &f.SelectedTracks})
        chosen += list->Count();
    if (chosen > 0) return true;
    MsgBox(LanguageText(ImportText::NothingSelected), mtError, MsgButtons({mbOK}));
    return false;
}

void ReadDataFile(TFormImport &f, TDataFileRun &run) {
    // An invalid file name keeps the user on the file page.
    if (!f.FrameImportFile->Validate()) return;
    // Empties the previous read first, so a second read never mixes with the lists of the first.
    f.ClearImportLists();
    IWptDatabase *database = nullptr;
    // On a failed read the wizard stays on the file page, with the lists already emptied.
    if (!run.Data.Read(f.FrameImportFile->FileName, f.ImportManager, database)) return;
    f.ImportDatabase = database;
    // The item frame points at the reader's lists, so it is refreshed once the read has refilled
    // them.
    run.ItemFrame->Refresh();
    switch (run.Data.NextPage(database)) {
    case TImportDataFile::TNextPage::ObjectPage: f.ShowPage(ImportDataFilePage::Objects); return;
    case TImportDataFile::TNextPage::ItemPage: f.ShowPage(ImportDataFilePage::Items); return;
    // With nothing importable, the lists are emptied again and the wizard goes back to the type
    // page.
    case TImportDataFile::TNextPage::NothingToImport:
        TImportDataFile::ShowNothingToImport();
        f.ClearImportLists();
        f.ShowPage(ImportPage::Type);
        return;
    }
}

void AddPages(TFormImport &form, TDataFileRun *run) {
    TFormImport *f = &form;
    TImportPageSteps objects;
    objects.Frame = run->ObjectFrame;
    // On the objects page, Next only finishes when the file has no items; the caption then reads
    // as the import button instead of Next.
    objects.NextCaption = [run] {
        return LanguageText(run->Data.HasItems() ? ImportText::Next : ImportText::ImportButton);
    };
    // Rebinds the frame each time the page is shown, because a later read can replace the import
    // database.
    objects.Shown = [f, run] {
        run->ObjectFrame->SetCurrentDatabase(f->ImportDatabase);
        run->ObjectFrame->SetCurrentDatabaseCaption(DataFileDatabaseCaption());
        run->ObjectFrame->SetKinds(TImportDataFile::ObjectKinds(f->ImportDatabase));
        run->ObjectFrame->RefreshAll();
    };
    objects.Next = [f, run] {
        // If the selection is empty, CollectDataFileSelection shows its message and the page stays
        // open.
        if (run->Data.HasItems()) f->ShowPage(ImportDataFilePage::Items);
        else if (CollectDataFileSelection(*f, *run)) f->Finish();
    };
    objects.Previous = [f] { f->ShowPage(ImportPage::File); };
    form.AddPage(ImportDataFilePage::Objects, objects);

    TImportPageSteps items;
    items.Frame = run->ItemFrame;
    items.NextCaption = [] { return LanguageText(ImportText::ImportButton); };
    items.Shown = [run] {
        run->ItemFrame->SetKinds(run->Data.ItemKinds());
        run->ItemFrame->Refresh();
    };
    items.Next = [f, run] {
        if (CollectDataFileSelection(*f, *run)) f->Finish();
    };
    // Goes back to the objects page only if the file has objects. A file holding only logbooks,
    // for example, returns straight to the file page.
    items.Previous = [f] { f->ShowPage(HasObjects(*f) ? ImportDataFilePage::Objects : ImportPage::File); };
    form.AddPage(ImportDataFilePage::Items, items);
}

void AddSteps(TFormImport &form, TDataFileRun *run) {
    TFormImport *f = &form;
    form.Steps.ReadDataFile = [f, run] { ReadDataFile(*f, *run); };
    // Polar files get no page of their own: the file list is copied and the wizard finishes at
    // once.
    form.Steps.ReadPolarFiles = [f] {
        f->PolarFiles = f->FrameImportFiles->Files;
        f->Finish();
    };
    // The polar files are collected only: the report says that none came in.
    form.Steps.ImportPolarFiles = [](QString &report) {
        report += PolarReportLine();
        return int(ImportStepResult::Done);
    };
    // No list of chart collections is supplied: the step refuses instead of running.
    form.Steps.ImportChartCollections = [f, run](QString &report) {
        return int(run->Data.ImportChartCollections(nullptr, f->SelectedCollections, report));
    };
    form.Steps.ImportFormatProfiles = [f, run](QString &report) {
        // Route profiles are imported first. Waypoint profiles run only if that step returned
        // Done, so an aborted route step skips them and its result is returned.
        int32_t result = ImportStepResult::Done;
        if (f->SelectedRouteProfiles.Count() > 0)
            result = run->Data.ImportFormatProfiles(f->SelectedRouteProfiles, f->RouteProfileManager, report);
        if (result == ImportStepResult::Done && f->SelectedWaypointProfiles.Count() > 0)
            result = run->Data.ImportFormatProfiles(f->SelectedWaypointProfiles, f->WaypointProfileManager, report);
        return int(result);
    };
    form.Steps.ImportDataFileTracks = [f, run](QString &report) {
        return int(run->Data.ImportDataFileTracks(f->SelectedTracks, report));
    };
    // Before a source is read anew: the pages let go of the items, then they are freed.
    auto previous = form.Steps.ClearImportLists;
    // Chains onto whatever hook was installed before. The frames drop their items before the
    // reader frees them, and only then does the earlier hook run.
    form.Steps.ClearImportLists = [run, previous] {
        run->ObjectFrame->ClearAll();
        run->ItemFrame->ClearAll();
        run->Data.Clear();
        if (previous) previous();
    };
}

}  // namespace

// All three pointers are null when the run is not installed.
TDataFileImportRun DataFileImportRunOf(TFormImport &form) {
    TDataFileRun *run = RunOf(form);
    if (!run) return {nullptr, nullptr, nullptr};
    return {&run->Data, run->ObjectFrame, run->ItemFrame};
}

// The object frame is built on the import manager as it is at install time, so ImportManager must
// already be set. The frames get no parent here; they become the wizard's through AddPage.
void InstallDataFileImportRun(TFormImport &form) {
    auto *run = new TDataFileRun(form);
    TImportDataFile &d = run->Data;
    run->ObjectFrame = TFrameDataSelect::CreateOnManager(form.ImportManager, nullptr, QString(), 0,
                                                         form.Env.UnitDistanceLarge);
    run->ObjectFrame->setObjectName(QStringLiteral("FrameDataFileObjects"));
    // The item frame is given the reader's own lists, so anything Read puts there appears on the
    // items page.
    run->ItemFrame = new TFrameDataSelectOther(nullptr, &d.CollectionItems, &d.LogbookItems, &d.RouteProfileItems,
                                               &d.WaypointProfileItems, &d.PolarItems, &d.TrackItems, 0);
    run->ItemFrame->setObjectName(QStringLiteral("FrameDataFileItems"));
    AddPages(form, run);
    AddSteps(form, run);
}
