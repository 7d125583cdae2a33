// Text-format profiles of the delimited-text import and their profile files.
//
// Column model: a profile lists the kinds its columns may take (each with a value class);
// every column (0..31) has a kind index into that list and a type index into the value types
// its kind's class allows. Option (column, n) selects choice n of the column, as its kind
// (slot 12) or as its value type (slot 11).
//
// Profile file: UTF-8 JSON {"format": "KvTxtFormatProfiles", "version": 1, "profiles": [...]},
// written atomically.
#include "kernel/KvInternal.h"
#include "platform/RegularFile.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvTxtFormat.h"
#include "waypoints/TxtFormatImport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace kv::txt {

namespace {

constexpr int32_t ColumnCount = 32;
constexpr char FormatName[] = "KvTxtFormatProfiles";
constexpr int FormatVersion = 1;
// Profiles, kinds and names beyond these sizes are not ours.
constexpr int MaxProfiles = 10000;
constexpr int MaxKinds = 64;

// The map is keyed by pointer, not by text, so each constant gets its own record. The length is
// counted up to the constant's terminating zero.
const TStrWRec &KeyRec(const char16_t *key) {
    // One record per key constant, made once: getters hand out pointers to them.
    static std::map<const char16_t *, TStrWRec> recs;
    auto it = recs.find(key);
    if (it == recs.end()) {
        int32_t n = 0;
        while (key[n]) ++n;
        // std::map nodes do not move when others are inserted, so references handed out earlier
        // stay valid.
        it = recs.emplace(key, TStrWRec{n, key}).first;
    }
    return it->second;
}

// Value types a kind of each class allows, in choice order. For distances the index is
// the distance unit less one; for coordinates the geo format less one.
const std::vector<const char16_t *> &TypesOf(int32_t valueClass) {
    using namespace TxtFormatTypeKey;
    // Order matters: GetGeoFormat and GetDistanceUnit report index + 1. Reordering these lists
    // would change the reported format or unit.
    static const std::vector<const char16_t *> distance = {
        DistMM, DistCM, DistDM, DistM, DistKM, DistInch, DistFoot, DistYard, DistFathom,
        DistStatuteMile, DistNauticalMile};
    static const std::vector<const char16_t *> geo = {GeoRad,      GeoDegInt,   GeoDegFloat,
                                                      GeoMinInt,   GeoMinFloat, GeoSecFloat,
                                                      TxtFormatTypeKey::Text};
    static const std::vector<const char16_t *> rd = {RD};
    static const std::vector<const char16_t *> text = {TxtFormatTypeKey::Text};
    // Any class not listed, including Text and unknown values, falls back to the single Text type.
    switch (valueClass) {
    case TxtFormatValueClass::Distance:
        return distance;
    case TxtFormatValueClass::Geo:
        return geo;
    case TxtFormatValueClass::RD:
        return rd;
    default:
        return text;
    }
}

// Used to compare key constants with stored or passed-in text by content rather than by pointer.
QString KeyText(const char16_t *key) {
    return QString::fromUtf16(key);
}

}  // namespace

class TProfile;

// Per-column view onto its profile. It holds only the column number, so every read and write goes
// to the profile's FColumns and FKinds.
class TField final : public ITxtFormatField {
public:
    TField(TProfile *p, int32_t column) : FProfile(p), FColumn(column) {}
    const TStrWRec *GetTypeKey(int32_t i) override;
    int32_t GetTypeCount() override;
    int32_t GetTypeIndex() override;
    int32_t IndexOfType(const TStrWRec &key) override;
    const TStrWRec *GetKindKey(int32_t i) override;
    int32_t GetKindCount() override;
    int32_t GetKindIndex() override;
    void SetKindIndex(int32_t index) override;
    void SetTypeIndex(int32_t index) override;
    int32_t GetGeoFormat() override;
    int32_t GetDistanceUnit() override;

private:
    int32_t ValueClass();
    TProfile *FProfile;
    int32_t FColumn;
};

// A choice number bound to one column. The same object acts as a kind index or a type index
// depending on which Select is called. Numbers out of range for the column are ignored by the
// field setters.
class TOption final : public ITxtFormatOption {
public:
    TOption(TField *field, int32_t option) : FField(field), FOption(option) {}
    void SelectAsType() override { FField->SetTypeIndex(FOption); }
    void SelectAsKind() override { FField->SetKindIndex(FOption); }

private:
    TField *FField;
    int32_t FOption;
};

class TProfile final : public ITxtFormatProfile {
public:
    // Key is held by unique_ptr so the record GetKindKey hands out keeps its address when FKinds
    // grows.
    struct TKind {
        std::unique_ptr<TOwnedText> Key;
        int32_t Class = TxtFormatValueClass::Text;
    };
    struct TColumn {
        int32_t Kind = -1;  // -1 = "KIND_UNDEFINED" (or the first kind when there is none)
        // Index into TypesOf for the class of the column's kind. Readers clamp it to the last
        // entry of that list.
        int32_t Type = 0;
    };

    // Fields are created once and point at this profile for its whole life, so GetField pointers
    // stay valid as long as the profile does.
    TProfile() {
        FName.Set(QString());
        for (int32_t i = 0; i < ColumnCount; ++i) FFields[size_t(i)] = std::make_unique<TField>(this, i);
    }

    // Kinds beyond 64 are dropped silently. Class values outside 1..4 are stored as Text.
    void AddKind(const TStrWRec &kindKey, int32_t valueClass) override {
        if (int32_t(FKinds.size()) >= MaxKinds) return;
        TKind k;
        k.Key = std::make_unique<TOwnedText>();
        k.Key->Set(kv::ToQString(kindKey));
        k.Class = valueClass >= 1 && valueClass <= 4 ? valueClass : TxtFormatValueClass::Text;
        FKinds.push_back(std::move(k));
        FModified = true;
    }
    void Clear() override {
        FKinds.clear();
        // Every column returns to Kind -1 and Type 0, which reads as the undefined kind.
        FColumns = {};
        FModified = true;
    }
    // Options are created on first request and cached per (column, option) pair, so repeated calls
    // return the same pointer. option has no upper bound here.
    ITxtFormatOption *GetOption(int32_t column, int32_t option) override {
        if (column < 0 || column >= ColumnCount || option < 0) return nullptr;
        auto &slot = FOptions[{column, option}];
        if (!slot) slot = std::make_unique<TOption>(FFields[size_t(column)].get(), option);
        return slot.get();
    }
    const TStrWRec *GetKindKey(int32_t i) override {
        return i >= 0 && i < int32_t(FKinds.size()) ? FKinds[size_t(i)].Key->Get() : nullptr;
    }
    const TStrWRec *GetName() override { return FName.Get(); }
    char16_t GetDecimalSeparator() override { return FDecimal; }
    char16_t GetFieldSeparator() override { return FFieldSep; }
    // Columns that point past the current kind list are reset to Kind -1 and Type 0. For example,
    // with three kinds left, a column of kind 5 is reset.
    void CommitKinds(int32_t) override {
        // Columns whose kind is gone fall back to the undefined kind.
        for (TColumn &c : FColumns)
            if (c.Kind >= int32_t(FKinds.size())) c = TColumn{};
    }
    void SetName(const TStrWRec &name) override {
        FName.Set(kv::ToQString(name));
        FModified = true;
    }
    void SetDecimalSeparator(char16_t separator) override {
        // Any character other than a comma becomes a dot.
        FDecimal = separator == u',' ? u',' : u'.';
        FModified = true;
    }
    void SetFieldSeparator(char16_t separator) override {
        FFieldSep = separator;
        FModified = true;
    }
    bool IsDefault() override { return FDefault; }
    bool IsModified() override { return FModified; }
    // Copies only from another TProfile; other implementations and self-assignment are ignored.
    // FDefault, the fields and the cached options are not copied, so the target keeps its own
    // identity.
    void Assign(ITxtFormatProfile *source) override {
        auto *src = dynamic_cast<TProfile *>(source);
        if (!src || src == this) return;
        FName.Set(kv::ToQString(*src->FName.Get()));
        FDecimal = src->FDecimal;
        FFieldSep = src->FFieldSep;
        FKinds.clear();
        for (const TKind &k : src->FKinds) {
            TKind c;
            c.Key = std::make_unique<TOwnedText>();
            c.Key->Set(kv::ToQString(*k.Key->Get()));
            c.Class = k.Class;
            FKinds.push_back(std::move(c));
        }
        FColumns = src->FColumns;
        FModified = true;
    }
    ITxtFormatField *GetField(int32_t column) override {
        return column >= 0 && column < ColumnCount ? FFields[size_t(column)].get() : nullptr;
    }
    // One past the highest column whose kind is not the undefined one. Columns 0 and 4 set give 5,
    // even if columns 1 to 3 are undefined. With no kinds at all the result is 0.
    int32_t GetFieldCount() override {
        int32_t n = 0;
        for (int32_t i = 0; i < ColumnCount; ++i)
            if (KindIndexOf(i) != UndefinedKind()) n = i + 1;
        return n;
    }

    // Returns the index of the kind whose key text equals the Undefined key. Without such a kind
    // it returns 0, and with no kinds it returns -1.
    int32_t UndefinedKind() const {
        for (size_t i = 0; i < FKinds.size(); ++i)
            if (kv::ToQString(*FKinds[i].Key->Get()) == KeyText(TxtFormatKindKey::Undefined))
                return int32_t(i);
        return FKinds.empty() ? -1 : 0;
    }
    // A stored -1 and an index no longer in range both map to the undefined kind.
    int32_t KindIndexOf(int32_t column) const {
        const int32_t k = FColumns[size_t(column)].Kind;
        return k >= 0 && k < int32_t(FKinds.size()) ? k : UndefinedKind();
    }

    // All 32 columns are written as [kind, type] pairs, so FromJson reads them back by position.
    // Separators are stored as integer code units.
    QJsonObject ToJson() const {
        QJsonObject o;
        o[QStringLiteral("name")] = kv::ToQString(*FName.Get());
        o[QStringLiteral("default")] = FDefault;
        o[QStringLiteral("decimalSeparator")] = int(FDecimal);
        o[QStringLiteral("fieldSeparator")] = int(FFieldSep);
        QJsonArray kinds;
        for (const TKind &k : FKinds)
            kinds.append(QJsonObject{{QStringLiteral("key"), kv::ToQString(*k.Key->Get())},
                                     {QStringLiteral("class"), k.Class}});
        o[QStringLiteral("kinds")] = kinds;
        QJsonArray columns;
        for (const TColumn &c : FColumns) columns.append(QJsonArray{c.Kind, c.Type});
        o[QStringLiteral("columns")] = columns;
        return o;
    }
    // Expects a fresh profile, because kinds are appended to FKinds. A missing name, a non-array
    // kinds value, a separator outside 0..0xFFFF, more than 64 kinds or an empty kind key returns
    // false. Changes made before the failure stay, so callers discard the profile.
    bool FromJson(const QJsonObject &o) {
        if (!o.value(QStringLiteral("name")).isString() || !o.value(QStringLiteral("kinds")).isArray())
            return false;
        FName.Set(o.value(QStringLiteral("name")).toString());
        FDefault = o.value(QStringLiteral("default")).toBool();
        // A missing value gives '.', and any code other than a comma also gives a dot.
        const int dec = o.value(QStringLiteral("decimalSeparator")).toInt('.');
        FDecimal = dec == ',' ? u',' : u'.';
        const int sep = o.value(QStringLiteral("fieldSeparator")).toInt(0);
        if (sep < 0 || sep > 0xFFFF) return false;
        FFieldSep = char16_t(sep);
        const QJsonArray kinds = o.value(QStringLiteral("kinds")).toArray();
        if (kinds.size() > MaxKinds) return false;
        for (const QJsonValue &v : kinds) {
            const QJsonObject k = v.toObject();
            const QString key = k.value(QStringLiteral("key")).toString();
            if (key.isEmpty()) return false;
            AddKind(kv::ToRec(key), k.value(QStringLiteral("class")).toInt(TxtFormatValueClass::Text));
        }
        const QJsonArray columns = o.value(QStringLiteral("columns")).toArray();
        // Entries beyond 32 are ignored, and columns missing from the array keep their defaults.
        for (qsizetype i = 0; i < std::min<qsizetype>(columns.size(), ColumnCount); ++i) {
            const QJsonArray c = columns[i].toArray();
            TColumn &col = FColumns[size_t(i)];
            col.Kind = c.at(0).toInt(-1);
            // An out-of-range kind becomes -1 instead of failing the load. A negative type becomes
            // 0, and a type that is too large is clamped when read by GetTypeIndex.
            if (col.Kind < -1 || col.Kind >= int32_t(FKinds.size())) col.Kind = -1;
            col.Type = std::max(0, c.at(1).toInt(0));
        }
        // AddKind above set the flag. A profile just read from JSON counts as unmodified.
        FModified = false;
        return true;
    }

    TOwnedText FName;
    char16_t FDecimal = u'.';
    char16_t FFieldSep = u';';
    std::vector<TKind> FKinds;
    std::array<TColumn, ColumnCount> FColumns{};
    std::array<std::unique_ptr<TField>, ColumnCount> FFields;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TOption>> FOptions;
    bool FDefault = false;
    bool FModified = false;
};

// A column of a profile with no kinds reads as Text.
int32_t TField::ValueClass() {
    const int32_t k = FProfile->KindIndexOf(FColumn);
    return k < 0 ? TxtFormatValueClass::Text : FProfile->FKinds[size_t(k)].Class;
}

const TStrWRec *TField::GetTypeKey(int32_t i) {
    const auto &types = TypesOf(ValueClass());
    return i >= 0 && i < int32_t(types.size()) ? &KeyRec(types[size_t(i)]) : nullptr;
}

int32_t TField::GetTypeCount() {
    return int32_t(TypesOf(ValueClass()).size());
}

// Clamps the stored index to the current list. Example: a stored 5 under a Text kind, which allows
// one type, reads as 0.
int32_t TField::GetTypeIndex() {
    return std::min(FProfile->FColumns[size_t(FColumn)].Type, GetTypeCount() - 1);
}

// Compares by text against the types of the column's current class. It returns -1 when that class
// does not allow the key.
int32_t TField::IndexOfType(const TStrWRec &key) {
    const QString k = kv::ToQString(key);
    const auto &types = TypesOf(ValueClass());
    for (size_t i = 0; i < types.size(); ++i)
        if (KeyText(types[i]) == k) return int32_t(i);
    return -1;
}

const TStrWRec *TField::GetKindKey(int32_t i) {
    return FProfile->GetKindKey(i);
}

int32_t TField::GetKindCount() {
    return int32_t(FProfile->FKinds.size());
}

int32_t TField::GetKindIndex() {
    return FProfile->KindIndexOf(FColumn);
}

void TField::SetKindIndex(int32_t index) {
    if (index < 0 || index >= GetKindCount()) return;
    auto &c = FProfile->FColumns[size_t(FColumn)];
    if (c.Kind != index) c.Type = 0;  // the allowed types changed with the kind
    c.Kind = index;
    FProfile->FModified = true;
}

// The range is checked against the current kind's class, so a caller changing both must set the
// kind first. SetKindIndex resets the type to 0 when the kind changes.
void TField::SetTypeIndex(int32_t index) {
    if (index < 0 || index >= GetTypeCount()) return;
    FProfile->FColumns[size_t(FColumn)].Type = index;
    FProfile->FModified = true;
}

// Type index + 1 for geo columns, so GeoDegFloat at index 2 gives 3. Any other class gives 0.
int32_t TField::GetGeoFormat() {
    return ValueClass() == TxtFormatValueClass::Geo ? GetTypeIndex() + 1 : 0;
}

// Type index + 1 for distance columns, so DistM at index 3 gives 4. Any other class gives 0.
int32_t TField::GetDistanceUnit() {
    return ValueClass() == TxtFormatValueClass::Distance ? GetTypeIndex() + 1 : 0;
}

class TManager final : public ITxtFormatProfileManager {
public:
    // A new manager starts with one built-in profile at index 0. Load replaces the whole list.
    TManager() {
        FFile.Set(QString());
        auto builtIn = std::make_unique<TProfile>();
        builtIn->FDefault = true;
        FProfiles.push_back(std::move(builtIn));
    }

    // Names are not checked for uniqueness. Find returns the first profile with a matching name.
    ITxtFormatProfile *Add(const TStrWRec &name) override {
        auto p = std::make_unique<TProfile>();
        p->FName.Set(kv::ToQString(name));
        p->FModified = true;
        FProfiles.push_back(std::move(p));
        return FProfiles.back().get();
    }
    bool Find(const TStrWRec &name, int32_t &index) override {
        const QString n = kv::ToQString(name);
        for (size_t i = 0; i < FProfiles.size(); ++i)
            if (kv::ToQString(*FProfiles[i]->GetName()) == n) {
                index = int32_t(i);
                return true;
            }
        index = -1;
        return false;
    }
    bool GetDefaultIndex(int32_t &index) override {
        for (size_t i = 0; i < FProfiles.size(); ++i)
            if (FProfiles[i]->FDefault) {
                index = int32_t(i);
                return true;
            }
        index = -1;
        return false;
    }
    ITxtFormatProfile *GetProfile(int32_t i) override {
        return i >= 0 && i < GetCount() ? FProfiles[size_t(i)].get() : nullptr;
    }
    const TStrWRec *GetFileName() override { return FFile.Get(); }
    void SetFileName(const TStrWRec &file) override { FFile.Set(kv::ToQString(file)); }
    int32_t GetCount() override { return int32_t(FProfiles.size()); }
    int32_t IndexOf(ITxtFormatProfile *profile) override {
        for (size_t i = 0; i < FProfiles.size(); ++i)
            if (FProfiles[i].get() == profile) return int32_t(i);
        return -1;
    }
    // Erasing destroys the profile, so the caller's pointer and any field or option pointers from
    // it must not be used afterwards.
    void Delete(ITxtFormatProfile *profile) override {
        const int32_t i = IndexOf(profile);
        // The built-in profile stays: the environment initialises it at every start.
        if (i < 0 || FProfiles[size_t(i)]->FDefault) return;
        FProfiles.erase(FProfiles.begin() + i);
    }
    // The caller owns the copy, which is not added to the list. It is never the default, since
    // Assign does not copy FDefault.
    ITxtFormatProfile *CopyProfile(ITxtFormatProfile *profile) override {
        auto *src = dynamic_cast<TProfile *>(profile);
        if (!src) return nullptr;
        auto *copy = new TProfile();
        copy->Assign(src);
        copy->FModified = false;
        return copy;
    }
    // QSaveFile replaces the target only on commit, so a failed save leaves the earlier file in
    // place. Modified flags are cleared only after a successful commit.
    void SaveToFile(int32_t &err) override {
        const QString file = kv::ToQString(*FFile.Get());
        if (file.isEmpty()) {
            err = KvErr::InvalidArgument;
            return;
        }
        QJsonArray profiles;
        for (auto &p : FProfiles) profiles.append(p->ToJson());
        const QJsonObject root{{QStringLiteral("format"), QString::fromLatin1(FormatName)},
                               {QStringLiteral("version"), FormatVersion},
                               {QStringLiteral("profiles"), profiles}};
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) {
            err = KvErr::WriteFailed;
            return;
        }
        out.write(QJsonDocument(root).toJson());
        if (!out.commit()) {
            err = KvErr::WriteFailed;
            return;
        }
        for (auto &p : FProfiles) p->FModified = false;
        err = KvErr::Ok;
    }

    // The complete list is built before FProfiles is replaced, so any error leaves the current
    // profiles and file name as they were.
    int32_t Load(const QString &file) {
        QByteArray data;
        if (const int32_t err = ReadRegularFile(file, data, MaxWholeFileBytes); err != KvErr::Ok)
            return err == KvErr::NotFound ? err : KvErr::ReadFailed;
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(data, &perr);
        if (perr.error != QJsonParseError::NoError || !doc.isObject()) return KvErr::BadFormat;
        const QJsonObject root = doc.object();
        if (root.value(QStringLiteral("format")).toString() != QLatin1String(FormatName))
            return KvErr::BadFormat;
        const int version = root.value(QStringLiteral("version")).toInt(0);
        if (version < 1) return KvErr::BadFormat;
        if (version > FormatVersion) return KvErr::BadVersion;
        const QJsonArray profiles = root.value(QStringLiteral("profiles")).toArray();
        if (profiles.size() > MaxProfiles) return KvErr::BadFormat;
        std::vector<std::unique_ptr<TProfile>> loaded;
        bool haveDefault = false;
        for (const QJsonValue &v : profiles) {
            auto p = std::make_unique<TProfile>();
            if (!v.isObject() || !p->FromJson(v.toObject())) return KvErr::BadFormat;
            if (p->FDefault) {
                // Only the first profile marked default keeps the flag; later ones become ordinary
                // profiles.
                if (haveDefault) p->FDefault = false;  // one built-in profile only
                haveDefault = true;
            }
            loaded.push_back(std::move(p));
        }
        // A file without a default profile gets a fresh built-in one at index 0, so the manager
        // always has exactly one default.
        if (!haveDefault) {
            auto builtIn = std::make_unique<TProfile>();
            builtIn->FDefault = true;
            loaded.insert(loaded.begin(), std::move(builtIn));
        }
        FProfiles = std::move(loaded);
        FFile.Set(file);
        return KvErr::Ok;
    }

    // An imported profile is never built-in and counts as modified. With overwrite, the first
    // non-default profile of the same name is replaced at its index, without the MaxProfiles
    // check. Otherwise the profile is appended, up to MaxProfiles.
    int32_t Import(const QByteArray &json, bool overwrite) {
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
        if (perr.error != QJsonParseError::NoError || !doc.isObject()) return KvErr::BadFormat;
        auto p = std::make_unique<TProfile>();
        if (!p->FromJson(doc.object())) return KvErr::BadFormat;
        p->FDefault = false;
        p->FModified = true;
        if (overwrite) {
            const QString name = kv::ToQString(*p->GetName());
            for (auto &existing : FProfiles)
                if (!existing->FDefault && kv::ToQString(*existing->GetName()) == name) {
                    existing = std::move(p);
                    return KvErr::Ok;
                }
        }
        if (int(FProfiles.size()) >= MaxProfiles) return KvErr::OutOfRange;
        FProfiles.push_back(std::move(p));
        return KvErr::Ok;
    }

private:
    std::vector<std::unique_ptr<TProfile>> FProfiles;
    TOwnedText FFile;
};

// Only managers created in this file are accepted; any other target gives InvalidArgument.
int32_t ImportProfileJson(ITxtFormatProfileManager *target, const QByteArray &json, bool overwrite) {
    auto *m = dynamic_cast<TManager *>(target);
    return m ? m->Import(json, overwrite) : KvErr::InvalidArgument;
}

}  // namespace kv::txt

// On failure the manager is freed and nullptr is returned, so a missing file gives NotFound here.
// An empty manager comes from TxtFormatProfileManagerCreateEmpty instead.
ITxtFormatProfileManager *TxtFormatProfileManagerCreate(const TStrWRec &file, int32_t &err) {
    auto m = std::make_unique<kv::txt::TManager>();
    err = m->Load(kv::ToQString(file));
    return err == KvErr::Ok ? m.release() : nullptr;
}

// Holds only the built-in profile and no file name, so SaveToFile fails with InvalidArgument until
// SetFileName is called.
ITxtFormatProfileManager *TxtFormatProfileManagerCreateEmpty() {
    return new kv::txt::TManager();
}
