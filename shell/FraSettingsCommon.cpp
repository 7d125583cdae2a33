/*
 * Builds the "Common" settings tab. Values are copied from the navigation environment and the main
 * viewer into one TCommonViewSettings, and the five pages are given that copy by reference and
 * edit it in place. ApplyToEnvironment and ApplyToViewer write the copy back. ApplyToEnvironment
 * has to run first, since the viewer control takes its clear and GPS colours from the environment,
 * not from the copy. The chosen tile is stored in the registry as a name from the Names table and
 * read back when the tiles are built.
 */
#include "shell/FraSettingsCommon.h"

#include "base/registry/KvRegistry.h"
#include "base/strings/KvColors.h"
#include "chartview/FraViewer.h"
#include "shell/FraSettingsCommonColors.h"
#include "shell/FraSettingsCommonRoutes.h"
#include "shell/FraSettingsCommonScale.h"
#include "shell/FraSettingsCommonScreen.h"
#include "shell/FraSettingsCommonTracks.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvNavEnv.h>

namespace {

const QString KeyView = QStringLiteral("View");

namespace Txt {
const TLanguageStrings Screen = {"Screen", "Scherm", "Bildschirm", "Écran", "Pantalla", "Schermo",
                                 "Skærm", "Skärm"};
const TLanguageStrings ScreenTitle = {"Screen settings", "Scherminstellingen", "Bildschirmeinstellungen",
                                      "Paramètres de l'écran", "Ajustes de pantalla",
                                      "Impostazioni schermo", "Skærmindstillinger", "Skärminställningar"};
const TLanguageStrings Scale = {"Scale", "Schaal", "Maßstab", "Échelle", "Escala", "Scala", "Skala", "Skala"};
const TLanguageStrings ScaleTitle = {"Scale settings", "Schaalinstellingen", "Maßstabseinstellungen",
                                     "Paramètres d'échelle", "Ajustes de escala", "Impostazioni scala",
                                     "Skalaindstillinger", "Skalinställningar"};
const TLanguageStrings Colors = {"Colors", "Kleuren", "Farben", "Couleurs", "Colores", "Colori",
                                 "Farver", "Färger"};
const TLanguageStrings ColorsTitle = {"Color settings", "Kleurinstellingen", "Farbeinstellungen",
                                      "Paramètres des couleurs", "Ajustes de color", "Impostazioni colori",
                                      "Farveindstillinger", "Färginställningar"};
}  // namespace Txt

// Registry names of the categories. WWNetwork has a name here but no tile, and NameToCategory
// never returns it.
const std::pair<TCommonSettingsCategory, const char16_t *> Names[] = {
    {TCommonSettingsCategory::Colors, u"comColors"}, {TCommonSettingsCategory::Routes, u"comRoutes"},
    {TCommonSettingsCategory::Scale, u"comScale"},   {TCommonSettingsCategory::Screen, u"comScreen"},
    {TCommonSettingsCategory::Tracks, u"comTracks"}, {TCommonSettingsCategory::WWNetwork, u"comWWNetwork"},
};

// Turns a viewer colour word into a TColor through ColorSwapRB. ToCore below goes the other way
// and adds an alpha byte, which is 255 unless a caller passes one.
TColor FromCore(uint32_t argb) {
    return ColorSwapRB(int32_t(argb));
}

uint32_t ToCore(TColor colour, uint8_t alpha = 255) {
    return ColorToBGRA(colour, alpha);
}

}  // namespace

// The seven cursor sizes the page offers; index 3 is the unscaled 1.0.
const std::array<float, 7> TFrameSettingsCommon::CursorScales = {0.8f, 0.85f, 0.92f, 1.0f, 1.25f, 1.65f, 2.0f};

// Picks the first size at least as large as scale, so 1.1 gives index 4 (1.25) and 0.5 gives 0.
// Anything above 2.0 gives the last index, 6.
int32_t TFrameSettingsCommon::CursorScaleToIndex(float scale) {
    for (size_t i = 0; i < CursorScales.size(); ++i)
        if (CursorScales[i] >= scale) return int32_t(i);
    return int32_t(CursorScales.size() - 1);
}

// Compares case-insensitively. An empty or unknown name, or a WWNetwork name, yields Screen, the
// first tile added.
TCommonSettingsCategory TFrameSettingsCommon::NameToCategory(const QString &name) {
    for (const auto &[category, text] : Names)
        if (name.compare(QString::fromUtf16(text), Qt::CaseInsensitive) == 0 &&
            category != TCommonSettingsCategory::WWNetwork)
            return category;
    return TCommonSettingsCategory::Screen;
}

// Every enum value is in Names, so "genNone" only comes back for a value cast from outside the
// enum.
QString TFrameSettingsCommon::CategoryToName(TCommonSettingsCategory category) {
    for (const auto &[c, text] : Names)
        if (c == category) return QString::fromUtf16(text);
    return QStringLiteral("genNone");
}

// Keeps the slow interval between 0.1 and 10 seconds: 0.05 becomes 0.1 and 30 becomes 10.
float TFrameSettingsCommon::ClampRefreshInterval(float seconds) {
    return std::clamp(seconds, 0.1f, 10.0f);
}

TFrameSettingsCommon::TFrameSettingsCommon(QWidget *parent, TMarivoNavEnv &env, TFrameViewer *viewer)
    : TSettingsTileFrame(parent, true), FEnv(env) {
    // Loaded before BuildCategoryTree, so the pages are created from the values as read.
    LoadFromEnvironment(viewer);
    // Writes the chosen tile's name to the registry as soon as a tile is chosen, apart from OK.
    OnCategoryChosen = [](int category) {
        int32_t err = 0;
        RegWriteString(GetAppReg(), AppRegRoot::Product, KeyView, RegName(u"Category"),
                       CategoryToName(TCommonSettingsCategory(category)), err);
    };
    BuildCategoryTree();
}

void TFrameSettingsCommon::LoadFromEnvironment(TFrameViewer *viewer) {
    TCommonViewSettings &s = FSettings;
    s.ColorGPSFix = ColorSwapRB(FEnv.ColorGPSFix);
    s.ColorGPSNoFix = ColorSwapRB(FEnv.ColorGPSNoFix);
    s.ColorClear = ColorSwapRB(FEnv.ColorClear);
    // A fresh scale-information object on every load; without a viewer it keeps
    // NavScaleInfoCreate's values.
    s.ScaleInfo.reset(NavScaleInfoCreate());
    if (viewer) {
        s.WWSectionColor = FromCore(viewer->GetWWSectionColor());
        s.WWSectionColorBack = FromCore(viewer->GetWWSectionColorBack());
        s.WWSectionColorUnpassable = FromCore(viewer->GetWWSectionColorUnpassable());
        s.ColorLegActiveMotoring = FromCore(viewer->GetColorLegActiveMotoring());
        s.ColorLegBack = FromCore(viewer->GetColorLegBack());
        s.ColorLegEditMotoring = FromCore(viewer->GetColorLegEditMotoring());
        s.ColorLegMotoring = FromCore(viewer->GetColorLegMotoring());
        s.ColorRhumbline = FromCore(viewer->GetColorRhumbline());
        s.CursorScaleRead = viewer->GetCursorScale();
        // Shown index and read index start equal, and ApplyToViewer compares them. A read scale of
        // 1.1 becomes index 4; if that index is left alone, 1.1 is written back, not 1.25.
        s.CursorScaleIndex = s.CursorScaleIndexRead = CursorScaleToIndex(s.CursorScaleRead);
        s.LegWidth = viewer->GetLegWidth();
        viewer->Viewer()->GetScaleInfo(s.ScaleInfo.get());
        s.SmartLabelTransparency = viewer->GetSmartLabelTransparency();
        s.RhumblineWidth = viewer->GetRhumblineWidth();
        s.TrackLineWidth = viewer->GetTrackLineWidth();
        s.TrackPointInterval = viewer->GetTrackPointInterval();
        s.TrackTimeInterval = viewer->GetTrackTimeInterval();
        s.WWSectionMaxWidth = viewer->GetWWSectionMaxWidth();
    }
    // Depth and wave scale units both start from the environment's small-distance unit.
    s.DepthScaleUnit = s.WavesScaleUnit = FEnv.UnitDistanceSmall;
    s.NightscreenIntensity = FEnv.NightscreenIntensity;
    // The raw interval is kept so ApplyToEnvironment can write it back unchanged, even when it
    // lies outside the clamp range.
    s.RefreshIntervalRead = FEnv.GetSlowInterval();
    s.RefreshInterval = ClampRefreshInterval(s.RefreshIntervalRead);
    s.SpeedUnit = FEnv.UnitSpeed;
    s.TransparentEnabled = FEnv.TransparentEnabled;
    s.ShowNetworkXTE = FEnv.ShowNetworkXTE;
    // Without a notification centre, both notification switches keep their default of false.
    if (INavNotificationCenter *centre = FEnv.NotificationCenter) {
        s.ShowNotificationsAlarm = centre->GetShowAlarms();
        s.ShowNotificationsOther = centre->GetShowOthers();
    }
}

void TFrameSettingsCommon::BuildCategoryTree() {
    // Updates are off while the tiles are cleared and added, so the column is painted once at the
    // end.
    setUpdatesEnabled(false);
    ClearTiles();
    QString stored;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, KeyView, RegName(u"Category"), QString(), stored);
    // The stored name is read on every build, and the matching tile is the one added as selected.
    const TCommonSettingsCategory chosen = NameToCategory(stored);
    auto add = [&](TCommonSettingsCategory c, const TLanguageStrings &caption,
                   const TLanguageStrings &title, TSettingsIcon icon, QWidget *page) {
        AddTile(int(c), LanguageText(caption), LanguageText(title), icon, page, c == chosen);
    };
    // Every page gets FSettings by reference, so its edits go straight into the working copy.
    add(TCommonSettingsCategory::Screen, Txt::Screen, Txt::ScreenTitle, TSettingsIcon::Screen,
        new TFrameSettingsCommonScreen(FSettings, FEnv));
    add(TCommonSettingsCategory::Scale, Txt::Scale, Txt::ScaleTitle, TSettingsIcon::Scale,
        new TFrameSettingsCommonScale(FSettings));
    add(TCommonSettingsCategory::Tracks, SettingsTextTracks, SettingsTextTrackSettings, TSettingsIcon::Tracks,
        new TFrameSettingsCommonTracks(FSettings));
    add(TCommonSettingsCategory::Colors, Txt::Colors, Txt::ColorsTitle, TSettingsIcon::Colors,
        new TFrameSettingsCommonColors(FSettings));
    add(TCommonSettingsCategory::Routes, SettingsTextRoutes, SettingsTextRouteSettings, TSettingsIcon::Routes,
        new TFrameSettingsCommonRoutes(FSettings));
    setUpdatesEnabled(true);
}

void TFrameSettingsCommon::ApplyToEnvironment() {
    const TCommonViewSettings &s = FSettings;
    FEnv.SetColorClear(int32_t(ToCore(s.ColorClear)));
    FEnv.SetColorGPSFix(int32_t(ToCore(s.ColorGPSFix)));
    FEnv.SetColorGPSNoFix(int32_t(ToCore(s.ColorGPSNoFix)));
    FEnv.SetTransparentEnabled(s.TransparentEnabled);
    // No page offers the interval: the stored one goes back as it was, also outside 0.1 .. 10.
    const bool intervalKept = s.RefreshInterval == ClampRefreshInterval(s.RefreshIntervalRead);
    FEnv.SetSlowInterval(intervalKept ? s.RefreshIntervalRead : s.RefreshInterval);
    FEnv.SetNightscreenIntensity(s.NightscreenIntensity);
    FEnv.SetShowNetworkXTE(s.ShowNetworkXTE);
    FEnv.SetNotificationFilters(s.ShowNotificationsAlarm, s.ShowNotificationsOther);
}

void TFrameSettingsCommon::ApplyToViewer(TFrameViewer *viewer) {
    if (!viewer) return;
    const TCommonViewSettings &s = FSettings;
    // Colours go back through ToCore at full alpha.
    viewer->SetColorLegActiveMotoring(ToCore(s.ColorLegActiveMotoring));
    viewer->SetColorLegBack(ToCore(s.ColorLegBack));
    viewer->SetColorLegEditMotoring(ToCore(s.ColorLegEditMotoring));
    viewer->SetColorLegMotoring(ToCore(s.ColorLegMotoring));
    viewer->SetColorRhumbline(ToCore(s.ColorRhumbline));
    // A size the list does not hold (1.1) stays unless the user picked another one.
    viewer->SetCursorScale(s.CursorScaleIndex == s.CursorScaleIndexRead
                               ? double(s.CursorScaleRead)
                               : double(CursorScales[size_t(s.CursorScaleIndex)]));
    viewer->SetLegWidth(s.LegWidth);
    viewer->SetRhumblineWidth(s.RhumblineWidth);
    viewer->SetScaleInfo(s.ScaleInfo.get());
    viewer->SetSmartLabelTransparency(s.SmartLabelTransparency);
    viewer->SetTrackLineWidth(s.TrackLineWidth);
    viewer->SetTrackPointInterval(s.TrackPointInterval);
    viewer->SetTrackTimeInterval(s.TrackTimeInterval);
    viewer->SetWWSectionColor(ToCore(s.WWSectionColor));
    // The only colour written with an alpha below 255 (192).
    viewer->SetWWSectionColorBack(ToCore(s.WWSectionColorBack, 192));
    viewer->SetWWSectionColorUnpassable(ToCore(s.WWSectionColorUnpassable));
    viewer->SetWWSectionMaxWidth(s.WWSectionMaxWidth);
    TNavViewerControl *control = viewer->Viewer();
    // These take the environment's stored colours, not the working copy, so ApplyToEnvironment
    // must run first or the old clear and GPS colours appear.
    control->SetClearColor(uint32_t(FEnv.ColorClear));
    control->SetColorGPSFix(uint32_t(FEnv.ColorGPSFix));
    control->SetColorGPSNoFix(uint32_t(FEnv.ColorGPSNoFix));
    // Rebuilt now, drawn once with the next paint: every setter above only marked the view.
    control->RefreshCharts();
    control->update();
}
