/*
 * Parses a chart service's JSON answers into chart sets and their files. The store owns every set
 * it has created in FAll and keeps the sets named by recent answers in FOffered as plain pointers
 * into FAll. Take looks up a set by case-insensitive country, region and water, or creates one,
 * and then has the set read its files and totals. ReadList replaces the offered list, while
 * ReadSets adds to it.
 */
#include "online/IENCChartSets.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace kv {

namespace {

// A missing or non-string value gives an empty string, so callers test isEmpty rather than
// presence.
QString Text(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toString().trimmed();
}

// Sizes up to what a JSON number holds exactly, times as the 32-bit seconds they are kept in.
constexpr int64_t MaxBytes = int64_t(1) << 53;
constexpr int64_t MaxTime = std::numeric_limits<int32_t>::max();

// A whole number of the answer in [0, max]; def when it is missing, not a whole number or out
// of range: a service's "size": 1e300 is refused before anything converts it.
int64_t Whole(const QJsonObject &o, const char *key, int64_t def, int64_t max) {
    const QJsonValue v = o.value(QLatin1String(key));
    // toInteger gives -1 when the double is not a whole number in qint64 range, so 2.5 and -3 both
    // fall back to def.
    const qint64 n = v.isDouble() ? v.toInteger(-1) : -1;
    return n >= 0 && n <= max ? n : def;
}

}  // namespace

TS57ChartFile::TS57ChartFile(QString name, int32_t date, int64_t size)
    : FName(std::move(name)), FDate(date), FSize(size) {
    FNameRec.Set(FName);
}

TS57ChartSet::TS57ChartSet(QString countryCode, QString region, QString water)
    : FCountry(std::move(countryCode)), FRegion(std::move(region)), FWater(std::move(water)) {
    FCountryRec.Set(FCountry);
    FRegionRec.Set(FRegion);
    FWaterRec.Set(FWater);
}

bool TS57ChartSet::HasFile(const TStrWRec &relPath, int32_t &err) {
    // err is always reset to 0. The search is a linear, case-insensitive comparison of names.
    err = 0;
    const QString path = ToQString(relPath);
    return std::any_of(FFiles.begin(), FFiles.end(),
                       [&](const auto &f) { return f->Name().compare(path, Qt::CaseInsensitive) == 0; });
}

IS57ChartFile *TS57ChartSet::GetFile(int32_t index) {
    return index >= 0 && index < GetFileCount() ? FFiles[size_t(index)].get() : nullptr;
}

bool TS57ChartSet::Is(const QString &cc, const QString &region, const QString &water) const {
    return FCountry.compare(cc, Qt::CaseInsensitive) == 0 &&
           FRegion.compare(region, Qt::CaseInsensitive) == 0 &&
           FWater.compare(water, Qt::CaseInsensitive) == 0;
}

// Earlier files are dropped first, so each answer fully restates the set. Entries without a name
// are skipped, and a missing file date or size counts as 0.
bool TS57ChartSet::Read(const QJsonObject &o) {
    FFiles.clear();
    int64_t sum = 0;
    int32_t newest = 0;
    for (const QJsonValue &v : o.value(QStringLiteral("files")).toArray()) {
        const QJsonObject f = v.toObject();
        const QString name = Text(f, "name");
        if (name.isEmpty()) continue;
        const auto date = int32_t(Whole(f, "date", 0, MaxTime));
        const int64_t size = Whole(f, "size", 0, MaxBytes);
        FFiles.push_back(std::make_unique<TS57ChartFile>(name, date, size));
        // Clamping on each step keeps the sum at most 2^53, so sum + size never exceeds 2^54 and
        // cannot overflow.
        sum = std::min(sum + size, MaxBytes);
        newest = std::max(newest, date);
    }
    // If the answer has no date or size for the set, the newest file date and the file sum are
    // used. For example, files of 100 and 250 bytes give FSize 350.
    FDate = int32_t(Whole(o, "date", newest, MaxTime));
    FSize = Whole(o, "size", sum, MaxBytes);
    // A missing archive size is kept as -1. This sets it apart from a real size of 0.
    FArchiveSize = Whole(o, "archive", -1, MaxBytes);
    // The version joins date, size, archive size and file count. For date 5, size 350, no archive
    // and 2 files it is "5/350/-1/2".
    FVersion = QStringLiteral("%1/%2/%3/%4").arg(FDate).arg(FSize).arg(FArchiveSize).arg(FFiles.size());
    return !FCountry.isEmpty();
}

std::vector<TIENCListedFile> TS57ChartSet::Listed() const {
    std::vector<TIENCListedFile> list;
    for (const auto &f : FFiles) list.push_back({f->Name(), f->GetSize()});
    return list;
}

TS57ChartSet *TS57ChartSetStore::At(int32_t i) const {
    return i >= 0 && i < Count() ? FOffered[size_t(i)] : nullptr;
}

TS57ChartSet *TS57ChartSetStore::Find(const QString &cc, const QString &region,
                                      const QString &water) const {
    for (TS57ChartSet *s : FOffered)
        if (s->Is(cc, region, water)) return s;
    return nullptr;
}

bool TS57ChartSetStore::Owns(const IS57ChartSet *set) const {
    // Owns checks every created set, not only the ones currently offered.
    return set && std::any_of(FAll.begin(), FAll.end(), [&](const auto &s) { return s.get() == set; });
}

TS57ChartSet *TS57ChartSetStore::Take(const QJsonObject &o) {
    const QString cc = Text(o, "country"), region = Text(o, "region"), water = Text(o, "water");
    // Entries without a country are rejected before any set is created or changed.
    if (cc.isEmpty()) return nullptr;
    TS57ChartSet *set = nullptr;
    for (const auto &s : FAll)
        if (s->Is(cc, region, water)) set = s.get();
    if (!set) {
        FAll.push_back(std::make_unique<TS57ChartSet>(cc, region, water));
        set = FAll.back().get();
    }
    set->Read(o);
    return set;
}

void TS57ChartSetStore::ReadCommon(const QJsonObject &answer) {
    const QJsonObject c = answer.value(QStringLiteral("common")).toObject();
    FCommonName = Text(c, "name");
    FCommonDate = int32_t(Whole(c, "date", 0, MaxTime));
    FCommonSize = Whole(c, "size", 0, MaxBytes);
}

bool TS57ChartSetStore::ReadList(const QJsonObject &answer) {
    // If "chartsets" is not an array, both lists and the common values stay as they were.
    if (!answer.value(QStringLiteral("chartsets")).isArray()) return false;
    FOffered.clear();
    for (const QJsonValue &v : answer.value(QStringLiteral("chartsets")).toArray())
        if (TS57ChartSet *set = Take(v.toObject()))
            if (std::find(FOffered.begin(), FOffered.end(), set) == FOffered.end()) FOffered.push_back(set);
    // This runs unconditionally, so an answer without "common" resets the common name, date and
    // size to empty and 0.
    ReadCommon(answer);
    return true;
}

bool TS57ChartSetStore::ReadSets(const QJsonObject &answer) {
    if (!answer.value(QStringLiteral("chartsets")).isArray()) return false;
    for (const QJsonValue &v : answer.value(QStringLiteral("chartsets")).toArray())
        if (TS57ChartSet *set = Take(v.toObject()))
            if (std::find(FOffered.begin(), FOffered.end(), set) == FOffered.end()) FOffered.push_back(set);
    // Only answers carrying "common" overwrite it, so partial answers keep the earlier common
    // values.
    if (answer.contains(QStringLiteral("common"))) ReadCommon(answer);
    return true;
}

}  // namespace kv
