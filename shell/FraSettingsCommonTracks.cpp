/*
 * Builds the track settings page. It has two combo boxes that choose a track point interval and a
 * time interval in seconds, and a line width track bar with its readout. SetLanguage fills both
 * combos from fixed lists of seconds with localized captions. LoadSettings then selects the stored
 * values by item data; this order matters because clearing a combo drops its selection. Both run
 * before the handlers are connected, and each handler also skips its settings write while FLoading
 * is set.
 */
#include "shell/FraSettingsCommonTracks.h"

#include "base/controls/KvControls.h"
#include "shell/CommonViewSettings.h"
#include "navenv/FrmSettingsCommon.h"
#include "shell/SettingsPageLayout.h"

#include <QComboBox>
#include <QLabel>

namespace {
namespace Txt {
const TLanguageStrings PointInterval = {"Point interval", "Puntinterval", "Punktintervall",
                                        "Intervalle des points", "Intervalo de puntos",
                                        "Intervallo dei punti", "Punktinterval", "Punktintervall"};
const TLanguageStrings TimeInterval = {"Time interval", "Tijdinterval", "Zeitintervall",
                                       "Intervalle de temps", "Intervalo de tiempo",
                                       "Intervallo di tempo", "Tidsinterval", "Tidsintervall"};
const TLanguageStrings LineWidth = {"Width of track lines", "Breedte van tracklijnen",
                                    "Breite der Tracklinien", "Largeur des traces",
                                    "Ancho de las líneas de traza", "Larghezza delle tracce",
                                    "Bredde af sporlinjer", "Bredd på spårlinjer"};
const TLanguageStrings NoInterval = {"No interval", "Geen interval", "Kein Intervall",
                                     "Aucun intervalle", "Sin intervalo", "Nessun intervallo",
                                     "Intet interval", "Inget intervall"};
const TLanguageStrings Noon = {"Noon", "Middag", "Mittag", "Midi", "Mediodía", "Mezzogiorno",
                               "Middag", "Middag"};
const TLanguageStrings Minute = {"Minute", "minuut", "Minute", "minute", "minuto", "minuto",
                                 "minut", "minut"};
const TLanguageStrings Minutes = {"Minutes", "minuten", "Minuten", "minutes", "minutos", "minuti",
                                  "minutter", "minuter"};
const TLanguageStrings Hour = {"Hour", "uur", "Stunde", "heure", "hora", "ora", "time", "timme"};
const TLanguageStrings Hours = {"Hours", "uur", "Stunden", "heures", "horas", "ore", "timer", "timmar"};
}  // namespace Txt

void FillIntervals(QComboBox *combo, const std::vector<int32_t> &seconds) {
    combo->clear();
    // Each item keeps its seconds as item data, which SelectSeconds and the activation handlers
    // read back.
    for (int32_t s : seconds) combo->addItem(TFrameSettingsCommonTracks::IntervalText(s), s);
}

void SelectSeconds(QComboBox *combo, int32_t seconds) {
    // findData returns -1 for a value not in the list, and index -1 leaves the combo with no
    // current item.
    combo->setCurrentIndex(combo->findData(seconds));
}

}  // namespace

const std::vector<int32_t> &TFrameSettingsCommonTracks::PointIntervals() {
    // Twelve entries in ascending seconds. Since the combos show at most nine items, the popup for
    // this list scrolls.
    static const std::vector<int32_t> v{0, 60, 120, 300, 600, 900, 1800, 3600, 10800, 21600, 43200, 86400};
    return v;
}

const std::vector<int32_t> &TFrameSettingsCommonTracks::TimeIntervals() {
    static const std::vector<int32_t> v{0, 900, 1800, 3600, 10800, 21600, 43200, 86400};
    return v;
}

QString TFrameSettingsCommonTracks::IntervalText(int32_t seconds) {
    if (seconds == 0) return LanguageText(Txt::NoInterval);
    // 86400 gets the noon text; without this test it would fall through to "24 Hours".
    if (seconds == 86400) return LanguageText(Txt::Noon);
    // Whole hours use hour units, and anything else uses minutes with integer division. In
    // English, 10800 gives "3 Hours", 3600 "1 Hour", 900 "15 Minutes" and 90 "1 Minute".
    const bool hours = seconds % 3600 == 0;
    const int32_t n = hours ? seconds / 3600 : seconds / 60;
    const TLanguageStrings &unit = hours ? (n == 1 ? Txt::Hour : Txt::Hours)
                                         : (n == 1 ? Txt::Minute : Txt::Minutes);
    return QString::number(n) + QLatin1Char(' ') + LanguageText(unit);
}

TFrameSettingsCommonTracks::TFrameSettingsCommonTracks(TCommonViewSettings &settings)
    : FSettings(settings) {
    TSettingsPageLayout page(this);
    page.Heading(SettingsTextGeneral);
    ComboBoxTrackPointInterval = new QComboBox(this);
    ComboBoxTrackTimeInterval = new QComboBox(this);
    for (QComboBox *c : {ComboBoxTrackPointInterval, ComboBoxTrackTimeInterval}) {
        c->setMaxVisibleItems(9);
        c->setMinimumWidth(140);
    }
    page.Row(Txt::PointInterval, ComboBoxTrackPointInterval);
    page.Row(Txt::TimeInterval, ComboBoxTrackTimeInterval);
    TrackBarTrackLineWidth = SettingsTrackBar(this, 1, 10);
    LabelTrackLineWidthValue = SettingsValueLabel(this);
    page.Row(Txt::LineWidth, TrackBarTrackLineWidth, LabelTrackLineWidthValue);
    page.Finish();
    // The combos are filled before LoadSettings so that findData has items to match.
    SetLanguage();
    LoadSettings();

    // Activation is the user's choice only; a value no entry matches stays until then.
    connect(ComboBoxTrackPointInterval, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (!FLoading) FSettings.TrackPointInterval = ComboBoxTrackPointInterval->itemData(i).toInt();
    });
    connect(ComboBoxTrackTimeInterval, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (!FLoading) FSettings.TrackTimeInterval = ComboBoxTrackTimeInterval->itemData(i).toInt();
    });
    connect(TrackBarTrackLineWidth, &QSlider::valueChanged, this, [this](int width) {
        // The readout follows the slider even while loading; only the TrackLineWidth write is
        // skipped then.
        LabelTrackLineWidthValue->setText(QString::number(width));
        if (!FLoading) FSettings.TrackLineWidth = width;
    });
}

void TFrameSettingsCommonTracks::SetLanguage() {
    FLoading = true;
    // Refilling clears the current selection, so LoadSettings has to run afterwards to select the
    // stored values again.
    FillIntervals(ComboBoxTrackPointInterval, PointIntervals());
    FillIntervals(ComboBoxTrackTimeInterval, TimeIntervals());
    FLoading = false;
}

void TFrameSettingsCommonTracks::LoadSettings() {
    FLoading = true;
    SelectSeconds(ComboBoxTrackPointInterval, FSettings.TrackPointInterval);
    SelectSeconds(ComboBoxTrackTimeInterval, FSettings.TrackTimeInterval);
    TrackBarTrackLineWidth->setValue(FSettings.TrackLineWidth);
    // The label is set directly because setValue emits nothing when the value is unchanged, and on
    // the constructor's call no handler is connected yet.
    LabelTrackLineWidthValue->setText(QString::number(FSettings.TrackLineWidth));
    FLoading = false;
}
