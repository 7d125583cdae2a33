// Texts of the import wizard, in the program's eight languages.
#pragma once

#include "base/texts/KvLanguage.h"

namespace ImportText {

// Each entry holds one text per language, in the order English, Dutch, German, French, a fifth
// slot, Italian, Danish and Swedish. Only CannotImportGPX and TimelessPointsLeftOut fill the fifth
// slot, with Spanish text.
inline const TLanguageStrings Caption = {"Import", "Importeren", "Importieren", "Importer", "", "Importa",
                                         "Importér", "Importera"};
// Caption of the button that closes the wizard without importing.
inline const TLanguageStrings Close = {"Close", "Sluiten", "Schließen", "Fermer", "", "Chiudi", "Luk", "Stäng"};
// The caption the data-file objects page shows while an items page still follows.
inline const TLanguageStrings Next = {"Next", "Volgende", "Weiter", "Suivant", "", "Avanti", "Næste", "Nästa"};
// Caption of the button that steps back one page.
inline const TLanguageStrings Previous = {"Previous", "Vorige", "Zurück", "Précédent", "", "Indietro", "Forrige",
                                          "Föregående"};
// The import button reads the same as the window caption. The data-file pages and the text select
// page use it where Next starts the import.
inline const TLanguageStrings ImportButton = Caption;
// The ampersand marks the next letter as the keyboard mnemonic in Qt captions, so each translation
// keeps one before a letter of its own word.
inline const TLanguageStrings Help = {"&Help (F1)", "&Help (F1)", "&Hilfe (F1)", "&Aide (F1)", "", "&Guida (F1)",
                                      "&Hjælp (F1)", "&Hjälp (F1)"};
// Name of the GPS exchange file type in each language.
inline const TLanguageStrings GPXCaption = {"GPS exchange file", "GPS-uitwisselingsbestand", "GPS-Austauschdatei",
                                            "Fichier d'échange GPS", "", "File di scambio GPS",
                                            "GPS-udvekslingsfil", "GPS-utbytesfil"};
// A CRLF pair ends the headline and a second one leaves a blank line before the detail. Every
// multi-part message below keeps this layout.
inline const TLanguageStrings SomeInvalid = {
    "Some of the tracks from the GPS exchange file are invalid\r\n\r\nThe invalid tracks will be ignored.",
    "Enkele tracks uit het GPS-uitwisselingsbestand zijn ongeldig\r\n\r\nDe ongeldige tracks worden genegeerd.",
    "Einige Tracks der GPS-Austauschdatei sind ungültig\r\n\r\nDie ungültigen Tracks werden ignoriert.",
    "Certaines traces du fichier d'échange GPS ne sont pas valides\r\n\r\nLes traces non valides seront ignorées.",
    "", "Alcune tracce del file di scambio GPS non sono valide\r\n\r\nLe tracce non valide saranno ignorate.",
    "Nogle af sporene i GPS-udvekslingsfilen er ugyldige\r\n\r\nDe ugyldige spor ignoreres.",
    "Några av spåren i GPS-utbytesfilen är ogiltiga\r\n\r\nDe ogiltiga spåren ignoreras."};
// The counterpart of SomeInvalid for the case where not one track of the file is usable.
inline const TLanguageStrings AllInvalid = {
    "All tracks from the GPS exchange file are invalid.\r\n\r\nThe tracks will be ignored.",
    "Alle tracks uit het GPS-uitwisselingsbestand zijn ongeldig.\r\n\r\nDe tracks worden genegeerd.",
    "Alle Tracks der GPS-Austauschdatei sind ungültig.\r\n\r\nDie Tracks werden ignoriert.",
    "Toutes les traces du fichier d'échange GPS sont non valides.\r\n\r\nLes traces seront ignorées.", "",
    "Tutte le tracce del file di scambio GPS non sono valide.\r\n\r\nLe tracce saranno ignorate.",
    "Alle spor i GPS-udvekslingsfilen er ugyldige.\r\n\r\nSporene ignoreres.",
    "Alla spår i GPS-utbytesfilen är ogiltiga.\r\n\r\nSpåren ignoreras."};
// Headline and detail for a GPS exchange file that yields no usable data.
inline const TLanguageStrings NoValidData = {
    "Cannot import GPS exchange file.\r\n\r\nNo valid import data has been found.",
    "Kan het GPS-uitwisselingsbestand niet importeren.\r\n\r\nEr zijn geen geldige importgegevens gevonden.",
    "Die GPS-Austauschdatei kann nicht importiert werden.\r\n\r\nEs wurden keine gültigen Importdaten gefunden.",
    "Impossible d'importer le fichier d'échange GPS.\r\n\r\nAucune donnée valide n'a été trouvée.", "",
    "Impossibile importare il file di scambio GPS.\r\n\r\nNon sono stati trovati dati validi.",
    "Kan ikke importere GPS-udvekslingsfilen.\r\n\r\nDer blev ikke fundet gyldige importdata.",
    "Kan inte importera GPS-utbytesfilen.\r\n\r\nInga giltiga importdata hittades."};
// The headline alone, without detail; unlike most entries it also has Spanish text in the fifth
// slot.
inline const TLanguageStrings CannotImportGPX = {
    "Cannot import GPS exchange file.", "Kan het GPS-uitwisselingsbestand niet importeren.",
    "Die GPS-Austauschdatei kann nicht importiert werden.", "Impossible d'importer le fichier d'échange GPS.",
    "No se puede importar el archivo de intercambio GPS.",
    "Impossibile importare il file di scambio GPS.", "Kan ikke importere GPS-udvekslingsfilen.",
    "Kan inte importera GPS-utbytesfilen."};
// %1 the number.
inline const TLanguageStrings TimelessPointsLeftOut = {
    "%1 track point(s) in this file were left out: their time could not be read.",
    "%1 trackpunt(en) in dit bestand zijn weggelaten: hun tijd kon niet worden gelezen.",
    "%1 Trackpunkt(e) in dieser Datei wurden ausgelassen: Ihre Zeit konnte nicht gelesen werden.",
    "%1 point(s) de trace de ce fichier ont été omis : leur heure n'a pas pu être lue.",
    "Se omitieron %1 punto(s) de track de este archivo: no se pudo leer su hora.",
    "%1 punti traccia in questo file sono stati omessi: non è stato possibile leggerne l'ora.",
    "%1 sporpunkt(er) i denne fil blev udeladt: deres tidspunkt kunne ikke læses.",
    "%1 spårpunkt(er) i den här filen utelämnades: deras tid kunde inte läsas."};
// The single %s is the name of the file that could not be read.
inline const TLanguageStrings ErrorReading = {
    "Cannot import GPS exchange file.\r\n\r\nError reading '%s'.",
    "Kan het GPS-uitwisselingsbestand niet importeren.\r\n\r\nFout bij het lezen van '%s'.",
    "Die GPS-Austauschdatei kann nicht importiert werden.\r\n\r\nFehler beim Lesen von '%s'.",
    "Impossible d'importer le fichier d'échange GPS.\r\n\r\nErreur de lecture de '%s'.", "",
    "Impossibile importare il file di scambio GPS.\r\n\r\nErrore durante la lettura di '%s'.",
    "Kan ikke importere GPS-udvekslingsfilen.\r\n\r\nFejl ved læsning af '%s'.",
    "Kan inte importera GPS-utbytesfilen.\r\n\r\nFel vid läsning av '%s'."};
// The message CollectDataFileSelection shows when both data-file pages together give a total of
// zero chosen items.
inline const TLanguageStrings NothingSelected = {
    "You have selected nothing to import.\r\n\r\nPlease select at least one item to import.",
    "U hebt niets geselecteerd om te importeren.\r\n\r\nSelecteer ten minste één item.",
    "Sie haben nichts zum Importieren ausgewählt.\r\n\r\nBitte wählen Sie mindestens ein Element aus.",
    "Vous n'avez rien sélectionné à importer.\r\n\r\nVeuillez sélectionner au moins un élément.", "",
    "Non è stato selezionato nulla da importare.\r\n\r\nSelezionare almeno un elemento.",
    "Du har ikke valgt noget at importere.\r\n\r\nVælg mindst ét element.",
    "Du har inte valt något att importera.\r\n\r\nVälj minst ett objekt."};
// Closing line of a report after an import that completed.
inline const TLanguageStrings Completed = {"Import completed.", "Importeren voltooid.", "Import abgeschlossen.",
                                           "Importation terminée.", "", "Importazione completata.",
                                           "Import fuldført.", "Importen är klar."};
// Closing line of a report after an import was aborted.
inline const TLanguageStrings Aborted = {"Import aborted.", "Importeren afgebroken.", "Import abgebrochen.",
                                         "Importation interrompue.", "", "Importazione interrotta.",
                                         "Import afbrudt.", "Importen avbröts."};
// %1 the number.
inline const TLanguageStrings WaypointsLeftOut = {
    "%1 waypoint(s) in this file were not imported: this import takes the file's tracks and routes.",
    "%1 waypoint(s) in dit bestand zijn niet geïmporteerd: deze import neemt de tracks en routes van het bestand.",
    "%1 Wegpunkt(e) in dieser Datei wurden nicht importiert: Dieser Import übernimmt die Tracks und Routen der Datei.",
    "%1 waypoint(s) de ce fichier n'ont pas été importés : cette importation prend les traces et les routes du fichier.",
    "",
    "%1 waypoint in questo file non sono stati importati: questa importazione prende le tracce e le rotte del file.",
    "%1 waypoint(s) i denne fil blev ikke importeret: denne import tager filens spor og ruter.",
    "%1 waypoint(s) i den här filen importerades inte: den här importen tar filens spår och rutter."};
// %1 the reason.
inline const TLanguageStrings TemporaryFolderFailed = {
    "The temporary folder for the tracks of the file could not be made: %1",
    "De tijdelijke map voor de tracks van het bestand kon niet worden gemaakt: %1",
    "Der temporäre Ordner für die Tracks der Datei konnte nicht angelegt werden: %1",
    "Le dossier temporaire pour les traces du fichier n'a pas pu être créé : %1",
    "",
    "Impossibile creare la cartella temporanea per le tracce del file: %1",
    "Den midlertidige mappe til filens spor kunne ikke oprettes: %1",
    "Den tillfälliga mappen för filens spår kunde inte skapas: %1"};
// A printf-style %d count of the track files that were copied into the tracks folder.
inline const TLanguageStrings TracksImported = {
    "%d track files imported.", "%d trackbestanden geïmporteerd.", "%d Trackdateien importiert.",
    "%d fichiers de traces importés.", "", "%d file di tracce importati.", "%d sporfiler importeret.",
    "%d spårfiler importerade."};
// A %d count of track files that were passed over because reading them failed.
inline const TLanguageStrings TracksUnreadable = {
    "%d track files are skipped because they cannot be read.",
    "%d trackbestanden zijn overgeslagen omdat ze niet gelezen kunnen worden.",
    "%d Trackdateien wurden übersprungen, weil sie nicht gelesen werden können.",
    "%d fichiers de traces ont été ignorés car ils sont illisibles.", "",
    "%d file di tracce sono stati saltati perché non leggibili.",
    "%d sporfiler er sprunget over, fordi de ikke kan læses.",
    "%d spårfiler hoppades över eftersom de inte kan läsas."};
// A %d count of track files that were read but could not be copied.
inline const TLanguageStrings TracksNotCopied = {
    "%d track files are skipped because they cannot be copied.",
    "%d trackbestanden zijn overgeslagen omdat ze niet gekopieerd kunnen worden.",
    "%d Trackdateien wurden übersprungen, weil sie nicht kopiert werden können.",
    "%d fichiers de traces ont été ignorés car ils ne peuvent pas être copiés.", "",
    "%d file di tracce sono stati saltati perché non copiabili.",
    "%d sporfiler er sprunget over, fordi de ikke kan kopieres.",
    "%d spårfiler hoppades över eftersom de inte kan kopieras."};
// Two %s markers in order: the track file's name, then the reason. The text ends by asking whether
// to continue.
inline const TLanguageStrings FailedImport = {
    "Failed to import the track file '%s'.\r\n\r\n%s.\r\n\r\nDo you want to continue?",
    "Kan het trackbestand '%s' niet importeren.\r\n\r\n%s.\r\n\r\nWilt u doorgaan?",
    "Die Trackdatei '%s' konnte nicht importiert werden.\r\n\r\n%s.\r\n\r\nMöchten Sie fortfahren?",
    "Impossible d'importer le fichier de traces '%s'.\r\n\r\n%s.\r\n\r\nVoulez-vous continuer ?", "",
    "Impossibile importare il file di tracce '%s'.\r\n\r\n%s.\r\n\r\nContinuare?",
    "Sporfilen '%s' kunne ikke importeres.\r\n\r\n%s.\r\n\r\nVil du fortsætte?",
    "Spårfilen '%s' kunde inte importeras.\r\n\r\n%s.\r\n\r\nVill du fortsätta?"};
// Same two %s markers and question as FailedImport, for a track file that could not be created.
inline const TLanguageStrings FailedCreate = {
    "Failed to create the track file '%s'.\r\n\r\n%s.\r\n\r\nDo you want to continue?",
    "Kan het trackbestand '%s' niet aanmaken.\r\n\r\n%s.\r\n\r\nWilt u doorgaan?",
    "Die Trackdatei '%s' konnte nicht erstellt werden.\r\n\r\n%s.\r\n\r\nMöchten Sie fortfahren?",
    "Impossible de créer le fichier de traces '%s'.\r\n\r\n%s.\r\n\r\nVoulez-vous continuer ?", "",
    "Impossibile creare il file di tracce '%s'.\r\n\r\n%s.\r\n\r\nContinuare?",
    "Sporfilen '%s' kunne ikke oprettes.\r\n\r\n%s.\r\n\r\nVil du fortsætte?",
    "Spårfilen '%s' kunde inte skapas.\r\n\r\n%s.\r\n\r\nVill du fortsätta?"};
// Same two %s markers and question, for a track file that could not be copied.
inline const TLanguageStrings FailedCopy = {
    "Failed to copy the track file '%s'.\r\n\r\n%s.\r\n\r\nDo you want to continue?",
    "Kan het trackbestand '%s' niet kopiëren.\r\n\r\n%s.\r\n\r\nWilt u doorgaan?",
    "Die Trackdatei '%s' konnte nicht kopiert werden.\r\n\r\n%s.\r\n\r\nMöchten Sie fortfahren?",
    "Impossible de copier le fichier de traces '%s'.\r\n\r\n%s.\r\n\r\nVoulez-vous continuer ?", "",
    "Impossibile copiare il file di tracce '%s'.\r\n\r\n%s.\r\n\r\nContinuare?",
    "Sporfilen '%s' kunne ikke kopieres.\r\n\r\n%s.\r\n\r\nVil du fortsætte?",
    "Spårfilen '%s' kunde inte kopieras.\r\n\r\n%s.\r\n\r\nVill du fortsätta?"};

// A progress line whose %s is the name of the source being read.
inline const TLanguageStrings Reading = {"Reading '%s'...", "'%s' wordt gelezen...", "'%s' wird gelesen...",
                                         "Lecture de '%s'...", "", "Lettura di '%s'...", "Læser '%s'...",
                                         "Läser '%s'..."};

}  // namespace ImportText
