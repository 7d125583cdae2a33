/*
 * Builds the tracks page of the chart viewer settings: three check boxes bound to the bool
 * settings ShowVisibleTracks, ShowTrackActive and ShowTrackNames, filled by LoadSettings at the
 * end of the constructor. UpdateEnabled greys out the two indented boxes while Show tracks is
 * unchecked.
 */
#include "shell/FraSettingsViewerTracks.h"

#include "shell/ChartViewerSettings.h"
#include "navenv/FrmSettingsCommon.h"
#include "shell/SettingsPageLayout.h"

#include <QCheckBox>

namespace {
namespace Txt {
const TLanguageStrings Tracks = {"Show tracks", "Tracks tonen", "Tracks anzeigen", "Afficher les traces",
                                 "Mostrar trazas", "Mostra tracce", "Vis spor", "Visa spår"};
const TLanguageStrings Current = {"Show current track", "Huidige track tonen", "Aktuellen Track anzeigen",
                                  "Afficher la trace actuelle", "Mostrar traza actual",
                                  "Mostra traccia attuale", "Vis aktuelt spor", "Visa aktuellt spår"};
const TLanguageStrings Names = {"Show track name labels", "Tracknamen tonen", "Tracknamen anzeigen",
                                "Afficher les noms des traces", "Mostrar nombres de trazas",
                                "Mostra nomi delle tracce", "Vis spornavne", "Visa spårnamn"};
}  // namespace Txt
}  // namespace

TFrameSettingsViewerTracks::TFrameSettingsViewerTracks(TChartViewerSettings &settings)
    : TViewerSettingsPage(settings) {
    using S = TChartViewerSettings;
    TSettingsPageLayout page(this);
    page.Heading(SettingsTextGeneral);
    // Unlike the flag-based pages, these settings are plain bools, so BoolBox is used throughout.
    CheckBoxTracks = BoolBox(page, Txt::Tracks, &S::ShowVisibleTracks);
    CheckBoxCurrentTrack = BoolBox(page, Txt::Current, &S::ShowTrackActive, SettingsIndent);
    CheckBoxTrackNameLabels = BoolBox(page, Txt::Names, &S::ShowTrackNames, SettingsIndent);
    page.Finish();
    LoadSettings();
}

// Both sub-options follow the on-screen state of Show tracks, not the stored setting; unchecking
// it greys them but leaves their own checked state as it was.
void TFrameSettingsViewerTracks::UpdateEnabled() {
    CheckBoxCurrentTrack->setEnabled(CheckBoxTracks->isChecked());
    CheckBoxTrackNameLabels->setEnabled(CheckBoxTracks->isChecked());
}
