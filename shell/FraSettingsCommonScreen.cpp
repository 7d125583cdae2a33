/*
 * Builds the screen settings page. It has a cursor size track bar with three end captions, night
 * view intensity and smart label transparency track bars with percent readouts, and two
 * notification check boxes. BuildPage lays out and connects the controls first; LoadSettings then
 * fills them under FLoading so the track bar handlers do not write back. After that,
 * UpdateValueTexts formats both readouts from the stored settings rather than from the sliders.
 * Static helpers convert between slider positions and the stored intensity fraction and opacity
 * out of 255. The notification heading and panel are hidden when the environment has no
 * NotificationCenter.
 */
#include "shell/FraSettingsCommonScreen.h"

#include "base/controls/KvControls.h"
#include "shell/CommonViewSettings.h"
#include "navenv/FrmSettingsCommon.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/SettingsPageLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace {
namespace Txt {
const TLanguageStrings CursorSize = {"Cursor size", "Cursorgrootte", "Cursorgröße", "Taille du curseur",
                                     "Tamaño del cursor", "Dimensione del cursore", "Markørstørrelse",
                                     "Markörstorlek"};
const TLanguageStrings Small = {"small", "klein", "klein", "petit", "pequeño", "piccolo", "lille", "liten"};
const TLanguageStrings Medium = {"medium", "middel", "mittel", "moyen", "mediano", "medio", "mellem", "mellan"};
const TLanguageStrings Large = {"large", "groot", "groß", "grand", "grande", "grande", "stor", "stor"};
const TLanguageStrings NightView = {"Night view intensity", "Intensiteit nachtweergave",
                                    "Intensität der Nachtansicht", "Intensité de la vue de nuit",
                                    "Intensidad de la vista nocturna", "Intensità della vista notturna",
                                    "Intensitet for natvisning", "Intensitet för nattvy"};
const TLanguageStrings SmartLabel = {"Smart label transparency", "Transparantie slimme labels",
                                     "Transparenz der Smart-Labels", "Transparence des étiquettes",
                                     "Transparencia de etiquetas", "Trasparenza delle etichette",
                                     "Gennemsigtighed af etiketter", "Genomskinlighet för etiketter"};
const TLanguageStrings Notifications = {"Notifications", "Meldingen", "Benachrichtigungen",
                                        "Notifications", "Notificaciones", "Notifiche",
                                        "Meddelelser", "Aviseringar"};
const TLanguageStrings ShowAlarms = {"Show alarm notifications", "Alarmmeldingen tonen",
                                     "Alarmmeldungen anzeigen", "Afficher les alarmes",
                                     "Mostrar notificaciones de alarma", "Mostra notifiche di allarme",
                                     "Vis alarmmeddelelser", "Visa larmaviseringar"};
const TLanguageStrings ShowOthers = {"Show other notifications", "Overige meldingen tonen",
                                     "Andere Benachrichtigungen anzeigen",
                                     "Afficher les autres notifications", "Mostrar otras notificaciones",
                                     "Mostra altre notifiche", "Vis andre meddelelser",
                                     "Visa andra aviseringar"};
}  // namespace Txt

// A track bar with its end captions below it.
QWidget *WithEndLabels(QWidget *page, TTrackBarEx *bar, const QStringList &captions) {
    auto *box = new QWidget(page);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(bar);
    auto *h = new QHBoxLayout;
    // With n captions there are n−1 stretches between them. The first caption sits at the left
    // edge and the last at the right; with three captions, the middle one is centred.
    for (int i = 0; i < captions.size(); ++i) {
        if (i > 0) h->addStretch(1);
        h->addWidget(new QLabel(captions[i], box));
    }
    v->addLayout(h);
    // The box takes the bar's width at the moment of the call, so the captions line up with the
    // bar's ends only if the bar already has its final width.
    box->setFixedWidth(bar->width());
    return box;
}

QString Percent(int value) {
    // Formats the number with the default QLocale and appends a percent sign with no space.
    return QLocale().toString(value) + QLatin1Char('%');
}

}  // namespace

float TFrameSettingsCommonScreen::NightscreenIntensityOf(int position) {
    // The position is a percentage stored as a fraction, with a floor of 0.03. Position 0 gives
    // 0.03 and position 30 gives 0.30. This floor agrees with the 3% caption at the bar's left
    // end.
    return std::max(0.03f, float(position) / 100.0f);
}

int TFrameSettingsCommonScreen::TransparencyPosition(int opacity) {
    // Maps an opacity out of 255 to a transparency percentage. 255 gives 0, 0 gives 100, and 128
    // gives 100 − round(50.2) = 50.
    return 100 - int(std::lround(double(opacity) / 255.0 * 100.0));
}

int TFrameSettingsCommonScreen::OpacityOf(int position) {
    // Inverse of TransparencyPosition. Position 50 gives 127.5, which std::lround rounds away from
    // zero to 128, and that maps back to 50. Position 10 gives 229.5 → 230, which maps back to 10.
    return int(std::lround(255.0 - position * 2.55));
}

TFrameSettingsCommonScreen::TFrameSettingsCommonScreen(TCommonViewSettings &settings, TMarivoNavEnv &env)
    : FSettings(settings) {
    BuildPage();
    LoadSettings();
    // The notification controls are loaded either way; hiding only removes the heading and panel
    // from view.
    if (!env.NotificationCenter) {
        LabelNotifications->hide();
        PanelNotifications->hide();
    }
}

void TFrameSettingsCommonScreen::BuildPage() {
    TSettingsPageLayout page(this);
    page.Heading(SettingsTextGeneral);
    TrackBarCursorScale = SettingsTrackBar(this, 0, 6, 3);
    page.Row(Txt::CursorSize, WithEndLabels(this, TrackBarCursorScale,
                                            {LanguageText(Txt::Small), LanguageText(Txt::Medium),
                                             LanguageText(Txt::Large)}));
    TrackBarNightscreenIntensity = SettingsTrackBar(this, 0, 60, 30);
    PanelNightscreenIntensityValue = SettingsValueLabel(this);
    page.Row(Txt::NightView,
             WithEndLabels(this, TrackBarNightscreenIntensity,
                           {QStringLiteral("3%"), QStringLiteral("30%"), QStringLiteral("60%")}),
             PanelNightscreenIntensityValue);
    TrackBarSmartBackgroundTransparency = SettingsTrackBar(this, 0, 100, 10);
    PanelSmartBackgroundTransparencyValue = SettingsValueLabel(this);
    page.Row(Txt::SmartLabel, TrackBarSmartBackgroundTransparency, PanelSmartBackgroundTransparencyValue);
    LabelNotifications = page.Heading(Txt::Notifications);
    PanelNotifications = new QWidget(this);
    auto *boxes = new QVBoxLayout(PanelNotifications);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->addWidget(CheckBoxShowNotificationsAlarm = new QCheckBox(LanguageText(Txt::ShowAlarms), PanelNotifications));
    boxes->addWidget(CheckBoxShowNotificationsOther = new QCheckBox(LanguageText(Txt::ShowOthers), PanelNotifications));
    page.Wide(PanelNotifications);
    page.Finish();

    // These handlers are connected before LoadSettings runs, so the track bar handlers test
    // FLoading to keep a load from writing the settings back.
    connect(TrackBarCursorScale, &QSlider::valueChanged, this, [this](int position) {
        if (!FLoading) FSettings.CursorScaleIndex = position;
    });
    connect(TrackBarNightscreenIntensity, &QSlider::valueChanged, this, [this](int position) {
        if (FLoading) return;
        FSettings.NightscreenIntensity = NightscreenIntensityOf(position);
        // The readout is refreshed from the stored value, so position 0 shows 3% rather than 0%.
        UpdateValueTexts();
    });
    connect(TrackBarSmartBackgroundTransparency, &QSlider::valueChanged, this, [this](int position) {
        if (FLoading) return;
        FSettings.SmartLabelTransparency = OpacityOf(position);
        UpdateValueTexts();
    });
    // clicked fires only on user interaction and not on setChecked, so these two handlers need no
    // FLoading test.
    connect(CheckBoxShowNotificationsAlarm, &QCheckBox::clicked, this,
            [this](bool on) { FSettings.ShowNotificationsAlarm = on; });
    connect(CheckBoxShowNotificationsOther, &QCheckBox::clicked, this,
            [this](bool on) { FSettings.ShowNotificationsOther = on; });
}

void TFrameSettingsCommonScreen::LoadSettings() {
    FLoading = true;
    // The maximum and tick interval are set before the value, so setValue clamps against a maximum
    // of 6. The tick interval is 6/2 = 3.
    TrackBarCursorScale->setMaximum(6);
    TrackBarCursorScale->setTickInterval(TrackBarCursorScale->maximum() / 2);
    TrackBarCursorScale->setValue(FSettings.CursorScaleIndex);
    // Turns the stored fraction back into a position; for example, 0.3 gives 30.
    TrackBarNightscreenIntensity->setValue(int(std::lround(FSettings.NightscreenIntensity * 100.0)));
    TrackBarSmartBackgroundTransparency->setValue(TransparencyPosition(FSettings.SmartLabelTransparency));
    CheckBoxShowNotificationsAlarm->setChecked(FSettings.ShowNotificationsAlarm);
    CheckBoxShowNotificationsOther->setChecked(FSettings.ShowNotificationsOther);
    FLoading = false;
    // Called after FLoading is cleared, because the guarded handlers skipped their readout refresh
    // during the load.
    UpdateValueTexts();
}

void TFrameSettingsCommonScreen::UpdateValueTexts() {
    // Both readouts come from FSettings and not from the sliders, so they show what is actually
    // stored.
    PanelNightscreenIntensityValue->setText(Percent(int(std::lround(FSettings.NightscreenIntensity * 100.0))));
    PanelSmartBackgroundTransparencyValue->setText(Percent(TransparencyPosition(FSettings.SmartLabelTransparency)));
}
