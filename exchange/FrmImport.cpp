/*
 * Runs the import wizard. Each Next or Previous press goes through a switch on the current page,
 * and ShowPage swaps in the frame for the new page and sets the Next caption. The GPX path reads a
 * file into a private import database made on its own manager, and writes track files into a
 * temporary folder of its own. It then offers objects and tracks for selection and merges them in
 * Finish. Text, data-file and polar imports plug in through the Steps hooks and the pages that
 * InstallRuns adds, and Finish calls those hooks in a fixed order.
 */
#include "exchange/FrmImport.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "base/strings/KvStrUtils.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraImportFile.h"
#include "exchange/FraImportFiles.h"
#include "exchange/FraImportSource.h"
#include "exchange/FraImportType.h"
#include "exchange/FrmImportDataFile.h"
#include "exchange/FrmImportText.h"
#include "exchange/FrmImportTexts.h"
#include "exchange/KvGPX.h"
#include "exchange/KvGPXParser.h"
#include "navenv/FrmHelp.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvBackup.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvUnits.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace T = ImportText;

namespace {

// Help topic shared by the Help button and the F1 key.
constexpr int HelpContext = 4013;

// One prompter is shared by every Execute call. When it is empty, Execute runs the form modally
// with exec().
TFormImport::TPrompter &Prompter() {
    static TFormImport::TPrompter prompter;
    return prompter;
}

void ShowError(const QString &text) { MsgBox(text, mtError, MsgButtons({mbOK})); }

// Shows how far a read is once it has taken longer than half a second.
class TReadProgress {
public:
    // Without a clock from the form, the progress uses its own QElapsedTimer. The timer is held
    // through a shared_ptr so the std::function that captures it can be copied. FStart is taken
    // here, so the half-second counts from when the read begins.
    TReadProgress(QWidget *owner, const QString &text, const TFormImport::TReadClock &clock)
        : FOwner(owner), FText(text), FClock(clock) {
        if (!FClock) {
            auto timer = std::make_shared<QElapsedTimer>();
            timer->start();
            FClock = [timer] { return timer->elapsed(); };
        }
        FStart = FClock();
    }
    // Until 500 ms have passed, nothing is shown. After that the dialog is created once and
    // updated on every report. The value is scaled to 0–1000: done 250 of total 1000 gives 250,
    // done above total is clamped to 1000, and a total of 0 gives 0. A null cancel text means
    // there is no cancel button. setMinimumDuration(0) shows the dialog at once, since the delay
    // is already handled here.
    void Report(int64_t done, int64_t total) {
        const int64_t elapsed = FClock() - FStart;
        if (!FDialog && elapsed < 500) return;
        if (!FDialog) {
            FDialog = std::make_unique<QProgressDialog>(FText, QString(), 0, 1000, FOwner);
            FDialog->setObjectName(QStringLiteral("ProgressRead"));
            FDialog->setWindowModality(Qt::WindowModal);
            FDialog->setMinimumDuration(0);
        }
        FDialog->setValue(total > 0 ? int(std::min<int64_t>(done, total) * 1000 / total) : 0);
    }

private:
    QWidget *FOwner;
    QString FText;
    TFormImport::TReadClock FClock;
    int64_t FStart = 0;
    // Owned here, so the dialog disappears when the progress object goes out of scope at the end
    // of ReadGPXFile's try block.
    std::unique_ptr<QProgressDialog> FDialog;
};

}  // namespace

// UserManager is null when there is no user database, and the import manager is then made without
// a model. A creation error, or a null manager, raises an exception, so the form is never built
// without a manager. The object lists start empty; ClearImportLists and the selections fill and
// empty them later.
TFormImport::TFormImport(TMarivoNavEnv &env, QWidget *owner)
    : TFormScaled(owner), Env(env),
      UserManager(env.UserDatabase ? env.UserDatabase->GetManager() : nullptr),
      RouteProfileManager(env.RouteProfiles), WaypointProfileManager(env.WaypointProfiles) {
    setObjectName(QStringLiteral("FormImport"));
    int32_t err = 0;
    ImportManager = CreateWptManagerLike(UserManager, nullptr, nullptr, nullptr, nullptr, err);
    RaiseIfError(err);
    if (!ImportManager) RaiseIfError(-1);
    Groups = WptWaypointGroupListCreate(0);
    Polygons = WptPolygonListCreate(0);
    Routes = WptRouteListCreate(0);
    Types = WptWaypointTypeListCreate(0);
    Waypoints = WptWaypointListCreate(0);

    PanelContent = new QWidget(this);
    PanelContent->setObjectName(QStringLiteral("PanelContent"));
    auto *content = new QVBoxLayout(PanelContent);
    content->setContentsMargins(10, 10, 10, 10);
    ButtonHelp = new QPushButton(this);
    ButtonPrev = new QPushButton(this);
    ButtonNext = new QPushButton(this);
    ButtonClose = new QPushButton(this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonPrev->setObjectName(QStringLiteral("ButtonPrev"));
    ButtonNext->setObjectName(QStringLiteral("ButtonNext"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Only Help keeps its natural size; the other three buttons share one fixed size.
    for (QPushButton *b : {ButtonPrev, ButtonNext, ButtonClose}) b->setFixedSize(100, 25);
    ButtonNext->setDefault(true);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(10, 0, 10, 5);
    strip->addWidget(ButtonHelp);
    strip->addStretch(1);
    strip->addWidget(ButtonPrev);
    strip->addWidget(ButtonNext);
    strip->addWidget(ButtonClose);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(PanelContent, 1);
    column->addLayout(strip);
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHelpManager().ShowHelpContext(HelpContext); });
    connect(ButtonPrev, &QPushButton::clicked, this, [this] { Previous(); });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);

    // The other selection frame gets pointers to the form's item lists, so it shows whatever
    // BuildItems puts in them.
    FrameDataSelect = TFrameDataSelect::CreateOnManager(ImportManager, nullptr, QString(), 0, Env.UnitDistanceLarge);
    FrameDataSelectOther = new TFrameDataSelectOther(this, &CollectionItems, &LogbookItems, &RouteProfileItems,
                                                     &WaypointProfileItems, &PolarItems, &TrackItems, 0);
    FrameImportFile = new TFrameImportFile(this);
    FrameImportFiles = new TFrameImportFiles(&Env);
    FrameImportFiles->PolarFolder = ProgInfoGetProgDir() + QStringLiteral("Polars/");
    FrameImportType = new TFrameImportType(this, &Env);
    // Every frame is parented to the content panel and hidden; ShowFrame later shows one frame at
    // a time.
    for (QWidget *frame : {static_cast<QWidget *>(FrameDataSelect), static_cast<QWidget *>(FrameDataSelectOther),
                           static_cast<QWidget *>(FrameImportFile), static_cast<QWidget *>(FrameImportFiles),
                           static_cast<QWidget *>(FrameImportType)}) {
        frame->setParent(PanelContent);
        frame->hide();
    }
    // Must come before ShowPage, so the run pages are known when the first page is shown.
    InstallRuns();

    // A folder of this wizard's own: another import running at the same time, or another
    // user's folder of the same name, never empties it or fails its tracks.
    FGPXTracksDir = std::make_unique<QTemporaryDir>(GetTempDir() + QStringLiteral("Marivo-GPXTracks-XXXXXX"));
    // On failure, the folder path stays empty and the error text is kept; ReadGPXFile then refuses
    // with that text.
    if (FGPXTracksDir->isValid())
        GPXTracksFolder = FGPXTracksDir->path() + u'/';
    else
        GPXTracksError = FGPXTracksDir->errorString();

    resize(684, 464 + 30);
    setMinimumSize(692, 498);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    UpdateTexts();
    // Shows the type page, which is the first page of the wizard.
    ShowPage(ImportPage::Type);
    ScaleConstraints();
}

TFormImport::~TFormImport() {
    // The frames go before the lists and objects they show.
    for (QWidget *frame : {static_cast<QWidget *>(FrameDataSelect), static_cast<QWidget *>(FrameDataSelectOther),
                           static_cast<QWidget *>(FrameImportFile), static_cast<QWidget *>(FrameImportFiles),
                           static_cast<QWidget *>(FrameImportType)})
        delete frame;
    // Run frames were parented by AddPage and are deleted here as well.
    for (auto &[page, steps] : FRunPages) delete steps.Frame;
    // FreeItems, the object lists and the data file go before the temporary folder. Resetting the
    // folder removes it together with the track files it holds. ImportManager goes last, after
    // everything that was made on it.
    FreeItems();
    for (NavObject *list : std::initializer_list<NavObject *>{Groups, Polygons, Routes, Types, Waypoints})
        ObjectDeleteIfAssigned(list);
    ObjectDeleteIfAssigned(DataFile);
    FGPXTracksDir.reset();
    ObjectDeleteIfAssigned(ImportManager);
}

// Like the GPS wizard, a set prompter replaces the modal exec(), and the form is destroyed on
// return.
void TFormImport::Execute(TMarivoNavEnv &env, QWidget *owner) {
    TFormImport form(env, owner);
    if (Prompter()) Prompter()(form);
    else form.exec();
}

TFormImport::TPrompter TFormImport::SetPrompter(TPrompter prompter) {
    return std::exchange(Prompter(), std::move(prompter));
}

void TFormImport::InstallRuns() {
    // The runs the type page keeps hidden add their pages and steps here.
    InstallTextImportRun(*this);
    InstallDataFileImportRun(*this);
}

// A second call with the same page number replaces the earlier steps. A frame, if given, is
// parented and hidden like the built-in frames.
void TFormImport::AddPage(int page, const TImportPageSteps &steps) {
    FRunPages[page] = steps;
    if (steps.Frame) {
        steps.Frame->setParent(PanelContent);
        steps.Frame->hide();
    }
}

void TFormImport::UpdateTexts() {
    setWindowTitle(LanguageText(T::Caption));
    ButtonClose->setText(LanguageText(T::Close));
    ButtonNext->setText(LanguageText(T::Next));
    ButtonPrev->setText(LanguageText(T::Previous));
    ButtonHelp->setText(LanguageText(T::Help));
}

void TFormImport::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) GetHelpManager().ShowHelpContext(HelpContext);
    else TFormScaled::keyPressEvent(event);
}

// Every child widget is taken out of the layout and hidden, then only the chosen frame is added
// and shown.
void TFormImport::ShowFrame(QWidget *frame) {
    for (QObject *child : PanelContent->children())
        if (auto *w = qobject_cast<QWidget *>(child)) {
            PanelContent->layout()->removeWidget(w);
            w->hide();
        }
    PanelContent->layout()->addWidget(frame);
    frame->show();
}

// False when no GPX file has been read, because there is no import database.
bool TFormImport::ImportHasObjects() const {
    return ImportDatabase && (ImportDatabase->GetObjectCount() > 0 || ImportDatabase->GetRouteCount() > 0);
}

// Showing the page that is already current does nothing, so no refresh happens. The Next caption
// becomes the import caption on the page that ends the wizard: the files page for track files, the
// objects page when no tracks follow, and always the tracks page. An unknown run page returns
// early.
void TFormImport::ShowPage(int page) {
    if (page == FCurrentPage) return;
    ButtonPrev->setEnabled(false);
    FCurrentPage = page;
    QString next = LanguageText(T::Next);
    QWidget *frame = nullptr;
    switch (page) {
    case ImportPage::Type: frame = FrameImportType; break;
    case ImportPage::File:
        FrameImportFile->SetImportType(ImportType);
        frame = FrameImportFile;
        break;
    case ImportPage::Files:
        FrameImportFiles->SetImportType(ImportType);
        if (ImportType == ImportType::TrackFiles) next = LanguageText(T::ImportButton);
        frame = FrameImportFiles;
        break;
    case ImportPage::GPXObjects:
        if (TrackItems.Count() == 0) next = LanguageText(T::ImportButton);
        frame = FrameDataSelect;
        break;
    case ImportPage::Tracks:
        next = LanguageText(T::ImportButton);
        frame = FrameDataSelectOther;
        break;
    default: {
        const auto run = FRunPages.find(page);
        if (run == FRunPages.end()) return;
        if (run->second.NextCaption) next = run->second.NextCaption();
        frame = run->second.Frame;
        break;
    }
    }
    ButtonPrev->setEnabled(page != ImportPage::Type);
    ButtonNext->setText(next);
    if (frame) ShowFrame(frame);
    // The database and its kinds are set after the frame is visible. Waypoints and routes are
    // offered only when the import actually holds some.
    if (page == ImportPage::GPXObjects) {
        FrameDataSelect->SetCurrentDatabase(ImportDatabase);
        FrameDataSelect->SetCurrentDatabaseCaption(LanguageText(T::GPXCaption));
        uint8_t kinds = 0;
        if (ImportDatabase && ImportDatabase->GetObjectCount() > 0) kinds |= DataSelectKind::Waypoints;
        if (ImportDatabase && ImportDatabase->GetRouteCount() > 0) kinds |= DataSelectKind::Routes;
        FrameDataSelect->SetKinds(kinds);
        FrameDataSelect->RefreshAll();
    } else if (page == ImportPage::Tracks) {
        FrameDataSelectOther->SetKinds(TrackItems.Count() > 0 ? DataSelectOtherKind::Tracks : 0);
        FrameDataSelectOther->Refresh();
    } else if (page >= ImportPage::Run && FRunPages[page].Shown) {
        FRunPages[page].Shown();
    }
}

// The type page leads to the single-file page for GPX and data files, and to the files page
// otherwise. On the file page, the read decides itself which page comes next. Track files skip
// selection and finish right away; polar and text files go to their hooks. Run pages forward the
// press to their own Next.
void TFormImport::Next() {
    switch (FCurrentPage) {
    case ImportPage::Type:
        ImportType = FrameImportType->GetImportType();
        ShowPage(ImportType == ImportType::DataFile || ImportType == ImportType::GPX ? ImportPage::File
                                                                                      : ImportPage::Files);
        return;
    case ImportPage::File:
        if (ImportType == ImportType::GPX) ReadGPXFile();
        else if (ImportType == ImportType::DataFile && Steps.ReadDataFile) Steps.ReadDataFile();
        return;
    case ImportPage::Files:
        if (!FrameImportFiles->Validate()) return;
        ClearImportLists();
        if (ImportType == ImportType::TrackFiles) {
            TrackFiles = FrameImportFiles->Files;
            Finish();
        } else if (ImportType == ImportType::Polars) {
            if (Steps.ReadPolarFiles) Steps.ReadPolarFiles();
        } else if (Steps.ReadTextFiles) {
            Steps.ReadTextFiles();
        }
        return;
    case ImportPage::GPXObjects:
        if (TrackItems.Count() > 0) ShowPage(ImportPage::Tracks);
        else if (CollectTrackSelection()) Finish();
        return;
    case ImportPage::Tracks:
        if (CollectTrackSelection()) Finish();
        return;
    default: {
        const auto run = FRunPages.find(FCurrentPage);
        if (run != FRunPages.end() && run->second.Next) run->second.Next();
        return;
    }
    }
}

// The tracks page goes back to the objects page only if the import had objects, because
// ReadGPXFile skips that page otherwise.
void TFormImport::Previous() {
    switch (FCurrentPage) {
    case ImportPage::Type: return;
    case ImportPage::File:
    case ImportPage::Files: ShowPage(ImportPage::Type); return;
    case ImportPage::GPXObjects: ShowPage(ImportPage::File); return;
    case ImportPage::Tracks: ShowPage(ImportHasObjects() ? ImportPage::GPXObjects : ImportPage::File); return;
    default: {
        const auto run = FRunPages.find(FCurrentPage);
        if (run != FRunPages.end() && run->second.Previous) run->second.Previous();
        return;
    }
    }
}

// Resets every selection, file list and object list between reads. It also closes and drops the
// import database and deletes the data file, then lets the installed run clear its own state.
void TFormImport::ClearImportLists() {
    FrameDataSelect->ClearAll();
    FrameDataSelectOther->ClearAll();
    for (TBackupEntryList *list : {&SelectedCollections, &SelectedLogbooks, &SelectedPolars, &SelectedRouteProfiles,
                                   &SelectedWaypointProfiles, &SelectedTracks})
        list->Clear();
    PolarFiles.clear();
    TrackFiles.clear();
    for (IWptObjectList *list : std::initializer_list<IWptObjectList *>{Groups, Polygons, Routes, Types, Waypoints})
        list->Clear();
    if (ImportDatabase) {
        ImportDatabase->Close();
        ImportDatabase = nullptr;
    }
    ObjectDeleteAndNil(DataFile);
    if (Steps.ClearImportLists) Steps.ClearImportLists();
}

// The form owns the TDataItems, so each one is deleted before its list is cleared.
void TFormImport::FreeItems() {
    for (TDataItemList *list :
         {&CollectionItems, &LogbookItems, &PolarItems, &RouteProfileItems, &WaypointProfileItems, &TrackItems}) {
        for (int i = 0; i < list->Count(); ++i) delete list->Items(i);
        list->Clear();
    }
}

// Resets the left-out counters before reading. Without a temporary folder the read is refused and
// the wizard returns to the type page. Routes are read as tracks, as the options show. Any
// exception, of either kind, is shown after the "cannot read" line and also sends the wizard back
// to the type page.
void TFormImport::ReadGPXFile() {
    if (!FrameImportFile->Validate()) return;
    ClearImportLists();
    const QString file = FrameImportFile->FileName;
    const QString cannotRead = FillPlaces(LanguageText(T::ErrorReading), {QFileInfo(file).fileName()});
    GPXWaypointsLeftOut = 0;
    GPXTimelessPoints = 0;
    if (GPXTracksFolder.isEmpty()) {
        ShowError(cannotRead + QStringLiteral("\r\n\r\n") + LanguageText(T::TemporaryFolderFailed).arg(GPXTracksError));
        ShowPage(ImportPage::Type);
        return;
    }
    try {
        ImportDatabase = WptManagerNewDatabase(ImportManager, QStringLiteral("Import database"));
        int32_t invalid = 0;
        const uint8_t options = GPXOption::RoutesAsTracks | GPXOption::Tracks;
        TReadProgress progress(this, FillPlaces(LanguageText(T::Reading), {QFileInfo(file).fileName()}),
                               ReadClock);
        ::ReadGPXFile(file, ImportManager, ImportDatabase, GlobalGPSClock()->GetDateTimeUTC(), GPXTracksFolder,
                      TrackFiles, invalid, options,
                      [&progress](int64_t done, int64_t total) { progress.Report(done, total); }, {},
                      &GPXWaypointsLeftOut, &GPXTimelessPoints);
        BuildItems();
        // AllInvalid is chosen when no track survived the read, and SomeInvalid otherwise.
        if (invalid > 0) MsgBox(LanguageText(TrackItems.Count() == 0 ? T::AllInvalid : T::SomeInvalid), mtWarning,
                                MsgButtons({mbOK}));
        if (ImportHasObjects()) ShowPage(ImportPage::GPXObjects);
        else if (TrackItems.Count() > 0) ShowPage(ImportPage::Tracks);
        else {
            // Points left out are the reason, when there are any: "no data" would hide them.
            ShowError((GPXTimelessPoints > 0 ? LanguageText(T::CannotImportGPX) : LanguageText(T::NoValidData)) +
                      LeftOutLines());
            ShowPage(ImportPage::Type);
        }
    } catch (const Exception &e) {
        ShowError(cannotRead + QStringLiteral("\r\n\r\n") + e.Message());
        ShowPage(ImportPage::Type);
    } catch (const std::exception &e) {
        ShowError(cannotRead + QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(e.what()));
        ShowPage(ImportPage::Type);
    }
}

// Example: 2 timeless points and no waypoints left out give one block, "\r\n\r\n" followed by the
// timeless text with 2. The result is used both in the "nothing read" error and in the completion
// report.
QString TFormImport::LeftOutLines() const {
    QString lines;
    if (GPXTimelessPoints > 0)
        lines += QStringLiteral("\r\n\r\n") + LanguageText(T::TimelessPointsLeftOut).arg(GPXTimelessPoints);
    if (GPXWaypointsLeftOut > 0)
        lines += QStringLiteral("\r\n\r\n") + LanguageText(T::WaypointsLeftOut).arg(GPXWaypointsLeftOut);
    return lines;
}

// The files are walked backwards, so TrackItems lists the last file first. The item's key is the
// file path, which CollectTrackSelection reads back. A file-info error raises with the file name,
// and ReadGPXFile catches it.
void TFormImport::BuildItems() {
    FrameDataSelectOther->ClearAll();
    FreeItems();
    for (int i = int(TrackFiles.size()) - 1; i >= 0; --i) {
        TTrackFileInfo info;
        int32_t err = 0;
        NavTrackGetFileInfo(TrackFiles[i], info, err);
        RaiseIfError(err, TrackFiles[i]);
        TrackItems.Add(new TDataItem(TrackFiles[i], info.Name, nullptr, 0));
    }
    FrameDataSelectOther->Refresh();
}

// TrackFiles is rebuilt from the checked items only. The check looks at waypoints, routes and
// track files. With none of these selected, it shows an error and returns false, so the page
// stays.
bool TFormImport::CollectTrackSelection() {
    FrameDataSelect->GetSelection(Groups, Waypoints, Routes, Types, Polygons);
    TDataItemFiles trackFiles;
    FrameDataSelectOther->GetSelection(SelectedCollections, SelectedRouteProfiles, SelectedWaypointProfiles,
                                       SelectedLogbooks, &SelectedPolars, &SelectedTracks, nullptr, &trackFiles);
    TrackFiles.clear();
    for (const auto &[kind, item] : trackFiles) TrackFiles << kind;
    if (Waypoints->GetCount() == 0 && Routes->GetCount() == 0 && TrackFiles.isEmpty()) {
        ShowError(LanguageText(T::NothingSelected));
        return false;
    }
    return true;
}

// The hooks run in a fixed order. The first nonzero result skips all later steps, and so does a
// step that is not wanted or has no hook. Track files come last and give 2 on failure. A result of
// 0 reports success and accepts the dialog. A result of 2 shows the partial report as aborted. Any
// nonzero result returns to the type page.
void TFormImport::Finish() {
    QString report;
    int result = 0;
    auto step = [&result, &report](bool wanted, const std::function<int(QString &)> &hook) {
        if (result == 0 && wanted && hook) result = hook(report);
    };
    step(SelectedCollections.Count() > 0, Steps.ImportChartCollections);
    step(Waypoints->GetCount() > 0 || Groups->GetCount() > 0 || Routes->GetCount() > 0 || Types->GetCount() > 0 ||
             Polygons->GetCount() > 0,
         Steps.MergeImportObjects);
    step(SelectedRouteProfiles.Count() > 0 || SelectedWaypointProfiles.Count() > 0, Steps.ImportFormatProfiles);
    step(SelectedTracks.Count() > 0, Steps.ImportDataFileTracks);
    step(!PolarFiles.isEmpty(), Steps.ImportPolarFiles);
    if (result == 0 && !TrackFiles.isEmpty() && !ImportTrackFiles(report)) result = 2;
    if (result == 0) {
        if (ImportType == ImportType::GPX) report += LeftOutLines();
        MsgBox(LanguageText(T::Completed) + u'\n' + report, mtInformation, MsgButtons({mbOK}));
        accept();
        return;
    }
    if (result == 2) MsgBox(LanguageText(T::Aborted) + u'\n' + report, mtInformation, MsgButtons({mbOK}));
    ShowPage(ImportPage::Type);
}
