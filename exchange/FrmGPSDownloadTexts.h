// Texts of the GPS download wizard: English, Dutch, German, French, Spanish (empty: English
// is shown), Italian, Danish, Swedish.
#pragma once

#include "base/texts/KvLanguage.h"

namespace GPSDownloadText {

// Each table has eight entries, in the language order given at the top of this header. The fifth
// entry is empty in every table here except SDeviceGone. Because the tables are inline const
// variables, every translation unit that includes this header shares one object per table.
inline const TLanguageStrings SCaption = {"Download", "Downloaden", "Herunterladen",
                                          "Télécharger", "", "Scarica", "Hent", "Hämta"};
// Caption for the button that closes the wizard. It has eight entries like every other table, with
// the fifth left empty.
inline const TLanguageStrings SClose = {"Close", "Sluiten", "Schließen", "Fermer", "",
                                        "Chiudi", "Luk", "Stäng"};
// Caption for the button that moves to the next page. Its eight entries follow the same language
// order as all the other tables in this header.
inline const TLanguageStrings SNext = {"Next", "Volgende", "Weiter", "Suivant", "", "Avanti",
                                       "Næste", "Nästa"};
// Caption for the button that moves one page back. As in the other button captions, the fifth
// entry is empty.
inline const TLanguageStrings SPrev = {"Previous", "Vorige", "Zurück", "Précédent", "",
                                       "Indietro", "Forrige", "Föregående"};
// Caption for the button that completes the wizard. The German entry is two words, so it is longer
// than the other captions.
inline const TLanguageStrings SFinish = {"Finish", "Voltooien", "Fertig stellen", "Terminer", "",
                                         "Fine", "Udfør", "Slutför"};
// Caption for the help button. The English and Dutch entries are the same word, and the fifth
// entry is empty like the others.
inline const TLanguageStrings SHelp = {"Help", "Help", "Hilfe", "Aide", "", "Guida", "Hjælp",
                                       "Hjälp"};
// Name of the user database, in all eight languages. It takes no placeholders, and its fifth entry
// is empty like most tables here.
inline const TLanguageStrings SUserDatabase = {"User database", "Gebruikersdatabase",
                                               "Benutzerdatenbank", "Base de données utilisateur",
                                               "", "Database utente", "Brugerdatabase",
                                               "Användardatabas"};
// Execute picks this question instead of SStopCommunication when the boat is simulating, and
// passes it to StopNavigation. The blank line, written as \n\n, separates the reason from the
// question.
inline const TLanguageStrings SStopSimulation = {
    "To download data from your GPS, the simulation has to be stopped.\n\nDo you want to stop "
    "the simulation now?",
    "Om gegevens van uw GPS te downloaden moet de simulatie worden gestopt.\n\nWilt u de "
    "simulatie nu stoppen?",
    "Um Daten von Ihrem GPS herunterzuladen, muss die Simulation beendet werden.\n\nMöchten Sie "
    "die Simulation jetzt beenden?",
    "Pour télécharger des données de votre GPS, la simulation doit être arrêtée.\n\nVoulez-vous "
    "arrêter la simulation maintenant ?",
    "",
    "Per scaricare i dati dal GPS occorre fermare la simulazione.\n\nFermare la simulazione "
    "ora?",
    "For at hente data fra din GPS skal simuleringen stoppes.\n\nVil du stoppe simuleringen nu?",
    "För att hämta data från din GPS måste simuleringen stoppas.\n\nVill du stoppa simuleringen "
    "nu?"};
// Execute uses this question when navigation is running without a simulation. If the answer passed
// through StopNavigation is declined, the download does not start and the receiver stays with the
// navigation.
inline const TLanguageStrings SStopCommunication = {
    "To download data from your GPS, the communication has to be stopped.\n\nDo you want to "
    "stop the communication now and continue?",
    "Om gegevens van uw GPS te downloaden moet de communicatie worden gestopt.\n\nWilt u de "
    "communicatie nu stoppen en doorgaan?",
    "Um Daten von Ihrem GPS herunterzuladen, muss die Kommunikation beendet werden.\n\nMöchten "
    "Sie die Kommunikation jetzt beenden und fortfahren?",
    "Pour télécharger des données de votre GPS, la communication doit être arrêtée.\n\n"
    "Voulez-vous arrêter la communication maintenant et continuer ?",
    "",
    "Per scaricare i dati dal GPS occorre interrompere la comunicazione.\n\nInterrompere la "
    "comunicazione ora e continuare?",
    "For at hente data fra din GPS skal kommunikationen stoppes.\n\nVil du stoppe "
    "kommunikationen nu og fortsætte?",
    "För att hämta data från din GPS måste kommunikationen stoppas.\n\nVill du stoppa "
    "kommunikationen nu och fortsätta?"};
// The only table whose fifth entry holds its own text instead of an empty string. It takes no
// placeholders and asks the user to connect the receiver and start again.
inline const TLanguageStrings SDeviceGone = {
    "The GPS is no longer available. Connect it and start the download again.",
    "De GPS is niet meer beschikbaar. Sluit hem aan en start het downloaden opnieuw.",
    "Das GPS ist nicht mehr verfügbar. Schließen Sie es an und starten Sie das Herunterladen erneut.",
    "Le GPS n'est plus disponible. Connectez-le et relancez le téléchargement.",
    "El GPS ya no está disponible. Conéctelo y vuelva a iniciar la descarga.",
    "Il GPS non è più disponibile. Collegalo e avvia di nuovo lo scaricamento.",
    "GPS'en er ikke længere tilgængelig. Tilslut den, og start hentningen igen.",
    "GPS:en är inte längre tillgänglig. Anslut den och starta hämtningen igen."};
// Plain message with no placeholders. It says the connected receiver cannot download data, and its
// fifth entry is empty like most tables.
inline const TLanguageStrings SNoDownload = {
    "The connected GPS does not support downloading of data.",
    "De aangesloten GPS ondersteunt het downloaden van gegevens niet.",
    "Das angeschlossene GPS unterstützt das Herunterladen von Daten nicht.",
    "Le GPS connecté ne permet pas de télécharger des données.", "",
    "Il GPS collegato non supporta lo scaricamento dei dati.",
    "Den tilsluttede GPS understøtter ikke hentning af data.",
    "Den anslutna GPS:en stöder inte hämtning av data."};
// Plain message with no placeholders, saying no data arrived from the receiver. Each entry is a
// single sentence.
inline const TLanguageStrings SNoData = {
    "No data has been received from the GPS.", "Er zijn geen gegevens van de GPS ontvangen.",
    "Vom GPS wurden keine Daten empfangen.", "Aucune donnée n'a été reçue du GPS.", "",
    "Nessun dato ricevuto dal GPS.", "Der er ikke modtaget data fra GPS'en.",
    "Inga data har tagits emot från GPS:en."};
// Some waypoint or route sentences were damaged or cut off; the rest is offered.
inline const TLanguageStrings SDamaged = {
    "Some of the data sent by the GPS arrived damaged or incomplete and has been left out. "
    "The data received completely are listed.\n\nTo get the rest, send it from the GPS again.",
    "Een deel van de gegevens van de GPS kwam beschadigd of onvolledig aan en is weggelaten. "
    "De volledig ontvangen gegevens worden getoond.\n\nVerstuur de rest opnieuw vanaf de GPS.",
    "Ein Teil der vom GPS gesendeten Daten kam beschädigt oder unvollständig an und wurde "
    "ausgelassen. Die vollständig empfangenen Daten werden angezeigt.\n\nSenden Sie den Rest "
    "erneut vom GPS.",
    "Une partie des données envoyées par le GPS est arrivée endommagée ou incomplète et a été "
    "ignorée. Les données reçues complètement sont affichées.\n\nPour obtenir le reste, "
    "envoyez-le à nouveau depuis le GPS.",
    "",
    "Alcuni dati inviati dal GPS sono arrivati danneggiati o incompleti e sono stati omessi. "
    "Sono elencati i dati ricevuti completamente.\n\nPer ottenere il resto, inviarlo di nuovo "
    "dal GPS.",
    "Nogle af de data, GPS'en sendte, kom beskadigede eller ufuldstændige frem og er udeladt. "
    "De fuldstændigt modtagne data vises.\n\nSend resten fra GPS'en igen.",
    "En del av de data som GPS:en skickade kom fram skadade eller ofullständiga och har "
    "utelämnats. De data som tagits emot fullständigt visas.\n\nSkicka resten från GPS:en "
    "igen."};
// %1 the program's title.
inline const TLanguageStrings SNotResponding = {
    "The GPS does not respond.\n\nPlease check the GPS settings in %1 and on the GPS.",
    "De GPS reageert niet.\n\nControleer de GPS-instellingen in %1 en op de GPS.",
    "Das GPS antwortet nicht.\n\nBitte prüfen Sie die GPS-Einstellungen in %1 und am GPS.",
    "Le GPS ne répond pas.\n\nVérifiez les réglages GPS dans %1 et sur le GPS.", "",
    "Il GPS non risponde.\n\nControllare le impostazioni GPS in %1 e sul GPS.",
    "GPS'en svarer ikke.\n\nKontrollér GPS-indstillingerne i %1 og på GPS'en.",
    "GPS:en svarar inte.\n\nKontrollera GPS-inställningarna i %1 och på GPS:en."};
// The four menu steps keep the same quoted English labels in every language; only the words around
// them are translated. Each step is its own line, indented by three spaces and a dash.
inline const TLanguageStrings SNoMagellanDrive = {
    "There is no Magellan removable USB drive connected to your system.\n\nYour Magellan GPS "
    "must be set to File Transfer mode:\n\n   - Press the 'Menu' button\n   - Select 'Adv. "
    "Features'\n   - Select 'Communications'\n   - Select 'File Transfer'",
    "Er is geen verwisselbaar Magellan USB-station op uw systeem aangesloten.\n\nUw Magellan GPS "
    "moet in de modus Bestandsoverdracht staan:\n\n   - Druk op de knop 'Menu'\n   - Kies 'Adv. "
    "Features'\n   - Kies 'Communications'\n   - Kies 'File Transfer'",
    "Es ist kein Magellan-USB-Wechsellaufwerk angeschlossen.\n\nIhr Magellan GPS muss im Modus "
    "Dateiübertragung sein:\n\n   - Drücken Sie die Taste 'Menu'\n   - Wählen Sie 'Adv. "
    "Features'\n   - Wählen Sie 'Communications'\n   - Wählen Sie 'File Transfer'",
    "Aucun lecteur USB amovible Magellan n'est connecté.\n\nVotre GPS Magellan doit être en mode "
    "Transfert de fichiers :\n\n   - Appuyez sur le bouton 'Menu'\n   - Choisissez 'Adv. "
    "Features'\n   - Choisissez 'Communications'\n   - Choisissez 'File Transfer'",
    "",
    "Nessuna unità USB rimovibile Magellan è collegata.\n\nIl GPS Magellan deve essere in "
    "modalità Trasferimento file:\n\n   - Premere il tasto 'Menu'\n   - Selezionare 'Adv. "
    "Features'\n   - Selezionare 'Communications'\n   - Selezionare 'File Transfer'",
    "Der er ikke tilsluttet et flytbart Magellan USB-drev.\n\nDin Magellan GPS skal være i "
    "filoverførselstilstand:\n\n   - Tryk på knappen 'Menu'\n   - Vælg 'Adv. Features'\n   - "
    "Vælg 'Communications'\n   - Vælg 'File Transfer'",
    "Ingen flyttbar Magellan USB-enhet är ansluten.\n\nDin Magellan GPS måste vara i läget "
    "Filöverföring:\n\n   - Tryck på knappen 'Menu'\n   - Välj 'Adv. Features'\n   - Välj "
    "'Communications'\n   - Välj 'File Transfer'"};
// ReportCompleted puts this first, then a line break and the joined count lines from CountLine,
// and shows the result as an information box.
inline const TLanguageStrings SCompleted = {"Download completed.", "Download voltooid.",
                                            "Download abgeschlossen.", "Téléchargement terminé.",
                                            "", "Download completato.", "Hentning fuldført.",
                                            "Hämtningen är klar."};
// Shown by MergeSelection when the merge returns KvErr::Cancelled, for example after a duplicate
// question was declined. The wizard then stays open.
inline const TLanguageStrings SAborted = {"Download aborted.", "Download afgebroken.",
                                          "Download abgebrochen.", "Téléchargement interrompu.",
                                          "", "Download interrotto.", "Hentning afbrudt.",
                                          "Hämtningen avbröts."};
// CountLine places the unit between the count and SDownloaded. Example: 3 in German gives " 3
// Wegpunkt(e) Heruntergeladen.". The parentheses cover singular and plural without choosing
// between them.
inline const TLanguageStrings SWaypointsUnit = {"waypoint(s)", "waypoint(s)", "Wegpunkt(e)",
                                                "waypoint(s)", "", "waypoint", "waypoint(s)",
                                                "waypoint(s)"};
// Unit for the routes line that MergeSelection writes, counted from the routes the merge actually
// added.
inline const TLanguageStrings SRoutesUnit = {"route(s)", "route(s)", "Route(n)", "route(s)", "",
                                             "rotta/e", "rute(r)", "rutt(er)"};
// Unit for the tracks line. SaveTracks counts the files it saved, and TimexFinish counts the
// sessions it converted.
inline const TLanguageStrings STracksUnit = {"track(s)", "track(s)", "Track(s)", "trace(s)", "",
                                             "traccia/e", "spor", "spår"};
// Ends every count line built by CountLine, after the number and the unit. It takes no
// placeholders.
inline const TLanguageStrings SDownloaded = {"Downloaded.", "Gedownload.", "Heruntergeladen.",
                                             "Téléchargé(s).", "", "Scaricati.", "Hentet.",
                                             "Hämtade."};
// %1 the file, %2 the reason.
inline const TLanguageStrings SCreateFailed = {
    "Failed to create the track file \"%1\". Reason\n\n%2",
    "Het trackbestand \"%1\" kon niet worden aangemaakt. Reden\n\n%2",
    "Die Trackdatei \"%1\" konnte nicht erstellt werden. Grund\n\n%2",
    "Impossible de créer le fichier de trace \"%1\". Raison\n\n%2", "",
    "Impossibile creare il file traccia \"%1\". Motivo\n\n%2",
    "Sporfilen \"%1\" kunne ikke oprettes. Årsag\n\n%2",
    "Spårfilen \"%1\" kunde inte skapas. Orsak\n\n%2"};
// %1 is the file path from FileCreateUnique and %2 the library's error text. SaveTracks and
// TimexFinish both show it when NavTrackSaveToFile fails. TimexFinish also shows it when a session
// cannot be converted.
inline const TLanguageStrings SSaveFailed = {
    "Failed to save the track file \"%1\". Reason\n\n%2",
    "Het trackbestand \"%1\" kon niet worden opgeslagen. Reden\n\n%2",
    "Die Trackdatei \"%1\" konnte nicht gespeichert werden. Grund\n\n%2",
    "Impossible d'enregistrer le fichier de trace \"%1\". Raison\n\n%2", "",
    "Impossibile salvare il file traccia \"%1\". Motivo\n\n%2",
    "Sporfilen \"%1\" kunne ikke gemmes. Årsag\n\n%2",
    "Spårfilen \"%1\" kunde inte sparas. Orsak\n\n%2"};
// %1 the library's text.
inline const TLanguageStrings SReleaseFailed = {
    "The GPS could not be given back to the navigation: %1",
    "De GPS kon niet aan de navigatie worden teruggegeven: %1",
    "Das GPS konnte nicht an die Navigation zurückgegeben werden: %1",
    "Le GPS n'a pas pu être rendu à la navigation : %1", "",
    "Non è stato possibile restituire il GPS alla navigazione: %1",
    "GPS'en kunne ikke gives tilbage til navigationen: %1",
    "GPS:en kunde inte lämnas tillbaka till navigeringen: %1"};
// TGPSLoan's constructor shows this when SetPort(nullptr) fails, with the library's error text in
// %1. The loan still goes ahead afterwards, so the wizard runs anyway.
inline const TLanguageStrings SDetachFailed = {
    "The GPS could not be taken from the navigation: %1",
    "De GPS kon niet van de navigatie worden losgemaakt: %1",
    "Das GPS konnte nicht von der Navigation getrennt werden: %1",
    "Le GPS n'a pas pu être détaché de la navigation : %1", "",
    "Non è stato possibile staccare il GPS dalla navigazione: %1",
    "GPS'en kunne ikke tages fra navigationen: %1",
    "GPS:en kunde inte kopplas från navigeringen: %1"};
// A receiver in its maker's protocol whose record layout is not known here.
inline const TLanguageStrings SUnknownLayout = {
    "Your GPS sends its waypoints, routes or tracks in a record layout that this program does not "
    "know, so nothing could be downloaded. Set the GPS to the NMEA protocol to send its waypoints "
    "and routes instead.",
    "Uw GPS verstuurt zijn waypoints, routes of tracks in een recordindeling die dit programma niet "
    "kent; er kon daarom niets worden gedownload. Zet de GPS op het NMEA-protocol om in plaats "
    "daarvan de waypoints en routes te versturen.",
    "Ihr GPS sendet seine Wegpunkte, Routen oder Tracks in einem Datensatzformat, das dieses "
    "Programm nicht kennt; deshalb konnte nichts heruntergeladen werden. Stellen Sie das GPS auf das "
    "NMEA-Protokoll um, um stattdessen die Wegpunkte und Routen zu senden.",
    "Votre GPS envoie ses waypoints, routes ou traces dans un format d'enregistrement que ce "
    "programme ne connaît pas ; rien n'a donc pu être téléchargé. Réglez le GPS sur le protocole NMEA "
    "pour envoyer plutôt ses waypoints et ses routes.",
    "",
    "Il GPS invia i waypoint, le rotte o le tracce in un formato di record che questo programma non "
    "conosce, quindi non è stato possibile scaricare nulla. Impostare il GPS sul protocollo NMEA per "
    "inviare invece i waypoint e le rotte.",
    "Din GPS sender sine waypoints, ruter eller spor i et postformat, som dette program ikke kender, "
    "så intet kunne hentes. Indstil GPS'en til NMEA-protokollen for i stedet at sende dens waypoints "
    "og ruter.",
    "Din GPS skickar sina waypoints, rutter eller spår i ett postformat som det här programmet inte "
    "känner till, så ingenting kunde laddas ned. Ställ in GPS:en på NMEA-protokollet för att skicka "
    "dess waypoints och rutter i stället."};
// A storage-card receiver of the older kind, whose own text files are not GPX.
inline const TLanguageStrings SOlderStorageFiles = {
    "This Magellan device keeps its data in the older text files (.upt, .rte, .log) and holds no GPX "
    "files; this program reads only GPX files from a storage device. Nothing was read.",
    "Dit Magellan-apparaat bewaart zijn gegevens in de oudere tekstbestanden (.upt, .rte, .log) en "
    "bevat geen GPX-bestanden; dit programma leest van een opslagapparaat alleen GPX-bestanden. Er is "
    "niets gelezen.",
    "Dieses Magellan-Gerät speichert seine Daten in den älteren Textdateien (.upt, .rte, .log) und "
    "enthält keine GPX-Dateien; dieses Programm liest von einem Speichergerät nur GPX-Dateien. Es "
    "wurde nichts gelesen.",
    "Cet appareil Magellan conserve ses données dans les anciens fichiers texte (.upt, .rte, .log) et "
    "ne contient aucun fichier GPX ; ce programme ne lit que les fichiers GPX d'un périphérique de "
    "stockage. Rien n'a été lu.",
    "",
    "Questo dispositivo Magellan conserva i dati nei vecchi file di testo (.upt, .rte, .log) e non "
    "contiene file GPX; questo programma legge da un dispositivo di archiviazione solo file GPX. Non è "
    "stato letto nulla.",
    "Denne Magellan-enhed gemmer sine data i de ældre tekstfiler (.upt, .rte, .log) og indeholder "
    "ingen GPX-filer; dette program læser kun GPX-filer fra en lagerenhed. Intet blev læst.",
    "Den här Magellan-enheten sparar sina data i de äldre textfilerna (.upt, .rte, .log) och "
    "innehåller inga GPX-filer; det här programmet läser bara GPX-filer från en lagringsenhet. "
    "Ingenting lästes."};
// Files of a storage card that did not read, one "file: reason" line each (%1); the other
// files' data were read and come next.
inline const TLanguageStrings SUnreadStorageFiles = {
    "These files on the device could not be read:\n\n%1\n\nThe data of the other files were read.",
    "Deze bestanden op het apparaat konden niet worden gelezen:\n\n%1\n\nDe gegevens van de andere "
    "bestanden zijn gelezen.",
    "Diese Dateien auf dem Gerät konnten nicht gelesen werden:\n\n%1\n\nDie Daten der anderen "
    "Dateien wurden gelesen.",
    "Ces fichiers de l'appareil n'ont pas pu être lus :\n\n%1\n\nLes données des autres fichiers ont "
    "été lues.",
    "",
    "Questi file del dispositivo non possono essere letti:\n\n%1\n\nI dati degli altri file sono "
    "stati letti.",
    "Disse filer på enheden kunne ikke læses:\n\n%1\n\nDataene i de andre filer blev læst.",
    "De här filerna på enheten kunde inte läsas:\n\n%1\n\nData i de andra filerna lästes."};
// Every file of the card refused, one "file: reason" line each (%1).
inline const TLanguageStrings SNoStorageFileRead = {
    "No file on the device could be read:\n\n%1",
    "Geen enkel bestand op het apparaat kon worden gelezen:\n\n%1",
    "Keine Datei auf dem Gerät konnte gelesen werden:\n\n%1",
    "Aucun fichier de l'appareil n'a pu être lu :\n\n%1",
    "",
    "Nessun file del dispositivo può essere letto:\n\n%1",
    "Ingen fil på enheden kunne læses:\n\n%1",
    "Ingen fil på enheten kunde läsas:\n\n%1"};
// The last line of a long list of unread files: how many more there are (%1).
inline const TLanguageStrings SMoreUnreadFiles = {
    "... and %1 more files", "... en nog %1 bestanden", "... und %1 weitere Dateien",
    "... et %1 autres fichiers", "", "... e altri %1 file", "... og %1 filer mere",
    "... och %1 filer till"};

}  // namespace GPSDownloadText
