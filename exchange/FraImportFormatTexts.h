// Texts of the text import format page: English, Dutch, German, French, Spanish, Italian,
// Danish, Swedish (an empty entry shows the English text).
#pragma once

#include "base/texts/KvLanguage.h"

namespace ImportFormatText {

// The Spanish entry is empty in every table of this file, so in Spanish the whole page shows its
// English texts.
inline const TLanguageStrings SManage = {"Manage", "Beheren", "Verwalten", "Gérer", "", "Gestisci",
                                         "Administrer", "Hantera"};
// The heading for the pair of decimal separator choices, SDecComma and SDecPoint.
inline const TLanguageStrings SDecimalSeparator = {"Decimal separator", "Decimaalteken",
                                                   "Dezimaltrennzeichen", "Séparateur décimal", "",
                                                   "Separatore decimale", "Decimaltegn",
                                                   "Decimaltecken"};
inline const TLanguageStrings SFormat = {"Format", "Formaat", "Format", "Format", "", "Formato",
                                         "Format", "Format"};
inline const TLanguageStrings SName = {"Name", "Naam", "Name", "Nom", "", "Nome", "Navn", "Namn"};
inline const TLanguageStrings SSeparator = {"Separator", "Scheidingsteken", "Trennzeichen",
                                            "Séparateur", "", "Separatore", "Skilletegn",
                                            "Avgränsare"};
// The sample number in brackets shows the separator itself, so the sample is the same in every
// language.
inline const TLanguageStrings SDecComma = {"Comma (0,0)", "Komma (0,0)", "Komma (0,0)",
                                           "Virgule (0,0)", "", "Virgola (0,0)", "Komma (0,0)",
                                           "Komma (0,0)"};
inline const TLanguageStrings SDecPoint = {"Point (0.0)", "Punt (0.0)", "Punkt (0.0)",
                                           "Point (0.0)", "", "Punto (0.0)", "Punktum (0.0)",
                                           "Punkt (0.0)"};
// The field separator choices. Other goes with a free separator typed into the edit next to it.
inline const TLanguageStrings SSepComma = {"Comma", "Komma", "Komma", "Virgule", "", "Virgola",
                                           "Komma", "Komma"};
inline const TLanguageStrings SSepOther = {"Other", "Anders", "Andere", "Autre", "", "Altro",
                                           "Andet", "Annat"};
inline const TLanguageStrings SSepSemicolon = {"Semicolon", "Puntkomma", "Semikolon",
                                               "Point-virgule", "", "Punto e virgola",
                                               "Semikolon", "Semikolon"};
// Some languages write the whole word here where others keep the short form.
inline const TLanguageStrings SSepTab = {"Tab", "Tab", "Tabulator", "Tabulation", "",
                                         "Tabulazione", "Tabulator", "Tabb"};
// The name of the profile kind for waypoints. SRouteProfile is its counterpart for routes.
inline const TLanguageStrings SWaypointProfile = {"Waypoint profile", "Waypointprofiel",
                                                  "Wegpunktprofil", "Profil de waypoint", "",
                                                  "Profilo waypoint", "Waypointprofil",
                                                  "Waypointprofil"};
inline const TLanguageStrings SRouteProfile = {"Route profile", "Routeprofiel", "Routenprofil",
                                               "Profil de route", "", "Profilo rotta",
                                               "Ruteprofil", "Ruttprofil"};
// Each translation keeps exactly one %s, so every language takes the same single argument when
// formatted.
inline const TLanguageStrings SDefineProfile = {
    "Define the %s by specifying the separators and the columns",
    "Definieer het %s door de scheidingstekens en de kolommen op te geven",
    "Definieren Sie das %s, indem Sie die Trennzeichen und die Spalten angeben",
    "Définissez le %s en indiquant les séparateurs et les colonnes", "",
    "Definire il %s specificando i separatori e le colonne",
    "Definér %s ved at angive skilletegnene og kolonnerne",
    "Definiera %s genom att ange avgränsarna och kolumnerna"};
// Two %s placeholders, the second of them in quotes. The blank line made by the doubled \r\n
// separates the statement from the question.
inline const TLanguageStrings SProfileModified = {
    "%s '%s' has been modified.\r\n\r\nDo you wish to save the changes?",
    "%s '%s' is gewijzigd.\r\n\r\nWilt u de wijzigingen opslaan?",
    "%s '%s' wurde geändert.\r\n\r\nMöchten Sie die Änderungen speichern?",
    "%s '%s' a été modifié.\r\n\r\nVoulez-vous enregistrer les modifications ?", "",
    "%s '%s' è stato modificato.\r\n\r\nSalvare le modifiche?",
    "%s '%s' er ændret.\r\n\r\nVil du gemme ændringerne?",
    "%s '%s' har ändrats.\r\n\r\nVill du spara ändringarna?"};
// Only English and Dutch are filled in; the other six languages show the English text.
inline const TLanguageStrings SNoValidWaypoints = {
    "According to the current waypoint profile no valid waypoints can be imported.\r\n\r\n"
    "Please select a different waypoint profile format and try again.",
    "Volgens het huidige waypointprofiel kunnen geen geldige waypoints worden geïmporteerd.\r\n\r\n"
    "Kies een ander waypointprofiel en probeer het opnieuw.",
    "", "", "", "", "", ""};
// Like SNoValidWaypoints, this has English and Dutch only, with the wording about route points.
inline const TLanguageStrings SNoValidRoutePoints = {
    "According to the current route profile no valid route points can be imported.\r\n\r\n"
    "Please select a different route profile and try again.",
    "Volgens het huidige routeprofiel kunnen geen geldige routepunten worden geïmporteerd.\r\n\r\n"
    "Kies een ander routeprofiel en probeer het opnieuw.",
    "", "", "", "", "", ""};
// One %s placeholder, and only English and Dutch are filled in.
inline const TLanguageStrings SNotAllItems = {
    "According to the current %s not all items can be imported.\r\n\r\nDo you wish to continue anyway ?",
    "Volgens het huidige %s kunnen niet alle items worden geïmporteerd.\r\n\r\nWilt u toch doorgaan?",
    "", "", "", "", "", ""};
// The %d placeholder takes a number. Only English and Dutch are filled in.
inline const TLanguageStrings SNulCharacter = {
    "The file holds a NUL character in line %d: it is no text file.",
    "Het bestand bevat een NUL-teken in regel %d: het is geen tekstbestand.",
    "", "", "", "", "", ""};
// The %d placeholder takes a size in MB. Every language except Spanish has its own text.
inline const TLanguageStrings STooLarge = {
    "The file is larger than %d MB: it is no list of waypoints or routes.",
    "Het bestand is groter dan %d MB: het is geen lijst met waypoints of routes.",
    "Die Datei ist größer als %d MB: Sie ist keine Liste von Wegpunkten oder Routen.",
    "Le fichier dépasse %d Mo : ce n'est pas une liste de waypoints ou de routes.", "",
    "Il file supera %d MB: non è un elenco di waypoint o di rotte.",
    "Filen er større end %d MB: den er ikke en liste over waypoints eller ruter.",
    "Filen är större än %d MB: den är ingen lista med waypoints eller rutter."};

}  // namespace ImportFormatText
