/*
 * Builds a two-tab dialog for the library's default route record. The general tab holds the point
 * radius, the waterway info distance and the depth tolerance. The planner tab holds a checkable
 * list of water bodies and three motoring-speed radios. The constructor creates the controls, then
 * Load reads the library's record into FLoaded and shows it, and SetTexts fills every caption. On
 * OK, CloseQuery passes the result of Collect to the library. Collect starts from FLoaded, so
 * fields the dialog does not offer go back exactly as they were read.
 */
#include "routes/FrmRouteSettingsDefault.h"

#include "base/controls/KvEdits.h"
#include "base/units/KvUnitsTime.h"
#include "routes/RouteSettingsTexts.h"
#include "routes/WaterBodyList.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvUnits.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

namespace Txt {
const TLanguageStrings Caption = {"Default route settings", "Standaard route-instellingen",
                                  "Standard-Routeneinstellungen", "Paramètres d'itinéraire par défaut",
                                  "Ajustes de ruta predeterminados", "Impostazioni di rotta predefinite",
                                  "Standardindstillinger for ruter", "Standardinställningar för rutter"};
const TLanguageStrings DefaultRadius = {"Default radius", "Standaard straal", "Standardradius",
                                        "Rayon par défaut", "Radio predeterminado", "Raggio predefinito",
                                        "Standardradius", "Standardradie"};
const TLanguageStrings InfoDistance = {"Waterway info distance", "Afstand vaarweginformatie",
                                       "Entfernung Wasserweginformation", "Distance d'info voie navigable",
                                       "Distancia de info de vía navegable", "Distanza info via navigabile",
                                       "Afstand for vandvejsinfo", "Avstånd för farledsinfo"};
const TLanguageStrings Depth = {"Depth", "Diepte", "Tiefe", "Profondeur", "Profundidad", "Profondità",
                                "Dybde", "Djup"};
const TLanguageStrings DepthTolerance = {"Depth tolerance", "Dieptetolerantie", "Tiefentoleranz",
                                         "Tolérance de profondeur", "Tolerancia de profundidad",
                                         "Tolleranza di profondità", "Dybdetolerance", "Djuptolerans"};
const TLanguageStrings UseNetworkOn = {"Use waterway network on", "Vaarwegennet gebruiken op",
                                       "Wasserstraßennetz nutzen auf", "Utiliser le réseau navigable sur",
                                       "Usar la red de vías navegables en", "Usare la rete navigabile su",
                                       "Brug vandvejsnettet på", "Använd farledsnätet på"};
const TLanguageStrings SpeedMotoring = {"Speed while motoring", "Snelheid op de motor",
                                        "Geschwindigkeit unter Motor", "Vitesse au moteur",
                                        "Velocidad a motor", "Velocità a motore", "Fart for motor",
                                        "Fart för motor"};
}  // namespace Txt

// Passed to TFormSettingsDialog as this dialog's help context.
constexpr int32_t HelpContext = 6006;

// 1 low, 2 high, anything else cruising (0).
int32_t ShownSpeed(int32_t mode) { return mode == 1 || mode == 2 ? mode : 0; }

// Creates a number edit owned by parent, with the given edit type and number of decimal digits,
// capped at 90 pixels wide. The callers in this file pass etFloatFixed with 0 or 2 digits.
TNumberEdit *UnitEdit(QWidget *parent, TNumberEditType type, int digits) {
    auto *edit = new TNumberEdit(parent);
    edit->SetEditType(type);
    edit->SetDigits(digits);
    edit->setMaximumWidth(90);
    return edit;
}

// Puts the edit and its unit label side by side and adds a trailing stretch, so the pair stays at
// the left of the form row.
QHBoxLayout *WithUnit(QWidget *edit, QLabel *unit) {
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(unit);
    row->addStretch(1);
    return row;
}

}  // namespace

// All widgets are created before Load and SetTexts, because both write into them. Tab 0 is the
// general page and tab 1 the planner page, which is the index startOnPlannerPage picks at the end.
TFormRouteSettingsDefault::TFormRouteSettingsDefault(TMarivoNavEnv &env, bool startOnPlannerPage, QWidget *parent)
    : TFormSettingsDialog(HelpContext, parent), FEnv(env) {
    setObjectName(QStringLiteral("FormRouteSettingsDefault"));
    PageControl = new QTabWidget(this);
    auto *general = new QWidget(PageControl);
    auto *form = new QFormLayout(general);
    LabelGeneral = SettingsHeading(general);
    form->addRow(LabelGeneral);
    LabelGeneralRadius = new QLabel(general);
    EditGeneralRadius = UnitEdit(general, etFloatFixed, 0);
    LabelRadiusUnit = new QLabel(general);
    form->addRow(LabelGeneralRadius, WithUnit(EditGeneralRadius, LabelRadiusUnit));
    LabelSectionInfoDistance = new QLabel(general);
    EditSectionInfoDistance = UnitEdit(general, etFloatFixed, 0);
    LabelSectionInfoUnit = new QLabel(general);
    form->addRow(LabelSectionInfoDistance, WithUnit(EditSectionInfoDistance, LabelSectionInfoUnit));
    LabelDepth = SettingsHeading(general);
    form->addRow(LabelDepth);
    LabelDepthTolerance = new QLabel(general);
    EditDepthTolerance = UnitEdit(general, etFloatFixed, 2);
    LabelDepthUnit = new QLabel(general);
    form->addRow(LabelDepthTolerance, WithUnit(EditDepthTolerance, LabelDepthUnit));
    // The tab is added with an empty title; SetTexts sets the titles of both tabs by index.
    PageControl->addTab(general, QString());

    auto *planner = new QWidget(PageControl);
    auto *column = new QVBoxLayout(planner);
    LabelWaterbodies = new QLabel(planner);
    CheckListBoxWaterbodies = new QListWidget(planner);
    LabelSpeed = new QLabel(planner);
    RadioButtonSpeedHigh = new QRadioButton(planner);
    RadioButtonSpeedCruising = new QRadioButton(planner);
    RadioButtonSpeedLow = new QRadioButton(planner);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelWaterbodies, CheckListBoxWaterbodies, LabelSpeed,
                                                       RadioButtonSpeedHigh, RadioButtonSpeedCruising,
                                                       RadioButtonSpeedLow})
        column->addWidget(w);
    PageControl->addTab(planner, QString());

    // The tab widget sits above the OK/Cancel row, which comes from the base dialog's ButtonRow.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(ButtonRow());
    Load();
    SetTexts();
    PageControl->setCurrentIndex(startOnPlannerPage ? 1 : 0);
    setFixedSize(QSize(380, 420));
}

// Each TUnitValueEdit is first tied to its edit, then given its units and limits, and only then
// shown the stored value. FLoaded, read here, is the base that Collect copies, so Load must run
// before any Collect.
void TFormRouteSettingsDefault::Load() {
    _GetWptRouteDefaults(FLoaded);
    const int32_t small = FEnv.UnitDistanceSmall;
    FRadius.Edit = EditGeneralRadius;
    FRadius.SetUnits(KvUnit::Metre, small);
    FRadius.SetLimits(1.0, 10000.0);
    FRadius.Show(FLoaded.PointRadius);
    FInfoDistance.Edit = EditSectionInfoDistance;
    FInfoDistance.SetUnits(KvUnit::Metre, small);
    FInfoDistance.SetLimits(0.0, 300.0);
    FInfoDistance.Show(FLoaded.SectionInfoDistance);
    FDepthTolerance.Edit = EditDepthTolerance;
    FDepthTolerance.SetUnits(KvUnit::Metre, FEnv.UnitDepth);
    // The depth tolerance bounds, -100 to 100, are set directly on the edit, not through
    // FDepthTolerance.SetLimits as for the other two values.
    EditDepthTolerance->SetMin(-100);
    EditDepthTolerance->SetMax(100);
    FDepthTolerance.Show(FLoaded.DepthTolerance);
    // The list has to be filled from the waterway network before the stored mask can check any of
    // its items.
    FillWaterBodyList(CheckListBoxWaterbodies, FEnv.WaterwayNetwork);
    ShowWaterBodyMask(CheckListBoxWaterbodies, FLoaded.WaterBodies);
    // A stored mode other than 1 or 2 checks the cruising radio. For example, a stored 5 is shown
    // as 0.
    const int32_t speed = ShownSpeed(FLoaded.MotoringSpeed);
    RadioButtonSpeedLow->setChecked(speed == 1);
    RadioButtonSpeedHigh->setChecked(speed == 2);
    RadioButtonSpeedCruising->setChecked(speed == 0);
}

// Unit captions use the environment's units as they are at this moment. Radius and info distance
// both use UnitDistanceSmall; depth tolerance uses UnitDepth.
void TFormRouteSettingsDefault::SetTexts() {
    setWindowTitle(LanguageText(Txt::Caption));
    PageControl->setTabText(0, LanguageText(SettingsTextGeneral));
    PageControl->setTabText(1, LanguageText(RouteSettingsText::Planner));
    LabelGeneral->setText(LanguageText(SettingsTextGeneral));
    LabelGeneralRadius->setText(ColonCaption(Txt::DefaultRadius));
    LabelRadiusUnit->setText(UnitToStr(FEnv.UnitDistanceSmall));
    LabelSectionInfoDistance->setText(ColonCaption(Txt::InfoDistance));
    LabelSectionInfoUnit->setText(UnitToStr(FEnv.UnitDistanceSmall));
    LabelDepth->setText(LanguageText(Txt::Depth));
    LabelDepthTolerance->setText(ColonCaption(Txt::DepthTolerance));
    LabelDepthUnit->setText(UnitToStr(FEnv.UnitDepth));
    LabelWaterbodies->setText(ColonCaption(Txt::UseNetworkOn));
    LabelSpeed->setText(ColonCaption(Txt::SpeedMotoring));
    RadioButtonSpeedHigh->setText(LanguageText(RouteSettingsText::SpeedHigh));
    RadioButtonSpeedCruising->setText(LanguageText(RouteSettingsText::SpeedCruising));
    RadioButtonSpeedLow->setText(LanguageText(RouteSettingsText::SpeedLow));
    SetButtonCaptions();
}

// The radius and the depth tolerance are always taken from the edits. The other offered fields
// replace the loaded ones only under the conditions below.
TWptRouteDefaults TFormRouteSettingsDefault::Collect() const {
    TWptRouteDefaults d = FLoaded;
    d.PointRadius = float(FRadius.Value());
    // The info distance replaces the stored integer only when its edit has changed; otherwise the
    // loaded value is kept. An edited 42.6 becomes 43 through lround, and so does 42.5, because
    // halves round away from zero.
    if (FInfoDistance.Changed()) d.SectionInfoDistance = int32_t(std::lround(FInfoDistance.Value()));
    d.DepthTolerance = float(FDepthTolerance.Value());
    // Water bodies the network does not cover keep their bits.
    d.WaterBodies = WaterBodyListMask(CheckListBoxWaterbodies, FLoaded.WaterBodies);
    // The high radio wins over the low one, and if neither is checked the result is 0. Example: a
    // loaded 5 shows cruising. Leaving it there gives 0, which equals ShownSpeed(5), so 5 is kept.
    // Choosing low gives 1, which replaces it.
    const int32_t speed = RadioButtonSpeedHigh->isChecked() ? 2 : RadioButtonSpeedLow->isChecked() ? 1 : 0;
    // A stored mode the radios cannot show stays while the user picks none.
    if (speed != ShownSpeed(FLoaded.MotoringSpeed)) d.MotoringSpeed = speed;
    return d;
}

// Only OK passes the collected record to the library. Cancel and the close box leave the library's
// record untouched.
void TFormRouteSettingsDefault::CloseQuery(bool ok) {
    if (ok) SetWptRouteDefaults(Collect());
}

// The form lives on the stack for the whole run. Run receives the prompter currently registered
// through SetPrompter.
void TFormRouteSettingsDefault::Execute(TMarivoNavEnv &env, bool startOnPlannerPage, QWidget *parent) {
    TFormRouteSettingsDefault form(env, startOnPlannerPage, parent);
    Run(form, TSettingsPrompter<TFormRouteSettingsDefault>::Get());
}
