/*
 * Builds and maintains a catalogue of raster chart sets and S-57 cells, tracks which charts each
 * viewer shows, and saves that state to disk. Charts come from the charts folder, from extra set
 * folders and from registered S-57 folders. The constructor reads the stored caches and lists,
 * runs a full scan, builds products, sets, entries and cells, then saves the cache. Later calls
 * rescan only the S-57 cells or a single set folder through RunScan, which moves the work to a
 * worker thread when called on the GUI thread. Raster selection is held as a sorted GUID vector
 * per viewer in FSelection. Cell visibility is a per-cell viewer bitmask that is remembered by
 * file name in FCellVisibility, and each change to a viewer's charts reaches the caller through
 * FireChanged.
 */
#include "charts/ChartManager.h"
#include "platform/FolderDisk.h"
#include "platform/RegularFile.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvProgress.h"
#include "KvLibNav6/KvWebServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <bit>

namespace kv::charts {

namespace {

const char *const BaseDataFileName = "S57ChartBaseData.ini";
const char *const SetRegistryFileName = "ChartSets.json";
// Mask with all 32 viewer bits set; cells that have no stored mask are visible in every viewer.
constexpr uint32_t AllViewers = 0xFFFFFFFFu;

// Viewer indexes are bit positions in a 32-bit mask, so only 0..31 are accepted; shifting 1u by 32
// or more would be undefined.
bool ValidViewer(int32_t v) { return v >= 0 && v < 32; }

// Copies the array's items in index order; a null array gives an empty vector. SetSelectedCharts
// binary-searches the result, so it depends on the items coming in GuidLess order.
std::vector<TGUID> GuidsOf(ISortedGUIDArray *a) {
    std::vector<TGUID> out;
    if (!a) return out;
    for (int32_t i = 0; i < a->GetCount(); ++i) {
        TGUID g;
        a->GetItem(i, g);
        out.push_back(g);
    }
    return out;
}

// A null record yields an empty string rather than failing.
QString RecText(const TStrWRec *r) { return r ? ToQString(*r) : QString(); }

}  // namespace

// An empty charts folder stays empty instead of resolving to the working directory, and a module
// mask of 0 is treated as module bit 1.
TChartManager::TChartManager(const QString &infoCacheFile, const QString &selectedChartsFile,
                             const QString &chartsFolder, uint32_t chartModules,
                             ChartSetsChangedProc onChanged, void *changedData,
                             LoadProgressProc progress, void *progressData)
    : FInfoCacheFile(infoCacheFile), FSelectedChartsFile(selectedChartsFile),
      FChartsFolder(chartsFolder.isEmpty() ? QString() : QDir(chartsFolder).absolutePath()),
      FChartModules(chartModules ? chartModules : 1u), FOnChanged(onChanged),
      FChangedData(changedData), FProgress(progress), FProgressData(progressData) {
    // The cache is read first so that MakeInput hands it to the scan.
    ReadCatalogueCache(FInfoCacheFile, FRasterCache, FS57Cache);
    FBaseDataFile = BaseDataFile();
    // Base data fills FS57Folders and FCellVisibility, which MakeInput and BuildCells read, so it
    // must be loaded before the scan.
    LoadS57BaseData(FBaseDataFile);
    // The registry supplies the extra and removed set folders that MakeInput passes to the scan.
    LoadSetRegistry();
    // LoadSelection sets FHadSelectionFile, which BuildRaster checks to decide whether to select
    // everything.
    LoadSelection();
    const TScanResult r = RunScan(MakeInput(true, true), nullptr);
    // The caches are replaced by what the scan returned and written back by SaveCache at the end.
    FRasterCache = r.RasterCache;
    FS57Cache = r.S57Cache;
    BuildRaster(r);
    BuildCells(r);
    FProblems = r.Problems;
    SaveCache();
}

TChartManager::~TChartManager() = default;

// The base data INI lives beside the info cache file. With no cache path there is no base data
// file, so SaveS57BaseDataFile then keeps nothing.
QString TChartManager::BaseDataFile() const {
    if (FInfoCacheFile.isEmpty()) return {};
    return QFileInfo(FInfoCacheFile).dir().filePath(QLatin1String(BaseDataFileName));
}

// With s57 false the S-57 folder list stays empty and no cells are scanned; both caches are always
// passed in full.
TScanInput TChartManager::MakeInput(bool raster, bool s57) const {
    TScanInput in;
    in.ChartsFolder = FChartsFolder;
    in.ExtraSetFolders = FExtraSetFolders;
    in.RemovedSetFolders = FRemovedSetFolders;
    in.ScanRaster = raster;
    if (s57)
        for (const auto &f : FS57Folders) in.S57Folders.push_back({f.Folder, f.WithSubfolders});
    in.RasterCache = FRasterCache;
    in.S57Cache = FS57Cache;
    return in;
}

// The scan runs in a worker thread; the GUI thread keeps painting (user input waits) and
// reports progress from here, so every callback arrives on the GUI thread.
TScanResult TChartManager::RunScan(TScanInput in, TProgressEx *progressEx) {
    // The counts are atomic because the worker writes them while the GUI-thread timer reads them.
    // Fraction = StageStart + StageWeight * done/total, capped at 1; for example start 0.5, weight
    // 0.4 and 3 of 4 done give 0.8. A total of 0 counts as complete.
    std::atomic<int> done{0}, total{0};
    auto report = [&] {
        const int d = done.load(), t = total.load();
        if (FProgress) FProgress(FProgressData, d, t, 0);
        if (progressEx) {
            const float share = t > 0 ? float(d) / float(t) : 1.0f;
            progressEx->Fraction = std::min(1.0f, progressEx->StageStart + progressEx->StageWeight * share);
            if (progressEx->Callback) progressEx->Callback(progressEx->Data, progressEx);
        }
    };
    // Only stores the counts. In the threaded path it runs on the worker, so it must not call the
    // callbacks itself.
    auto onProgress = [&](int d, int t) {
        done = d;
        total = t;
    };
    TScanResult result;
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object, or when already off the GUI thread, the scan runs inline and
    // each progress step reports at once on the calling thread.
    if (!app || QThread::currentThread() != app->thread()) {
        result = ScanCharts(in, [&](int d, int t) {
            onProgress(d, t);
            report();
        });
        return result;
    }
    // The thread body writes result and reads in by reference; both outlive it because wait() runs
    // before the function returns.
    std::unique_ptr<QThread> worker(QThread::create([&] { result = ScanCharts(in, onProgress); }));
    QEventLoop loop;
    // The finished signal ends the loop. It is connected before start, and the isFinished check
    // below covers a worker that ends before exec begins.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    // Every 50 ms the timer runs report on the GUI thread with the latest counts.
    QObject::connect(&tick, &QTimer::timeout, &loop, report);
    tick.start(50);
    worker->start();
    // Paint and timer events are still handled, while user input is held back until the scan ends.
    if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Ensures the thread has fully stopped before result is read and the QThread is destroyed.
    worker->wait();
    // A final report so callers see the closing counts, which the last timer tick may have missed.
    report();
    return result;
}

// Products are matched on number plus code, and a missing one is created. FProductStore owns the
// object, while FProducts is the visible list that RemoveChartSet may shrink.
TChartProduct *TChartManager::ProductFor(const TManifest &m) {
    for (TChartProduct *p : FProducts)
        if (p->GetInfo()->GetProductNumber() == m.ProductNumber &&
            RecText(p->GetInfo()->GetCode()) == m.ProductCode)
            return p;
    FProductStore.push_back(std::make_unique<TChartProduct>(m.ProductNumber, m.ProductCode, m.ProductTitle));
    FProducts.push_back(FProductStore.back().get());
    return FProducts.back();
}

void TChartManager::AddSet(const TScannedSet &s) {
    // A set the user got from the account is shown whatever its module: it was sold for
    // this program.
    const bool active = (s.Manifest.ModuleMask & FChartModules) != 0 || s.Manifest.OwnInstallation;
    // Inactive sets still get a set object and entries, but their entries never enter FCatalogue,
    // so lookups, selection and FireChanged do not see them.
    FSetStore.push_back(std::make_unique<TChartSet>(this, s.Manifest, int32_t(s.Charts.size()), active));
    TChartSet *set = FSetStore.back().get();
    ProductFor(s.Manifest)->AddSet(set);
    // s.Charts and s.Manifest.Charts are read in parallel by index, so the manifest must list at
    // least as many charts as were scanned.
    for (size_t i = 0; i < s.Charts.size(); ++i) {
        const TManifestChart &mc = s.Manifest.Charts[i];
        // A chart with no GUID in its manifest gets one derived from the product number, set code
        // and file name.
        const QString guidText = mc.Guid.isEmpty()
                                     ? DerivedChartGuid(s.Manifest.ProductNumber, s.Manifest.SetCode, mc.File)
                                     : mc.Guid;
        auto raster = std::make_unique<TRasterChart>(this, s.Charts[i], s.Manifest, mc, GuidFromText(guidText));
        // Handles come from one counter shared by raster and cell entries and only increase.
        FEntryStore.push_back(std::make_unique<TChartCatalogueEntry>(this, set, FNextHandle++, std::move(raster)));
        set->AddEntry(FEntryStore.back().get());
        if (active) FCatalogue.push_back(FEntryStore.back().get());
    }
}

void TChartManager::BuildRaster(const TScanResult &r) {
    for (const TScannedSet &s : r.Sets) AddSet(s);
    // First run without a stored selection: every chart is shown in every viewer.
    if (!FHadSelectionFile)
        for (int32_t v : FViewers) {
            std::vector<TGUID> all;
            for (auto *e : FCatalogue) all.push_back(e->Guid());
            // This only adds and fires nothing; viewers learn of the selection when they ask for
            // it.
            ChangeSelection(v, all, true, false);
        }
}

bool TChartManager::BuildCells(const TScanResult &r) {
    // Old cell objects stay alive (viewers may hold them); only the lists change.
    const std::vector<TChart *> before = std::move(FCells);
    FCells.clear();
    FCellEntries.clear();
    // Collects the new file names so that cells that vanished can be found afterwards.
    QSet<QString> files;
    for (const TS57Header &h : r.Cells) {
        files.insert(h.FileName);
        QString folder = QFileInfo(h.FileName).absolutePath();
        bool hidden = false;
        for (const auto &f : FS57Folders)
            if (h.FileName.startsWith(QDir(f.Folder).absolutePath() + u'/') && f.Identity.Fixed) hidden = true;
        // A stored mask is looked up by file name, so visibility survives the new cell objects
        // created on every scan.
        const uint32_t visibility = FCellVisibility.value(h.FileName, AllViewers);
        FCellStore.push_back(std::make_unique<TChart>(this, h, folder, visibility));
        TChart *cell = FCellStore.back().get();
        cell->SetHidden(hidden);
        FCells.push_back(cell);
        // Each scan creates fresh cell and entry objects even for unchanged files; the previous
        // ones stay in the stores.
        FEntryStore.push_back(std::make_unique<TChartCatalogueEntry>(this, FNextHandle++, cell));
        FCellEntries.push_back(FEntryStore.back().get());
    }
    // Changed when the count differs or any old file is gone. For example, 3 cells before and 3
    // after, with one file renamed, is caught by the loop below.
    bool changed = before.size() != FCells.size();
    for (TChart *old : before)
        if (!files.contains(old->Header().FileName)) {
            // The old object is marked hidden for anyone still holding it; the new lists no longer
            // contain it.
            old->SetHidden(true);
            changed = true;
        }
    return changed;
}

// Keeps the problems from the part that was not rescanned. A problem counts as a cell problem when
// its file ends in .000 or equals a registered S-57 folder. An S-57-only run keeps the non-cell
// problems; any other run keeps the cell problems. The new scan's problems are then appended.
void TChartManager::ReplaceProblems(const TScanResult &r, bool raster, bool s57) {
    const bool wasS57Run = s57 && !raster;
    std::vector<TScanProblem> kept;
    for (const auto &p : FProblems) {
        const bool isCell = p.File.endsWith(QStringLiteral(".000"), Qt::CaseInsensitive) ||
                            std::any_of(FS57Folders.begin(), FS57Folders.end(),
                                        [&](const TS57FolderEntry &f) { return f.Folder == p.File; });
        if (wasS57Run ? !isCell : isCell) kept.push_back(p);
    }
    kept.insert(kept.end(), r.Problems.begin(), r.Problems.end());
    FProblems = std::move(kept);
}

// Without a cache path the catalogue cache is neither written nor reported.
void TChartManager::SaveCache() {
    if (FInfoCacheFile.isEmpty()) return;
    QString error;
    const bool ok = WriteCatalogueCache(FInfoCacheFile, FRasterCache, FS57Cache, error);
    NoteWrite(FInfoCacheFile, ok, QStringLiteral("The chart catalogue cache"), error);
}

// Every problem for the file is removed first, so a successful write clears an earlier failure and
// a file never carries more than one write problem.
void TChartManager::NoteWrite(const QString &file, bool ok, const QString &what, const QString &reason) {
    std::erase_if(FProblems, [&](const TScanProblem &p) { return p.File == file; });
    if (!ok) FProblems.push_back({file, QStringLiteral("%1 could not be saved: %2").arg(what, reason)});
}

// An identical file-and-message pair is not added twice.
void TChartManager::ReportProblem(const QString &file, const QString &message) {
    const bool known = std::any_of(FProblems.begin(), FProblems.end(), [&](const TScanProblem &p) {
        return p.File == file && p.Message == message;
    });
    if (!known) FProblems.push_back({file, message});
}

// ---- S-57 folders ----

void TChartManager::AddS57Folder(const TStrWRec &folderRec, bool withSubfolders,
                                 IS57RegistrarManager *, IS52PresentationLib *) {
    const QString folder = ToQString(folderRec);
    if (folder.isEmpty()) return;
    int32_t index = -1;
    // A known folder only gets its subfolder flag updated, and its identity is not reread. Nothing
    // is rescanned until LoadS57ChartInfo runs.
    if (HasS57Folder(folderRec, index)) {
        FS57Folders[size_t(index)].WithSubfolders = withSubfolders;
    } else {
        FS57Folders.push_back({folder, withSubfolders, ReadIENCIdentity(folder)});
    }
    SaveS57BaseDataFile();
}

// Paths are compared as exact strings, so two spellings of one folder count as different. The
// index is -1 when the folder is not found.
bool TChartManager::HasS57Folder(const TStrWRec &folderRec, int32_t &index) {
    const QString folder = ToQString(folderRec);
    for (size_t i = 0; i < FS57Folders.size(); ++i)
        if (FS57Folders[i].Folder == folder) {
            index = int32_t(i);
            return true;
        }
    index = -1;
    return false;
}

void TChartManager::RemoveS57Folder(const TStrWRec &folderRec) {
    const QString folder = ToQString(folderRec);
    // Cells from the folder stay in the lists until the next LoadS57ChartInfo rescan.
    std::erase_if(FS57Folders, [&](const TS57FolderEntry &f) { return f.Folder == folder; });
    SaveS57BaseDataFile();
}

void TChartManager::GetS57Folder(int32_t i, IStrW *folder, bool &excluded, IStrW *identity,
                                 bool &withSubfolders) {
    // An out-of-range index clears every output instead of reporting an error.
    if (i < 0 || size_t(i) >= FS57Folders.size()) {
        SetStrW(folder, {});
        SetStrW(identity, {});
        excluded = false;
        withSubfolders = false;
        return;
    }
    const TS57FolderEntry &f = FS57Folders[size_t(i)];
    SetStrW(folder, f.Folder);
    // Excluded reports the same Fixed flag that makes BuildCells hide the folder's cells.
    excluded = f.Identity.Fixed;
    SetStrW(identity, f.Identity.Present ? f.Identity.CountryCode : QString());
    withSubfolders = f.WithSubfolders;
}

void TChartManager::GetS57FolderInfo(int32_t i, IStrW *countryCode, IStrW *region, IStrW *water) {
    // A bad index or an absent identity yields the fields of a default-constructed identity.
    const bool ok = i >= 0 && size_t(i) < FS57Folders.size() && FS57Folders[size_t(i)].Identity.Present;
    const TIENCIdentity id = ok ? FS57Folders[size_t(i)].Identity : TIENCIdentity{};
    SetStrW(countryCode, id.CountryCode);
    SetStrW(region, id.Region);
    SetStrW(water, id.Water);
}

bool TChartManager::LoadS57ChartInfo(TProgressEx *progress, int32_t, int32_t, int32_t, int32_t &err) {
    // Identities are reread first so that the Fixed flag used by BuildCells reflects the folders
    // as they are now.
    for (auto &f : FS57Folders) f.Identity = ReadIENCIdentity(f.Folder);
    // Only S-57 cells are scanned; only the S-57 cache is taken back from the result.
    const TScanResult r = RunScan(MakeInput(false, true), progress);
    FS57Cache = r.S57Cache;
    const bool changed = BuildCells(r);
    ReplaceProblems(r, false, true);
    SaveCache();
    // Viewers drop cells that went (a cancelled one) and show those that came.
    if (changed)
        for (int32_t v : FViewers) FireChanged(v);
    // This path always reports success.
    err = KvErr::Ok;
    return true;
}

void TChartManager::SaveS57BaseData(const TStrWRec &file, int32_t &err) {
    const QString path = ToQString(file);
    err = WriteS57BaseData(path) ? KvErr::Ok : KvErr::WriteFailed;
    // On success the given path becomes the file that later folder and visibility changes are
    // written to.
    if (err == KvErr::Ok) FBaseDataFile = path;
}

void TChartManager::LoadS57BaseData(const QString &file) {
    // A missing file leaves the lists as they are. Folders are appended, and WithSubfolders
    // defaults to true when the key is absent.
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    QSettings s(file, QSettings::IniFormat);
    const int n = s.beginReadArray(QStringLiteral("Folders"));
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        const QString folder = s.value(QStringLiteral("Folder")).toString();
        if (!folder.isEmpty())
            FS57Folders.push_back({folder, s.value(QStringLiteral("WithSubfolders"), true).toBool(),
                                   ReadIENCIdentity(folder)});
    }
    s.endArray();
    const int m = s.beginReadArray(QStringLiteral("Visible"));
    for (int i = 0; i < m; ++i) {
        s.setArrayIndex(i);
        // A missing mask makes the cell visible in all viewers.
        FCellVisibility.insert(s.value(QStringLiteral("File")).toString(),
                               s.value(QStringLiteral("Mask"), AllViewers).toUInt());
    }
    s.endArray();
}

bool TChartManager::WriteS57BaseData(const QString &file) const {
    // Never made in the bare mount point a pulled disk leaves.
    if (file.isEmpty() || !OnKnownDisk(file)) return false;
    // Creates the parent folder so that the first save into a new location can succeed.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    // Drops every old key so that removed folders and masks do not linger in the file.
    s.clear();
    s.beginWriteArray(QStringLiteral("Folders"), int(FS57Folders.size()));
    for (size_t i = 0; i < FS57Folders.size(); ++i) {
        s.setArrayIndex(int(i));
        s.setValue(QStringLiteral("Folder"), FS57Folders[i].Folder);
        s.setValue(QStringLiteral("WithSubfolders"), FS57Folders[i].WithSubfolders);
    }
    s.endArray();
    s.beginWriteArray(QStringLiteral("Visible"), int(FCellVisibility.size()));
    int i = 0;
    for (auto it = FCellVisibility.cbegin(); it != FCellVisibility.cend(); ++it, ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("File"), it.key());
        s.setValue(QStringLiteral("Mask"), it.value());
    }
    s.endArray();
    s.sync();
    // sync() flushes to disk, and the status reports whether writing failed.
    return s.status() == QSettings::NoError;
}

void TChartManager::CellVisibilityChanged(TChart *cell) {
    // The mask is stored by file name because rescans replace cell objects; BuildCells reads it
    // back.
    FCellVisibility.insert(cell->Header().FileName, uint32_t(cell->GetVisibility()));
    SaveS57BaseDataFile();
}

void TChartManager::SaveS57BaseDataFile() {
    // With no base data path, changes stay in memory and no problem is recorded.
    if (FBaseDataFile.isEmpty()) return;
    NoteWrite(FBaseDataFile, WriteS57BaseData(FBaseDataFile), QStringLiteral("The list of S-57 folders"),
              QStringLiteral("the file cannot be written."));
}

// ---- lookups ----

IChartCatalogueEntry *TChartManager::GetCatalogueEntry(int32_t i) {
    // Indexes only active raster entries; an out-of-range index gives null.
    return i >= 0 && size_t(i) < FCatalogue.size() ? FCatalogue[size_t(i)] : nullptr;
}

IChart *TChartManager::GetChart(int32_t i) {
    return i >= 0 && size_t(i) < FCells.size() ? FCells[size_t(i)] : nullptr;
}

IChartProduct *TChartManager::GetProduct(int32_t i) {
    return i >= 0 && size_t(i) < FProducts.size() ? FProducts[size_t(i)] : nullptr;
}

// Matches in this order: the exact full path, then the file name ignoring case, then the cell
// name, then the name without extension when no '/' is given. For example "ABC.000" matches a cell
// named ABC. The first cell in FCells that matches wins.
bool TChartManager::FindChart(const TStrWRec &nameRec, int32_t &index) {
    const QString name = ToQString(nameRec);
    const QString base = QFileInfo(name).completeBaseName();
    for (size_t i = 0; i < FCells.size(); ++i) {
        const TS57Header &h = FCells[i]->Header();
        if (h.FileName == name || QFileInfo(h.FileName).fileName().compare(name, Qt::CaseInsensitive) == 0 ||
            h.CellName.compare(name, Qt::CaseInsensitive) == 0 ||
            (!base.isEmpty() && h.CellName.compare(base, Qt::CaseInsensitive) == 0 &&
             !name.contains(u'/'))) {
            index = int32_t(i);
            return true;
        }
    }
    index = -1;
    return false;
}

// Only active raster entries are searched, not cells.
bool TChartManager::FindChartByGUID(const TGUID &guid, int32_t &index) {
    for (size_t i = 0; i < FCatalogue.size(); ++i)
        if (GuidEqual(FCatalogue[i]->Guid(), guid)) {
            index = int32_t(i);
            return true;
        }
    index = -1;
    return false;
}

TChartCatalogueEntry *TChartManager::EntryOf(const TGUID &guid) const {
    for (auto *e : FCatalogue)
        if (GuidEqual(e->Guid(), guid)) return e;
    return nullptr;
}

// Lets ChangeSelection route cell GUIDs to visibility bits instead of the raster selection.
TChart *TChartManager::CellOf(const TGUID &guid) const {
    for (auto *c : FCells)
        if (GuidEqual(*c->GetGUID(), guid)) return c;
    return nullptr;
}

// A bad index returns false and empty strings.
bool TChartManager::GetProblem(int32_t i, IStrW *file, IStrW *message) {
    const bool ok = i >= 0 && size_t(i) < FProblems.size();
    SetStrW(file, ok ? FProblems[size_t(i)].File : QString());
    SetStrW(message, ok ? FProblems[size_t(i)].Message : QString());
    return ok;
}

// ---- selection ----

uint32_t TChartManager::ViewerBitsOf(const TGUID &guid) const {
    uint32_t bits = 0;
    for (const auto &[viewer, guids] : FSelection)
        if (std::binary_search(guids.begin(), guids.end(), guid, GuidLess)) bits |= 1u << viewer;
    return bits;
}

// For a cell GUID this sets the viewer's visibility bit to the add flag. A raster GUID is inserted
// at its lower bound or erased, which keeps the vector sorted and free of duplicates. The return
// value compares only the raster selection; cell visibility changes are not counted. GUIDs with no
// entry are still stored, and GetSelectedCharts filters them out.
bool TChartManager::ChangeSelection(int32_t viewer, const std::vector<TGUID> &guids, bool add,
                                    bool remove) {
    if (!ValidViewer(viewer)) return false;
    std::vector<TGUID> &sel = FSelection[viewer];
    const std::vector<TGUID> before = sel;
    for (const TGUID &g : guids) {
        if (TChart *cell = CellOf(g)) {
            cell->SetVisibleInViewer(viewer, add);
            continue;
        }
        const auto it = std::lower_bound(sel.begin(), sel.end(), g, GuidLess);
        const bool present = it != sel.end() && GuidEqual(*it, g);
        if (add && !present) sel.insert(it, g);
        if (remove && present) sel.erase(it);
    }
    // A size difference decides quickly; otherwise the elements are compared in order.
    return sel.size() != before.size() ||
           !std::equal(sel.begin(), sel.end(), before.begin(), GuidEqual);
}

// Raster entries are chosen by viewer bit, and cells when they are not hidden and visible in the
// viewer. The arrays in data point into local vectors, so they are valid only during the callback.
void TChartManager::FireChanged(int32_t viewer) {
    if (!FOnChanged) return;
    std::vector<IChartCatalogueEntry *> raster, cells;
    const uint32_t bit = 1u << viewer;
    for (auto *e : FCatalogue)
        if (e->GetViewerBits() & bit) raster.push_back(e);
    for (size_t i = 0; i < FCells.size(); ++i)
        if (!FCells[i]->IsHiddenInManager() && FCells[i]->IsVisibleIn(bit)) cells.push_back(FCellEntries[i]);
    TChartSetReloadData data;
    data.RasterEntries = raster.data();
    data.RasterCount = int32_t(raster.size());
    data.S57Entries = cells.data();
    data.S57Count = int32_t(cells.size());
    FOnChanged(FChangedData, viewer, reinterpret_cast<intptr_t>(&data));
}

// The output holds the selected GUIDs that still have an active entry, plus every non-hidden cell
// visible in the viewer. A bad index leaves it cleared.
void TChartManager::GetSelectedCharts(ISortedGUIDArray *out, int32_t viewerIndex) {
    if (!out) return;
    out->Clear();
    if (!ValidViewer(viewerIndex)) return;
    const auto it = FSelection.find(viewerIndex);
    if (it != FSelection.end())
        for (const TGUID &g : it->second)
            if (EntryOf(g)) out->Add(g);
    for (TChart *c : FCells)
        if (!c->IsHiddenInManager() && c->IsVisibleIn(1u << viewerIndex)) out->Add(*c->GetGUID());
}

// Replaces the viewer's set. Raster GUIDs not wanted, and every cell not wanted (which hides it),
// are dropped first, then the wanted ones are added. It fires at most once.
void TChartManager::SetSelectedCharts(int32_t viewerIndex, ISortedGUIDArray *guids) {
    if (!ValidViewer(viewerIndex)) return;
    const std::vector<TGUID> wanted = GuidsOf(guids);
    std::vector<TGUID> drop;
    for (const TGUID &g : FSelection[viewerIndex])
        if (!std::binary_search(wanted.begin(), wanted.end(), g, GuidLess)) drop.push_back(g);
    for (TChart *c : FCells)
        if (!std::binary_search(wanted.begin(), wanted.end(), *c->GetGUID(), GuidLess))
            drop.push_back(*c->GetGUID());
    const bool removed = ChangeSelection(viewerIndex, drop, false, true);
    const bool added = ChangeSelection(viewerIndex, wanted, true, false);
    if (removed || added) FireChanged(viewerIndex);
}

// Adds only; charts already selected and absent from the array stay selected.
void TChartManager::SetNewlySelectedCharts(int32_t viewerIndex, ISortedGUIDArray *guids) {
    if (ChangeSelection(viewerIndex, GuidsOf(guids), true, false)) FireChanged(viewerIndex);
}

void TChartManager::SetViewerChartSet(int32_t viewerIndex, ISortedGUIDArray *guids) {
    SetNewlySelectedCharts(viewerIndex, guids);
}

void TChartManager::DeselectCharts(ISortedGUIDArray *guids, int32_t viewerIndex) {
    if (!ValidViewer(viewerIndex)) return;
    const std::vector<TGUID> list = GuidsOf(guids);
    bool changed = ChangeSelection(viewerIndex, list, false, true);
    for (const TGUID &g : list)
        if (TChart *c = CellOf(g); c && c->IsVisibleIn(1u << viewerIndex)) {
            c->SetVisibleInViewer(viewerIndex, false);
            changed = true;
        }
    if (changed) FireChanged(viewerIndex);
}

// Selection changes stay in memory until this writes the selection file.
void TChartManager::CommitSelection() { SaveSelection(); }

// Registering twice does nothing. Without a stored selection, a viewer with no entry yet gets
// every active raster chart, and nothing is fired.
void TChartManager::RegisterViewer(int32_t viewerIndex) {
    if (!ValidViewer(viewerIndex) || FViewers.contains(viewerIndex)) return;
    FViewers.insert(viewerIndex);
    if (!FHadSelectionFile && !FSelection.count(viewerIndex)) {
        std::vector<TGUID> all;
        for (auto *e : FCatalogue) all.push_back(e->Guid());
        ChangeSelection(viewerIndex, all, true, false);
    }
}

// The viewer's selection is kept, and SaveSelection still writes it.
void TChartManager::UnregisterViewer(int32_t viewerIndex) { FViewers.remove(viewerIndex); }

// FHadSelectionFile is set as soon as the file opens, even if its content does not parse. Invalid
// viewer keys and null GUIDs are skipped, and each vector is sorted and deduplicated to keep the
// order that binary_search relies on.
void TChartManager::LoadSelection() {
    QFile f(FSelectedChartsFile);
    if (FSelectedChartsFile.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    FHadSelectionFile = true;
    const QJsonObject viewers =
        QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("viewers")).toObject();
    for (auto it = viewers.begin(); it != viewers.end(); ++it) {
        bool ok = false;
        const int v = it.key().toInt(&ok);
        if (!ok || !ValidViewer(v)) continue;
        std::vector<TGUID> &sel = FSelection[v];
        for (const QJsonValue &g : it.value().toArray()) {
            const TGUID guid = GuidFromText(g.toString());
            if (!GuidIsNull(guid)) sel.push_back(guid);
        }
        std::sort(sel.begin(), sel.end(), GuidLess);
        sel.erase(std::unique(sel.begin(), sel.end(), GuidEqual), sel.end());
    }
}

// Every viewer in FSelection is written, registered or not, keyed by its number as text.
void TChartManager::SaveSelection() {
    if (FSelectedChartsFile.isEmpty()) return;
    QJsonObject viewers;
    for (const auto &[viewer, guids] : FSelection) {
        QJsonArray a;
        for (const TGUID &g : guids) a << GuidToText(g);
        viewers.insert(QString::number(viewer), a);
    }
    QString error;
    const bool ok = WriteFileAtomically(
        FSelectedChartsFile, QJsonDocument(QJsonObject{{QStringLiteral("viewers"), viewers}}).toJson(), error);
    NoteWrite(FSelectedChartsFile, ok, QStringLiteral("The chart selection"), error);
}

// ---- installed chart sets ----

void TChartManager::LoadSetRegistry() {
    // The registry lies in the charts folder, which the user may have copied from elsewhere.
    QFile f;
    // The file is opened through OpenRegularFile with a size limit; any failure leaves both lists
    // empty.
    if (FChartsFolder.isEmpty() ||
        OpenRegularFile(QDir(FChartsFolder).filePath(QLatin1String(SetRegistryFileName)), f, MaxWholeFileBytes) !=
            KvErr::Ok)
        return;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    for (const QJsonValue &v : o.value(QStringLiteral("extra")).toArray()) FExtraSetFolders << v.toString();
    for (const QJsonValue &v : o.value(QStringLiteral("removed")).toArray()) FRemovedSetFolders << v.toString();
}

// The registry needs a charts folder; without one, nothing is saved and no problem is noted.
void TChartManager::SaveSetRegistry() {
    if (FChartsFolder.isEmpty()) return;
    const QString file = QDir(FChartsFolder).filePath(QLatin1String(SetRegistryFileName));
    QString error;
    const bool ok = WriteFileAtomically(
        file,
        QJsonDocument(QJsonObject{{QStringLiteral("extra"), QJsonArray::fromStringList(FExtraSetFolders)},
                                  {QStringLiteral("removed"), QJsonArray::fromStringList(FRemovedSetFolders)}})
            .toJson(),
        error);
    NoteWrite(file, ok, QStringLiteral("The list of installed chart sets"), error);
}

void TChartManager::InstallChartSet(IMRCChartSetRecord *rec, const TStrWRec &chartFolder, int32_t &err) {
    err = KvErr::Ok;
    const QString folder = QDir(ToQString(chartFolder)).absolutePath();
    // A missing record, an empty folder argument or a folder that is not a directory gives
    // NotFound, and nothing changes.
    if (!rec || ToQString(chartFolder).isEmpty() || !QFileInfo(folder).isDir()) {
        err = KvErr::NotFound;
        return;
    }
    TManifest m;
    QString error;
    // A set installed by this program is described by its record again when another
    // edition arrives over it.
    const bool read = ReadManifest(folder, m, error);
    // The record's mask names the set within its product (bit n: set number n) and its module,
    // the bit the account is asked about for this set's editions.
    const uint32_t recordMask = rec->GetModuleMask() ? rec->GetModuleMask() : 1u;
    // A record mask of 0 counts as set 0. The manifest is rebuilt when it cannot be read, or when
    // this program installed it and its edition or mask differ from the record. A readable
    // manifest written elsewhere is kept.
    if (!read || (m.OwnInstallation && (m.Edition != rec->GetEdition() || m.ModuleMask != recordMask))) {
        // A downloaded set brings its files; the manifest is made from its record.
        m = TManifest{};
        m.Folder = folder;
        m.ProductNumber = rec->GetProductNumber();
        m.ProductCode = RecText(rec->GetProductName());
        m.ProductTitle = RecText(rec->GetProductName());
        m.SetCode = RecText(rec->GetFolderName());
        m.SetTitle = RecText(rec->GetName());
        // The set number is the index of the lowest set bit; for example a mask of 0b100 gives set
        // 2.
        m.SetNumber = int32_t(std::countr_zero(recordMask));
        m.ModuleMask = recordMask;
        m.Edition = rec->GetEdition();
        m.OwnInstallation = true;
        // Add-on and .db files become data files, and .kap, .tif and .tiff files become charts
        // without a GUID (AddSet derives one). Other files are not listed.
        for (int32_t i = 0; i < rec->GetFileCount(); ++i) {
            const QString rel = RecText(rec->GetFileName(i));
            const QString ext = QFileInfo(rel).suffix().toLower();
            if (rec->IsAddonFile(i) || ext == u"db")
                m.DataFiles << rel;
            else if (ext == u"kap" || ext == u"tif" || ext == u"tiff")
                m.Charts.push_back({rel, {}});
        }
        // Both codes come from the record; if either is empty the install fails before any
        // manifest is written.
        if (m.ProductCode.isEmpty() || m.SetCode.isEmpty()) {
            err = KvErr::InvalidArgument;
            return;
        }
        if (!WriteManifest(m, error)) {
            err = KvErr::WriteFailed;
            return;
        }
    }
    // A set already listed from this folder is read again: its files may have changed.
    bool listed = false;
    // Counts as listed only when a set object for this folder is still attached to a product,
    // since removed sets stay in FSetStore. RemoveChartSet then matches by the record's product
    // number and set code, not by folder.
    for (const auto &s : FSetStore)
        if (s->Manifest().Folder == folder)
            for (TChartProduct *p : FProducts)
                for (int32_t i = 0; i < p->GetChartSetCount(); ++i) listed = listed || p->GetChartSet(i) == s.get();
    if (listed) RemoveChartSet(rec);
    // The folder is no longer marked removed. It is added to the extras only when it lies outside
    // the charts folder, which full scans read anyway.
    FRemovedSetFolders.removeAll(folder);
    const bool inside = !FChartsFolder.isEmpty() && folder.startsWith(FChartsFolder + u'/');
    if (!inside && !FExtraSetFolders.contains(folder)) FExtraSetFolders << folder;
    SaveSetRegistry();
    // Only the new folder is read; the other sets keep their objects.
    TScanInput in = MakeInput(false, false);
    in.ExtraSetFolders = {folder};
    in.ScanRaster = true;
    in.ChartsFolder.clear();
    const TScanResult r = RunScan(in, nullptr);
    // New raster cache entries are merged in, and the S-57 cache is left untouched.
    for (auto it = r.RasterCache.cbegin(); it != r.RasterCache.cend(); ++it) FRasterCache.insert(it.key(), it.value());
    // Problems are appended, not replaced.
    FProblems.insert(FProblems.end(), r.Problems.begin(), r.Problems.end());
    std::vector<TGUID> added;
    for (const TScannedSet &s : r.Sets) {
        // Only entries that entered FCatalogue are collected, so an inactive set adds nothing to
        // any selection.
        const size_t before = FCatalogue.size();
        AddSet(s);
        for (size_t i = before; i < FCatalogue.size(); ++i) added.push_back(FCatalogue[i]->Guid());
    }
    SaveCache();
    // New charts join every registered viewer's selection, and each viewer whose selection changed
    // is notified.
    for (int32_t v : FViewers)
        if (ChangeSelection(v, added, true, false)) FireChanged(v);
    // AlreadyExists means an earlier listing was replaced after the re-read; the set is installed.
    if (listed) err = KvErr::AlreadyExists;
}

// Only the first set matching the product number and set code is removed. Its entries leave the
// catalogue, but the set and entry objects stay alive in the stores. Products left with no sets
// drop out of FProducts.
void TChartManager::RemoveChartSet(IMRCChartSetRecord *rec) {
    if (!rec) return;
    const uint32_t number = rec->GetProductNumber();
    const QString setCode = RecText(rec->GetFolderName());
    for (const auto &s : FSetStore) {
        const TManifest &m = s->Manifest();
        if (m.ProductNumber != number || m.SetCode != setCode) continue;
        std::vector<TGUID> gone;
        for (int32_t i = 0; i < s->GetEntryCount(); ++i) {
            auto *e = static_cast<TChartCatalogueEntry *>(s->GetEntry(i));
            gone.push_back(e->Guid());
            std::erase(FCatalogue, e);
        }
        for (auto &p : FProducts) p->RemoveSet(s.get());
        std::erase_if(FProducts, [](TChartProduct *p) { return p->GetChartSetCount() == 0; });
        // Marking the folder removed keeps later full scans from listing the set again.
        if (!FRemovedSetFolders.contains(m.Folder)) FRemovedSetFolders << m.Folder;
        FExtraSetFolders.removeAll(m.Folder);
        SaveSetRegistry();
        // Every viewer's selection loses the removed GUIDs, but only registered viewers are
        // notified.
        for (auto &[viewer, guids] : FSelection) {
            std::vector<TGUID> keep;
            for (const TGUID &g : guids)
                if (std::none_of(gone.begin(), gone.end(), [&](const TGUID &x) { return GuidEqual(x, g); }))
                    keep.push_back(g);
            const bool changed = keep.size() != guids.size();
            guids = std::move(keep);
            if (changed && FViewers.contains(viewer)) FireChanged(viewer);
        }
        return;
    }
}

}  // namespace kv::charts

// Converts the string records and returns a new manager owned by the caller.
IChartManager *ChartManagerCreate(const TStrWRec &infoCacheFile, const TStrWRec &selectedChartsFile,
                                  const TStrWRec &chartsFolder, void *, uint32_t chartModules,
                                  ChartSetsChangedProc onChanged, void *changedData,
                                  LoadProgressProc progress, void *progressData) {
    return new kv::charts::TChartManager(kv::ToQString(infoCacheFile), kv::ToQString(selectedChartsFile),
                                         kv::ToQString(chartsFolder), chartModules, onChanged,
                                         changedData, progress, progressData);
}
