/*
 * Builds the waypoints page of the chart viewer settings: check boxes for waypoints, bridges and
 * locks, and sector lights, plus a slider for the sector width per height. Most boxes are bound to
 * WaypointFlags bits, but the bridges and locks pair writes NetworkFlags, shared with the routes
 * page. The slider stores its position in MaxHeightRadiusMM as whole millimetres, and the label
 * beside it shows that value in centimetres via SectorWidthText. LoadOther puts the stored value
 * back, and UpdateEnabled greys out the dependent controls.
 */
#include "shell/FraSettingsViewerWaypoints.h"

#include "base/controls/KvControls.h"
#include "shell/ChartViewerSettings.h"
#include "navenv/FrmSettingsCommon.h"
#include "shell/SettingsPageLayout.h"

#include <KvLibNav6/KvUnits.h>

#include <QCheckBox>
#include <QLabel>
#include <QLocale>

namespace {
namespace Txt {
const TLanguageStrings Waypoints = {"Show waypoints", "Waypoints tonen", "Wegpunkte anzeigen",
                                    "Afficher les waypoints", "Mostrar waypoints", "Mostra waypoint",
                                    "Vis waypoints", "Visa waypoints"};
const TLanguageStrings NameLabels = {"Show waypoint name labels", "Namen van waypoints tonen",
                                     "Wegpunktnamen anzeigen", "Afficher les noms des waypoints",
                                     "Mostrar nombres de waypoints", "Mostra nomi dei waypoint",
                                     "Vis waypointnavne", "Visa waypointnamn"};
const TLanguageStrings BigScaleNames = {"Always show name labels of overview waypoints",
                                        "Namen van overzichtswaypoints altijd tonen",
                                        "Namen der Übersichtswegpunkte immer anzeigen",
                                        "Toujours afficher les noms des waypoints d'aperçu",
                                        "Mostrar siempre nombres de waypoints generales",
                                        "Mostra sempre i nomi dei waypoint panoramici",
                                        "Vis altid navne på oversigtswaypoints",
                                        "Visa alltid namn på översiktswaypoints"};
const TLanguageStrings Structures = {"Bridges and locks", "Bruggen en sluizen", "Brücken und Schleusen",
                                     "Ponts et écluses", "Puentes y esclusas", "Ponti e chiuse",
                                     "Broer og sluser", "Broar och slussar"};
const TLanguageStrings ShowStructures = {"Show bridges and locks", "Bruggen en sluizen tonen",
                                         "Brücken und Schleusen anzeigen", "Afficher les ponts et écluses",
                                         "Mostrar puentes y esclusas", "Mostra ponti e chiuse",
                                         "Vis broer og sluser", "Visa broar och slussar"};
const TLanguageStrings StructureNames = {"Show names of bridges and locks in labels",
                                         "Namen van bruggen en sluizen in labels tonen",
                                         "Namen von Brücken und Schleusen in Beschriftungen",
                                         "Afficher les noms des ponts et écluses",
                                         "Mostrar nombres de puentes y esclusas",
                                         "Mostra nomi di ponti e chiuse nelle etichette",
                                         "Vis navne på broer og sluser i etiketter",
                                         "Visa namn på broar och slussar i etiketter"};
const TLanguageStrings Lights = {"(Sector) lights", "(Sector)lichten", "(Sektor-)Feuer",
                                 "Feux (à secteurs)", "Luces (de sector)", "Fanali (a settori)",
                                 "(Sektor)fyr", "(Sektor)fyrar"};
const TLanguageStrings Sectors = {"Show sectors", "Sectoren tonen", "Sektoren anzeigen",
                                  "Afficher les secteurs", "Mostrar sectores", "Mostra settori",
                                  "Vis sektorer", "Visa sektorer"};
const TLanguageStrings WidthPerHeight = {"Width per height", "Breedte per hoogte", "Breite pro Höhe",
                                         "Largeur par hauteur", "Ancho por altura",
                                         "Larghezza per altezza", "Bredde pr. højde", "Bredd per höjd"};
}  // namespace Txt
}  // namespace

// Formats a millimetre count as centimetres with one decimal, using the current QLocale's decimal
// sign, followed by the fixed suffix; in an English locale 45 becomes 4.5.
QString TFrameSettingsViewerWaypoints::SectorWidthText(int millimetres) {
    const double cm = UnitConvert(double(millimetres), KvUnit::Millimetre, KvUnit::Centimetre);
    return QLocale().toString(cm, 'f', 1) + QStringLiteral(" cm/h10m");
}

TFrameSettingsViewerWaypoints::TFrameSettingsViewerWaypoints(TChartViewerSettings &settings)
    : TViewerSettingsPage(settings) {
    namespace B = ViewerSettingsBit;
    using S = TChartViewerSettings;
    TSettingsPageLayout page(this);
    page.Heading(SettingsTextGeneral);
    // Show waypoints is the master box for the two indented name boxes.
    CheckBoxWaypoints = FlagBox(page, Txt::Waypoints, &S::WaypointFlags, B::WaypointsShown);
    CheckBoxWaypointNameLabels =
        FlagBox(page, Txt::NameLabels, &S::WaypointFlags, B::WaypointNameLabels, SettingsIndent);
    CheckBoxWaypointBigScaleNameLabels =
        FlagBox(page, Txt::BigScaleNames, &S::WaypointFlags, B::WaypointBigScaleNames, SettingsIndent);
    page.Heading(Txt::Structures);
    // These two boxes write NetworkFlags and are not indented; UpdateEnabled does not link the
    // names box to the show box.
    CheckBoxStructures = FlagBox(page, Txt::ShowStructures, &S::NetworkFlags, B::NetworkStructures);
    CheckBoxStructureNames = FlagBox(page, Txt::StructureNames, &S::NetworkFlags, B::NetworkStructureNames);
    page.Heading(Txt::Lights);
    CheckBoxSectors = FlagBox(page, Txt::Sectors, &S::WaypointFlags, B::WaypointSectors);
    // A slider range of 10 to 120 mm gives labels from 1.0 to 12.0 cm.
    TrackBarMaxWidth = SettingsTrackBar(this, 10, 120, 4);
    LabelMaxWidthValue = SettingsValueLabel(this);
    // The label is kept at least 90 pixels wide, so the row does not shift as the text changes
    // length.
    LabelMaxWidthValue->setMinimumWidth(90);
    LabelMaxWidth = page.Row(Txt::WidthPerHeight, TrackBarMaxWidth, LabelMaxWidthValue);
    page.Finish();
    // Loading runs before the slider is connected, so this first fill neither updates the value
    // label nor writes the setting through the handler.
    LoadSettings();

    // The label follows every position, even during loading, while the setting is written only
    // outside loading.
    connect(TrackBarMaxWidth, &QSlider::valueChanged, this, [this](int position) {
        LabelMaxWidthValue->setText(SectorWidthText(position));
        if (!FLoading) FSettings.MaxHeightRadiusMM = position;
    });
}

// QSlider::setValue clamps to 10..120 and emits valueChanged only when the position changes, so
// the label is set explicitly from the slider's actual value; a stored 150 shows as 12.0 cm.
void TFrameSettingsViewerWaypoints::LoadOther() {
    TrackBarMaxWidth->setValue(FSettings.MaxHeightRadiusMM);
    LabelMaxWidthValue->setText(SectorWidthText(TrackBarMaxWidth->value()));
}

// The sub-options follow the on-screen boxes: the name boxes need Show waypoints, and the width
// row (caption, slider and value label) needs Show sectors.
void TFrameSettingsViewerWaypoints::UpdateEnabled() {
    const bool waypoints = CheckBoxWaypoints->isChecked();
    CheckBoxWaypointNameLabels->setEnabled(waypoints);
    CheckBoxWaypointBigScaleNameLabels->setEnabled(waypoints);
    const bool sectors = CheckBoxSectors->isChecked();
    LabelMaxWidth->setEnabled(sectors);
    TrackBarMaxWidth->setEnabled(sectors);
    LabelMaxWidthValue->setEnabled(sectors);
}
