/*
 * Holds the S-52 display settings in two copies. FPending is what every getter and most setters
 * use. FActive is what Commit copies FPending into, what Save writes and what S52ActiveSettings
 * hands to the renderer. Setters refuse or clamp bad input, and Load passes stored values through
 * those same setters, so a bad INI value is dropped instead of kept. The predicted time and the
 * water-level offset go into both copies at once and need no Commit. Commit saves to
 * S52Settings.ini in the cache folder and keeps the result for GetSaveError.
 */
#include "charts/S52PresentationLib.h"

#include "kernel/KvInternal.h"
#include "platform/FolderDisk.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <QDir>
#include <QSettings>
#include <cmath>

namespace {

const char *const SettingsFileName = "S52Settings.ini";

// There are 32 viewer slots; Load and Save loop over the same 32.
bool ValidViewer(int32_t i) { return i >= 0 && i < 32; }

// Contours are metres below the chart datum; a value that is no number or absurdly deep
// is refused rather than stored, so the renderer never compares against NaN.
bool ValidDepth(float m) { return std::isfinite(m) && m >= 0.0f && m <= 1000.0f; }

class TS52PresentationLib final : public IS52PresentationLib {
public:
    // Load fills FPending through the setters, and FActive then copies it, so a new object starts
    // with both copies equal. With no file, both stay at their defaults.
    explicit TS52PresentationLib(QString cacheFolder) : FFolder(std::move(cacheFolder)) {
        Load();
        FActive = FPending;
    }
    // Nobody is left to tell of a failure here; Commit has told of the same values.
    ~TS52PresentationLib() override { Save(); }

    int32_t GetBoundaryStyle() override { return FPending.BoundaryStyle; }
    bool GetCheckFeatureTime() override { return FPending.CheckFeatureTime; }
    float GetDepthDeep() override { return FPending.DepthDeepM; }
    float GetDepthSafe() override { return FPending.DepthSafeM; }
    float GetDepthShallow() override { return FPending.DepthShallowM; }
    int32_t GetDisplayCategory(int32_t v) override {
        // For an index out of range, such as 32 or -1, the value of a default-constructed
        // TS52ViewerSettings is returned.
        return ValidViewer(v) ? FPending.Viewers[size_t(v)].Category : kv::TS52ViewerSettings{}.Category;
    }
    uint32_t GetDisplayFlags(int32_t v) override {
        return ValidViewer(v) ? FPending.Viewers[size_t(v)].Flags : kv::TS52ViewerSettings{}.Flags;
    }
    int32_t GetMaxBuoyScamin() override { return FPending.MaxBuoyScamin; }
    int32_t GetSymbolStyle() override { return FPending.SymbolStyle; }
    float GetTextScale() override { return FPending.TextScale; }

    void SetBoundaryStyle(int32_t style) override {
        // Any value other than Plain becomes Symbolized, so a stored 7 reads back as Symbolized.
        FPending.BoundaryStyle = style == S52BoundaryStyle::Plain ? S52BoundaryStyle::Plain
                                                                  : S52BoundaryStyle::Symbolized;
    }
    void SetCheckFeatureTime(bool check) override { FPending.CheckFeatureTime = check; }
    void SetDepthDeep(float m) override {
        if (ValidDepth(m)) FPending.DepthDeepM = m;
    }
    void SetDepthSafe(float m) override {
        if (ValidDepth(m)) FPending.DepthSafeM = m;
    }
    void SetDepthShallow(float m) override {
        if (ValidDepth(m)) FPending.DepthShallowM = m;
    }
    void SetDisplayCategory(int32_t category, int32_t v) override {
        // A category outside the range Base..Other is ignored and the old one stays.
        if (ValidViewer(v) && category >= S52DisplayCategory::Base && category <= S52DisplayCategory::Other)
            FPending.Viewers[size_t(v)].Category = category;
    }
    void SetDisplayFlags(uint32_t flags, int32_t v) override {
        if (ValidViewer(v)) FPending.Viewers[size_t(v)].Flags = flags;
    }
    // Negative input is raised to 0, so -5 is stored as 0.
    void SetMaxBuoyScamin(int32_t scamin) override { FPending.MaxBuoyScamin = std::max(0, scamin); }
    // The time is an object, not a value: it holds at once for both sets.
    void SetPredictedTime(INavPredictedTime *time) override {
        FPending.PredictedTime = time;
        FActive.PredictedTime = time;
    }
    void SetSymbolStyle(int32_t style) override {
        FPending.SymbolStyle = style == S52SymbolStyle::Paper ? S52SymbolStyle::Paper
                                                              : S52SymbolStyle::Simplified;
    }
    void SetTextScale(float scale) override {
        // The finiteness test comes first because std::clamp gives no defined range for NaN.
        // Finite values are held to 1..2, so 3.5 becomes 2.0 and 0.5 becomes 1.0.
        if (std::isfinite(scale)) FPending.TextScale = std::clamp(scale, 1.0f, 2.0f);
    }
    void Commit() override {
        FActive = FPending;
        // FActive is assigned first because Save writes FActive, so the file holds exactly what
        // was just committed.
        FSaveError = Save();
    }
    int32_t GetSaveError(IStrW *message) override {
        // The message is empty on success; on any failure it is the text Save prepared.
        kv::SetStrW(message, FSaveError == KvErr::Ok ? QString() : FSaveMessage);
        return FSaveError;
    }
    int32_t GetColorScheme() override { return FPending.ColorScheme; }
    void SetColorScheme(int32_t scheme) override {
        // A scheme outside Day..Night is ignored.
        if (scheme >= S52ColorScheme::Day && scheme <= S52ColorScheme::Night)
            FPending.ColorScheme = scheme;
    }
    // The offset follows the water level while sailing, so it applies at once.
    void SetWaterLevelOffset(int32_t v, float metres) override {
        // There is no range check beyond finiteness, so negative offsets are accepted.
        if (!ValidViewer(v) || !std::isfinite(metres)) return;
        FPending.Viewers[size_t(v)].WaterLevelOffsetM = metres;
        FActive.Viewers[size_t(v)].WaterLevelOffsetM = metres;
    }

    const kv::TS52Settings &Active() const { return FActive; }
    INavPredictedTime *Predicted() const { return FActive.PredictedTime; }

private:
    QString FilePath() const {
        // With an empty folder there is no file: Load returns at once and Save reports Ok.
        return FFolder.isEmpty() ? QString() : QDir(FFolder).filePath(QLatin1String(SettingsFileName));
    }

    void Load() {
        const QString path = FilePath();
        if (path.isEmpty() || !QFileInfo::exists(path)) return;
        QSettings s(path, QSettings::IniFormat);
        kv::TS52Settings d;
        // Each key's fallback is the value of a default TS52Settings. Values are still filtered by
        // the setters, so a stored depth of -3 is refused and FPending keeps its current value.
        SetBoundaryStyle(s.value("BoundaryStyle", d.BoundaryStyle).toInt());
        SetSymbolStyle(s.value("SymbolStyle", d.SymbolStyle).toInt());
        SetColorScheme(s.value("ColorScheme", d.ColorScheme).toInt());
        SetCheckFeatureTime(s.value("CheckFeatureTime", d.CheckFeatureTime).toBool());
        SetDepthShallow(s.value("DepthShallow", d.DepthShallowM).toFloat());
        SetDepthSafe(s.value("DepthSafe", d.DepthSafeM).toFloat());
        SetDepthDeep(s.value("DepthDeep", d.DepthDeepM).toFloat());
        SetMaxBuoyScamin(s.value("MaxBuoyScamin", d.MaxBuoyScamin).toInt());
        SetTextScale(s.value("TextScale", d.TextScale).toFloat());
        // At most 32 stored viewers are read; missing slots keep their defaults.
        const int n = s.beginReadArray("Viewers");
        for (int i = 0; i < n && i < 32; ++i) {
            s.setArrayIndex(i);
            SetDisplayCategory(s.value("Category", kv::TS52ViewerSettings{}.Category).toInt(), i);
            SetDisplayFlags(s.value("Flags", kv::TS52ViewerSettings{}.Flags).toUInt(), i);
        }
        s.endArray();
    }

    // The water-level offset is a live value and is not kept between runs.
    int32_t Save() {
        const QString path = FilePath();
        if (path.isEmpty()) return KvErr::Ok;
        // The message is set before any check, so every failure return below leaves a text for
        // GetSaveError.
        FSaveMessage = QStringLiteral("The S-57 display settings could not be saved to %1.")
                           .arg(QDir::toNativeSeparators(path));
        // Never made in the bare mount point a pulled disk leaves.
        if (!kv::OnKnownDisk(FFolder)) return KvErr::NotFound;
        if (!QDir().mkpath(FFolder)) return KvErr::WriteFailed;
        QSettings s(path, QSettings::IniFormat);
        const kv::TS52Settings &v = FActive;
        s.setValue("BoundaryStyle", v.BoundaryStyle);
        s.setValue("SymbolStyle", v.SymbolStyle);
        s.setValue("ColorScheme", v.ColorScheme);
        s.setValue("CheckFeatureTime", v.CheckFeatureTime);
        s.setValue("DepthShallow", v.DepthShallowM);
        s.setValue("DepthSafe", v.DepthSafeM);
        s.setValue("DepthDeep", v.DepthDeepM);
        s.setValue("MaxBuoyScamin", v.MaxBuoyScamin);
        s.setValue("TextScale", v.TextScale);
        // All 32 viewer slots are always written, so a later Load finds every one.
        s.beginWriteArray("Viewers", 32);
        for (int i = 0; i < 32; ++i) {
            s.setArrayIndex(i);
            s.setValue("Category", v.Viewers[size_t(i)].Category);
            s.setValue("Flags", v.Viewers[size_t(i)].Flags);
        }
        s.endArray();
        // sync pushes the values to disk, so status() reflects that write.
        s.sync();
        return s.status() == QSettings::NoError ? KvErr::Ok : KvErr::WriteFailed;
    }

    QString FFolder;
    kv::TS52Settings FPending;
    kv::TS52Settings FActive;
    int32_t FSaveError = KvErr::Ok;
    QString FSaveMessage;
};

}  // namespace

namespace kv {

// A null pointer or a library created elsewhere makes dynamic_cast return null, and the function
// then returns a static TS52Settings with default values.
const TS52Settings &S52ActiveSettings(IS52PresentationLib *lib) {
    static const TS52Settings defaults;
    auto *own = dynamic_cast<TS52PresentationLib *>(lib);
    return own ? own->Active() : defaults;
}

INavPredictedTime *S52PredictedTime(IS52PresentationLib *lib) {
    auto *own = dynamic_cast<TS52PresentationLib *>(lib);
    return own ? own->Predicted() : nullptr;
}

}  // namespace kv

// The object is returned from new, and the caller owns it.
IS52PresentationLib *S52PresentationLibCreate(const TStrWRec &cacheFolder) {
    return new TS52PresentationLib(kv::ToQString(cacheFolder));
}
