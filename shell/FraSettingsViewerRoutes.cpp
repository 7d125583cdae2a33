/*
 * Builds the routes page of the chart viewer settings from check boxes, each bound to one bit of
 * RouteFlags, NetworkFlags or RouteExtraFlags. The constructor lays them out under a general
 * heading and a current-route heading, then calls LoadSettings to fill them from FSettings.
 * BoxClicked adjusts RouteExtraFlags after a box click, and UpdateEnabled greys out the route
 * sub-options while routes are hidden. The network bits live in NetworkFlags, the same word the
 * waypoints page uses for its bridges and locks boxes, so the two pages change different bits of
 * one setting.
 */
#include "shell/FraSettingsViewerRoutes.h"

#include "shell/ChartViewerSettings.h"
#include "navenv/FrmSettingsCommon.h"
#include "shell/SettingsPageLayout.h"

#include <QCheckBox>
#include <QLabel>

namespace {
namespace Txt {
// Each caption has eight entries in the order English, Dutch, German, French, Spanish, Italian,
// Danish, Swedish, the same order as the tables of the other pages.
const TLanguageStrings Routes = {"Show routes", "Routes tonen", "Routen anzeigen", "Afficher les routes",
                                 "Mostrar rutas", "Mostra rotte", "Vis ruter", "Visa rutter"};
const TLanguageStrings NameLabels = {"Show route name labels", "Routenamen tonen", "Routennamen anzeigen",
                                     "Afficher les noms des routes", "Mostrar nombres de rutas",
                                     "Mostra nomi delle rotte", "Vis rutenavne", "Visa ruttnamn"};
const TLanguageStrings PointNames = {"Show route point name labels", "Namen van routepunten tonen",
                                     "Namen der Routenpunkte anzeigen",
                                     "Afficher les noms des points de route",
                                     "Mostrar nombres de puntos de ruta",
                                     "Mostra nomi dei punti di rotta", "Vis rutepunktnavne",
                                     "Visa namn på ruttpunkter"};
const TLanguageStrings Distances = {"Show distances and course", "Afstanden en koers tonen",
                                    "Distanzen und Kurs anzeigen", "Afficher distances et cap",
                                    "Mostrar distancias y rumbo", "Mostra distanze e rotta",
                                    "Vis afstande og kurs", "Visa avstånd och kurs"};
const TLanguageStrings Network = {"Show route network", "Routenetwerk tonen", "Routennetz anzeigen",
                                  "Afficher le réseau de routes", "Mostrar red de rutas",
                                  "Mostra rete di rotte", "Vis rutenet", "Visa ruttnät"};
const TLanguageStrings Unpassable = {"Show unpassable network parts using a different color",
                                     "Onbevaarbare delen van het netwerk in een andere kleur tonen",
                                     "Unpassierbare Netzteile in anderer Farbe anzeigen",
                                     "Afficher les parties infranchissables dans une autre couleur",
                                     "Mostrar tramos intransitables en otro color",
                                     "Mostra le parti non navigabili in un altro colore",
                                     "Vis ufremkommelige dele i en anden farve",
                                     "Visa ofarbara delar i en annan färg"};
const TLanguageStrings DistanceMarks = {"Show distance marks along route network",
                                        "Afstandsmarkeringen langs het netwerk tonen",
                                        "Entfernungsmarken entlang des Netzes anzeigen",
                                        "Afficher les repères de distance le long du réseau",
                                        "Mostrar marcas de distancia en la red",
                                        "Mostra segni di distanza lungo la rete",
                                        "Vis afstandsmærker langs nettet",
                                        "Visa avståndsmarkeringar längs nätet"};
const TLanguageStrings WaterNames = {"Show water name labels", "Namen van vaarwater tonen",
                                     "Gewässernamen anzeigen", "Afficher les noms des voies d'eau",
                                     "Mostrar nombres de aguas", "Mostra nomi delle acque",
                                     "Vis farvandsnavne", "Visa farvattensnamn"};
const TLanguageStrings CurrentRoute = {"Current/Edit route", "Huidige/bewerkte route",
                                       "Aktuelle/bearbeitete Route", "Route actuelle/modifiée",
                                       "Ruta actual/editada", "Rotta attuale/modificata",
                                       "Aktuel/redigeret rute", "Aktuell/redigerad rutt"};
const TLanguageStrings PassageTimes = {"Show passage times", "Passagetijden tonen",
                                       "Passagezeiten anzeigen", "Afficher les heures de passage",
                                       "Mostrar horas de paso", "Mostra orari di passaggio",
                                       "Vis passagetider", "Visa passagetider"};
const TLanguageStrings Plumbline = {"Show plumb line on open legs", "Loodlijn op open benen tonen",
                                    "Lot auf offenen Schenkeln anzeigen",
                                    "Afficher la perpendiculaire sur les segments ouverts",
                                    "Mostrar perpendicular en tramos abiertos",
                                    "Mostra perpendicolare sui tratti aperti",
                                    "Vis lodlinje på åbne ben", "Visa lodlinje på öppna sträckor"};
}  // namespace Txt
}  // namespace

// Box order here is the order on screen; indented boxes are shown as sub-options of the unindented
// box above them.
TFrameSettingsViewerRoutes::TFrameSettingsViewerRoutes(TChartViewerSettings &settings)
    : TViewerSettingsPage(settings) {
    namespace B = ViewerSettingsBit;
    using S = TChartViewerSettings;
    TSettingsPageLayout page(this);
    page.Heading(SettingsTextGeneral);
    // Show routes is the master box for the three indented label boxes and for the current-route
    // group, see UpdateEnabled.
    CheckBoxRoutes = FlagBox(page, Txt::Routes, &S::RouteFlags, B::RoutesShown);
    CheckBoxNameLabels = FlagBox(page, Txt::NameLabels, &S::RouteFlags, B::RouteNameLabels, SettingsIndent);
    CheckBoxPointNameLabels =
        FlagBox(page, Txt::PointNames, &S::RouteFlags, B::RoutePointNameLabels, SettingsIndent);
    CheckBoxDistanceLabels =
        FlagBox(page, Txt::Distances, &S::RouteFlags, B::RouteDistanceLabels, SettingsIndent);
    // The network block uses NetworkFlags, not RouteFlags; its indented boxes are laid out as
    // sub-options, but UpdateEnabled does not tie them to this box.
    CheckBoxWaterwayNetwork = FlagBox(page, Txt::Network, &S::NetworkFlags, B::NetworkSections);
    CheckBoxWWPassable = FlagBox(page, Txt::Unpassable, &S::NetworkFlags, B::NetworkUnpassable, SettingsIndent);
    CheckBoxWWDistanceMarks =
        FlagBox(page, Txt::DistanceMarks, &S::NetworkFlags, B::NetworkDistanceMarks, SettingsIndent);
    CheckBoxWWSectionNames =
        FlagBox(page, Txt::WaterNames, &S::NetworkFlags, B::NetworkSectionNames, SettingsIndent);
    // The heading label is kept as a member so UpdateEnabled can grey it together with the boxes
    // under it.
    LabelCurrentRoute = page.Heading(Txt::CurrentRoute);
    // Both current-route boxes write RouteExtraFlags, the word that BoxClicked then adjusts.
    CheckBoxExtraPassageTimeLabels =
        FlagBox(page, Txt::PassageTimes, &S::RouteExtraFlags, B::RouteExtraPassageTimes);
    CheckBoxExtraPlumbline = FlagBox(page, Txt::Plumbline, &S::RouteExtraFlags, B::RouteExtraPlumbline);
    page.Finish();
    // LoadSettings runs last, once every box exists to receive its value.
    LoadSettings();
}

// Ignores which box was clicked and runs the same step for all of them. It copies the state of bit
// 0x8 of RouteExtraFlags onto all RouteExtraLegInfo bits: when 0x8 is set every one of them is
// set, otherwise every one is cleared. The other bits of the word are left alone.
void TFrameSettingsViewerRoutes::BoxClicked(QCheckBox *) {
    // The leg information (not offered here) is one choice of two bits: it stays as loaded.
    uint32_t &extra = FSettings.RouteExtraFlags;
    if (extra & 0x8) extra |= ViewerSettingsBit::RouteExtraLegInfo;
    else extra &= ~ViewerSettingsBit::RouteExtraLegInfo;
}

// Only the route label boxes, the current-route heading and the passage-times box follow Show
// routes; the plumb-line box and the network boxes stay enabled whatever it shows. The state is
// read from the box on screen, not from FSettings.
void TFrameSettingsViewerRoutes::UpdateEnabled() {
    const bool routes = CheckBoxRoutes->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxNameLabels, CheckBoxPointNameLabels,
                                                       CheckBoxDistanceLabels, LabelCurrentRoute,
                                                       CheckBoxExtraPassageTimeLabels})
        w->setEnabled(routes);
}
