#include "navenv/RecordingTexts.h"

// One table per text: English, Dutch, German, French, Spanish (empty: English is shown),
// Italian, Danish, Swedish. Keep "%1", "%2" and "%3" in every language.
namespace RecordingText {

const TLanguageStrings CloseWaitingHeading = {
    "These recorded tracks are not saved yet; their newest points are only in memory:",
    /*nl*/
    "Deze opgenomen sporen zijn nog niet opgeslagen; hun nieuwste punten staan alleen in "
    "het geheugen:",
    /*de*/
    "Diese aufgezeichneten Tracks sind noch nicht gespeichert; ihre neuesten Punkte sind "
    "nur im Speicher:",
    /*fr*/
    "Ces traces enregistr\u00E9es ne sont pas encore sauvegard\u00E9es ; leurs derniers "
    "points ne sont qu'en m\u00E9moire :",
    /*es*/ "",
    /*it*/
    "Queste tracce registrate non sono ancora salvate; i loro punti pi\u00F9 recenti sono "
    "solo in memoria:",
    /*da*/
    "Disse optagne spor er endnu ikke gemt; deres nyeste punkter findes kun i hukommelsen:",
    /*sv*/
    "Dessa inspelade sp\u00E5r \u00E4r inte sparade \u00E4nnu; deras senaste punkter finns "
    "bara i minnet:"};
const TLanguageStrings CloseWaitingKept = {
    "If you close now, each is saved in its folder if that is back by then, or else kept "
    "in a rescue copy in \"%1\" and saved in its folder at a later start.",
    /*nl*/
    "Als u nu afsluit, wordt elk spoor in zijn map opgeslagen als die er dan weer is, en "
    "anders als reservekopie bewaard in \"%1\" en bij een latere start in zijn map "
    "opgeslagen.",
    /*de*/
    "Wenn Sie jetzt beenden, wird jeder Track in seinem Ordner gespeichert, falls dieser "
    "bis dahin wieder da ist, und sonst als Rettungskopie in \"%1\" aufbewahrt und bei "
    "einem sp\u00E4teren Start in seinem Ordner gespeichert.",
    /*fr*/
    "Si vous fermez maintenant, chaque trace est sauvegard\u00E9e dans son dossier s'il "
    "est de retour d'ici l\u00E0, sinon elle est conserv\u00E9e dans une copie de secours "
    "dans \"%1\" et sauvegard\u00E9e dans son dossier lors d'un d\u00E9marrage "
    "ult\u00E9rieur.",
    /*es*/ "",
    /*it*/
    "Se chiude ora, ogni traccia viene salvata nella sua cartella se nel frattempo \u00E8 "
    "di nuovo disponibile, altrimenti viene conservata in una copia di salvataggio in "
    "\"%1\" e salvata nella sua cartella a un avvio successivo.",
    /*da*/
    "Hvis du lukker nu, gemmes hvert spor i sin mappe, hvis den er tilbage til den tid, og "
    "ellers opbevares det i en redningskopi i \"%1\" og gemmes i sin mappe ved en senere "
    "start.",
    /*sv*/
    "Om du st\u00E4nger nu sparas varje sp\u00E5r i sin mapp om den finns igen d\u00E5, "
    "annars beh\u00E5lls det i en r\u00E4ddningskopia i \"%1\" och sparas i sin mapp vid "
    "en senare start."};
const TLanguageStrings CloseWaitingLost = {
    "If you close now, they cannot be kept: there is no folder for a rescue copy, and "
    "their unsaved points are lost.",
    /*nl*/
    "Als u nu afsluit, kunnen ze niet worden bewaard: er is geen map voor een "
    "reservekopie, en hun niet-opgeslagen punten gaan verloren.",
    /*de*/
    "Wenn Sie jetzt beenden, k\u00F6nnen sie nicht aufbewahrt werden: Es gibt keinen "
    "Ordner f\u00FCr eine Rettungskopie, und ihre nicht gespeicherten Punkte gehen "
    "verloren.",
    /*fr*/
    "Si vous fermez maintenant, elles ne peuvent pas \u00EAtre conserv\u00E9es : il n'y a "
    "aucun dossier pour une copie de secours, et leurs points non sauvegard\u00E9s sont "
    "perdus.",
    /*es*/ "",
    /*it*/
    "Se chiude ora, non possono essere conservate: non c'\u00E8 nessuna cartella per una "
    "copia di salvataggio e i loro punti non salvati vanno persi.",
    /*da*/
    "Hvis du lukker nu, kan de ikke opbevares: der er ingen mappe til en redningskopi, og "
    "deres ikke-gemte punkter g\u00E5r tabt.",
    /*sv*/
    "Om du st\u00E4nger nu kan de inte beh\u00E5llas: det finns ingen mapp f\u00F6r en "
    "r\u00E4ddningskopia, och deras osparade punkter g\u00E5r f\u00F6rlorade."};
const TLanguageStrings CloseWaitingHeadingOne = {
    "This recorded track is not saved yet; its newest points are only in memory:",
    /*nl*/
    "Dit opgenomen spoor is nog niet opgeslagen; de nieuwste punten staan alleen in het "
    "geheugen:",
    /*de*/
    "Dieser aufgezeichnete Track ist noch nicht gespeichert; seine neuesten Punkte sind nur "
    "im Speicher:",
    /*fr*/
    "Cette trace enregistr\u00E9e n'est pas encore sauvegard\u00E9e ; ses derniers points "
    "ne sont qu'en m\u00E9moire :",
    /*es*/ "",
    /*it*/
    "Questa traccia registrata non \u00E8 ancora salvata; i suoi punti pi\u00F9 recenti "
    "sono solo in memoria:",
    /*da*/
    "Dette optagne spor er endnu ikke gemt; dets nyeste punkter findes kun i hukommelsen:",
    /*sv*/
    "Detta inspelade sp\u00E5r \u00E4r inte sparat \u00E4nnu; dess senaste punkter finns "
    "bara i minnet:"};
const TLanguageStrings CloseWaitingCopiedHeading = {
    "These recorded tracks are not saved in their folders yet; their newest points are "
    "kept in memory and in rescue copies:",
    /*nl*/
    "Deze opgenomen sporen zijn nog niet in hun map opgeslagen; hun nieuwste punten staan "
    "in het geheugen en in reservekopie\u00EBn:",
    /*de*/
    "Diese aufgezeichneten Tracks sind noch nicht in ihren Ordnern gespeichert; ihre "
    "neuesten Punkte sind im Speicher und in Rettungskopien:",
    /*fr*/
    "Ces traces enregistr\u00E9es ne sont pas encore sauvegard\u00E9es dans leurs "
    "dossiers ; leurs derniers points sont en m\u00E9moire et dans des copies de secours :",
    /*es*/
    "Estas trazas grabadas a\u00FAn no est\u00E1n guardadas en sus carpetas; sus puntos "
    "m\u00E1s recientes est\u00E1n en memoria y en copias de rescate:",
    /*it*/
    "Queste tracce registrate non sono ancora salvate nelle loro cartelle; i loro punti "
    "pi\u00F9 recenti sono in memoria e in copie di salvataggio:",
    /*da*/
    "Disse optagne spor er endnu ikke gemt i deres mapper; deres nyeste punkter findes i "
    "hukommelsen og i redningskopier:",
    /*sv*/
    "Dessa inspelade sp\u00E5r \u00E4r inte sparade i sina mappar \u00E4nnu; deras "
    "senaste punkter finns i minnet och i r\u00E4ddningskopior:"};
const TLanguageStrings CloseWaitingCopiedHeadingOne = {
    "This recorded track is not saved in its folder yet; its newest points are kept in "
    "memory and in a rescue copy:",
    /*nl*/
    "Dit opgenomen spoor is nog niet in zijn map opgeslagen; de nieuwste punten staan in "
    "het geheugen en in een reservekopie:",
    /*de*/
    "Dieser aufgezeichnete Track ist noch nicht in seinem Ordner gespeichert; seine "
    "neuesten Punkte sind im Speicher und in einer Rettungskopie:",
    /*fr*/
    "Cette trace enregistr\u00E9e n'est pas encore sauvegard\u00E9e dans son dossier ; "
    "ses derniers points sont en m\u00E9moire et dans une copie de secours :",
    /*es*/
    "Esta traza grabada a\u00FAn no est\u00E1 guardada en su carpeta; sus puntos "
    "m\u00E1s recientes est\u00E1n en memoria y en una copia de rescate:",
    /*it*/
    "Questa traccia registrata non \u00E8 ancora salvata nella sua cartella; i suoi punti "
    "pi\u00F9 recenti sono in memoria e in una copia di salvataggio:",
    /*da*/
    "Dette optagne spor er endnu ikke gemt i sin mappe; dets nyeste punkter findes i "
    "hukommelsen og i en redningskopi:",
    /*sv*/
    "Detta inspelade sp\u00E5r \u00E4r inte sparat i sin mapp \u00E4nnu; dess senaste "
    "punkter finns i minnet och i en r\u00E4ddningskopia:"};
const TLanguageStrings CloseWaitingKeptOne = {
    "If you close now, it is saved in its folder if that is back by then, or else kept in "
    "a rescue copy in \"%1\" and saved in its folder at a later start.",
    /*nl*/
    "Als u nu afsluit, wordt het in zijn map opgeslagen als die er dan weer is, en anders "
    "als reservekopie bewaard in \"%1\" en bij een latere start in zijn map opgeslagen.",
    /*de*/
    "Wenn Sie jetzt beenden, wird er in seinem Ordner gespeichert, falls dieser bis dahin "
    "wieder da ist, und sonst als Rettungskopie in \"%1\" aufbewahrt und bei einem "
    "sp\u00E4teren Start in seinem Ordner gespeichert.",
    /*fr*/
    "Si vous fermez maintenant, elle est sauvegard\u00E9e dans son dossier s'il est de "
    "retour d'ici l\u00E0, sinon elle est conserv\u00E9e dans une copie de secours dans "
    "\"%1\" et sauvegard\u00E9e dans son dossier lors d'un d\u00E9marrage "
    "ult\u00E9rieur.",
    /*es*/ "",
    /*it*/
    "Se chiude ora, viene salvata nella sua cartella se nel frattempo \u00E8 di nuovo "
    "disponibile, altrimenti viene conservata in una copia di salvataggio in \"%1\" e "
    "salvata nella sua cartella a un avvio successivo.",
    /*da*/
    "Hvis du lukker nu, gemmes det i sin mappe, hvis den er tilbage til den tid, og ellers "
    "opbevares det i en redningskopi i \"%1\" og gemmes i sin mappe ved en senere start.",
    /*sv*/
    "Om du st\u00E4nger nu sparas det i sin mapp om den finns igen d\u00E5, annars "
    "beh\u00E5lls det i en r\u00E4ddningskopia i \"%1\" och sparas i sin mapp vid en "
    "senare start."};
const TLanguageStrings CloseWaitingLostOne = {
    "If you close now, it cannot be kept: there is no folder for a rescue copy, and its "
    "unsaved points are lost.",
    /*nl*/
    "Als u nu afsluit, kan het niet worden bewaard: er is geen map voor een reservekopie, "
    "en de niet-opgeslagen punten gaan verloren.",
    /*de*/
    "Wenn Sie jetzt beenden, kann er nicht aufbewahrt werden: Es gibt keinen Ordner "
    "f\u00FCr eine Rettungskopie, und seine nicht gespeicherten Punkte gehen verloren.",
    /*fr*/
    "Si vous fermez maintenant, elle ne peut pas \u00EAtre conserv\u00E9e : il n'y a "
    "aucun dossier pour une copie de secours, et ses points non sauvegard\u00E9s sont "
    "perdus.",
    /*es*/ "",
    /*it*/
    "Se chiude ora, non pu\u00F2 essere conservata: non c'\u00E8 nessuna cartella per una "
    "copia di salvataggio e i suoi punti non salvati vanno persi.",
    /*da*/
    "Hvis du lukker nu, kan det ikke opbevares: der er ingen mappe til en redningskopi, og "
    "dets ikke-gemte punkter g\u00E5r tabt.",
    /*sv*/
    "Om du st\u00E4nger nu kan det inte beh\u00E5llas: det finns ingen mapp f\u00F6r en "
    "r\u00E4ddningskopia, och dess osparade punkter g\u00E5r f\u00F6rlorade."};
const TLanguageStrings CloseWaitingEach = {
    "If you close now, each is saved in its folder if that is back by then, or else:",
    /*nl*/
    "Als u nu afsluit, wordt elk spoor in zijn map opgeslagen als die er dan weer is, en "
    "anders:",
    /*de*/
    "Wenn Sie jetzt beenden, wird jeder Track in seinem Ordner gespeichert, falls dieser "
    "bis dahin wieder da ist, und sonst:",
    /*fr*/
    "Si vous fermez maintenant, chaque trace est sauvegard\u00E9e dans son dossier s'il "
    "est de retour d'ici l\u00E0, sinon :",
    /*es*/ "",
    /*it*/
    "Se chiude ora, ogni traccia viene salvata nella sua cartella se nel frattempo \u00E8 "
    "di nuovo disponibile, altrimenti:",
    /*da*/
    "Hvis du lukker nu, gemmes hvert spor i sin mappe, hvis den er tilbage til den tid, og "
    "ellers:",
    /*sv*/
    "Om du st\u00E4nger nu sparas varje sp\u00E5r i sin mapp om den finns igen d\u00E5, "
    "annars:"};
const TLanguageStrings CloseWaitingEachKept = {
    "\"%1\" is kept in its rescue copy in \"%2\" and saved in its folder at a later start.",
    /*nl*/
    "\"%1\" wordt bewaard in zijn reservekopie in \"%2\" en bij een latere start in zijn "
    "map opgeslagen.",
    /*de*/
    "\"%1\" wird in seiner Rettungskopie in \"%2\" aufbewahrt und bei einem "
    "sp\u00E4teren Start in seinem Ordner gespeichert.",
    /*fr*/
    "\"%1\" est conserv\u00E9e dans sa copie de secours dans \"%2\" et "
    "sauvegard\u00E9e dans son dossier lors d'un d\u00E9marrage ult\u00E9rieur.",
    /*es*/ "",
    /*it*/
    "\"%1\" viene conservata nella sua copia di salvataggio in \"%2\" e salvata nella "
    "sua cartella a un avvio successivo.",
    /*da*/
    "\"%1\" opbevares i sin redningskopi i \"%2\" og gemmes i sin mappe ved en senere "
    "start.",
    /*sv*/
    "\"%1\" beh\u00E5lls i sin r\u00E4ddningskopia i \"%2\" och sparas i sin mapp vid "
    "en senare start."};
const TLanguageStrings CloseWaitingEachLost = {
    "\"%1\" cannot be kept: no rescue copy of it could be made, and its unsaved points "
    "are lost.",
    /*nl*/
    "\"%1\" kan niet worden bewaard: er kon geen reservekopie van worden gemaakt, en de "
    "niet-opgeslagen punten gaan verloren.",
    /*de*/
    "\"%1\" kann nicht aufbewahrt werden: Es konnte keine Rettungskopie davon angelegt "
    "werden, und seine nicht gespeicherten Punkte gehen verloren.",
    /*fr*/
    "\"%1\" ne peut pas \u00EAtre conserv\u00E9e : aucune copie de secours n'a pu en "
    "\u00EAtre faite, et ses points non sauvegard\u00E9s sont perdus.",
    /*es*/ "",
    /*it*/
    "\"%1\" non pu\u00F2 essere conservata: non \u00E8 stato possibile farne una copia di "
    "salvataggio e i suoi punti non salvati vanno persi.",
    /*da*/
    "\"%1\" kan ikke opbevares: der kunne ikke laves en redningskopi af det, og dets "
    "ikke-gemte punkter g\u00E5r tabt.",
    /*sv*/
    "\"%1\" kan inte beh\u00E5llas: ingen r\u00E4ddningskopia av det kunde g\u00F6ras, "
    "och dess osparade punkter g\u00E5r f\u00F6rlorade."};
const TLanguageStrings KeptNowhere = {
    "The track \"%1\" could not be kept, neither in its folder nor in a rescue copy: %2 "
    "Its unsaved points are lost.",
    /*nl*/
    "Het spoor \"%1\" kon niet worden bewaard, niet in zijn map en niet in een "
    "reservekopie: %2 De niet-opgeslagen punten zijn verloren.",
    /*de*/
    "Der Track \"%1\" konnte weder in seinem Ordner noch in einer Rettungskopie aufbewahrt "
    "werden: %2 Seine nicht gespeicherten Punkte sind verloren.",
    /*fr*/
    "La trace \"%1\" n'a pu \u00EAtre conserv\u00E9e ni dans son dossier ni dans une copie "
    "de secours : %2 Ses points non sauvegard\u00E9s sont perdus.",
    /*es*/ "",
    /*it*/
    "Non \u00E8 stato possibile conservare la traccia \"%1\" n\u00E9 nella sua cartella "
    "n\u00E9 in una copia di salvataggio: %2 I suoi punti non salvati sono persi.",
    /*da*/
    "Sporet \"%1\" kunne hverken opbevares i sin mappe eller i en redningskopi: %2 Dets "
    "ikke-gemte punkter er tabt.",
    /*sv*/
    "Sp\u00E5ret \"%1\" kunde varken beh\u00E5llas i sin mapp eller i en "
    "r\u00E4ddningskopia: %2 Dess osparade punkter har g\u00E5tt f\u00F6rlorade."};
const TLanguageStrings RescueHeading = {
    "When the program last ended, recorded tracks that could not be saved in their folder "
    "were kept in rescue copies:",
    /*nl*/
    "Toen het programma de vorige keer werd afgesloten, zijn opgenomen sporen die niet in "
    "hun map konden worden opgeslagen, als reservekopie bewaard:",
    /*de*/
    "Als das Programm zuletzt beendet wurde, wurden aufgezeichnete Tracks, die nicht in "
    "ihrem Ordner gespeichert werden konnten, als Rettungskopien aufbewahrt:",
    /*fr*/
    "Lors de la derni\u00E8re fermeture du programme, les traces enregistr\u00E9es qui "
    "n'ont pas pu \u00EAtre sauvegard\u00E9es dans leur dossier ont \u00E9t\u00E9 "
    "conserv\u00E9es dans des copies de secours :",
    /*es*/ "",
    /*it*/
    "Alla precedente chiusura del programma, le tracce registrate che non \u00E8 stato "
    "possibile salvare nella loro cartella sono state conservate in copie di salvataggio:",
    /*da*/
    "Da programmet sidst blev lukket, blev optagne spor, der ikke kunne gemmes i deres "
    "mappe, opbevaret i redningskopier:",
    /*sv*/
    "N\u00E4r programmet senast avslutades beh\u00F6lls inspelade sp\u00E5r som inte kunde "
    "sparas i sin mapp i r\u00E4ddningskopior:"};
const TLanguageStrings RescueHeadingOne = {
    "When the program last ended, a recorded track that could not be saved in its folder "
    "was kept in a rescue copy:",
    /*nl*/
    "Toen het programma de vorige keer werd afgesloten, is een opgenomen spoor dat niet in "
    "zijn map kon worden opgeslagen, als reservekopie bewaard:",
    /*de*/
    "Als das Programm zuletzt beendet wurde, wurde ein aufgezeichneter Track, der nicht in "
    "seinem Ordner gespeichert werden konnte, als Rettungskopie aufbewahrt:",
    /*fr*/
    "Lors de la derni\u00E8re fermeture du programme, une trace enregistr\u00E9e qui n'a "
    "pas pu \u00EAtre sauvegard\u00E9e dans son dossier a \u00E9t\u00E9 conserv\u00E9e "
    "dans une copie de secours :",
    /*es*/ "",
    /*it*/
    "Alla precedente chiusura del programma, una traccia registrata che non \u00E8 stato "
    "possibile salvare nella sua cartella \u00E8 stata conservata in una copia di "
    "salvataggio:",
    /*da*/
    "Da programmet sidst blev lukket, blev et optaget spor, der ikke kunne gemmes i sin "
    "mappe, opbevaret i en redningskopi:",
    /*sv*/
    "N\u00E4r programmet senast avslutades beh\u00F6lls ett inspelat sp\u00E5r som inte "
    "kunde sparas i sin mapp i en r\u00E4ddningskopia:"};
const TLanguageStrings RescueWritten = {
    "The track \"%1\" is saved in its folder again, with every point of its rescue copy.",
    /*nl*/
    "Het spoor \"%1\" is weer in zijn map opgeslagen, met alle punten van de reservekopie.",
    /*de*/
    "Der Track \"%1\" ist wieder in seinem Ordner gespeichert, mit allen Punkten seiner "
    "Rettungskopie.",
    /*fr*/
    "La trace \"%1\" est de nouveau sauvegard\u00E9e dans son dossier, avec tous les "
    "points de sa copie de secours.",
    /*es*/ "",
    /*it*/
    "La traccia \"%1\" \u00E8 di nuovo salvata nella sua cartella, con tutti i punti della "
    "sua copia di salvataggio.",
    /*da*/
    "Sporet \"%1\" er gemt i sin mappe igen med alle punkter fra redningskopien.",
    /*sv*/
    "Sp\u00E5ret \"%1\" \u00E4r sparat i sin mapp igen, med alla punkter fr\u00E5n "
    "r\u00E4ddningskopian."};
const TLanguageStrings RescueWrittenBeside = {
    "The track \"%1\" is saved in its folder again, with every point of its rescue copy, "
    "as \"%2\": its own file now holds another track, which is kept as it is.",
    /*nl*/
    "Het spoor \"%1\" is weer in zijn map opgeslagen, met alle punten van de reservekopie, "
    "als \"%2\": zijn eigen bestand bevat nu een ander spoor, dat ongewijzigd blijft.",
    /*de*/
    "Der Track \"%1\" ist wieder in seinem Ordner gespeichert, mit allen Punkten seiner "
    "Rettungskopie, als \"%2\": seine eigene Datei enth\u00E4lt jetzt einen anderen "
    "Track, der unver\u00E4ndert bleibt.",
    /*fr*/
    "La trace \"%1\" est de nouveau sauvegard\u00E9e dans son dossier, avec tous les "
    "points de sa copie de secours, sous \"%2\" : son propre fichier contient "
    "d\u00E9sormais une autre trace, qui est conserv\u00E9e telle quelle.",
    /*es*/ "",
    /*it*/
    "La traccia \"%1\" \u00E8 di nuovo salvata nella sua cartella, con tutti i punti "
    "della sua copia di salvataggio, come \"%2\": il suo file contiene ora un'altra "
    "traccia, che resta cos\u00EC com'\u00E8.",
    /*da*/
    "Sporet \"%1\" er gemt i sin mappe igen med alle punkter fra redningskopien, som "
    "\"%2\": dets egen fil indeholder nu et andet spor, som bevares u\u00E6ndret.",
    /*sv*/
    "Sp\u00E5ret \"%1\" \u00E4r sparat i sin mapp igen, med alla punkter fr\u00E5n "
    "r\u00E4ddningskopian, som \"%2\": dess egen fil inneh\u00E5ller nu ett annat "
    "sp\u00E5r, som beh\u00E5lls som det \u00E4r."};
const TLanguageStrings RescueWaits = {
    "The track \"%1\" stays in the rescue copy \"%2\" until its folder \"%3\" is there "
    "again; it is saved there then.",
    /*nl*/
    "Het spoor \"%1\" blijft in de reservekopie \"%2\" tot zijn map \"%3\" er weer is; het "
    "wordt daar dan opgeslagen.",
    /*de*/
    "Der Track \"%1\" bleibt in der Rettungskopie \"%2\", bis sein Ordner \"%3\" wieder da "
    "ist; dann wird er dort gespeichert.",
    /*fr*/
    "La trace \"%1\" reste dans la copie de secours \"%2\" jusqu'au retour de son dossier "
    "\"%3\" ; elle y est alors sauvegard\u00E9e.",
    /*es*/ "",
    /*it*/
    "La traccia \"%1\" resta nella copia di salvataggio \"%2\" finch\u00E9 la sua cartella "
    "\"%3\" non \u00E8 di nuovo disponibile; allora viene salvata l\u00EC.",
    /*da*/
    "Sporet \"%1\" bliver i redningskopien \"%2\", indtil dets mappe \"%3\" er der igen; "
    "s\u00E5 gemmes det der.",
    /*sv*/
    "Sp\u00E5ret \"%1\" stannar i r\u00E4ddningskopian \"%2\" tills dess mapp \"%3\" finns "
    "igen; d\u00E5 sparas det d\u00E4r."};
const TLanguageStrings RescueWaitsOtherDisk = {
    "The track \"%1\" stays in the rescue copy \"%2\": its folder \"%3\" is now on "
    "another disk than the one it was recorded on. It is saved there once that disk is "
    "back.",
    /*nl*/
    "Het spoor \"%1\" blijft in de reservekopie \"%2\": zijn map \"%3\" staat nu op "
    "een andere schijf dan die waarop het is opgenomen. Het wordt daar opgeslagen zodra "
    "die schijf er weer is.",
    /*de*/
    "Der Track \"%1\" bleibt in der Rettungskopie \"%2\": sein Ordner \"%3\" liegt "
    "jetzt auf einem anderen Datentr\u00E4ger als dem, auf dem er aufgezeichnet wurde. Er "
    "wird dort gespeichert, sobald dieser Datentr\u00E4ger wieder da ist.",
    /*fr*/
    "La trace \"%1\" reste dans la copie de secours \"%2\" : son dossier \"%3\" est "
    "maintenant sur un autre disque que celui o\u00F9 elle a \u00E9t\u00E9 "
    "enregistr\u00E9e. Elle y sera sauvegard\u00E9e d\u00E8s le retour de ce disque.",
    /*es*/ "",
    /*it*/
    "La traccia \"%1\" resta nella copia di salvataggio \"%2\": la sua cartella "
    "\"%3\" si trova ora su un disco diverso da quello su cui \u00E8 stata registrata. "
    "Viene salvata l\u00EC non appena quel disco torna disponibile.",
    /*da*/
    "Sporet \"%1\" bliver i redningskopien \"%2\": dets mappe \"%3\" ligger nu p\u00E5 "
    "en anden disk end den, det blev optaget p\u00E5. Det gemmes der, s\u00E5 snart den "
    "disk er tilbage.",
    /*sv*/
    "Sp\u00E5ret \"%1\" stannar i r\u00E4ddningskopian \"%2\": dess mapp \"%3\" "
    "ligger nu p\u00E5 en annan disk \u00E4n den det spelades in p\u00E5. Det sparas "
    "d\u00E4r s\u00E5 snart den disken finns igen."};
const TLanguageStrings RescueNotWritten = {
    "The track \"%1\" could not be saved in its folder: %2 It stays in the rescue copy "
    "\"%3\", and saving it there is tried again.",
    /*nl*/
    "Het spoor \"%1\" kon niet in zijn map worden opgeslagen: %2 Het blijft in de "
    "reservekopie \"%3\", en het opslaan wordt opnieuw geprobeerd.",
    /*de*/
    "Der Track \"%1\" konnte nicht in seinem Ordner gespeichert werden: %2 Er bleibt in "
    "der Rettungskopie \"%3\", und das Speichern wird erneut versucht.",
    /*fr*/
    "La trace \"%1\" n'a pas pu \u00EAtre sauvegard\u00E9e dans son dossier : %2 Elle "
    "reste dans la copie de secours \"%3\", et la sauvegarde sera retent\u00E9e.",
    /*es*/ "",
    /*it*/
    "Non \u00E8 stato possibile salvare la traccia \"%1\" nella sua cartella: %2 Resta "
    "nella copia di salvataggio \"%3\" e il salvataggio verr\u00E0 ritentato.",
    /*da*/
    "Sporet \"%1\" kunne ikke gemmes i sin mappe: %2 Det bliver i redningskopien \"%3\", "
    "og der fors\u00F8ges at gemme det igen.",
    /*sv*/
    "Sp\u00E5ret \"%1\" kunde inte sparas i sin mapp: %2 Det stannar i "
    "r\u00E4ddningskopian \"%3\", och sparandet g\u00F6rs om senare."};
const TLanguageStrings RescueUnreadable = {
    "The rescue copy \"%1\" could not be read: %2 It is kept as it is, and nothing was "
    "written from it.",
    /*nl*/
    "De reservekopie \"%1\" kon niet worden gelezen: %2 Ze blijft ongewijzigd bewaard, en "
    "er is niets uit weggeschreven.",
    /*de*/
    "Die Rettungskopie \"%1\" konnte nicht gelesen werden: %2 Sie bleibt unver\u00E4ndert "
    "erhalten, und nichts daraus wurde geschrieben.",
    /*fr*/
    "La copie de secours \"%1\" n'a pas pu \u00EAtre lue : %2 Elle est conserv\u00E9e "
    "telle quelle, et rien n'en a \u00E9t\u00E9 \u00E9crit.",
    /*es*/ "",
    /*it*/
    "Non \u00E8 stato possibile leggere la copia di salvataggio \"%1\": %2 Viene "
    "conservata cos\u00EC com'\u00E8 e non ne \u00E8 stato scritto nulla.",
    /*da*/
    "Redningskopien \"%1\" kunne ikke l\u00E6ses: %2 Den bevares u\u00E6ndret, og intet er "
    "skrevet ud fra den.",
    /*sv*/
    "R\u00E4ddningskopian \"%1\" kunde inte l\u00E4sas: %2 Den beh\u00E5lls som den "
    "\u00E4r, och inget har skrivits fr\u00E5n den."};

const TLanguageStrings RescueRefused = {
    "The rescue note \"%1\" names \"%2\", which is not a track file in the tracks folder "
    "\"%3\": tracks are written nowhere else. The note and its copy are kept as they are, "
    "and nothing was written from them.",
    /*nl*/
    "De reservenotitie \"%1\" noemt \"%2\", en dat is geen sporenbestand in de sporenmap "
    "\"%3\": sporen worden nergens anders opgeslagen. De notitie en haar kopie blijven "
    "ongewijzigd bewaard, en er is niets uit weggeschreven.",
    /*de*/
    "Die Rettungsnotiz \"%1\" nennt \"%2\", und das ist keine Track-Datei im "
    "Track-Ordner \"%3\": Tracks werden nirgendwo sonst gespeichert. Die Notiz und ihre "
    "Kopie bleiben unver\u00E4ndert erhalten, und nichts daraus wurde geschrieben.",
    /*fr*/
    "La note de secours \"%1\" d\u00E9signe \"%2\", qui n'est pas un fichier de trace "
    "du dossier des traces \"%3\" : les traces ne sont sauvegard\u00E9es nulle part "
    "ailleurs. La note et sa copie sont conserv\u00E9es telles quelles, et rien n'en a "
    "\u00E9t\u00E9 \u00E9crit.",
    /*es*/ "",
    /*it*/
    "La nota di salvataggio \"%1\" indica \"%2\", che non \u00E8 un file di traccia "
    "nella cartella delle tracce \"%3\": le tracce non vengono salvate altrove. La nota e "
    "la sua copia vengono conservate cos\u00EC come sono e non ne \u00E8 stato scritto "
    "nulla.",
    /*da*/
    "Redningsnoten \"%1\" angiver \"%2\", som ikke er en sporfil i spormappen \"%3\": "
    "spor gemmes ingen andre steder. Noten og dens kopi bevares u\u00E6ndret, og intet er "
    "skrevet ud fra dem.",
    /*sv*/
    "R\u00E4ddningsanteckningen \"%1\" anger \"%2\", som inte \u00E4r en "
    "sp\u00E5rfil i sp\u00E5rmappen \"%3\": sp\u00E5r sparas ingen annanstans. "
    "Anteckningen och dess kopia beh\u00E5lls som de \u00E4r, och inget har skrivits "
    "fr\u00E5n dem."};
const TLanguageStrings RescueCopyNotRemoved = {
    "Its rescue copy \"%1\" is needed no more, but could not be removed: %2",
    /*nl*/
    "De reservekopie \"%1\" is niet meer nodig, maar kon niet worden verwijderd: %2",
    /*de*/
    "Seine Rettungskopie \"%1\" wird nicht mehr gebraucht, konnte aber nicht entfernt "
    "werden: %2",
    /*fr*/
    "Sa copie de secours \"%1\" n'est plus n\u00E9cessaire, mais n'a pas pu \u00EAtre "
    "supprim\u00E9e : %2",
    /*es*/ "",
    /*it*/
    "La sua copia di salvataggio \"%1\" non serve pi\u00F9, ma non \u00E8 stato possibile "
    "rimuoverla: %2",
    /*da*/
    "Redningskopien \"%1\" er ikke l\u00E6ngere n\u00F8dvendig, men kunne ikke fjernes: "
    "%2",
    /*sv*/
    "R\u00E4ddningskopian \"%1\" beh\u00F6vs inte l\u00E4ngre, men kunde inte tas bort: "
    "%2"};
const TLanguageStrings RescueAlreadySaved = {
    "The track \"%1\" was saved in its folder already, with every point of its rescue "
    "copy \"%2\".",
    /*nl*/
    "Het spoor \"%1\" was al in zijn map opgeslagen, met alle punten van de reservekopie "
    "\"%2\".",
    /*de*/
    "Der Track \"%1\" war bereits in seinem Ordner gespeichert, mit allen Punkten seiner "
    "Rettungskopie \"%2\".",
    /*fr*/
    "La trace \"%1\" \u00E9tait d\u00E9j\u00E0 sauvegard\u00E9e dans son dossier, avec "
    "tous les points de sa copie de secours \"%2\".",
    /*es*/ "",
    /*it*/
    "La traccia \"%1\" era gi\u00E0 salvata nella sua cartella, con tutti i punti della "
    "sua copia di salvataggio \"%2\".",
    /*da*/
    "Sporet \"%1\" var allerede gemt i sin mappe med alle punkter fra redningskopien "
    "\"%2\".",
    /*sv*/
    "Sp\u00E5ret \"%1\" var redan sparat i sin mapp, med alla punkter fr\u00E5n "
    "r\u00E4ddningskopian \"%2\"."};
const TLanguageStrings RescueStillKept = {
    "The rescue copy \"%1\", told at an earlier start, is still kept as it is; nothing was "
    "written from it.",
    /*nl*/
    "De reservekopie \"%1\", eerder bij het starten gemeld, blijft ongewijzigd bewaard; er "
    "is niets uit weggeschreven.",
    /*de*/
    "Die Rettungskopie \"%1\", bei einem fr\u00FCheren Start gemeldet, bleibt "
    "unver\u00E4ndert erhalten; nichts daraus wurde geschrieben.",
    /*fr*/
    "La copie de secours \"%1\", signal\u00E9e lors d'un d\u00E9marrage "
    "pr\u00E9c\u00E9dent, est toujours conserv\u00E9e telle quelle ; rien n'en a "
    "\u00E9t\u00E9 \u00E9crit.",
    /*es*/ "",
    /*it*/
    "La copia di salvataggio \"%1\", segnalata a un avvio precedente, \u00E8 ancora "
    "conservata cos\u00EC com'\u00E8; non ne \u00E8 stato scritto nulla.",
    /*da*/
    "Redningskopien \"%1\", som blev meldt ved en tidligere start, bevares stadig "
    "u\u00E6ndret; intet er skrevet ud fra den.",
    /*sv*/
    "R\u00E4ddningskopian \"%1\", som meddelades vid en tidigare start, beh\u00E5lls "
    "fortfarande som den \u00E4r; inget har skrivits fr\u00E5n den."};

}  // namespace RecordingText
