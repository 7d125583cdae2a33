/*
 * Route point settings dialog code: the constructor lays out name, radius and visit kind above
 * Stay's two panels, fills them from the point and records the name and radius it showed.
 * UpdateTexts sets every caption and refills the visit combo in the current language. The visit
 * combo only switches which stay panel is visible. On OK, done calls WriteChanges and stays open
 * if a write is refused; Execute builds the dialog on the stack and runs it through the prompter
 * when one is set, else through exec.
 */
#include "routes/FrmRoutePointSettings.h"

#include "base/controls/KvEdits.h"
#include "base/help/KvHTMLHelp.h"
#include "base/texts/KvStr.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "routes/RoutePointEditError.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvUnits.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

namespace {

// UpdateTexts shows each of these captions with LanguageText, so they follow the current language.
const TLanguageStrings TextCaption = {"Route point settings", "Instellingen routepunt",
                                      "Einstellungen Routenpunkt", "Paramètres du point de route",
                                      "Ajustes del punto de ruta", "Impostazioni punto di rotta",
                                      "Indstillinger for rutepunkt", "Inställningar för ruttpunkt"};
const TLanguageStrings TextName = {"Route point name", "Naam routepunt", "Name des Routenpunkts",
                                   "Nom du point de route", "Nombre del punto de ruta",
                                   "Nome del punto di rotta", "Rutepunktets navn", "Ruttpunktens namn"};
const TLanguageStrings TextRadius = {"Radius", "Straal", "Radius", "Rayon", "Radio", "Raggio", "Radius", "Radie"};
const TLanguageStrings TextVisit = {"Visit", "Bezoek", "Aufenthalt", "Escale", "Escala", "Sosta", "Ophold", "Uppehåll"};
const TLanguageStrings TextNoStay = {"No stay", "Geen verblijf", "Kein Aufenthalt", "Pas d'escale", "Sin escala",
                                     "Nessuna sosta", "Intet ophold", "Inget uppehåll"};
const TLanguageStrings TextStayTime = {"Stay a certain time", "Een bepaalde tijd blijven",
                                       "Eine bestimmte Zeit bleiben", "Rester un certain temps",
                                       "Quedarse un tiempo determinado", "Sostare per un certo tempo",
                                       "Blive et bestemt tidsrum", "Stanna en viss tid"};
const TLanguageStrings TextLeaveAt = {"Leave at a certain time", "Op een bepaald tijdstip vertrekken",
                                      "Zu einer bestimmten Zeit abfahren", "Partir à une heure donnée",
                                      "Salir a una hora determinada", "Partire a un'ora stabilita",
                                      "Sejle på et bestemt tidspunkt", "Avgå vid en viss tid"};

// Help topic opened by the Help button and by F1.
constexpr int32_t HelpContext = 6008;

// Function-local static, built on first use; it stays empty until SetPrompter sets one, and
// Execute then falls back to exec.
TFormRoutePointSettings::TPrompter &Prompter() {
    static TFormRoutePointSettings::TPrompter prompter;
    return prompter;
}

}  // namespace

// FSmallUnit falls back to metres without an environment; UpdateTexts and the radius conversion
// below read it.
TFormRoutePointSettings::TFormRoutePointSettings(TMarivoNavEnv *env, IWptRoutePoint *point, QWidget *owner)
    : TFormScaled(owner), Stay(this), FEnv(env), FPoint(point),
      FSmallUnit(env ? env->UnitDistanceSmall : KvUnit::Metre) {
    setObjectName(QStringLiteral("FormRoutePointSettings"));
    auto *layout = new QVBoxLayout(this);
    auto *general = new QFormLayout;
    LabelName = new QLabel(this);
    EditRoutePointName = new QLineEdit(this);
    general->addRow(LabelName, EditRoutePointName);
    LabelRadius = new QLabel(this);
    EditRadius = new TNumberEdit(this);
    // Bounds are in the small unit, not in metres.
    EditRadius->SetMax(10000);
    EditRadius->SetMin(1);
    EditRadius->setMaximumWidth(90);
    LabelRadiusUnit = new QLabel(this);
    auto *radius = new QHBoxLayout;
    radius->addWidget(EditRadius);
    radius->addWidget(LabelRadiusUnit);
    radius->addStretch(1);
    general->addRow(LabelRadius, radius);
    LabelVisit = new QLabel(this);
    ComboBoxVisit = new QComboBox(this);
    general->addRow(LabelVisit, ComboBoxVisit);
    layout->addLayout(general);
    // ShowStay makes at most one of these two panels visible.
    layout->addWidget(Stay.PanelVisitTime);
    layout->addWidget(Stay.PanelVisitDepart);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(this);
    ButtonOk = new QPushButton(this);
    ButtonCancel = new QPushButton(this);
    ButtonOk->setDefault(true);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    // Runs before the point's values are read: it adds the three visit kinds that findData below
    // looks up.
    UpdateTexts();

    FShownName = WptRoutePointGetName(point);
    EditRoutePointName->setText(FShownName);
    // The stored radius in metres becomes a whole number in the small unit, e.g. 50 m with feet as
    // the unit gives 164.04, shown as 164.
    EditRadius->SetIntValue(int64_t(std::llround(UnitConvert(point->GetRadius(), KvUnit::Metre, FSmallUnit))));
    // Read back from the edit, so WriteChanges compares against what the edit itself holds.
    FShownRadius = EditRadius->GetIntValue();
    // findData gives -1 for a kind not in the list, which leaves no item chosen.
    ComboBoxVisit->setCurrentIndex(ComboBoxVisit->findData(point->GetStay()->Kind));
    // Only this call fills the panels from the record; later combo choices just switch panels and
    // keep what the user typed.
    ShowStay(point->GetStay()->Kind, true);

    // activated fires on user choices only, so the setCurrentIndex calls here and in UpdateTexts
    // do not run ShowStay.
    connect(ComboBoxVisit, &QComboBox::activated, this,
            [this](int i) { ShowStay(ComboBoxVisit->itemData(i).toInt(), false); });
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHTMLHelper().HelpContext(HelpContext); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 and the Help button share one handler.
    connect(f1, &QShortcut::activated, ButtonHelp, &QPushButton::click);
    setFixedWidth(334);
    ScaleConstraints();
}

void TFormRoutePointSettings::UpdateTexts() {
    setWindowTitle(LanguageText(TextCaption));
    LabelName->setText(LanguageText(TextName) + QLatin1Char(':'));
    LabelRadius->setText(LanguageText(TextRadius) + QLatin1Char(':'));
    LabelRadiusUnit->setText(UnitToStr(FSmallUnit));
    LabelVisit->setText(LanguageText(TextVisit) + QLatin1Char(':'));
    // On the first call the combo is empty, so kind is -1 and nothing is restored; on a later call
    // the chosen kind survives the clear.
    const int kind = ComboBoxVisit->currentIndex() >= 0 ? ComboBoxVisit->currentData().toInt() : -1;
    ComboBoxVisit->clear();
    ComboBoxVisit->addItem(LanguageText(TextNoStay), RouteStayKind::None);
    ComboBoxVisit->addItem(LanguageText(TextStayTime), RouteStayKind::StayFor);
    ComboBoxVisit->addItem(LanguageText(TextLeaveAt), RouteStayKind::LeaveAtTime);
    if (kind >= 0) ComboBoxVisit->setCurrentIndex(ComboBoxVisit->findData(kind));
    Stay.UpdateTexts();
    ButtonOk->setText(LanguageText(KvStr::BtnOK));
    ButtonCancel->setText(LanguageText(KvStr::BtnCancel));
    ButtonHelp->setText(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"));
}

void TFormRoutePointSettings::ShowStay(int32_t kind, bool fill) {
    if (fill && FPoint) {
        // StayToValues writes into a copy of the panels' current values, using the point's offset
        // from UTC for the time of day.
        TStayValues values = Stay.Values();
        StayToValues(*FPoint->GetStay(), StayUTCOffset(FPoint), values);
        Stay.Show(values);
    }
    Stay.PanelVisitTime->setVisible(kind == RouteStayKind::StayFor);
    Stay.PanelVisitDepart->setVisible(kind == RouteStayKind::LeaveAtTime);
}

// Writes what the user changed; false after a refused change, which is reported.
bool TFormRoutePointSettings::WriteChanges() {
    // A point freed while the dialog was open has nothing left to write to.
    if (!FPoint) return true;
    // One error code serves all three writes; each is checked right after its call, so a refused
    // name stops before radius and stay are written.
    int32_t err = KvErr::Ok;
    // An unchanged name is not written again: a point named by its waypoint refuses any name.
    if (EditRoutePointName->text() != FShownName) {
        WptRoutePointSetName(FPoint, EditRoutePointName->text(), err);
        if (err != KvErr::Ok) {
            ShowRoutePointEditError(err);
            return false;
        }
        // Recorded after a successful write, so if a later write is refused and OK is pressed
        // again, the name is not sent a second time.
        FShownName = EditRoutePointName->text();
    }
    EditRadius->DoExit();  // a radius typed just before Enter counts
    // Rewriting an unchanged radius would round a fractional stored radius.
    if (EditRadius->GetIntValue() != FShownRadius) {
        // The whole number in the small unit goes back to metres and is stored as a float.
        const double metres = UnitConvert(double(EditRadius->GetIntValue()), FSmallUnit, KvUnit::Metre);
        FPoint->SetRadius(float(metres), err);
        if (err != KvErr::Ok) {
            ShowRoutePointEditError(err);
            return false;
        }
        // Same as for the name: a later refusal does not make the radius be written twice.
        FShownRadius = EditRadius->GetIntValue();
    }
    // Starts from the stored record; ValuesToStay fills it from the chosen kind and the panel
    // values, converting the time of day with the point's offset.
    TRouteStayRec stay = *FPoint->GetStay();
    ValuesToStay(ComboBoxVisit->currentData().toInt(), Stay.Values(), StayUTCOffset(FPoint), stay);
    // The stay is written every time this line is reached, changed or not.
    FPoint->SetStay(stay, err);
    if (err != KvErr::Ok) {
        ShowRoutePointEditError(err);
        return false;
    }
    return true;
}

void TFormRoutePointSettings::done(int result) {
    // Returning without calling the base keeps the dialog open after a refused change; cancelling
    // writes nothing.
    if (result == QDialog::Accepted && !WriteChanges()) return;
    TFormScaled::done(result);
}

TFormRoutePointSettings::TPrompter TFormRoutePointSettings::SetPrompter(TPrompter prompter) {
    // Returning the old prompter lets a caller put it back afterwards with another SetPrompter
    // call.
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

bool TFormRoutePointSettings::Execute(TMarivoNavEnv *env, IWptRoutePoint *point) {
    // A null point gives false without showing anything.
    if (!point) return false;
    TFormRoutePointSettings form(env, point);
    // With a prompter set, the result is whatever it returns instead of exec's.
    const int result = Prompter() ? Prompter()(form) : form.exec();
    return result == QDialog::Accepted;
}
