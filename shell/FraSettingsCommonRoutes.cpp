/*
 * Builds the route settings page and ties its controls to a TCommonViewSettings owned by the
 * caller. The constructor lays out an XTE check box, a row of three leg colour swatches under
 * column captions, a background colour swatch with its button, and a leg width track bar with a
 * readout. It then calls LoadSettings before connecting the check box and the track bar, so the
 * first load writes nothing back. Each swatch is given its settings colour field when it is
 * created, and it calls ChooseColor itself: on a double click for the leg swatches, and on the
 * button's click for the background swatch.
 */
#include "shell/FraSettingsCommonRoutes.h"

#include "base/controls/KvControls.h"
#include "shell/CommonViewSettings.h"
#include "shell/FraSettingsCommonColors.h"
#include "navenv/FrmSettingsCommon.h"
#include "shell/SettingsColorSwatch.h"
#include "shell/SettingsPageLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
namespace Txt {
const TLanguageStrings Interface = {"Interface", "Interface", "Oberfläche", "Interface", "Interfaz",
                                    "Interfaccia", "Brugerflade", "Gränssnitt"};
const TLanguageStrings ShowXTE = {"Show XTE bar for network routes", "XTE-balk tonen voor netwerkroutes",
                                  "XTE-Balken für Netzrouten anzeigen",
                                  "Afficher la barre XTE pour les routes du réseau",
                                  "Mostrar barra XTE en rutas de la red",
                                  "Mostra barra XTE per le rotte della rete",
                                  "Vis XTE-bjælke for netruter", "Visa XTE-stapel för nätrutter"};
const TLanguageStrings RouteColors = {"Route colors", "Routekleuren", "Routenfarben",
                                      "Couleurs des routes", "Colores de ruta", "Colori delle rotte",
                                      "Rutefarver", "Ruttfärger"};
const TLanguageStrings Color = {"Color", "Kleur", "Farbe", "Couleur", "Color", "Colore", "Farve", "Färg"};
const TLanguageStrings Visible = {"Visible", "Zichtbaar", "Sichtbar", "Visible", "Visible", "Visibile",
                                  "Synlig", "Synlig"};
const TLanguageStrings Started = {"Started", "Gestart", "Gestartet", "Démarrée", "Iniciada", "Avviata",
                                  "Startet", "Startad"};
const TLanguageStrings Selected = {"Selected", "Geselecteerd", "Ausgewählt", "Sélectionnée",
                                   "Seleccionada", "Selezionata", "Valgt", "Vald"};
const TLanguageStrings Background = {"Background color", "Achtergrondkleur", "Hintergrundfarbe",
                                     "Couleur de fond", "Color de fondo", "Colore di sfondo",
                                     "Baggrundsfarve", "Bakgrundsfärg"};
const TLanguageStrings LegWidth = {"Width of leg lines", "Breedte van beenlijnen", "Breite der Schenkel",
                                   "Largeur des segments", "Ancho de los tramos", "Larghezza dei tratti",
                                   "Bredde af benlinjer", "Bredd på sträcklinjer"};
const TLanguageStrings DoubleClick = {"Double click to change color.",
                                      "Dubbelklik om de kleur te wijzigen.",
                                      "Doppelklicken, um die Farbe zu ändern.",
                                      "Double-cliquez pour changer la couleur.",
                                      "Doble clic para cambiar el color.",
                                      "Doppio clic per cambiare colore.",
                                      "Dobbeltklik for at ændre farve.",
                                      "Dubbelklicka för att ändra färg."};
}  // namespace Txt
}  // namespace

TFrameSettingsCommonRoutes::TFrameSettingsCommonRoutes(TCommonViewSettings &settings)
    : FSettings(settings) {
    TSettingsPageLayout page(this);
    page.Heading(Txt::Interface);
    CheckBoxShowNetworkXTE = new QCheckBox(LanguageText(Txt::ShowXTE), this);
    page.Wide(CheckBoxShowNetworkXTE);
    page.Heading(Txt::RouteColors);

    // One row of three swatches under their column captions.
    auto *table = new QWidget(this);
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    // The three arrays are parallel. Index c gives the caption, the settings field and the member
    // that receives the swatch, so grid columns 1 to 3 show Visible, Started and Selected in that
    // order.
    const TLanguageStrings *columns[] = {&Txt::Visible, &Txt::Started, &Txt::Selected};
    int *fields[] = {&settings.ColorLegMotoring, &settings.ColorLegActiveMotoring, &settings.ColorLegEditMotoring};
    TSettingsColorSwatch **swatches[] = {&PaintBoxMotoring, &PaintBoxActiveMotoring, &PaintBoxEditMotoring};
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(new QLabel(LanguageText(*columns[c]), table), 0, c + 1, Qt::AlignHCenter);
        auto *swatch = new TSettingsColorSwatch(*fields[c], table);
        swatch->setToolTip(LanguageText(Txt::DoubleClick));
        // Each swatch is both sender and receiver, so a double click only opens the chooser for
        // that swatch's own field.
        connect(swatch, &TSettingsColorSwatch::DoubleClicked, swatch, &TSettingsColorSwatch::ChooseColor);
        grid->addWidget(swatch, 1, c + 1, Qt::AlignHCenter);
        *swatches[c] = swatch;
    }
    // Column 0 of row 1 holds the row caption. The stretch on column 4 takes up the spare width,
    // which keeps the four used columns packed to the left instead of spread across the page.
    grid->addWidget(new QLabel(ColonCaption(Txt::Color), table), 1, 0);
    grid->setColumnStretch(4, 1);
    page.Wide(table);

    PaintBoxLegBackground = new TSettingsColorSwatch(settings.ColorLegBack, this);
    ButtonLegBackgroundColor = new QPushButton(LanguageText(SettingsTextSelectColor), this);
    // Unlike the three leg swatches, the background swatch gets no double-click connection and is
    // changed through this button.
    connect(ButtonLegBackgroundColor, &QPushButton::clicked, PaintBoxLegBackground, &TSettingsColorSwatch::ChooseColor);
    page.Row(Txt::Background, PaintBoxLegBackground, ButtonLegBackgroundColor);
    TrackBarLegLineWidth = SettingsTrackBar(this, 1, 10);
    LabelLegLineWidthValue = SettingsValueLabel(this);
    page.Row(Txt::LegWidth, TrackBarLegLineWidth, LabelLegLineWidthValue);
    page.Finish();
    // This load runs before the connections below exist, so setting the check box and the slider
    // here triggers no handler.
    LoadSettings();

    // clicked is emitted only on user interaction and not by setChecked, so this handler needs no
    // FLoading test.
    connect(CheckBoxShowNetworkXTE, &QCheckBox::clicked, this,
            [this](bool on) { FSettings.ShowNetworkXTE = on; });
    connect(TrackBarLegLineWidth, &QSlider::valueChanged, this, [this](int width) {
        // The readout follows the slider even while loading; only the write to LegWidth is
        // suppressed then.
        LabelLegLineWidthValue->setText(QString::number(width));
        if (!FLoading) FSettings.LegWidth = width;
    });
}

void TFrameSettingsCommonRoutes::LoadSettings() {
    // FLoading stops the track bar handler from writing LegWidth back when LoadSettings runs after
    // the constructor has connected it.
    FLoading = true;
    CheckBoxShowNetworkXTE->setChecked(FSettings.ShowNetworkXTE);
    TrackBarLegLineWidth->setValue(FSettings.LegWidth);
    // The label is set directly because setValue emits no valueChanged when the slider already
    // holds that value. On the constructor's call, no handler is connected yet either, so the
    // label would otherwise not be updated.
    LabelLegLineWidthValue->setText(QString::number(FSettings.LegWidth));
    FLoading = false;
}
