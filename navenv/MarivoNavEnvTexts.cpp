// One table per text: English, Dutch, German, French, Spanish (empty: English is shown),
// Italian, Danish, Swedish. Keep "%1"/"%2" and the line breaks in every language.
#include "navenv/MarivoNavEnvTexts.h"

namespace NavEnvText {

// A bare label with no placeholder and no closing stop. Every translation keeps that bare form;
// German and Danish use a passive clause instead of a noun.
const TLanguageStrings ReadingNetwork = {
    "Reading waterway network", /*nl*/ "Vaarwegennetwerk inlezen",
    /*de*/ "Wasserstra\u00DFennetz wird gelesen", /*fr*/ "Lecture du r\u00E9seau navigable",
    /*es*/ "", /*it*/ "Lettura della rete idroviaria", /*da*/ "Vandvejsnettet indl\u00E6ses",
    /*sv*/ "Vattenv\u00E4gsn\u00E4tet l\u00E4ses in"};
// Ends in a colon and a space in every language, so text added directly after it follows one
// space. French also puts a space before its colon, as its typography requires.
const TLanguageStrings NetworkNotLoaded = {
    "The waterway network could not be loaded: ",
    /*nl*/ "Het vaarwegennetwerk kon niet worden geladen: ",
    /*de*/ "Das Wasserstra\u00DFennetz konnte nicht geladen werden: ",
    /*fr*/ "Le r\u00E9seau navigable n'a pas pu \u00EAtre charg\u00E9 : ",
    /*es*/ "", /*it*/ "Impossibile caricare la rete idroviaria: ",
    /*da*/ "Vandvejsnettet kunne ikke indl\u00E6ses: ",
    /*sv*/ "Vattenv\u00E4gsn\u00E4tet kunde inte l\u00E4sas in: "};
// Ends with a colon, so the file names it introduces must follow. Spanish is filled in here.
// RefusedChartFilesMore closes the list when not all files are named.
const TLanguageStrings RefusedChartFiles = {
    "These files in the chart folders are not read as they are, and the charts they belong to are left out:",
    /*nl*/ "Deze bestanden in de kaartmappen worden niet gelezen zoals ze zijn, en de kaarten waar ze bij horen worden weggelaten:",
    /*de*/ "Diese Dateien in den Kartenordnern werden so nicht gelesen, und die zugeh\u00F6rigen Karten werden ausgelassen:",
    /*fr*/ "Ces fichiers des dossiers de cartes ne sont pas lus tels quels, et les cartes auxquelles ils appartiennent sont omises :",
    /*es*/ "Estos archivos de las carpetas de cartas no se leen tal como est\u00E1n, y las cartas a las que pertenecen se omiten:",
    /*it*/ "Questi file delle cartelle delle carte non vengono letti cos\u00EC come sono, e le carte a cui appartengono vengono escluse:",
    /*da*/ "Disse filer i s\u00F8kortmapperne l\u00E6ses ikke, som de er, og de s\u00F8kort, de h\u00F8rer til, udelades:",
    /*sv*/ "De h\u00E4r filerna i sj\u00F6kortsmapparna l\u00E4ses inte som de \u00E4r, och sj\u00F6korten de h\u00F6r till utel\u00E4mnas:"};
// %1 is the number of files beyond those listed. The number sits at a different place in the Dutch
// and Italian phrasing, which the marker allows: for 3, Dutch reads "en nog 3." and Italian "e
// altri 3.".
const TLanguageStrings RefusedChartFilesMore = {
    "and %1 more.", /*nl*/ "en nog %1.", /*de*/ "und %1 weitere.", /*fr*/ "et %1 de plus.",
    /*es*/ "y %1 m\u00E1s.", /*it*/ "e altri %1.", /*da*/ "og %1 mere.", /*sv*/ "och %1 till."};
// %1 is a folder path, set inside straight double quotes that every language keeps, so the path is
// passed bare. French again spaces its colon.
const TLanguageStrings FolderMessage = {
    "Folder: \"%1\".", /*nl*/ "Map: \"%1\".", /*de*/ "Ordner: \"%1\".",
    /*fr*/ "Dossier : \"%1\".", /*es*/ "", /*it*/ "Cartella: \"%1\".", /*da*/ "Mappe: \"%1\".",
    /*sv*/ "Mapp: \"%1\"."};
// Same shape as FolderMessage, with a file path for %1; the quotes and the closing stop belong to
// the text.
const TLanguageStrings FileMessage = {
    "File: \"%1\".", /*nl*/ "Bestand: \"%1\".", /*de*/ "Datei: \"%1\".",
    /*fr*/ "Fichier : \"%1\".", /*es*/ "", /*it*/ "File: \"%1\".", /*da*/ "Fil: \"%1\".",
    /*sv*/ "Fil: \"%1\"."};
// A complete sentence with its own stop and no placeholder, so it can follow another message. Each
// translation says the reinstall may, not will, solve the problem.
const TLanguageStrings ReinstallHint = {
    "Reinstalling the application may fix the problem.",
    /*nl*/ "Het opnieuw installeren van de applicatie kan het probleem verhelpen.",
    /*de*/ "Eine Neuinstallation der Anwendung kann das Problem beheben.",
    /*fr*/ "R\u00E9installer l'application peut r\u00E9soudre le probl\u00E8me.",
    /*es*/ "", /*it*/ "Reinstallare l'applicazione pu\u00F2 risolvere il problema.",
    /*da*/ "Geninstallation af programmet kan m\u00E5ske l\u00F8se problemet.",
    /*sv*/ "Att installera om programmet kan l\u00F6sa problemet."};
// The program name in this label stays the same in every language; the three closing dots are kept
// in all eight.
const TLanguageStrings CheckingChartManager = {
    "Checking MRC Manager...", /*nl*/ "MRC Manager controleren...",
    /*de*/ "MRC Manager wird gepr\u00FCft...", /*fr*/ "V\u00E9rification de MRC Manager...",
    /*es*/ "", /*it*/ "Verifica di MRC Manager...", /*da*/ "MRC Manager kontrolleres...",
    /*sv*/ "MRC Manager kontrolleras..."};
// Bare label with no placeholder, paired in form with OptimizingCharts; the translations use a
// noun phrase or a passive clause.
const TLanguageStrings ReadingCharts = {
    "Reading charts", /*nl*/ "Kaarten inlezen", /*de*/ "Karten werden gelesen",
    /*fr*/ "Lecture des cartes", /*es*/ "", /*it*/ "Lettura delle carte",
    /*da*/ "S\u00F8kort indl\u00E6ses", /*sv*/ "Sj\u00F6kort l\u00E4ses in"};
// Bare label, the counterpart of ReadingCharts for the optimizing step; it has no placeholder and
// no stop.
const TLanguageStrings OptimizingCharts = {
    "Optimizing charts", /*nl*/ "Kaarten optimaliseren", /*de*/ "Karten werden optimiert",
    /*fr*/ "Optimisation des cartes", /*es*/ "", /*it*/ "Ottimizzazione delle carte",
    /*da*/ "S\u00F8kort optimeres", /*sv*/ "Sj\u00F6kort optimeras"};
// Longer than ReadingCharts: it names the charts' performance data, and every translation keeps
// that qualifier.
const TLanguageStrings ReadingChartData = {
    "Reading charts performance data", /*nl*/ "Prestatiegegevens van kaarten inlezen",
    /*de*/ "Leistungsdaten der Karten werden gelesen",
    /*fr*/ "Lecture des donn\u00E9es de performance des cartes", /*es*/ "",
    /*it*/ "Lettura dei dati di prestazione delle carte",
    /*da*/ "S\u00F8kortenes ydelsesdata indl\u00E6ses",
    /*sv*/ "Sj\u00F6kortens prestandadata l\u00E4ses in"};
// Unlike its neighbours, the English is an imperative ("Optimize"). German, French, Italian,
// Danish and Swedish follow with the plain verb form, while Dutch uses its infinitive label form.
const TLanguageStrings OptimizingChartData = {
    "Optimize charts performance data", /*nl*/ "Prestatiegegevens van kaarten optimaliseren",
    /*de*/ "Leistungsdaten der Karten optimieren",
    /*fr*/ "Optimiser les donn\u00E9es de performance des cartes", /*es*/ "",
    /*it*/ "Ottimizzare i dati di prestazione delle carte",
    /*da*/ "Optimer s\u00F8kortenes ydelsesdata", /*sv*/ "Optimera sj\u00F6kortens prestandadata"};
// Bare label with no placeholder. The word for waypoint is kept as a loan in most languages, while
// German uses its own term.
const TLanguageStrings ReadingWaypointDatabases = {
    "Reading waypoint databases", /*nl*/ "Waypointdatabases inlezen",
    /*de*/ "Wegpunktdatenbanken werden gelesen",
    /*fr*/ "Lecture des bases de donn\u00E9es de waypoints", /*es*/ "",
    /*it*/ "Lettura dei database dei waypoint", /*da*/ "Waypointdatabaser indl\u00E6ses",
    /*sv*/ "Waypointdatabaser l\u00E4ses in"};
// Bare label with no placeholder and no closing stop, like the other reading labels.
const TLanguageStrings ReadingSounds = {
    "Reading sound files", /*nl*/ "Geluidsbestanden inlezen",
    /*de*/ "Tondateien werden gelesen", /*fr*/ "Lecture des fichiers son", /*es*/ "",
    /*it*/ "Lettura dei file audio", /*da*/ "Lydfiler indl\u00E6ses",
    /*sv*/ "Ljudfiler l\u00E4ses in"};
// Bare label with no placeholder; Swedish uses a passive verb form like Danish.
const TLanguageStrings InitializingObjects = {
    "Initializing objects", /*nl*/ "Objecten initialiseren",
    /*de*/ "Objekte werden initialisiert", /*fr*/ "Initialisation des objets", /*es*/ "",
    /*it*/ "Inizializzazione degli oggetti", /*da*/ "Objekter initialiseres",
    /*sv*/ "Objekt initieras"};
// A full sentence with a stop and no placeholder, so it is shown as it stands with nothing
// inserted.
const TLanguageStrings WaypointManagerFailed = {
    "Cannot create the waypoint manager.", /*nl*/ "Kan de waypointbeheerder niet aanmaken.",
    /*de*/ "Die Wegpunktverwaltung kann nicht erstellt werden.",
    /*fr*/ "Impossible de cr\u00E9er le gestionnaire de waypoints.", /*es*/ "",
    /*it*/ "Impossibile creare il gestore dei waypoint.",
    /*da*/ "Waypointstyringen kan ikke oprettes.",
    /*sv*/ "Waypointhanteraren kan inte skapas."};
// %1 is an error text, quoted and followed by the closing stop. DatabaseRenamed,
// EmptyDatabaseLoaded and BackupLoaded are worded as sentences that can follow it.
const TLanguageStrings DatabaseNotLoaded = {
    "The waypoint database could not be loaded due to an error: \"%1\".",
    /*nl*/ "De waypointdatabase kon niet worden geladen vanwege een fout: \"%1\".",
    /*de*/ "Die Wegpunktdatenbank konnte wegen eines Fehlers nicht geladen werden: \"%1\".",
    /*fr*/
    "La base de donn\u00E9es de waypoints n'a pas pu \u00EAtre charg\u00E9e \u00E0 cause "
    "d'une erreur : \"%1\".",
    /*es*/ "",
    /*it*/ "Impossibile caricare il database dei waypoint a causa di un errore: \"%1\".",
    /*da*/ "Waypointdatabasen kunne ikke indl\u00E6ses p\u00E5 grund af en fejl: \"%1\".",
    /*sv*/ "Waypointdatabasen kunde inte l\u00E4sas in p\u00E5 grund av ett fel: \"%1\"."};
// %1 is the new, quoted name. "The erroneous database" refers back to a database named by an
// earlier message such as DatabaseNotLoaded.
const TLanguageStrings DatabaseRenamed = {
    "The erroneous database has been renamed to \"%1\".",
    /*nl*/ "De foutieve database is hernoemd naar \"%1\".",
    /*de*/ "Die fehlerhafte Datenbank wurde in \"%1\" umbenannt.",
    /*fr*/ "La base de donn\u00E9es erron\u00E9e a \u00E9t\u00E9 renomm\u00E9e en \"%1\".",
    /*es*/ "", /*it*/ "Il database errato \u00E8 stato rinominato in \"%1\".",
    /*da*/ "Den fejlbeh\u00E6ftede database er omd\u00F8bt til \"%1\".",
    /*sv*/ "Den felaktiga databasen har bytt namn till \"%1\"."};
// No placeholder; a single sentence that can stand after DatabaseNotLoaded or DatabaseRenamed.
const TLanguageStrings EmptyDatabaseLoaded = {
    "An empty database will be loaded.", /*nl*/ "Er wordt een lege database geladen.",
    /*de*/ "Eine leere Datenbank wird geladen.",
    /*fr*/ "Une base de donn\u00E9es vide sera charg\u00E9e.", /*es*/ "",
    /*it*/ "Verr\u00E0 caricato un database vuoto.", /*da*/ "En tom database indl\u00E6ses.",
    /*sv*/ "En tom databas l\u00E4ses in."};
// Two sentences and no placeholder. The second warns that recent additions may be lost, and every
// translation keeps both sentences.
const TLanguageStrings BackupLoaded = {
    "A previously stored backup was found and has been loaded. Note that recently added data "
    "may be lost.",
    /*nl*/
    "Er is een eerder opgeslagen back-up gevonden en geladen. Recent toegevoegde gegevens "
    "kunnen verloren zijn gegangen.",
    /*de*/
    "Eine fr\u00FCher gespeicherte Sicherung wurde gefunden und geladen. K\u00FCrzlich "
    "hinzugef\u00FCgte Daten k\u00F6nnen verloren sein.",
    /*fr*/
    "Une sauvegarde enregistr\u00E9e pr\u00E9c\u00E9demment a \u00E9t\u00E9 trouv\u00E9e et "
    "charg\u00E9e. Les donn\u00E9es ajout\u00E9es r\u00E9cemment peuvent \u00EAtre perdues.",
    /*es*/ "",
    /*it*/
    "\u00C8 stato trovato e caricato un backup salvato in precedenza. I dati aggiunti di "
    "recente potrebbero essere andati persi.",
    /*da*/
    "En tidligere gemt sikkerhedskopi blev fundet og indl\u00E6st. Nyligt tilf\u00F8jede data "
    "kan v\u00E6re g\u00E5et tabt.",
    /*sv*/
    "En tidigare sparad s\u00E4kerhetskopia hittades och har l\u00E4sts in. Nyligen tillagda "
    "data kan ha g\u00E5tt f\u00F6rlorade."};
// Same shape as DatabaseNotLoaded, for saving: one quoted error text in %1 before the closing
// stop.
const TLanguageStrings DatabaseSaveFailed = {
    "Saving the waypoint database failed due to an error: \"%1\".",
    /*nl*/ "Het opslaan van de waypointdatabase is mislukt vanwege een fout: \"%1\".",
    /*de*/ "Das Speichern der Wegpunktdatenbank ist wegen eines Fehlers fehlgeschlagen: \"%1\".",
    /*fr*/
    "L'enregistrement de la base de donn\u00E9es de waypoints a \u00E9chou\u00E9 \u00E0 cause "
    "d'une erreur : \"%1\".",
    /*es*/ "",
    /*it*/ "Il salvataggio del database dei waypoint non \u00E8 riuscito a causa di un errore: \"%1\".",
    /*da*/ "Waypointdatabasen kunne ikke gemmes p\u00E5 grund af en fejl: \"%1\".",
    /*sv*/ "Waypointdatabasen kunde inte sparas p\u00E5 grund av ett fel: \"%1\"."};
// %1 is the database name and %2 the reason, both quoted. It promises the file is left untouched.
// SubstituteDatabaseUsed and BackupOffered refer back to it with "it" and "its".
const TLanguageStrings DatabaseUnreadable = {
    "The waypoint database \"%1\" cannot be read: \"%2\". The file is left as it is.",
    /*nl*/ "De waypointdatabase \"%1\" kan niet worden gelezen: \"%2\". Het bestand blijft zoals het is.",
    /*de*/ "Die Wegpunktdatenbank \"%1\" kann nicht gelesen werden: \"%2\". Die Datei bleibt unver\u00E4ndert.",
    /*fr*/
    "La base de donn\u00E9es de waypoints \"%1\" ne peut pas \u00EAtre lue : \"%2\". Le fichier "
    "est laiss\u00E9 tel quel.",
    /*es*/ "",
    /*it*/ "Impossibile leggere il database dei waypoint \"%1\": \"%2\". Il file resta invariato.",
    /*da*/ "Waypointdatabasen \"%1\" kan ikke l\u00E6ses: \"%2\". Filen forbliver u\u00E6ndret.",
    /*sv*/ "Waypointdatabasen \"%1\" kan inte l\u00E4sas: \"%2\". Filen l\u00E4mnas som den \u00E4r."};
// %1 is the file that keeps the data meanwhile. "Until it can be read" needs an earlier message
// naming the database, such as DatabaseUnreadable.
const TLanguageStrings SubstituteDatabaseUsed = {
    "Until it can be read, your waypoints and routes are kept in \"%1\".",
    /*nl*/ "Tot het gelezen kan worden, worden uw waypoints en routes bewaard in \"%1\".",
    /*de*/ "Bis sie gelesen werden kann, werden Ihre Wegpunkte und Routen in \"%1\" gespeichert.",
    /*fr*/ "En attendant, vos waypoints et routes sont conserv\u00E9s dans \"%1\".",
    /*es*/ "",
    /*it*/ "Finch\u00E9 non sar\u00E0 leggibile, waypoint e rotte vengono salvati in \"%1\".",
    /*da*/ "Indtil den kan l\u00E6ses, gemmes dine waypoints og ruter i \"%1\".",
    /*sv*/ "Tills den kan l\u00E4sas sparas dina waypoints och rutter i \"%1\"."};
// LoadSettings fills %1 with the logbook name and %2 with ErrorToStrA(err). The two line breaks
// put a blank line after the unquoted error. The promise to retry at the next start matches
// LoadSettings, which leaves the stored name unchanged after a failed open.
const TLanguageStrings LogbookNotOpened = {
    "The active logbook \"%1\" could not be opened: %2\n\nNothing is recorded in it during this "
    "run. It stays the active logbook, and the next start tries to open it again.",
    /*nl*/
    "Het actieve logboek \"%1\" kon niet worden geopend: %2\n\nTijdens deze sessie wordt er "
    "niets in vastgelegd. Het blijft het actieve logboek; bij de volgende start wordt opnieuw "
    "geprobeerd het te openen.",
    /*de*/
    "Das aktive Logbuch \"%1\" konnte nicht ge\u00F6ffnet werden: %2\n\nIn dieser Sitzung wird "
    "nichts darin aufgezeichnet. Es bleibt das aktive Logbuch; beim n\u00E4chsten Start wird "
    "erneut versucht, es zu \u00F6ffnen.",
    /*fr*/
    "Le journal de bord actif \"%1\" n'a pas pu \u00EAtre ouvert : %2\n\nRien n'y est "
    "enregistr\u00E9 pendant cette session. Il reste le journal de bord actif ; le prochain "
    "d\u00E9marrage tentera de l'ouvrir \u00E0 nouveau.",
    /*es*/ "",
    /*it*/
    "Impossibile aprire il giornale di bordo attivo \"%1\": %2\n\nIn questa sessione non vi "
    "viene registrato nulla. Resta il giornale di bordo attivo; al prossimo avvio si "
    "tenter\u00E0 di nuovo di aprirlo.",
    /*da*/
    "Den aktive logbog \"%1\" kunne ikke \u00E5bnes: %2\n\nDer registreres intet i den under "
    "denne k\u00F8rsel. Den forbliver den aktive logbog, og ved n\u00E6ste start fors\u00F8ges "
    "den \u00E5bnet igen.",
    /*sv*/
    "Den aktiva loggboken \"%1\" kunde inte \u00F6ppnas: %2\n\nInget registreras i den under "
    "den h\u00E4r k\u00F6rningen. Den f\u00F6rblir den aktiva loggboken, och vid n\u00E4sta "
    "start g\u00F6rs ett nytt f\u00F6rs\u00F6k att \u00F6ppna den."};
// A yes/no question. %1 is the backup file name, and "Its backup" refers back to the database
// named in DatabaseUnreadable.
const TLanguageStrings BackupOffered = {
    "Its backup \"%1\" can be read. Do you want to use the waypoints and routes of the backup?",
    /*nl*/
    "De reservekopie \"%1\" kan wel worden gelezen. Wilt u de waypoints en routes uit de "
    "reservekopie gebruiken?",
    /*de*/
    "Die Sicherungskopie \"%1\" kann gelesen werden. M\u00F6chten Sie die Wegpunkte und Routen "
    "der Sicherungskopie verwenden?",
    /*fr*/
    "Sa copie de sauvegarde \"%1\" peut \u00EAtre lue. Voulez-vous utiliser les waypoints et "
    "routes de la copie de sauvegarde ?",
    /*es*/ "",
    /*it*/
    "La sua copia di backup \"%1\" \u00E8 leggibile. Usare i waypoint e le rotte della copia di "
    "backup?",
    /*da*/
    "Sikkerhedskopien \"%1\" kan l\u00E6ses. Vil du bruge waypoints og ruter fra "
    "sikkerhedskopien?",
    /*sv*/
    "S\u00E4kerhetskopian \"%1\" kan l\u00E4sas. Vill du anv\u00E4nda waypoints och rutter "
    "fr\u00E5n s\u00E4kerhetskopian?"};
// %1 is the database that reads again and %2 the file that held the data meanwhile.
// MergeSubstituteQuestion refers back to both with "them" and "that file".
const TLanguageStrings DatabaseReadableAgain = {
    "The waypoint database \"%1\" can be read again. While it could not be read, your waypoints "
    "and routes were kept in \"%2\".",
    /*nl*/
    "De waypointdatabase \"%1\" kan weer worden gelezen. Zolang dat niet kon, werden uw "
    "waypoints en routes bewaard in \"%2\".",
    /*de*/
    "Die Wegpunktdatenbank \"%1\" kann wieder gelesen werden. Solange das nicht ging, wurden "
    "Ihre Wegpunkte und Routen in \"%2\" gespeichert.",
    /*fr*/
    "La base de donn\u00E9es de waypoints \"%1\" peut de nouveau \u00EAtre lue. En attendant, "
    "vos waypoints et routes ont \u00E9t\u00E9 conserv\u00E9s dans \"%2\".",
    /*es*/ "",
    /*it*/
    "Il database dei waypoint \"%1\" \u00E8 di nuovo leggibile. Nel frattempo waypoint e rotte "
    "sono stati salvati in \"%2\".",
    /*da*/
    "Waypointdatabasen \"%1\" kan l\u00E6ses igen. S\u00E5 l\u00E6nge den ikke kunne "
    "l\u00E6ses, blev dine waypoints og ruter gemt i \"%2\".",
    /*sv*/
    "Waypointdatabasen \"%1\" kan l\u00E4sas igen. S\u00E5 l\u00E4nge den inte kunde l\u00E4sas "
    "sparades dina waypoints och rutter i \"%2\"."};
// A question with no placeholder. It tells the user that declining keeps the data in the
// substitute file and that they will be asked again at the next start.
const TLanguageStrings MergeSubstituteQuestion = {
    "Do you want to bring them into your waypoint database now? If not, they stay in that file "
    "and you are asked again at the next start.",
    /*nl*/
    "Wilt u ze nu in uw waypointdatabase overnemen? Zo niet, dan blijven ze in dat bestand en "
    "wordt het u bij de volgende start opnieuw gevraagd.",
    /*de*/
    "M\u00F6chten Sie sie jetzt in Ihre Wegpunktdatenbank \u00FCbernehmen? Wenn nicht, bleiben "
    "sie in dieser Datei, und Sie werden beim n\u00E4chsten Start erneut gefragt.",
    /*fr*/
    "Voulez-vous les reprendre maintenant dans votre base de donn\u00E9es de waypoints ? Sinon, "
    "ils restent dans ce fichier et la question sera repos\u00E9e au prochain d\u00E9marrage.",
    /*es*/ "",
    /*it*/
    "Trasferirli ora nel database dei waypoint? In caso contrario restano in quel file e la "
    "domanda verr\u00E0 riproposta al prossimo avvio.",
    /*da*/
    "Vil du overf\u00F8re dem til din waypointdatabase nu? Hvis ikke, bliver de i den fil, og "
    "du bliver spurgt igen ved n\u00E6ste start.",
    /*sv*/
    "Vill du f\u00F6ra \u00F6ver dem till din waypointdatabas nu? Om inte stannar de i den "
    "filen och du f\u00E5r fr\u00E5gan igen vid n\u00E4sta start."};
// %1 is the substitute file whose data was merged and %2 the name it is kept under; both are
// quoted.
const TLanguageStrings SubstituteMerged = {
    "The waypoints and routes of \"%1\" are now in your waypoint database. The file was kept as "
    "\"%2\".",
    /*nl*/
    "De waypoints en routes uit \"%1\" staan nu in uw waypointdatabase. Het bestand is bewaard "
    "als \"%2\".",
    /*de*/
    "Die Wegpunkte und Routen aus \"%1\" sind jetzt in Ihrer Wegpunktdatenbank. Die Datei wurde "
    "als \"%2\" aufbewahrt.",
    /*fr*/
    "Les waypoints et routes de \"%1\" sont maintenant dans votre base de donn\u00E9es de "
    "waypoints. Le fichier a \u00E9t\u00E9 conserv\u00E9 sous le nom \"%2\".",
    /*es*/ "",
    /*it*/
    "I waypoint e le rotte di \"%1\" sono ora nel database dei waypoint. Il file \u00E8 stato "
    "conservato come \"%2\".",
    /*da*/ "Waypoints og ruter fra \"%1\" er nu i din waypointdatabase. Filen er gemt som \"%2\".",
    /*sv*/
    "Waypoints och rutter fr\u00E5n \"%1\" finns nu i din waypointdatabas. Filen har sparats "
    "som \"%2\"."};
// %2 is a reason set mid-sentence with no punctuation after it, so the inserted text must end its
// own sentence. For example, "Disk full." gives "...database: Disk full. The file stays as it is."
const TLanguageStrings SubstituteNotMerged = {
    "The waypoints and routes of \"%1\" could not be brought into your waypoint database: %2 "
    "The file stays as it is.",
    /*nl*/
    "De waypoints en routes uit \"%1\" konden niet in uw waypointdatabase worden overgenomen: "
    "%2 Het bestand blijft zoals het is.",
    /*de*/
    "Die Wegpunkte und Routen aus \"%1\" konnten nicht in Ihre Wegpunktdatenbank "
    "\u00FCbernommen werden: %2 Die Datei bleibt unver\u00E4ndert.",
    /*fr*/
    "Les waypoints et routes de \"%1\" n'ont pas pu \u00EAtre repris dans votre base de "
    "donn\u00E9es de waypoints : %2 Le fichier est laiss\u00E9 tel quel.",
    /*es*/ "",
    /*it*/
    "Impossibile trasferire i waypoint e le rotte di \"%1\" nel database dei waypoint: %2 Il "
    "file resta invariato.",
    /*da*/
    "Waypoints og ruter fra \"%1\" kunne ikke overf\u00F8res til din waypointdatabase: %2 Filen "
    "forbliver u\u00E6ndret.",
    /*sv*/
    "Waypoints och rutter fr\u00E5n \"%1\" kunde inte f\u00F6ras \u00F6ver till din "
    "waypointdatabas: %2 Filen l\u00E4mnas som den \u00E4r."};
// %1 is the database name. The message says the save itself worked and only the folder sync
// failed, and every language keeps the power-cut warning.
const TLanguageStrings DatabaseNotOnDisk = {
    "The waypoint database \"%1\" was saved, but may not be on disk yet: its folder could not "
    "be synced. A power cut now could bring back the previous state.",
    /*nl*/
    "De waypointdatabase \"%1\" is opgeslagen, maar staat mogelijk nog niet op de schijf: de "
    "map kon niet worden gesynchroniseerd. Bij een stroomstoring nu kan de vorige toestand "
    "terugkeren.",
    /*de*/
    "Die Wegpunktdatenbank \"%1\" wurde gespeichert, ist aber m\u00F6glicherweise noch nicht "
    "auf dem Datentr\u00E4ger: ihr Ordner konnte nicht synchronisiert werden. Ein Stromausfall "
    "jetzt k\u00F6nnte den vorigen Stand zur\u00FCckbringen.",
    /*fr*/
    "La base de donn\u00E9es de waypoints \"%1\" a \u00E9t\u00E9 enregistr\u00E9e, mais n'est "
    "peut-\u00EAtre pas encore sur le disque : son dossier n'a pas pu \u00EAtre "
    "synchronis\u00E9. Une coupure de courant maintenant pourrait ramener l'\u00E9tat "
    "pr\u00E9c\u00E9dent.",
    /*es*/ "",
    /*it*/
    "Il database dei waypoint \"%1\" \u00E8 stato salvato, ma potrebbe non essere ancora sul "
    "disco: non \u00E8 stato possibile sincronizzare la sua cartella. Un'interruzione di "
    "corrente ora potrebbe riportare lo stato precedente.",
    /*da*/
    "Waypointdatabasen \"%1\" er gemt, men er m\u00E5ske endnu ikke p\u00E5 disken: dens mappe "
    "kunne ikke synkroniseres. Et str\u00F8msvigt nu kan bringe den tidligere tilstand tilbage.",
    /*sv*/
    "Waypointdatabasen \"%1\" har sparats, men finns kanske inte p\u00E5 disken \u00E4n: dess "
    "mapp kunde inte synkroniseras. Ett str\u00F6mavbrott nu kan f\u00F6ra tillbaka det "
    "tidigare l\u00E4get."};
// %1 is a reason followed directly by the next sentence, so it must end with its own stop. The
// text promises that new points are kept in memory until saving works again.
const TLanguageStrings TrackNotSaved = {
    "The track being recorded can no longer be saved: %1 Its new points are kept in memory "
    "and written as soon as saving works again.",
    /*nl*/
    "Het spoor dat wordt opgenomen kan niet meer worden opgeslagen: %1 De nieuwe punten "
    "worden in het geheugen bewaard en weggeschreven zodra opslaan weer lukt.",
    /*de*/
    "Der aufgezeichnete Track kann nicht mehr gespeichert werden: %1 Seine neuen Punkte "
    "werden im Speicher gehalten und geschrieben, sobald das Speichern wieder gelingt.",
    /*fr*/
    "La trace en cours d'enregistrement ne peut plus \u00EAtre sauvegard\u00E9e : %1 Ses "
    "nouveaux points sont conserv\u00E9s en m\u00E9moire et \u00E9crits d\u00E8s que la "
    "sauvegarde fonctionne \u00E0 nouveau.",
    /*es*/
    "La traza que se est\u00E1 grabando ya no se puede guardar: %1 Sus nuevos puntos se "
    "conservan en memoria y se escribir\u00E1n en cuanto se pueda volver a guardar.",
    /*it*/
    "La traccia in registrazione non pu\u00F2 pi\u00F9 essere salvata: %1 I nuovi punti "
    "sono conservati in memoria e scritti non appena il salvataggio funziona di nuovo.",
    /*da*/
    "Sporet, der optages, kan ikke l\u00E6ngere gemmes: %1 Dets nye punkter holdes i "
    "hukommelsen og skrives, s\u00E5 snart det igen kan gemmes.",
    /*sv*/
    "Sp\u00E5ret som spelas in kan inte l\u00E4ngre sparas: %1 Dess nya punkter h\u00E5lls "
    "i minnet och skrivs s\u00E5 snart det g\u00E5r att spara igen."};
// No placeholder; this is the all-clear that follows TrackNotSaved once every held point has been
// written.
const TLanguageStrings TrackSavedAgain = {
    "The track being recorded is saved again; every point kept in memory was written.",
    /*nl*/
    "Het spoor dat wordt opgenomen wordt weer opgeslagen; alle punten uit het geheugen zijn "
    "weggeschreven.",
    /*de*/
    "Der aufgezeichnete Track wird wieder gespeichert; alle Punkte aus dem Speicher wurden "
    "geschrieben.",
    /*fr*/
    "La trace en cours d'enregistrement est de nouveau sauvegard\u00E9e ; tous les points "
    "conserv\u00E9s en m\u00E9moire ont \u00E9t\u00E9 \u00E9crits.",
    /*es*/
    "La traza que se est\u00E1 grabando vuelve a guardarse; se han escrito todos los puntos "
    "conservados en memoria.",
    /*it*/
    "La traccia in registrazione viene di nuovo salvata; tutti i punti conservati in "
    "memoria sono stati scritti.",
    /*da*/ "Sporet, der optages, gemmes igen; alle punkter fra hukommelsen er skrevet.",
    /*sv*/ "Sp\u00E5ret som spelas in sparas igen; alla punkter fr\u00E5n minnet har skrivits."};
// %1 is the track name and %2 a reason that must end its own sentence. Spanish is filled in here.
// It mentions a rescue copy in case the program ends before saving works.
const TLanguageStrings TrackNotSavedAtEnd = {
    "Recording ended, but the track \"%1\" could not be saved: %2 Its points are kept in "
    "memory and saved as soon as that works again, or in a rescue copy should the program "
    "end first.",
    /*nl*/
    "De opname is be\u00EBindigd, maar het spoor \"%1\" kon niet worden opgeslagen: %2 De "
    "punten worden in het geheugen bewaard en opgeslagen zodra dat weer lukt, of in een "
    "reservekopie als het programma eerder wordt afgesloten.",
    /*de*/
    "Die Aufzeichnung ist beendet, aber der Track \"%1\" konnte nicht gespeichert werden: "
    "%2 Seine Punkte werden im Speicher gehalten und gespeichert, sobald das wieder "
    "gelingt, oder in einer Rettungskopie, falls das Programm vorher beendet wird.",
    /*fr*/
    "L'enregistrement est termin\u00E9, mais la trace \"%1\" n'a pas pu \u00EAtre "
    "sauvegard\u00E9e : %2 Ses points sont conserv\u00E9s en m\u00E9moire et "
    "sauvegard\u00E9s d\u00E8s que cela fonctionne \u00E0 nouveau, ou dans une copie de "
    "secours si le programme se ferme avant.",
    /*es*/
    "La grabaci\u00F3n ha terminado, pero no se ha podido guardar la traza \"%1\": %2 Sus "
    "puntos se conservan en memoria y se guardan en cuanto vuelva a funcionar, o en una "
    "copia de rescate si el programa se cierra antes.",
    /*it*/
    "La registrazione \u00E8 terminata, ma non \u00E8 stato possibile salvare la traccia "
    "\"%1\": %2 I suoi punti sono conservati in memoria e salvati appena sar\u00E0 di "
    "nuovo possibile, oppure in una copia di salvataggio se il programma viene chiuso "
    "prima.",
    /*da*/
    "Optagelsen er afsluttet, men sporet \"%1\" kunne ikke gemmes: %2 Dets punkter "
    "opbevares i hukommelsen og gemmes, s\u00E5 snart det lykkes igen, eller i en "
    "redningskopi, hvis programmet lukkes forinden.",
    /*sv*/
    "Inspelningen har avslutats, men sp\u00E5ret \"%1\" kunde inte sparas: %2 Dess punkter "
    "beh\u00E5lls i minnet och sparas s\u00E5 snart det fungerar igen, eller i en "
    "r\u00E4ddningskopia om programmet avslutas innan dess."};
// The ended recording told by TrackNotSavedAtEnd, once its points are all written.
const TLanguageStrings TrackSavedAfterEnd = {
    "The track \"%1\" is saved; every point kept in memory was written.",
    /*nl*/ "Het spoor \"%1\" is opgeslagen; alle punten uit het geheugen zijn weggeschreven.",
    /*de*/ "Der Track \"%1\" ist gespeichert; alle Punkte aus dem Speicher wurden geschrieben.",
    /*fr*/
    "La trace \"%1\" est sauvegard\u00E9e ; tous les points conserv\u00E9s en m\u00E9moire ont "
    "\u00E9t\u00E9 \u00E9crits.",
    /*es*/ "La traza \"%1\" se ha guardado; se han escrito todos los puntos conservados en memoria.",
    /*it*/ "La traccia \"%1\" \u00E8 salvata; tutti i punti conservati in memoria sono stati scritti.",
    /*da*/ "Sporet \"%1\" er gemt; alle punkter fra hukommelsen er skrevet.",
    /*sv*/ "Sp\u00E5ret \"%1\" har sparats; alla punkter fr\u00E5n minnet har skrivits."};
// A recording started while its folder was away, whose name was taken by a file found in that
// folder when it came back: saved under a free name instead.
const TLanguageStrings TrackSavedUnderOtherName = {
    "The track \"%1\" is saved as \"%2\": a file of its first name was in its folder when "
    "that came back, and is left as it was.",
    /*nl*/
    "Het spoor \"%1\" is opgeslagen als \"%2\": er stond al een bestand met de eerste naam in "
    "de map toen die terugkwam, en dat is gelaten zoals het was.",
    /*de*/
    "Der Track \"%1\" ist als \"%2\" gespeichert: Eine Datei seines ersten Namens lag in "
    "seinem Ordner, als dieser wieder da war, und bleibt, wie sie war.",
    /*fr*/
    "La trace \"%1\" est sauvegard\u00E9e sous \"%2\" : un fichier de son premier nom "
    "\u00E9tait dans son dossier \u00E0 son retour, et il est laiss\u00E9 tel quel.",
    /*es*/
    "La traza \"%1\" se ha guardado como \"%2\": cuando su carpeta volvi\u00F3 ya hab\u00EDa "
    "en ella un archivo con su primer nombre, que se deja como estaba.",
    /*it*/
    "La traccia \"%1\" \u00E8 salvata come \"%2\": un file con il suo primo nome era nella "
    "sua cartella quando questa \u00E8 tornata, e resta com'era.",
    /*da*/
    "Sporet \"%1\" er gemt som \"%2\": en fil med dets f\u00F8rste navn l\u00E5 i dets "
    "mappe, da den kom tilbage, og er ladt, som den var.",
    /*sv*/
    "Sp\u00E5ret \"%1\" har sparats som \"%2\": en fil med dess f\u00F6rsta namn l\u00E5g i "
    "dess mapp n\u00E4r den kom tillbaka, och har l\u00E4mnats som den var."};
// %1 is a folder path. The text ends with its own stop and starts with "Its", so it fits the
// reason slot of TrackNotSaved or TrackNotSavedAtEnd. Dutch spells out "in which it is saved"
// instead.
const TLanguageStrings TrackFolderGone = {
    "Its folder \"%1\" is no longer there.",
    /*nl*/ "De map \"%1\" waarin het wordt opgeslagen, bestaat niet meer.",
    /*de*/ "Sein Ordner \"%1\" ist nicht mehr da.",
    /*fr*/ "Son dossier \"%1\" n'existe plus.",
    /*es*/ "Su carpeta \"%1\" ya no existe.",
    /*it*/ "La sua cartella \"%1\" non esiste pi\u00F9.",
    /*da*/ "Dets mappe \"%1\" findes ikke l\u00E6ngere.",
    /*sv*/ "Dess mapp \"%1\" finns inte l\u00E4ngre."};
// Three markers: %1 is the full track, %2 its point count and %3 the new track. A multi-argument
// QString::arg fills them in order.
const TLanguageStrings TrackContinued = {
    "The track \"%1\" holds %2 points, as many as a track file takes; the recording goes on "
    "in the new track \"%3\".",
    /*nl*/
    "Het spoor \"%1\" bevat %2 punten, zoveel als een spoorbestand kan bevatten; de opname "
    "gaat verder in het nieuwe spoor \"%3\".",
    /*de*/
    "Der Track \"%1\" enth\u00E4lt %2 Punkte, so viele, wie eine Trackdatei aufnimmt; die "
    "Aufzeichnung geht im neuen Track \"%3\" weiter.",
    /*fr*/
    "La trace \"%1\" contient %2 points, autant qu'un fichier de trace peut en contenir ; "
    "l'enregistrement continue dans la nouvelle trace \"%3\".",
    /*es*/
    "La traza \"%1\" contiene %2 puntos, tantos como admite un archivo de traza; la "
    "grabaci\u00F3n contin\u00FAa en la nueva traza \"%3\".",
    /*it*/
    "La traccia \"%1\" contiene %2 punti, tanti quanti ne pu\u00F2 contenere un file di "
    "traccia; la registrazione continua nella nuova traccia \"%3\".",
    /*da*/
    "Sporet \"%1\" indeholder %2 punkter, s\u00E5 mange som en sporfil kan rumme; "
    "optagelsen forts\u00E6tter i det nye spor \"%3\".",
    /*sv*/
    "Sp\u00E5ret \"%1\" inneh\u00E5ller %2 punkter, s\u00E5 m\u00E5nga som en sp\u00E5rfil "
    "rymmer; inspelningen forts\u00E4tter i det nya sp\u00E5ret \"%3\"."};
// No placeholder. It differs from TileManagerFailed only in the prefix, kept lowercase in several
// translations and capitalized in German.
const TLanguageStrings OSMTileManagerFailed = {
    "Could not create osm tile manager.", /*nl*/ "Kan de osm-tegelbeheerder niet aanmaken.",
    /*de*/ "Die OSM-Kachelverwaltung konnte nicht erstellt werden.",
    /*fr*/ "Impossible de cr\u00E9er le gestionnaire de tuiles osm.", /*es*/ "",
    /*it*/ "Impossibile creare il gestore delle tessere osm.",
    /*da*/ "Osm-fliseh\u00E5ndteringen kunne ikke oprettes.",
    /*sv*/ "Osm-brickhanteraren kunde inte skapas."};
// No placeholder; the general tile manager's creation failure, in the same form as its neighbours.
const TLanguageStrings TileManagerFailed = {
    "Could not create tile manager.", /*nl*/ "Kan de tegelbeheerder niet aanmaken.",
    /*de*/ "Die Kachelverwaltung konnte nicht erstellt werden.",
    /*fr*/ "Impossible de cr\u00E9er le gestionnaire de tuiles.", /*es*/ "",
    /*it*/ "Impossibile creare il gestore delle tessere.",
    /*da*/ "Fliseh\u00E5ndteringen kunne ikke oprettes.",
    /*sv*/ "Brickhanteraren kunde inte skapas."};
// No placeholder. The S57 standard name stays as it is in every language.
const TLanguageStrings S57ChartLoaderFailed = {
    "Could not create S57 chart loader.", /*nl*/ "Kan de S57-kaartlader niet aanmaken.",
    /*de*/ "Der S57-Kartenlader konnte nicht erstellt werden.",
    /*fr*/ "Impossible de cr\u00E9er le chargeur de cartes S57.", /*es*/ "",
    /*it*/ "Impossibile creare il caricatore di carte S57.",
    /*da*/ "S57-s\u00F8kortindl\u00E6seren kunne ikke oprettes.",
    /*sv*/ "S57-sj\u00F6kortsinl\u00E4saren kunde inte skapas."};
// No placeholder; the info-loader counterpart of S57ChartLoaderFailed, with the same wording
// pattern.
const TLanguageStrings S57ChartInfoLoaderFailed = {
    "Could not create S57 chart info loader.",
    /*nl*/ "Kan de S57-kaartinformatielader niet aanmaken.",
    /*de*/ "Der S57-Karteninformationslader konnte nicht erstellt werden.",
    /*fr*/ "Impossible de cr\u00E9er le chargeur d'informations de cartes S57.", /*es*/ "",
    /*it*/ "Impossibile creare il caricatore di informazioni delle carte S57.",
    /*da*/ "S57-s\u00F8kortinformationsindl\u00E6seren kunne ikke oprettes.",
    /*sv*/ "S57-sj\u00F6kortsinformationsinl\u00E4saren kunde inte skapas."};
// %1 is the profile file, %2 the reason and %3 the new name. A line break after %2 puts the rename
// on its own line, and every translation keeps it.
const TLanguageStrings ProfilesNotLoaded = {
    "The text format profiles in \"%1\" could not be read: %2\nThe file has been renamed to "
    "\"%3\".",
    /*nl*/
    "De tekstformaatprofielen in \"%1\" konden niet worden gelezen: %2\nHet bestand is "
    "hernoemd naar \"%3\".",
    /*de*/
    "Die Textformatprofile in \"%1\" konnten nicht gelesen werden: %2\nDie Datei wurde in "
    "\"%3\" umbenannt.",
    /*fr*/
    "Les profils de format texte de \"%1\" n'ont pas pu \u00EAtre lus : %2\nLe fichier a "
    "\u00E9t\u00E9 renomm\u00E9 en \"%3\".",
    /*es*/ "",
    /*it*/
    "Impossibile leggere i profili di formato testo in \"%1\": %2\nIl file \u00E8 stato "
    "rinominato in \"%3\".",
    /*da*/
    "Tekstformatprofilerne i \"%1\" kunne ikke l\u00E6ses: %2\nFilen er omd\u00F8bt til "
    "\"%3\".",
    /*sv*/
    "Textformatprofilerna i \"%1\" kunde inte l\u00E4sas: %2\nFilen har bytt namn till "
    "\"%3\"."};
// A bare command label with no stop and no placeholder.
const TLanguageStrings StopCommunication = {
    "Stop communication", /*nl*/ "Communicatie stoppen", /*de*/ "Kommunikation beenden",
    /*fr*/ "Arr\u00EAter la communication", /*es*/ "", /*it*/ "Interrompi la comunicazione",
    /*da*/ "Stop kommunikation", /*sv*/ "Stoppa kommunikation"};
// %1 is the route point and %2 the distance text. Neither is quoted, and there is no closing stop.
const TLanguageStrings RoutePointPassed = {
    "Route point %1 passed, distance %2", /*nl*/ "Routepunt %1 gepasseerd, afstand %2",
    /*de*/ "Routenpunkt %1 passiert, Abstand %2", /*fr*/ "Point de route %1 pass\u00E9, distance %2",
    /*es*/ "", /*it*/ "Punto di rotta %1 superato, distanza %2",
    /*da*/ "Rutepunkt %1 passeret, afstand %2", /*sv*/ "Ruttpunkt %1 passerad, avst\u00E5nd %2"};
// Same shape as DatabaseSaveFailed: one quoted error text in %1 before the closing stop.
const TLanguageStrings LogbookSaveFailed = {
    "Saving the logbook failed due to an error: \"%1\".",
    /*nl*/ "Het opslaan van het logboek is mislukt vanwege een fout: \"%1\".",
    /*de*/ "Das Speichern des Logbuchs ist wegen eines Fehlers fehlgeschlagen: \"%1\".",
    /*fr*/ "L'enregistrement du journal de bord a \u00E9chou\u00E9 \u00E0 cause d'une erreur : \"%1\".",
    /*es*/ "",
    /*it*/ "Il salvataggio del giornale di bordo non \u00E8 riuscito a causa di un errore: \"%1\".",
    /*da*/ "Logbogen kunne ikke gemmes p\u00E5 grund af en fejl: \"%1\".",
    /*sv*/ "Loggboken kunde inte sparas p\u00E5 grund av ett fel: \"%1\"."};

// %1 is the route name, unquoted and with no closing stop, unlike the following-ended messages
// further down.
const TLanguageStrings RouteStarted = {
    "Route %1 started", /*nl*/ "Route %1 gestart", /*de*/ "Route %1 gestartet",
    /*fr*/ "Route %1 d\u00E9marr\u00E9e", /*es*/ "", /*it*/ "Rotta %1 avviata",
    /*da*/ "Rute %1 startet", /*sv*/ "Rutt %1 startad"};
// A single word with no placeholder. Spanish is filled in here.
const TLanguageStrings Destination = {
    "Destination", /*nl*/ "Bestemming", /*de*/ "Ziel", /*fr*/ "Destination", /*es*/ "Destino",
    /*it*/ "Destinazione", /*da*/ "Destination", /*sv*/ "Destination"};
// A single word with no placeholder; its Spanish slot is empty.
const TLanguageStrings Home = {
    "Home", /*nl*/ "Thuis", /*de*/ "Heimat", /*fr*/ "Domicile", /*es*/ "", /*it*/ "Casa",
    /*da*/ "Hjem", /*sv*/ "Hem"};
// Program name kept the same in every language; a full sentence with no placeholder.
const TLanguageStrings ChartManagerRunning = {
    "MRC Manager is already running.", /*nl*/ "MRC Manager is al actief.",
    /*de*/ "MRC Manager l\u00E4uft bereits.", /*fr*/ "MRC Manager est d\u00E9j\u00E0 en cours d'ex\u00E9cution.",
    /*es*/ "", /*it*/ "MRC Manager \u00E8 gi\u00E0 in esecuzione.", /*da*/ "MRC Manager k\u00F8rer allerede.",
    /*sv*/ "MRC Manager k\u00F6rs redan."};
// A polite request with no placeholder that refers to the running chart manager program by its
// fixed name.
const TLanguageStrings ChartManagerClose = {
    "Please close MRC Manager before using this function.",
    /*nl*/ "Sluit MRC Manager voordat u deze functie gebruikt.",
    /*de*/ "Bitte schlie\u00DFen Sie MRC Manager, bevor Sie diese Funktion verwenden.",
    /*fr*/ "Veuillez fermer MRC Manager avant d'utiliser cette fonction.", /*es*/ "",
    /*it*/ "Chiudere MRC Manager prima di usare questa funzione.",
    /*da*/ "Luk MRC Manager, f\u00F8r du bruger denne funktion.",
    /*sv*/ "St\u00E4ng MRC Manager innan du anv\u00E4nder den h\u00E4r funktionen."};
// A full sentence with no placeholder. Every translation keeps the program name unchanged.
const TLanguageStrings ChartManagerNotExecuted = {
    "MRC Manager is required for this operation, but it could not be executed.",
    /*nl*/ "MRC Manager is nodig voor deze bewerking, maar kon niet worden uitgevoerd.",
    /*de*/ "MRC Manager wird f\u00FCr diesen Vorgang ben\u00F6tigt, konnte aber nicht ausgef\u00FChrt werden.",
    /*fr*/ "MRC Manager est n\u00E9cessaire pour cette op\u00E9ration, mais n'a pas pu \u00EAtre ex\u00E9cut\u00E9.",
    /*es*/ "", /*it*/ "MRC Manager \u00E8 necessario per questa operazione, ma non \u00E8 stato possibile eseguirlo.",
    /*da*/ "MRC Manager kr\u00E6ves til denne handling, men kunne ikke udf\u00F8res.",
    /*sv*/ "MRC Manager kr\u00E4vs f\u00F6r den h\u00E4r \u00E5tg\u00E4rden, men kunde inte k\u00F6ras."};
// Ends with a colon, so a list of the refused updates follows. It states the affected charts stay
// unchanged and in use, and the update waits for the next one.
const TLanguageStrings ChartUpdateNotApplied = {
    "MRC Manager refused a chart update; the charts it was meant for are unchanged and stay in use, and the update waits for the next chart update:",
    /*nl*/ "MRC Manager weigerde een kaartupdate; de kaarten waarvoor die bedoeld was, zijn ongewijzigd en blijven in gebruik, en de update wacht op de volgende kaartupdate:",
    /*de*/ "MRC Manager hat ein Kartenupdate abgelehnt; die Karten, f\u00FCr die es bestimmt war, sind unver\u00E4ndert und bleiben in Gebrauch, und das Update wartet auf die n\u00E4chste Kartenaktualisierung:",
    /*fr*/ "MRC Manager a refus\u00E9 une mise \u00E0 jour des cartes ; les cartes concern\u00E9es sont inchang\u00E9es et restent en service, et la mise \u00E0 jour attend la prochaine mise \u00E0 jour des cartes :",
    /*es*/ "", /*it*/ "MRC Manager ha rifiutato un aggiornamento delle carte; le carte a cui era destinato sono invariate e restano in uso, e l'aggiornamento attende il prossimo aggiornamento delle carte:",
    /*da*/ "MRC Manager afviste en kortopdatering; de kort, den var til, er u\u00E6ndrede og forbliver i brug, og opdateringen venter p\u00E5 den n\u00E6ste kortopdatering:",
    /*sv*/ "MRC Manager avvisade en kortuppdatering; korten den var avsedd f\u00F6r \u00E4r of\u00F6r\u00E4ndrade och anv\u00E4nds fortfarande, och uppdateringen v\u00E4ntar p\u00E5 n\u00E4sta kortuppdatering:"};
// Two sentences and no placeholder. The second states each chart set is either as before or wholly
// updated, never partly.
const TLanguageStrings ChartManagerEnded = {
    "MRC Manager ended before it finished. Each chart set is either as it was or wholly updated.",
    /*nl*/ "MRC Manager stopte voordat het klaar was. Elke kaartset is zoals hij was of geheel bijgewerkt.",
    /*de*/ "MRC Manager wurde vor dem Abschluss beendet. Jeder Kartensatz ist wie zuvor oder ganz aktualisiert.",
    /*fr*/ "MRC Manager s'est arr\u00EAt\u00E9 avant d'avoir fini. Chaque jeu de cartes est tel qu'avant ou enti\u00E8rement mis \u00E0 jour.",
    /*es*/ "", /*it*/ "MRC Manager si \u00E8 chiuso prima di finire. Ogni set di carte \u00E8 come prima o interamente aggiornato.",
    /*da*/ "MRC Manager sluttede, f\u00F8r den var f\u00E6rdig. Hvert korts\u00E6t er som f\u00F8r eller helt opdateret.",
    /*sv*/ "MRC Manager avslutades innan det var klart. Varje kortupps\u00E4ttning \u00E4r som f\u00F6rut eller helt uppdaterad."};
// The update program's counterpart of ChartManagerRunning, with its name kept unchanged in every
// language.
const TLanguageStrings UpdateServiceRunning = {
    "Korvane Update Service is already running.", /*nl*/ "Korvane Update Service is al actief.",
    /*de*/ "Korvane Update Service l\u00E4uft bereits.",
    /*fr*/ "Korvane Update Service est d\u00E9j\u00E0 en cours d'ex\u00E9cution.", /*es*/ "",
    /*it*/ "Korvane Update Service \u00E8 gi\u00E0 in esecuzione.",
    /*da*/ "Korvane Update Service k\u00F8rer allerede.", /*sv*/ "Korvane Update Service k\u00F6rs redan."};
// Counterpart of ChartManagerClose for the update program, with the same request and no
// placeholder.
const TLanguageStrings UpdateServiceClose = {
    "Please close Korvane Update Service before using this function.",
    /*nl*/ "Sluit Korvane Update Service voordat u deze functie gebruikt.",
    /*de*/ "Bitte schlie\u00DFen Sie Korvane Update Service, bevor Sie diese Funktion verwenden.",
    /*fr*/ "Veuillez fermer Korvane Update Service avant d'utiliser cette fonction.", /*es*/ "",
    /*it*/ "Chiudere Korvane Update Service prima di usare questa funzione.",
    /*da*/ "Luk Korvane Update Service, f\u00F8r du bruger denne funktion.",
    /*sv*/ "St\u00E4ng Korvane Update Service innan du anv\u00E4nder den h\u00E4r funktionen."};
// Counterpart of ChartManagerNotExecuted, in the same shape with no placeholder.
const TLanguageStrings UpdateServiceNotExecuted = {
    "Korvane Update Service is required for this operation, but it could not be executed.",
    /*nl*/ "Korvane Update Service is nodig voor deze bewerking, maar kon niet worden uitgevoerd.",
    /*de*/ "Korvane Update Service wird f\u00FCr diesen Vorgang ben\u00F6tigt, konnte aber nicht ausgef\u00FChrt werden.",
    /*fr*/ "Korvane Update Service est n\u00E9cessaire pour cette op\u00E9ration, mais n'a pas pu \u00EAtre ex\u00E9cut\u00E9.",
    /*es*/ "", /*it*/ "Korvane Update Service \u00E8 necessario per questa operazione, ma non \u00E8 stato possibile eseguirlo.",
    /*da*/ "Korvane Update Service kr\u00E6ves til denne handling, men kunne ikke udf\u00F8res.",
    /*sv*/ "Korvane Update Service kr\u00E4vs f\u00F6r den h\u00E4r \u00E5tg\u00E4rden, men kunde inte k\u00F6ras."};
// Ends with a colon for a list to follow. It names the help or the waterway network as what stays
// unchanged.
const TLanguageStrings UpdateNotApplied = {
    "Korvane Update Service refused an update; the help or the waterway network it was meant for is unchanged and stays in use:",
    /*nl*/ "Korvane Update Service weigerde een update; de help of het vaarwegennetwerk waarvoor die bedoeld was, is ongewijzigd en blijft in gebruik:",
    /*de*/ "Korvane Update Service hat ein Update abgelehnt; die Hilfe oder das Wasserstra\u00DFennetz, f\u00FCr das es bestimmt war, ist unver\u00E4ndert und bleibt in Gebrauch:",
    /*fr*/ "Korvane Update Service a refus\u00E9 une mise \u00E0 jour ; l'aide ou le r\u00E9seau fluvial concern\u00E9 est inchang\u00E9 et reste en service :",
    /*es*/ "", /*it*/ "Korvane Update Service ha rifiutato un aggiornamento; la guida o la rete idroviaria a cui era destinato \u00E8 invariata e resta in uso:",
    /*da*/ "Korvane Update Service afviste en opdatering; hj\u00E6lpen eller vandvejsnettet, den var til, er u\u00E6ndret og forbliver i brug:",
    /*sv*/ "Korvane Update Service avvisade en uppdatering; hj\u00E4lpen eller vattenv\u00E4gsn\u00E4tet den var avsedd f\u00F6r \u00E4r of\u00F6r\u00E4ndrat och anv\u00E4nds fortfarande:"};
// Two sentences and no placeholder. It states that the help and the network are each either as
// before or wholly updated.
const TLanguageStrings UpdateServiceEnded = {
    "Korvane Update Service ended before it finished. The help and the waterway network are each either as they were or wholly updated.",
    /*nl*/ "Korvane Update Service stopte voordat het klaar was. De help en het vaarwegennetwerk zijn elk zoals ze waren of geheel bijgewerkt.",
    /*de*/ "Korvane Update Service wurde vor dem Abschluss beendet. Die Hilfe und das Wasserstra\u00DFennetz sind jeweils wie zuvor oder ganz aktualisiert.",
    /*fr*/ "Korvane Update Service s'est arr\u00EAt\u00E9 avant d'avoir fini. L'aide et le r\u00E9seau fluvial sont chacun tels qu'avant ou enti\u00E8rement mis \u00E0 jour.",
    /*es*/ "", /*it*/ "Korvane Update Service si \u00E8 chiuso prima di finire. La guida e la rete idroviaria sono ciascuna come prima o interamente aggiornate.",
    /*da*/ "Korvane Update Service sluttede, f\u00F8r den var f\u00E6rdig. Hj\u00E6lpen og vandvejsnettet er hver som f\u00F8r eller helt opdateret.",
    /*sv*/ "Korvane Update Service avslutades innan det var klart. Hj\u00E4lpen och vattenv\u00E4gsn\u00E4tet \u00E4r vart och ett som f\u00F6rut eller helt uppdaterat."};
// %1 appears twice. A one-argument QString::arg replaces every %1, so a single program name fills
// both places.
const TLanguageStrings CompanionStoppedAtEnd = {
    "The last run of the program ended while %1 was running, and %1 was stopped with it before it finished. The help, the waterway network and each chart set are either as they were or wholly updated.",
    /*nl*/ "De vorige keer werd het programma afgesloten terwijl %1 actief was, en %1 werd daarbij gestopt voordat het klaar was. De help, het vaarwegennetwerk en elke kaartset zijn zoals ze waren of geheel bijgewerkt.",
    /*de*/ "Der letzte Lauf des Programms endete, w\u00E4hrend %1 lief, und %1 wurde dabei vor dem Abschluss beendet. Die Hilfe, das Wasserstra\u00DFennetz und jeder Kartensatz sind wie zuvor oder ganz aktualisiert.",
    /*fr*/ "La derni\u00E8re ex\u00E9cution du programme s'est termin\u00E9e pendant que %1 fonctionnait, et %1 a \u00E9t\u00E9 arr\u00EAt\u00E9 avant d'avoir fini. L'aide, le r\u00E9seau fluvial et chaque jeu de cartes sont tels qu'avant ou enti\u00E8rement mis \u00E0 jour.",
    /*es*/ "",
    /*it*/ "L'ultima esecuzione del programma si \u00E8 conclusa mentre %1 era in esecuzione, e %1 \u00E8 stato fermato prima di finire. La guida, la rete idroviaria e ogni set di carte sono come prima o interamente aggiornati.",
    /*da*/ "Programmets sidste k\u00F8rsel sluttede, mens %1 k\u00F8rte, og %1 blev stoppet, f\u00F8r den var f\u00E6rdig. Hj\u00E6lpen, vandvejsnettet og hvert korts\u00E6t er som f\u00F8r eller helt opdateret.",
    /*sv*/ "Programmets senaste k\u00F6rning avslutades medan %1 k\u00F6rdes, och %1 stoppades innan det var klart. Hj\u00E4lpen, vattenv\u00E4gsn\u00E4tet och varje kortupps\u00E4ttning \u00E4r som f\u00F6rut eller helt uppdaterade."};
// Same two-%1 form as CompanionStoppedAtEnd, for a run that did not end in order. Spanish is
// filled in here, and every translation keeps both markers.
const TLanguageStrings CompanionEndedWithCrash = {
    "The last run of the program did not end in order while %1 was running. %1 was ended with it unless it had finished by then. The help, the waterway network and each chart set are either as they were or wholly updated.",
    /*nl*/ "De vorige keer werd het programma niet netjes afgesloten terwijl %1 actief was. %1 werd daarbij be\u00EBindigd, tenzij het al klaar was. De help, het vaarwegennetwerk en elke kaartset zijn zoals ze waren of geheel bijgewerkt.",
    /*de*/ "Der letzte Lauf des Programms endete nicht ordnungsgem\u00E4\u00DF, w\u00E4hrend %1 lief. %1 wurde mit ihm beendet, sofern es nicht schon fertig war. Die Hilfe, das Wasserstra\u00DFennetz und jeder Kartensatz sind wie zuvor oder ganz aktualisiert.",
    /*fr*/ "La derni\u00E8re ex\u00E9cution du programme ne s'est pas termin\u00E9e normalement pendant que %1 fonctionnait. %1 a \u00E9t\u00E9 arr\u00EAt\u00E9 avec lui, sauf s'il avait d\u00E9j\u00E0 fini. L'aide, le r\u00E9seau fluvial et chaque jeu de cartes sont tels qu'avant ou enti\u00E8rement mis \u00E0 jour.",
    /*es*/ "La \u00FAltima ejecuci\u00F3n del programa no termin\u00F3 correctamente mientras %1 estaba en marcha. %1 se detuvo con ella, salvo que ya hubiera terminado. La ayuda, la red de v\u00EDas navegables y cada juego de cartas est\u00E1n como estaban o totalmente actualizados.",
    /*it*/ "L'ultima esecuzione del programma non si \u00E8 chiusa regolarmente mentre %1 era in esecuzione. %1 \u00E8 stato fermato con essa, a meno che non avesse gi\u00E0 finito. La guida, la rete idroviaria e ogni set di carte sono come prima o interamente aggiornati.",
    /*da*/ "Programmets sidste k\u00F8rsel sluttede ikke korrekt, mens %1 k\u00F8rte. %1 blev stoppet med det, medmindre den allerede var f\u00E6rdig. Hj\u00E6lpen, vandvejsnettet og hvert korts\u00E6t er som f\u00F8r eller helt opdateret.",
    /*sv*/ "Programmets senaste k\u00F6rning avslutades inte korrekt medan %1 k\u00F6rdes. %1 stoppades med den, om det inte redan var klart. Hj\u00E4lpen, vattenv\u00E4gsn\u00E4tet och varje kortupps\u00E4ttning \u00E4r som f\u00F6rut eller helt uppdaterade."};
// %1, a program name, begins the sentence in every language, so the name is inserted as it stands.
const TLanguageStrings CompanionCancelled = {
    "%1 was cancelled.", /*nl*/ "%1 is geannuleerd.", /*de*/ "%1 wurde abgebrochen.",
    /*fr*/ "%1 a \u00E9t\u00E9 annul\u00E9.", /*es*/ "%1 se ha cancelado.", /*it*/ "%1 \u00E8 stato annullato.",
    /*da*/ "%1 blev annulleret.", /*sv*/ "%1 avbr\u00F6ts."};
// A warning with no placeholder and two sentences. Every translation keeps the exclamation and the
// pointer to the chart manager.
const TLanguageStrings OutdatedCharts = {
    "Attention! You may be navigating on outdated maps. Check the chart manager.",
    /*nl*/ "Let op! U navigeert mogelijk op verouderde kaarten. Controleer de kaartbeheerder.",
    /*de*/ "Achtung! Sie navigieren m\u00F6glicherweise mit veralteten Karten. Pr\u00FCfen Sie die Kartenverwaltung.",
    /*fr*/ "Attention ! Vous naviguez peut-\u00EAtre sur des cartes p\u00E9rim\u00E9es. V\u00E9rifiez le gestionnaire de cartes.",
    /*es*/ "", /*it*/ "Attenzione! Potreste navigare con carte non aggiornate. Controllate il gestore delle carte.",
    /*da*/ "Bem\u00E6rk! Du navigerer muligvis med for\u00E6ldede kort. Kontroll\u00E9r korth\u00E5ndteringen.",
    /*sv*/ "Observera! Du kanske navigerar med f\u00F6r\u00E5ldrade kort. Kontrollera korthanteraren."};
// %1 is the quoted route name. From this text to the end of the table every language, Spanish
// included, is filled in.
const TLanguageStrings FollowingEndedByReload = {
    "The charts have been loaded again, but route \"%1\" could not be followed further. Route following has stopped.",
    /*nl*/ "De kaarten zijn opnieuw geladen, maar route \"%1\" kon niet verder worden gevolgd. Het volgen van de route is gestopt.",
    /*de*/ "Die Karten wurden neu geladen, aber der Route \"%1\" konnte nicht weiter gefolgt werden. Die Routenf\u00FChrung wurde beendet.",
    /*fr*/ "Les cartes ont \u00E9t\u00E9 recharg\u00E9es, mais la route \"%1\" n'a pas pu \u00EAtre suivie plus loin. Le suivi de route est arr\u00EAt\u00E9.",
    /*es*/ "Las cartas se han vuelto a cargar, pero la ruta \"%1\" no se ha podido seguir. El seguimiento de la ruta se ha detenido.",
    /*it*/ "Le carte sono state ricaricate, ma non \u00E8 stato possibile continuare a seguire la rotta \"%1\". Il seguimento della rotta \u00E8 terminato.",
    /*da*/ "S\u00F8kortene er indl\u00E6st igen, men ruten \"%1\" kunne ikke f\u00F8lges videre. Rutef\u00F8lgningen er stoppet.",
    /*sv*/ "Sj\u00F6korten har l\u00E4sts in igen, men rutten \"%1\" kunde inte f\u00F6ljas vidare. Ruttf\u00F6ljningen har stoppats."};

// %1 is the quoted route name. It states the route was removed with its points, since it existed
// only to be followed.
const TLanguageStrings RouteWentWithFollowing = {
    "Route following has stopped. Route \"%1\" was made only to be followed and has been removed with its points.",
    /*nl*/ "Het volgen van de route is gestopt. Route \"%1\" was alleen gemaakt om te volgen en is met haar punten verwijderd.",
    /*de*/ "Die Routenf\u00FChrung wurde beendet. Die Route \"%1\" war nur zum Folgen angelegt und wurde mit ihren Punkten entfernt.",
    /*fr*/ "Le suivi de route est arr\u00EAt\u00E9. La route \"%1\" n'avait \u00E9t\u00E9 cr\u00E9\u00E9e que pour \u00EAtre suivie et a \u00E9t\u00E9 supprim\u00E9e avec ses points.",
    /*es*/ "El seguimiento de la ruta se ha detenido. La ruta \"%1\" se cre\u00F3 solo para seguirla y se ha eliminado con sus puntos.",
    /*it*/ "Il seguimento della rotta \u00E8 terminato. La rotta \"%1\" era stata creata solo per essere seguita ed \u00E8 stata eliminata con i suoi punti.",
    /*da*/ "Rutef\u00F8lgningen er stoppet. Ruten \"%1\" var kun oprettet for at blive fulgt og er fjernet med sine punkter.",
    /*sv*/ "Ruttf\u00F6ljningen har stoppats. Rutten \"%1\" skapades bara f\u00F6r att f\u00F6ljas och har tagits bort med sina punkter."};

// The name of a route that has none, as the route table lists it.
const TLanguageStrings RouteNoName = {
    "<none>",
    /*nl*/ "<geen>",
    /*de*/ "<keiner>",
    /*fr*/ "<aucun>",
    /*es*/ "<ninguno>",
    /*it*/ "<nessuno>",
    /*da*/ "<ingen>",
    /*sv*/ "<inget>"};

// %1 is the followed route's name. This text gives deleted points as the reason;
// FollowingEndedRouteDeleted covers a deleted route.
const TLanguageStrings FollowingEndedPointsDeleted = {
    "Route following has stopped because points of the followed route \"%1\" were deleted.",
    /*nl*/ "Het volgen van de route is gestopt omdat punten van de gevolgde route \"%1\" zijn verwijderd.",
    /*de*/ "Die Routenf\u00FChrung wurde beendet, weil Punkte der gefolgten Route \"%1\" gel\u00F6scht wurden.",
    /*fr*/ "Le suivi de route est arr\u00EAt\u00E9 car des points de la route suivie \"%1\" ont \u00E9t\u00E9 supprim\u00E9s.",
    /*es*/ "El seguimiento de la ruta se ha detenido porque se han eliminado puntos de la ruta seguida \"%1\".",
    /*it*/ "Il seguimento della rotta \u00E8 terminato perch\u00E9 sono stati eliminati punti della rotta seguita \"%1\".",
    /*da*/ "Rutef\u00F8lgningen er stoppet, fordi punkter p\u00E5 den fulgte rute \"%1\" er slettet.",
    /*sv*/ "Ruttf\u00F6ljningen har stoppats eftersom punkter p\u00E5 den f\u00F6ljda rutten \"%1\" har tagits bort."};

// %1 is the name of the deleted route, quoted, with the reason in a "because" clause like its
// neighbour.
const TLanguageStrings FollowingEndedRouteDeleted = {
    "Route following has stopped because the followed route \"%1\" was deleted.",
    /*nl*/ "Het volgen van de route is gestopt omdat de gevolgde route \"%1\" is verwijderd.",
    /*de*/ "Die Routenf\u00FChrung wurde beendet, weil die gefolgte Route \"%1\" gel\u00F6scht wurde.",
    /*fr*/ "Le suivi de route est arr\u00EAt\u00E9 car la route suivie \"%1\" a \u00E9t\u00E9 supprim\u00E9e.",
    /*es*/ "El seguimiento de la ruta se ha detenido porque se ha eliminado la ruta seguida \"%1\".",
    /*it*/ "Il seguimento della rotta \u00E8 terminato perch\u00E9 la rotta seguita \"%1\" \u00E8 stata eliminata.",
    /*da*/ "Rutef\u00F8lgningen er stoppet, fordi den fulgte rute \"%1\" er slettet.",
    /*sv*/ "Ruttf\u00F6ljningen har stoppats eftersom den f\u00F6ljda rutten \"%1\" har tagits bort."};

// %1 is the route name. It tells that the route's end was reached while a question was open and
// that nothing was deleted.
const TLanguageStrings FollowingEndedWhileAsked = {
    "The ship reached the end of route \"%1\" while the question was open. Route following has stopped, and nothing was deleted.",
    /*nl*/ "Het schip heeft het einde van route \"%1\" bereikt terwijl de vraag openstond. Het volgen van de route is gestopt en er is niets verwijderd.",
    /*de*/ "Das Schiff hat das Ende der Route \"%1\" erreicht, w\u00E4hrend die Frage offen war. Die Routenf\u00FChrung wurde beendet, und es wurde nichts gel\u00F6scht.",
    /*fr*/ "Le bateau a atteint la fin de la route \"%1\" pendant que la question \u00E9tait ouverte. Le suivi de route est arr\u00EAt\u00E9 et rien n'a \u00E9t\u00E9 supprim\u00E9.",
    /*es*/ "El barco ha llegado al final de la ruta \"%1\" mientras la pregunta estaba abierta. El seguimiento de la ruta se ha detenido y no se ha eliminado nada.",
    /*it*/ "La barca ha raggiunto la fine della rotta \"%1\" mentre la domanda era aperta. Il seguimento della rotta \u00E8 terminato e non \u00E8 stato eliminato nulla.",
    /*da*/ "Skibet n\u00E5ede enden af ruten \"%1\", mens sp\u00F8rgsm\u00E5let var \u00E5bent. Rutef\u00F8lgningen er stoppet, og intet er slettet.",
    /*sv*/ "B\u00E5ten n\u00E5dde slutet av rutten \"%1\" medan fr\u00E5gan var \u00F6ppen. Ruttf\u00F6ljningen har stoppats och inget har tagits bort."};

}  // namespace NavEnvText
