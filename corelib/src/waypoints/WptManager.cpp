// The waypoint manager, the waypoint exports and the library-wide route defaults.
#include "waypoints/WptModel.h"

#include "KvLibNav6/KvStrUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace kv::wpt {

namespace {

// Library-wide state of the waypoint family; every call is on the GUI thread.
TWptRouteDefaults GRouteDefaults;
QString GNamePrefix = QStringLiteral("WP");
// Registry of every live TListBase: each list adds itself in its constructor and removes itself in
// its destructor, so ForgetEverywhere reaches exactly the lists that still exist.
std::unordered_set<TListBase *> GLists;

// Index over the objects of all databases in one range: the database holding index i and
// the index inside it.
template <class Count>
bool Locate(const std::vector<std::unique_ptr<TDatabase>> &dbs, int32_t i, Count count,
            TDatabase *&db, int32_t &local) {
    // The index runs over all databases in FDatabases order. Example: counts 3 and 5 with i = 4:
    // the first database has n = 3, so i becomes 1, which is below 5, giving the second database
    // and local 1. An i of 8 or more runs past the end and gives false, as does any negative i.
    if (i < 0) return false;
    for (auto &d : dbs) {
        const int32_t n = count(*d);
        if (i < n) {
            db = d.get();
            local = i;
            return true;
        }
        i -= n;
    }
    return false;
}

}  // namespace

const TWptRouteDefaults &RouteDefaults() {
    return GRouteDefaults;
}

const QString &WaypointNamePrefix() {
    return GNamePrefix;
}

TListBase::TListBase() {
    GLists.insert(this);
}

TListBase::~TListBase() {
    GLists.erase(this);
}

void ForgetEverywhere(const std::unordered_set<NavObject *> &gone) {
    // An empty set skips the walk over every registered list.
    if (gone.empty()) return;
    for (TListBase *l : GLists) l->ForgetAll(gone);
}

TManager::TManager() {
    // The default type belongs to no database (FDb is null), so DeleteFromDatabase refuses it with
    // ReadOnly. FProtected also makes every setter fail.
    FDefaultType = std::make_unique<TType>(nullptr, TGUID{});
    FDefaultType->FDefault = true;
    FDefaultType->FProtected = true;
    FDefaultType->SetNameText(QStringLiteral("Default"));
    FUngrouped = std::make_unique<TGroup>(nullptr, TGUID{});
    FUngrouped->FUngrouped = true;
    FUngrouped->FProtected = true;
    // Only this pseudo-group gets an owner manager; groups made by a database leave it null.
    FUngrouped->FOwnerManager = this;
    FUngrouped->SetNameText(QStringLiteral("Ungrouped"));
    FFontName.Set(QString());
}

TManager::~TManager() {
    // Unsaved changes reach their files while every database is still whole.
    for (auto &d : FDatabases) d->SaveIfModified();
    // Databases go last-opened first, so links between them are undone in order.
    while (!FDatabases.empty()) FDatabases.pop_back();
    // The default type and the pseudo-group are not in any database, so CollectAll never covers
    // them. They are struck from every list here, before their unique_ptrs free them after this
    // body.
    ForgetEverywhere({FDefaultType.get(), FUngrouped.get()});
}

TDatabase *TManager::Adopt(std::unique_ptr<TDatabase> db) {
    // The new database is appended before the scan, so its own pending points and its waypoints
    // take part.
    FDatabases.push_back(std::move(db));
    // Route points that follow waypoints of other databases find them now; the index of
    // every waypoint is made only when there are such points.
    const bool pending = std::any_of(FDatabases.begin(), FDatabases.end(), [](const auto &d) {
        return std::any_of(d->FRoutes.begin(), d->FRoutes.end(), [](const auto &r) {
            return std::any_of(r->FPoints.begin(), r->FPoints.end(),
                               [](const auto &p) { return !p->FPendingWaypoint.isEmpty(); });
        });
    });
    // A pending link is a non-empty FPendingWaypoint. With none in any open database, the GUID
    // index is never built.
    if (!pending) return FDatabases.back().get();
    // The hash is keyed by GuidToBytes, the same byte form kept in FPendingWaypoint, so value()
    // can match it directly. A GUID found in two databases keeps the waypoint inserted last.
    QHash<QByteArray, TWaypoint *> byGuid;
    for (auto &d : FDatabases)
        for (auto &w : d->FWaypoints) byGuid.insert(GuidToBytes(w->FGuid), w.get());
    for (auto &d : FDatabases)
        for (auto &r : d->FRoutes)
            for (auto &p : r->FPoints)
                if (!p->FPendingWaypoint.isEmpty())
                    if (TWaypoint *w = byGuid.value(p->FPendingWaypoint)) {
                        // The name is read before AttachWaypoint and set back after it, so the
                        // point keeps the name it showed before the link was made.
                        const QString name = p->Name();
                        p->AttachWaypoint(w);
                        p->SetNameText(name);
                    }
    return FDatabases.back().get();
}

void TManager::CloseDatabase(TDatabase *db) {
    // The database is saved before it is unlinked and freed, so a pending change reaches its file.
    db->SaveIfModified();
    // FUserDatabase is cleared so it never points at a freed database. A db that is not held here
    // is still saved, but nothing is erased.
    if (FUserDatabase == db) FUserDatabase = nullptr;
    auto it = std::find_if(FDatabases.begin(), FDatabases.end(),
                           [db](const auto &p) { return p.get() == db; });
    if (it != FDatabases.end()) FDatabases.erase(it);
}

IWptDatabase *TManager::NewDatabase(const TStrWRec &name) {
    auto db = std::make_unique<TDatabase>(this, NewGuid());
    db->FHeader.Name = kv::ToQString(name);
    // Converts the current UTC time to the day count TDateTime uses. Milliseconds divided by
    // 86,400,000 give days since 1970, and 25569.0 shifts that count to TDateTime's origin.
    // Example: noon on 1970-01-01 gives 0.5 + 25569 = 25569.5.
    db->FHeader.Date = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 86400000.0 + 25569.0;
    db->ApplyHeader();
    return Adopt(std::move(db));
}

IWptDatabase *TManager::OpenDatabase(const TStrWRec &file, int64_t position, int32_t &err) {
    err = KvErr::Ok;
    const QString path = kv::ToQString(file);
    // An empty path fails before any scratch folder or database is made.
    if (path.isEmpty()) {
        err = KvErr::InvalidArgument;
        return nullptr;
    }
    QString source = path;
    // An embedded database is read from a copy in a scratch folder of its own: never beside
    // the user's file (a read-only stick, litter in the user's folder), and the folder goes
    // with everything in it however this call ends.
    QTemporaryDir scratch;
    if (position != 0) {
        if (!scratch.isValid()) {
            err = KvErr::WriteFailed;
            return nullptr;
        }
        source = scratch.filePath(QStringLiteral("embedded.db"));
        err = StoreExtractEmbedded(path, position, source);
        if (err != KvErr::Ok) return nullptr;
    }
    // The GUID starts null; StoreLoad fills FHeader, and the duplicate check below compares that
    // loaded GUID.
    auto db = std::make_unique<TDatabase>(this, TGUID{});
    err = StoreLoad(*db, source);
    if (err != KvErr::Ok) return nullptr;
    // The same database twice would give every object two owners.
    if (IndexOfDatabase(db->FHeader.Guid) >= 0) {
        err = KvErr::AlreadyExists;
        return nullptr;
    }
    // An embedded database gets no file name, because its source copy is deleted with the scratch
    // folder when this call returns.
    if (position == 0) db->SetFileName(path);
    db->FModified = false;  // as loaded: nothing to save yet
    return Adopt(std::move(db));
}

IWptDatabase *TManager::OpenDatabaseRecover(const TStrWRec &file, int64_t position,
                                            IStrW *nameInOut, int32_t &backupNotice,
                                            int32_t &err) {
    backupNotice = 0;
    IWptDatabase *db = OpenDatabase(file, position, err);
    if (db) {
        // A database that opens normally becomes the user database as it is.
        FUserDatabase = static_cast<TDatabase *>(db);
        return db;
    }
    // Not there, or there but unreadable (permissions, a folder in its place): the file is
    // left as it is and the caller decides where the user's data goes instead.
    if (err != KvErr::BadFormat && err != KvErr::BadVersion) return nullptr;
    // Damaged (or of a newer version): keep it aside under a new name, never overwrite it.
    const QString path = kv::ToQString(file);
    const QString aside = DamagedName(path);
    // If the rename fails, the damaged file stays in place, nameInOut is left untouched and
    // WriteFailed is returned.
    if (!QFile::rename(path, aside)) {
        err = KvErr::WriteFailed;
        return nullptr;
    }
    // The caller learns where the damaged file now lies.
    kv::SetStrW(nameInOut, aside);
    // The state before the last save, when there is one.
    const QString bak = path + QStringLiteral(".bak");
    // The backup's own error is never reported. Only whether a database came back decides the
    // path, and db is still null here from the failed first open.
    int32_t bakErr = KvErr::NotFound;
    if (QFileInfo::exists(bak)) {
        const QString bakPath = bak;
        db = OpenDatabase(kv::ToRec(bakPath), 0, bakErr);
    }
    TDatabase *d = nullptr;
    if (db) {
        d = static_cast<TDatabase *>(db);
        backupNotice = 1;
    } else {
        const QString name = QStringLiteral("User Database");
        // With no usable backup, an empty database takes the user's place. It is adopted like any
        // other through NewDatabase.
        d = static_cast<TDatabase *>(NewDatabase(kv::ToRec(name)));
    }
    // Whether from the backup or fresh, the database takes the original path, so the next save
    // writes where the damaged file was. The backup's own path, set by OpenDatabase, is replaced.
    d->SetFileName(path);
    FUserDatabase = d;
    // Ok is reported even though the original was set aside. backupNotice (1 when the backup was
    // used) and nameInOut tell the caller what happened.
    err = KvErr::Ok;
    return d;
}

int32_t TManager::IndexOfDatabase(const TGUID &guid) {
    for (size_t i = 0; i < FDatabases.size(); ++i)
        if (FDatabases[i]->FHeader.Guid == guid) return int32_t(i);
    return -1;
}

IWptDatabase *TManager::GetDatabase(int32_t i) {
    return i >= 0 && i < GetDatabaseCount() ? FDatabases[size_t(i)].get() : nullptr;
}

// Each count sums one vector over all databases. The matching Get functions use Locate in the same
// database order, so index i and the count agree.
#define KV_RANGE(Name, Vec)                                                                   \
    int32_t TManager::Get##Name##Count() {                                                    \
        int32_t n = 0;                                                                        \
        for (auto &d : FDatabases) n += int32_t(d->Vec.size());                               \
        return n;                                                                             \
    }

KV_RANGE(WaypointGroup, FGroups)
KV_RANGE(Route, FRoutes)
KV_RANGE(Polygon, FPolygons)
KV_RANGE(Waypoint, FWaypoints)
KV_RANGE(WaypointType, FTypes)
#undef KV_RANGE

IWptWaypointGroup *TManager::GetWaypointGroup(int32_t i) {
    TDatabase *db = nullptr;
    int32_t k = 0;
    // The lambda picks which vector's size Locate counts, so the same walk serves every kind of
    // object.
    if (!Locate(FDatabases, i, [](TDatabase &d) { return int32_t(d.FGroups.size()); }, db, k))
        return nullptr;
    return db->FGroups[size_t(k)].get();
}

IWptPolygon *TManager::GetPolygon(int32_t i) {
    TDatabase *db = nullptr;
    int32_t k = 0;
    if (!Locate(FDatabases, i, [](TDatabase &d) { return int32_t(d.FPolygons.size()); }, db, k))
        return nullptr;
    return db->FPolygons[size_t(k)].get();
}

IWptRoute *TManager::GetRoute(int32_t i) {
    TDatabase *db = nullptr;
    int32_t k = 0;
    if (!Locate(FDatabases, i, [](TDatabase &d) { return int32_t(d.FRoutes.size()); }, db, k))
        return nullptr;
    return db->FRoutes[size_t(k)].get();
}

IWptWaypoint *TManager::GetWaypoint(int32_t i) {
    TDatabase *db = nullptr;
    int32_t k = 0;
    if (!Locate(FDatabases, i, [](TDatabase &d) { return int32_t(d.FWaypoints.size()); }, db, k))
        return nullptr;
    return db->FWaypoints[size_t(k)].get();
}

IWptWaypointType *TManager::GetWaypointType(int32_t i) {
    TDatabase *db = nullptr;
    int32_t k = 0;
    if (!Locate(FDatabases, i, [](TDatabase &d) { return int32_t(d.FTypes.size()); }, db, k))
        return nullptr;
    return db->FTypes[size_t(k)].get();
}

namespace {

// The pointer-to-member picks the vector, and the index found is global in the order Locate uses.
// Example: the first database has 2 routes and the match is at position 1 of the second, giving
// index 3.
template <class T>
bool FindOver(const std::vector<std::unique_ptr<TDatabase>> &dbs,
              std::vector<std::unique_ptr<T>> TDatabase::*member, const TGUID &guid,
              int32_t &index) {
    int32_t base = 0;
    for (auto &d : dbs) {
        const auto &v = (*d).*member;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i]->FGuid == guid) {
                index = base + int32_t(i);
                return true;
            }
        base += int32_t(v.size());
    }
    // On a miss, index is set to -1 as well as returning false.
    index = -1;
    return false;
}

}  // namespace

bool TManager::FindPolygon(const TGUID &guid, int32_t &index) {
    return FindOver(FDatabases, &TDatabase::FPolygons, guid, index);
}

bool TManager::FindRoute(const TGUID &guid, int32_t &index) {
    return FindOver(FDatabases, &TDatabase::FRoutes, guid, index);
}

bool TManager::FindWaypoint(const TGUID &guid, int32_t &index) {
    return FindOver(FDatabases, &TDatabase::FWaypoints, guid, index);
}

bool TManager::HasObject(const TGUID &guid) {
    // Objects in databases are checked first; the planner's marinas are looked up only after that.
    for (auto &d : FDatabases)
        if (d->HasGuid(guid)) return true;
    // The planner makes the marinas of a plan waypoints outside every database; the panels
    // that show them ask here whether they are known.
    for (auto &d : FDatabases)
        for (auto &r : d->FRoutes)
            if (r->PlanHoldsMarina(guid)) return true;
    return false;
}

bool TManager::HoldsRoute(IWptRoute *route) {
    // Only FRoutes is searched, so a withdrawn route, now in FWithdrawnRoutes, is reported as not
    // held.
    for (auto &d : FDatabases)
        for (auto &r : d->FRoutes)
            if (r.get() == route) return true;
    return false;
}

void TManager::CollectWaypoints(IWptWaypointList *out, IWptWaypointGroupList *groups, int32_t,
                                int32_t, const void *, int32_t) {
    if (!out || !groups) return;
    // The set is seeded with what out already holds, so no waypoint is added twice. Example: a
    // waypoint in two listed groups is added once.
    std::unordered_set<NavObject *> added;
    for (int32_t i = 0; i < out->GetCount(); ++i) added.insert(out->GetItem(i));
    auto add = [&](TWaypoint *w) {
        if (added.insert(w).second) out->Add(w);
    };
    for (int32_t i = 0; i < groups->GetCount(); ++i) {
        // Groups of any other class are skipped.
        auto *g = dynamic_cast<TGroup *>(groups->GetItem(i));
        if (!g) continue;
        // The pseudo-group stands for every waypoint with no group, taken from all databases; it
        // has no members of its own.
        if (g->FUngrouped) {
            for (auto &d : FDatabases)
                for (auto &w : d->FWaypoints)
                    if (w->FGroups.empty()) add(w.get());
        } else {
            for (TWaypoint *w : g->FMembers) add(w);
        }
    }
}

void TManager::SetVisibleGroups(IWptWaypointGroupList *groups, uint32_t) {
    // The chart-module mask is not used; only the list's contents are copied into the manager's
    // own list.
    FVisibleGroups.Assign(groups);
}

void TManager::SetVisiblePolygons(IWptPolygonList *polygons, uint32_t) {
    FVisiblePolygons.Assign(polygons);
}

void TManager::SetWaypointList(IWptWaypointList *waypoints, uint32_t) {
    FWaypointList.Assign(waypoints);
}

IWptWaypointGroup *TManager::GetUserGroup() {
    TDatabase *db = FUserDatabase;
    // Without a user database, the first unprotected database serves instead. If every database is
    // protected, the result is null.
    if (!db)
        for (auto &d : FDatabases)
            if (!d->FHeader.Protected) {
                db = d.get();
                break;
            }
    if (!db) return nullptr;
    if (db->FGroups.empty()) {
        // A database with no group gets one made and saved. The result is always the first group,
        // whatever its name.
        TGroup *g = db->AddGroup(NewGuid());
        g->SetNameText(QStringLiteral("My waypoints"));
        db->Modified();
    }
    return db->FGroups.front().get();
}

}  // namespace kv::wpt

using namespace kv::wpt;

// ---------------------------------------------------------------------------------------------
// Exports

namespace {

std::unique_ptr<kv::TBmp32Impl> CopyBitmap(IBmp32 *bmp) {
    if (!bmp) return nullptr;
    // A null bitmap gives null; otherwise the pixels are copied into a bitmap the manager owns.
    auto copy = std::make_unique<kv::TBmp32Impl>(0, 0);
    copy->Assign(bmp);
    return copy;
}

}  // namespace

IWptManager *WptManagerCreate(IBmp32 *icon, IBmp32 *overlay, int32_t value3, float anchorX,
                              float anchorY, const TStrWRec &fontName, float size1,
                              uint8_t style1, uint32_t colour1, float size2, uint8_t style2,
                              uint32_t colour2, float size3, uint8_t style3, uint32_t colour3,
                              int32_t value16, IWWNetwork *network, bool flag18,
                              WptManagerOption1Proc, void *, WptManagerOption2Proc, void *,
                              int32_t &err) {
    err = KvErr::Ok;
    // The manager is returned as a raw pointer. The option callbacks and their data are not used.
    auto *m = new TManager();
    TWptDisplaySettings &s = m->FDisplay;
    // The display settings point at these copies, not at the caller's bitmaps.
    m->FIcon = CopyBitmap(icon);
    m->FOverlay = CopyBitmap(overlay);
    s.Icon = m->FIcon.get();
    s.Overlay = m->FOverlay.get();
    s.Value3 = value3;
    s.AnchorX = anchorX;
    s.AnchorY = anchorY;
    s.FontName = *m->FFontName.Set(kv::ToQString(fontName));
    // Styles are masked to WptFontStyle::Mask here, as the type's setters do, so unknown style
    // bits are dropped.
    s.MainText = TWptTextStyle{colour1, size1, uint8_t(style1 & WptFontStyle::Mask)};
    s.LightChar = TWptTextStyle{colour2, size2, uint8_t(style2 & WptFontStyle::Mask)};
    s.SubText = TWptTextStyle{colour3, size3, uint8_t(style3 & WptFontStyle::Mask)};
    s.Value16 = value16;
    s.Network = network;
    s.Flag18 = flag18;
    // Waypoints drawn with the default type get the same text styles and anchor as the display
    // settings.
    TType *t = m->DefaultType();
    t->FMain = s.MainText;
    t->FLight = s.LightChar;
    t->FSub = s.SubText;
    t->FOriginX = anchorX;
    t->FOriginY = anchorY;
    // Waypoints without a type of their own are drawn with the manager's icon.
    t->FIconPng = BitmapToPng(icon);
    t->FOverlayPng = BitmapToPng(overlay);
    m->SetWaterwayNetwork(network);
    return m;
}

void WptDatabaseReadHeader(const TStrWRec &file, TGUID &guid, IStrW *identifierOut,
                           TDateTime &date, int32_t &formatVersion, int32_t &waypointCount,
                           int32_t &routeCount, int32_t &polygonCount, bool &isProtected,
                           IStrWList *texts, int32_t &err) {
    THeader h;
    err = StoreReadHeader(kv::ToQString(file), h);
    // On failure, none of the outputs are written, texts included.
    if (err != KvErr::Ok) return;
    guid = h.Guid;
    kv::SetStrW(identifierOut, h.Identifier);
    date = h.Date;
    formatVersion = h.FormatVersion;
    waypointCount = h.WaypointCount;
    routeCount = h.RouteCount;
    polygonCount = h.PolygonCount;
    isProtected = h.Protected;
    // texts is emptied first, so it ends up holding only this file's lines.
    kv::ClearStrWList(texts);
    for (const QString &t : h.Texts) kv::AddStrW(texts, t);
}

void GetWaypointNamePrefix(IStrW *out) {
    kv::SetStrW(out, GNamePrefix);
}

void SetWaypointNamePrefix(const TStrWRec &prefix) {
    // The prefix is cut to MaxNameLength - 10 = 245 UTF-16 units, so a prefix followed by up to
    // ten more units stays within the name limit.
    GNamePrefix = kv::ToQString(prefix).left(MaxNameLength - 10);
}

IWptWaypointList *WptWaypointListCreate(int32_t) {
    // The size argument is not used, and the caller owns the new list. The same holds for the
    // other list factories below.
    return new TObjectList<IWptWaypointList>();
}
IWptWaypointGroupList *WptWaypointGroupListCreate(int32_t) {
    return new TObjectList<IWptWaypointGroupList>();
}
IWptWaypointTypeList *WptWaypointTypeListCreate(int32_t) {
    return new TObjectList<IWptWaypointTypeList>();
}
IWptWaypointFieldList *WptWaypointFieldListCreate(int32_t) {
    return new TObjectList<IWptWaypointFieldList>();
}
IWptPolygonList *WptPolygonListCreate(int32_t) {
    return new TObjectList<IWptPolygonList>();
}
IWptRouteList *WptRouteListCreate(int32_t) {
    return new TObjectList<IWptRouteList>();
}
IWptRouteGUIDChangeList *WptRouteGUIDChangeListCreate(int32_t) {
    return new TObjectList<IWptRouteGUIDChangeList>();
}

void SetWptRouteDefaults(const TWptRouteDefaults &rec) {
    // The record is copied whole. RouteDefaults returns a reference to this same storage, so a
    // later call changes what callers see there.
    GRouteDefaults = rec;
}

void _GetWptRouteDefaults(TWptRouteDefaults &out) {
    out = GRouteDefaults;
}

