// Texts of the Inland ENC download manager.
#pragma once

#include "base/texts/KvLanguage.h"

namespace s57download {

// Each text has eight entries, one per language. Where all are filled, as in TextInvalidSetName,
// they run English, Dutch, German, French, an empty fifth, Italian, Danish and Swedish. Other
// texts fill only the first three or only the first.
inline const TLanguageStrings TextCaption = {"S57 download manager", "S57-downloadbeheer", "S57-Download-Manager", "", "", "", "", ""};
inline const TLanguageStrings TextBrowse = {"Browse...", "Bladeren...", "Durchsuchen...", "", "", "", "", ""};
inline const TLanguageStrings TextDownload = {"Download", "Downloaden", "Herunterladen", "", "", "", "", ""};
inline const TLanguageStrings TextUpdate = {"Update", "Bijwerken", "Aktualisieren", "", "", "", "", ""};
// The "&" marks the keyboard accelerator of the button text. StartSelection puts this on the
// download button while a set is fetched, and BackToIdle restores TextDownload.
inline const TLanguageStrings TextAbort = {"&Abort", "&Afbreken", "&Abbrechen", "", "", "", "", ""};
inline const TLanguageStrings TextRemove = {"Remove", "Verwijderen", "Entfernen", "", "", "", "", ""};
inline const TLanguageStrings TextUpdateAll = {"Update all", "Alles bijwerken", "Alle aktualisieren", "", "", "", "", ""};
inline const TLanguageStrings TextBaseFolder = {"Base folder", "Basismap", "Basisordner", "", "", "", "", ""};
inline const TLanguageStrings TextColumnSet = {"Chartset", "Kaartset", "Kartensatz", "", "", "", "", ""};
inline const TLanguageStrings TextColumnDate = {"Date", "Datum", "Datum", "", "", "", "", ""};
inline const TLanguageStrings TextColumnSize = {"Size", "Grootte", "Größe", "", "", "", "", ""};
inline const TLanguageStrings TextColumnState = {"State", "Status", "Status", "", "", "", "", ""};
inline const TLanguageStrings TextAllCharts = {"All available charts", "Alle beschikbare kaarten", "Alle verfügbaren Karten", "", "", "", "", ""};
inline const TLanguageStrings TextComplete = {"Complete", "Compleet", "Komplett", "", "", "", "", ""};
inline const TLanguageStrings TextInstalled = {"Installed", "Geïnstalleerd", "Installiert", "", "", "", "", ""};
inline const TLanguageStrings TextUpdates = {"Updates", "Updates", "Updates", "", "", "", "", ""};
inline const TLanguageStrings TextDeleted = {"Deleted", "Verwijderd", "Gelöscht", "", "", "", "", ""};
inline const TLanguageStrings TextPleaseWait = {"Please wait...", "Even geduld...", "Bitte warten...", "", "", "", "", ""};
inline const TLanguageStrings TextGettingSets = {"Getting available S57 IENC chartsets...", "", "", "", "", "", "", ""};
// %1, %2 and %3 are numbered placeholders of the kind filled with arg, as ChooseSetFolders does
// for TextInvalidSetName.
inline const TLanguageStrings TextSetOf = {"Set %1 (%2) of %3: ", "Set %1 (%2) van %3: ", "Satz %1 (%2) von %3: ", "", "", "", "", ""};
inline const TLanguageStrings TextFileOf = {"Downloading file %1 of %2...", "Bestand %1 van %2 downloaden...", "Datei %1 von %2 wird heruntergeladen...", "", "", "", "", ""};
// PrepareSetFolder shows this, a blank line and the error text when the base is missing or
// relative, space is short, or a folder cannot be created.
inline const TLanguageStrings TextFolderError = {"Error creating the installation folder", "Fout bij het maken van de installatiemap", "Fehler beim Anlegen des Installationsordners", "", "", "", "", ""};
// Shared by every failed step: a failed file-list, chart-file or common-file answer, and a rename
// from staging that fails in CompleteSet.
inline const TLanguageStrings TextDownloadError = {"Error downloading the S57 chart set", "Fout bij het downloaden van de S57-kaartset", "Fehler beim Herunterladen des S57-Kartensatzes", "", "", "", "", ""};
// Shown by ListArrived; in update mode the dialog closes after it.
inline const TLanguageStrings TextListError = {"The list of S57 chart sets could not be fetched.", "", "", "", "", "", "", ""};
// SafeFileNames appends the first refused file name after a blank line.
inline const TLanguageStrings TextUnsafeName = {"The chart set names a file outside its folder:", "", "", "", "", "", "", ""};
// %1 receives SetIdentity's quoted form, such as "NL / Maas". It is shown when the identity gives
// no folder or its folder would hold another listed set.
inline const TLanguageStrings TextInvalidSetName = {
    "The chart set %1 has an invalid name and was not installed.",
    "De kaartset %1 heeft een ongeldige naam en is niet geïnstalleerd.",
    "Der Kartensatz %1 hat einen ungültigen Namen und wurde nicht installiert.",
    "Le jeu de cartes %1 a un nom non valide et n'a pas été installé.",
    "",
    "Il set di carte %1 ha un nome non valido e non è stato installato.",
    "Søkortsættet %1 har et ugyldigt navn og blev ikke installeret.",
    "Sjökortssatsen %1 har ett ogiltigt namn och installerades inte."};
// Shown only when the base is a full path and the set or staging folder would not stay inside it.
inline const TLanguageStrings TextSetFolderOutside = {
    "The folder of the chart set %1 lies outside the base folder; the set was not installed.",
    "De map van de kaartset %1 ligt buiten de basismap; de set is niet geïnstalleerd.",
    "Der Ordner des Kartensatzes %1 liegt außerhalb des Basisordners; der Satz wurde nicht installiert.",
    "Le dossier du jeu de cartes %1 se trouve hors du dossier de base ; le jeu n'a pas été installé.",
    "",
    "La cartella del set di carte %1 si trova fuori dalla cartella di base; il set non è stato installato.",
    "Mappen for søkortsættet %1 ligger uden for basismappen; sættet blev ikke installeret.",
    "Mappen för sjökortssatsen %1 ligger utanför basmappen; satsen installerades inte."};
// Finish shows this at the end of update mode unless the dialog is silent.
inline const TLanguageStrings TextUpdated = {"The IENC charts have been updated.", "De IENC-kaarten zijn bijgewerkt.", "Die IENC-Karten wurden aktualisiert.", "", "", "", "", ""};
// SelectUpdates shows this only when nothing was selected and no sailing area bit is set.
inline const TLanguageStrings TextNoUpdates = {"No updates found. Choose an iENC sailing area first throught File - Properties.", "", "", "", "", "", "", ""};
inline const TLanguageStrings TextRemoveAll = {"Are you sure you want to remove all downloaded S57 chart sets? This will also delete all files belonging to the sets.", "", "", "", "", "", "", ""};
inline const TLanguageStrings TextRemoveCountry = {"Are you sure you want to remove all downloaded S57 chart sets from this country? This will also delete all files belonging to the sets.", "", "", "", "", "", "", ""};
inline const TLanguageStrings TextRemoveSet = {"Removing the S57 chart set will also remove all files in the installation folder. Are you sure you want to continue?", "", "", "", "", "", "", ""};
inline const TLanguageStrings TextCloseActive = {"A download of an S57 chartset is still active. Do you want to close and cancel the download?", "", "", "", "", "", "", ""};
inline const TLanguageStrings TextBrowseTitle = {"Select the S57 chart set folder", "Kies de map voor S57-kaartsets", "S57-Kartensatzordner wählen", "", "", "", "", ""};

}  // namespace s57download
