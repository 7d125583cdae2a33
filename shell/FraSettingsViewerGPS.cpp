/*
 * Builds the GPS page of the chart viewer settings: check boxes bound to bits of GPSFlags and to
 * ShowBearingLine, plus a distance-circle block with an Automatic/Custom choice, a circle count
 * and a circle spacing. The constructor lays out the widgets, calls LoadSettings, and only then
 * wires the radio buttons and the two edits to write back into FSettings. The spacing is stored in
 * metres but shown in the environment's large distance unit, so LoadOther converts it on the way
 * in and DistanceExit on the way out. FShownDistance remembers the displayed value between the
 * two. UpdateEnabled greys out each option whose parent box is unchecked.
 */
#include "shell/FraSettingsViewerGPS.h"

#include "base/controls/KvEdits.h"
#include "base/units/KvUnitsTime.h"
#include "shell/ChartViewerSettings.h"
#include "navenv/FrmSettingsCommon.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/SettingsPageLayout.h"

#include <KvLibNav6/KvUnits.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {
namespace Txt {
const TLanguageStrings CourseLine = {"Show course line", "Koerslijn tonen", "Kurslinie anzeigen",
                                     "Afficher la ligne de cap", "Mostrar línea de rumbo",
                                     "Mostra linea di rotta", "Vis kurslinje", "Visa kurslinje"};
const TLanguageStrings IMOCircles = {"Show IMO circles", "IMO-cirkels tonen", "IMO-Kreise anzeigen",
                                     "Afficher les cercles IMO", "Mostrar círculos IMO",
                                     "Mostra cerchi IMO", "Vis IMO-cirkler", "Visa IMO-cirklar"};
const TLanguageStrings DistanceCircles = {"Show distance circles", "Afstandscirkels tonen",
                                          "Distanzkreise anzeigen", "Afficher les cercles de distance",
                                          "Mostrar círculos de distancia", "Mostra cerchi di distanza",
                                          "Vis afstandscirkler", "Visa avståndscirklar"};
const TLanguageStrings Automatic = {"Automatic", "Automatisch", "Automatisch", "Automatique",
                                    "Automático", "Automatico", "Automatisk", "Automatisk"};
const TLanguageStrings Custom = {"Custom", "Aangepast", "Benutzerdefiniert", "Personnalisé",
                                 "Personalizado", "Personalizzato", "Brugerdefineret", "Anpassad"};
const TLanguageStrings CircleCount = {"Number of circles", "Aantal cirkels", "Anzahl der Kreise",
                                      "Nombre de cercles", "Número de círculos", "Numero di cerchi",
                                      "Antal cirkler", "Antal cirklar"};
const TLanguageStrings Distance = {"Distance", "Afstand", "Abstand", "Distance", "Distancia",
                                   "Distanza", "Afstand", "Avstånd"};
const TLanguageStrings ScaledOutline = {"Show scaled outline", "Geschaalde omtrek tonen",
                                        "Maßstäblichen Umriss anzeigen", "Afficher le contour à l'échelle",
                                        "Mostrar contorno a escala", "Mostra sagoma in scala",
                                        "Vis skaleret omrids", "Visa skalenlig kontur"};
const TLanguageStrings BearingLine = {"Show bearing line to mouse cursor",
                                      "Peillijn naar muiscursor tonen",
                                      "Peillinie zum Mauszeiger anzeigen",
                                      "Afficher le relèvement vers le curseur",
                                      "Mostrar línea de marcación al cursor",
                                      "Mostra rilevamento verso il cursore",
                                      "Vis pejlelinje til musemarkør", "Visa bäringslinje till muspekaren"};
const TLanguageStrings Vectors = {"Vectors", "Vectoren", "Vektoren", "Vecteurs", "Vectores",
                                  "Vettori", "Vektorer", "Vektorer"};
const TLanguageStrings ShowVectors = {"Show vectors", "Vectoren tonen", "Vektoren anzeigen",
                                      "Afficher les vecteurs", "Mostrar vectores", "Mostra vettori",
                                      "Vis vektorer", "Visa vektorer"};
const TLanguageStrings WindVectors = {"Show wind vectors", "Windvectoren tonen", "Windvektoren anzeigen",
                                      "Afficher les vecteurs de vent", "Mostrar vectores de viento",
                                      "Mostra vettori del vento", "Vis vindvektorer", "Visa vindvektorer"};
const TLanguageStrings Laylines = {"Show laylines", "Laylines tonen", "Laylines anzeigen",
                                   "Afficher les laylines", "Mostrar laylines", "Mostra laylines",
                                   "Vis laylines", "Visa laylines"};
const TLanguageStrings RelWindVane = {"Show relative wind as vane", "Schijnbare wind als vaan tonen",
                                      "Scheinbaren Wind als Fahne anzeigen",
                                      "Afficher le vent apparent en girouette",
                                      "Mostrar viento aparente como veleta",
                                      "Mostra vento apparente come banderuola",
                                      "Vis tilsyneladende vind som vimpel",
                                      "Visa skenbar vind som vimpel"};
}  // namespace Txt
}  // namespace

// FLargeUnit is copied from the environment once, so the unit label and both conversions use the
// same unit for the life of the page.
TFrameSettingsViewerGPS::TFrameSettingsViewerGPS(TChartViewerSettings &settings, TMarivoNavEnv &env)
    : TViewerSettingsPage(settings), FLargeUnit(env.UnitDistanceLarge) {
    namespace B = ViewerSettingsBit;
    using S = TChartViewerSettings;
    TSettingsPageLayout page(this);
    page.Heading(SettingsTextGeneral);
    CheckBoxCourseLine = FlagBox(page, Txt::CourseLine, &S::GPSFlags, B::GPSCourseLine);
    CheckBoxIMOCircles = FlagBox(page, Txt::IMOCircles, &S::GPSFlags, B::GPSIMOCircles);
    CheckBoxDistanceCircles = FlagBox(page, Txt::DistanceCircles, &S::GPSFlags, B::GPSDistanceCircles);
    // The two radio buttons share one QButtonGroup, which is exclusive by default, so checking one
    // unchecks the other and DistanceCirclesAuto can be read from Automatic alone.
    RadioDistanceCirclesAutomatic = new QRadioButton(LanguageText(Txt::Automatic), this);
    RadioDistanceCirclesCustom = new QRadioButton(LanguageText(Txt::Custom), this);
    auto *group = new QButtonGroup(this);
    group->addButton(RadioDistanceCirclesAutomatic);
    group->addButton(RadioDistanceCirclesCustom);
    // The radios sit in a margin-free row widget so the page can place them as one indented line,
    // with the stretch pushing them to the left.
    auto *radios = new QWidget(this);
    auto *h = new QHBoxLayout(radios);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(RadioDistanceCirclesAutomatic);
    h->addWidget(RadioDistanceCirclesCustom);
    h->addStretch(1);
    page.Wide(radios, SettingsIndent);
    EditDistanceCircleCount = SettingsIntEdit(this, 0, 20, 5);
    // The four leading spaces indent this caption under the distance-circles options, in line with
    // the indented radio row.
    LabelDistanceCircleCount = page.Row(QLatin1String("    ") + ColonCaption(Txt::CircleCount),
                                        EditDistanceCircleCount);
    // The spacing edit accepts 0.01 to 100 in the large unit with two decimals; 0.5 is only a
    // start value, which LoadOther overwrites with the stored spacing.
    EditDistanceCircleDistance = new TNumberEdit(this);
    EditDistanceCircleDistance->SetEditType(etFloatFixed);
    EditDistanceCircleDistance->SetDigits(2);
    EditDistanceCircleDistance->SetMin(0.01L);
    EditDistanceCircleDistance->SetMax(100);
    EditDistanceCircleDistance->SetValue(0.5L);
    EditDistanceCircleDistance->setMaximumWidth(60);
    // The unit name comes from FLargeUnit and is shown after the edit, so the user sees which unit
    // the number is in.
    LabelDistanceUnit = new QLabel(UnitToStr(FLargeUnit), this);
    LabelDistanceCircleDistance = page.Row(QLatin1String("    ") + ColonCaption(Txt::Distance),
                                           EditDistanceCircleDistance, LabelDistanceUnit);
    CheckBoxScaledOutline = FlagBox(page, Txt::ScaledOutline, &S::GPSFlags, B::GPSScaledOutline);
    // The bearing line is a separate bool setting rather than a GPSFlags bit, hence BoolBox.
    CheckBoxBearingLine = BoolBox(page, Txt::BearingLine, &S::ShowBearingLine);
    page.Heading(Txt::Vectors);
    CheckBoxVectors = FlagBox(page, Txt::ShowVectors, &S::GPSFlags, B::GPSVectors);
    // These three indented boxes depend on Show vectors and are enabled only while it is checked,
    // see UpdateEnabled.
    CheckBoxWindVectors = FlagBox(page, Txt::WindVectors, &S::GPSFlags, B::GPSWindVectors, SettingsIndent);
    CheckBoxLaylines = FlagBox(page, Txt::Laylines, &S::GPSFlags, B::GPSLaylines, SettingsIndent);
    CheckBoxRelWindAsVane = FlagBox(page, Txt::RelWindVane, &S::GPSFlags, B::GPSRelWindAsVane, SettingsIndent);
    page.Finish();
    // Loading happens before the handlers below are attached, so filling the controls here cannot
    // write back into FSettings through them.
    LoadSettings();

    for (QRadioButton *r : {RadioDistanceCirclesAutomatic, RadioDistanceCirclesCustom})
        connect(r, &QRadioButton::clicked, this, [this] {
            if (FLoading) return;
            FSettings.DistanceCirclesAuto = RadioDistanceCirclesAutomatic->isChecked();
            UpdateEnabled();
        });
    // The count is written only when the edit is left, not on each keystroke, and is narrowed to
    // int32_t.
    EditDistanceCircleCount->OnExit = [this](QObject *) {
        if (!FLoading) FSettings.DistanceCirclesCount = int32_t(EditDistanceCircleCount->GetIntValue());
    };
    EditDistanceCircleDistance->OnExit = [this](QObject *) { DistanceExit(); };
}

// Converts the shown spacing back to metres and stores it as float. The early return on an
// unchanged value keeps the stored metres exactly as loaded when the user only passes through the
// field. Example with kilometres as the large unit: typing 0.75 stores 750 m.
void TFrameSettingsViewerGPS::DistanceExit() {
    if (FLoading) return;
    const long double shown = EditDistanceCircleDistance->Value();
    if (shown == FShownDistance) return;
    FShownDistance = shown;
    FSettings.DistanceCircles = float(UnitConvert(double(shown), FLargeUnit, KvUnit::Metre));
}

// Puts the stored distance-circle settings into the controls, converting the metre spacing to the
// large unit; with nautical miles, 926 m is shown as 0.50. FShownDistance is read back from the
// edit rather than taken from the conversion, so DistanceExit compares like with like.
void TFrameSettingsViewerGPS::LoadOther() {
    (FSettings.DistanceCirclesAuto ? RadioDistanceCirclesAutomatic : RadioDistanceCirclesCustom)
        ->setChecked(true);
    EditDistanceCircleCount->SetIntValue(FSettings.DistanceCirclesCount);
    EditDistanceCircleDistance->SetValue(
        UnitConvert(double(FSettings.DistanceCircles), KvUnit::Metre, FLargeUnit));
    FShownDistance = EditDistanceCircleDistance->Value();
}

// Enables each dependent control from the state of its parent widget on screen, not from
// FSettings, so it reflects what the user currently sees.
void TFrameSettingsViewerGPS::UpdateEnabled() {
    const bool vectors = CheckBoxVectors->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(CheckBoxWindVectors), static_cast<QWidget *>(CheckBoxLaylines),
                       static_cast<QWidget *>(CheckBoxRelWindAsVane)})
        w->setEnabled(vectors);
    const bool circles = CheckBoxDistanceCircles->isChecked();
    RadioDistanceCirclesAutomatic->setEnabled(circles);
    RadioDistanceCirclesCustom->setEnabled(circles);
    // Count and spacing need both conditions: with circles on and Automatic chosen, the radios
    // stay enabled but these five widgets are greyed.
    const bool custom = circles && RadioDistanceCirclesCustom->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{EditDistanceCircleCount, EditDistanceCircleDistance,
                                                       LabelDistanceCircleCount, LabelDistanceCircleDistance,
                                                       LabelDistanceUnit})
        w->setEnabled(custom);
}
