/*
 * Turns a command result into the message shown to the user. Each TLanguageStrings table holds
 * eight texts with the same language in the same position, most with a %s slot; LanguageText turns
 * a table into one text and Fill puts a value into its slot. PUSErrorText tests the result in a
 * fixed order: HTTP statuses first, then internal, connection, write, socket, time-out and damage
 * results. It chooses both the table and what goes into the slot: the code, the HTTP status text,
 * a file path, a socket code or the idle time in seconds. HttpStatusText names the HTTP statuses
 * that the general HTTP text shows.
 */
#include "online/KvPUSClientTexts.h"

#include "online/KvPUSClientHttp.h"
#include "online/KvPUSClientParser.h"

#include "base/texts/KvLanguage.h"

#include <algorithm>

namespace {

// Used for every result from 400 to 505 except 407 and 503. %s gets HttpStatusText, so 404 shows
// "404: Not Found" while 416 shows only "Unknown". Only the first three of the eight entries are
// filled, here and in several tables below.
const TLanguageStrings TextHttp = {
    "The Program Update Server could not process the request:\r\n\r\n%s\r\n\r\nPlease try again later or "
    "contact Korvane Software if the problem persists.",
    "De Programma Update Server kon het verzoek niet verwerken:\r\n\r\n%s\r\n\r\nProbeer het later opnieuw of "
    "neem contact op met Korvane Software als het probleem blijft bestaan.",
    "Der Programm-Update-Server konnte die Anfrage nicht bearbeiten:\r\n\r\n%s\r\n\r\nBitte versuchen Sie es "
    "später erneut oder wenden Sie sich an Korvane Software, falls das Problem weiterhin besteht.",
    "", "", "", "", ""};
// Only for result 407, which is checked before the general HTTP range; %s is the bare number
// "407", not the status text.
const TLanguageStrings TextProxy = {
    "Proxy authentication required, please contact your network administrator. Errorcode: %s\r\n\r\nIf the "
    "problem persists, contact Korvane Software.",
    "Proxy-authenticatie vereist, neem contact op met uw netwerkbeheerder. Foutcode: %s\r\n\r\nNeem contact op "
    "met Korvane Software als het probleem blijft bestaan.",
    "Proxy-Authentifizierung erforderlich, bitte wenden Sie sich an Ihren Netzwerkadministrator. Fehlercode: "
    "%s\r\n\r\nFalls das Problem weiterhin besteht, wenden Sie sich an Korvane Software.",
    "", "", "", "", ""};
// Only for 503, also checked before the range, so a 503 never reaches TextHttp; %s is "503".
const TLanguageStrings TextOverloaded = {
    "The Program Update Server could not fulfill the request because the server was overloaded by other "
    "request. Errorcode: %s\r\n\r\nPlease try again later or contact Korvane Software of the problem persists.",
    "De Programma Update Server kon het verzoek niet uitvoeren omdat de server overbelast was. Foutcode: "
    "%s\r\n\r\nProbeer het later opnieuw of neem contact op met Korvane Software als het probleem blijft "
    "bestaan.",
    "Der Programm-Update-Server konnte die Anfrage nicht ausführen, weil er überlastet war. Fehlercode: "
    "%s\r\n\r\nBitte versuchen Sie es später erneut oder wenden Sie sich an Korvane Software, falls das Problem "
    "weiterhin besteht.",
    "", "", "", "", ""};
// For results -4 to -1 and for EmptyResult; %s is the result's number, such as "-3".
const TLanguageStrings TextInternal = {
    "The Program Update Server encountered an internal error. Errorcode: %s\r\n\r\nPlease try again later or "
    "contact Korvane Software if the problem persists.",
    "Er is een interne fout opgetreden in de Programma Update Server. Foutcode: %s\r\n\r\nProbeer het later "
    "opnieuw of neem contact op met Korvane Software als het probleem blijft bestaan.",
    "Im Programm-Update-Server ist ein interner Fehler aufgetreten. Fehlercode: %s\r\n\r\nBitte versuchen Sie es "
    "später erneut oder wenden Sie sich an Korvane Software, falls das Problem weiterhin besteht.",
    "", "", "", "", ""};
// For results -103 to -100, which include the transport's -101 for a Post while busy, and for
// NoConnection. The client gives NoConnection for an empty service address, an address the
// transport refuses, a host not found, an unreachable network and a redirect to another origin.
// All eight entries are filled.
const TLanguageStrings TextConnect = {
    "Could not connect to the Program Update Server. Errorcode: %s\r\n\r\nMake sure you have a working internet "
    "connection or try again at a later time.",
    "Kan geen verbinding maken met de Programma Update Server. Foutcode: %s\r\n\r\nControleer of u een werkende "
    "internetverbinding heeft of probeer het later opnieuw.",
    "Es konnte keine Verbindung zum Programm-Update-Server hergestellt werden. Fehlercode: %s\r\n\r\nStellen Sie "
    "sicher, dass eine Internetverbindung besteht, oder versuchen Sie es später erneut.",
    "Impossible de se connecter au serveur de mise à jour du programme. Code d'erreur : %s\r\n\r\nVérifiez que "
    "la connexion Internet fonctionne ou réessayez plus tard.",
    "No se ha podido conectar con el servidor de actualizaciones del programa. Código de error: %s\r\n\r\n"
    "Compruebe que la conexión a Internet funciona o inténtelo de nuevo más tarde.",
    "Impossibile connettersi al server di aggiornamento del programma. Codice di errore: %s\r\n\r\nVerificare "
    "che la connessione a Internet funzioni o riprovare più tardi.",
    "Der kunne ikke oprettes forbindelse til programopdateringsserveren. Fejlkode: %s\r\n\r\nKontrollér, at "
    "internetforbindelsen virker, eller prøv igen senere.",
    "Det gick inte att ansluta till programuppdateringsservern. Felkod: %s\r\n\r\nKontrollera att "
    "internetanslutningen fungerar eller försök igen senare.",
};
// For WriteFailed; %s is the downloadFile argument, which the client builds from the download
// folder and the current file name, so the user sees which file failed.
const TLanguageStrings TextWrite = {
    "Could not write the file \"%s\". \r\n\r\nPlease check the following points:\r\n  - The file or folder name "
    "may be invalid\r\n  - You may not have sufficient access rights to this folder\r\n  - The file may be in use "
    "by another program\r\n  - The disk may be full",
    "Kan het bestand \"%s\" niet schrijven. \r\n\r\nControleer de volgende punten:\r\n  - De bestands- of mapnaam "
    "is mogelijk ongeldig\r\n  - U heeft mogelijk onvoldoende rechten voor deze map\r\n  - Het bestand is mogelijk "
    "in gebruik door een ander programma\r\n  - De schijf is mogelijk vol",
    "Die Datei \"%s\" konnte nicht geschrieben werden. \r\n\r\nBitte prüfen Sie folgende Punkte:\r\n  - Der Datei- "
    "oder Ordnername ist möglicherweise ungültig\r\n  - Sie haben möglicherweise keine ausreichenden Rechte für "
    "diesen Ordner\r\n  - Die Datei wird möglicherweise von einem anderen Programm verwendet\r\n  - Der "
    "Datenträger ist möglicherweise voll",
    "", "", "", "", ""};
// For SocketError with any socket code other than Refused, Reset and SecureFailed; %s is that
// number, so a TimedOut shows "10060".
const TLanguageStrings TextSocket = {
    "A network error occurred: \r\n\r\n%s\r\n\r\nPlease try again later or contact Korvane Software if the problem "
    "persists.",
    "Er is een netwerkfout opgetreden: \r\n\r\n%s\r\n\r\nProbeer het later opnieuw of neem contact op met Korvane "
    "Software als het probleem blijft bestaan.",
    "Ein Netzwerkfehler ist aufgetreten: \r\n\r\n%s\r\n\r\nBitte versuchen Sie es später erneut oder wenden Sie "
    "sich an Korvane Software, falls das Problem weiterhin besteht.",
    "Une erreur réseau s'est produite : \r\n\r\n%s\r\n\r\nVeuillez réessayer plus tard ou contacter Korvane "
    "Software si le problème persiste.",
    "Se ha producido un error de red: \r\n\r\n%s\r\n\r\nInténtelo de nuevo más tarde o póngase en contacto con "
    "Korvane Software si el problema continúa.",
    "Si è verificato un errore di rete: \r\n\r\n%s\r\n\r\nRiprovare più tardi o contattare Korvane Software se "
    "il problema persiste.",
    "Der opstod en netværksfejl: \r\n\r\n%s\r\n\r\nPrøv igen senere, eller kontakt Korvane Software, hvis "
    "problemet fortsætter.",
    "Ett nätverksfel uppstod: \r\n\r\n%s\r\n\r\nFörsök igen senare eller kontakta Korvane Software om problemet "
    "kvarstår.",
};
// %s: the seconds without a byte after which the transfer was given up.
const TLanguageStrings TextTimeout = {
    "The Program Update Server sent nothing for %s s, so the transfer was stopped. Nothing of it was kept. "
    "Please try again later.",
    "De Programma Update Server heeft %s s niets gestuurd; de overdracht is daarom gestopt. Er is niets van "
    "bewaard. Probeer het later opnieuw.",
    "Der Programm-Update-Server hat %s s lang nichts gesendet; die Übertragung wurde daher abgebrochen. Nichts "
    "davon wurde behalten. Bitte versuchen Sie es später erneut.",
    "Le serveur de mise à jour du programme n'a rien envoyé pendant %s s ; le transfert a donc été arrêté. Rien "
    "n'en a été conservé. Veuillez réessayer plus tard.",
    "El servidor de actualizaciones del programa no ha enviado nada durante %s s, por lo que se ha detenido la "
    "transferencia. No se ha guardado nada de ella. Inténtelo de nuevo más tarde.",
    "Il server di aggiornamento del programma non ha inviato nulla per %s s, quindi il trasferimento è stato "
    "interrotto. Non ne è stato conservato nulla. Riprovare più tardi.",
    "Programopdateringsserveren sendte intet i %s s, så overførslen blev stoppet. Intet af den blev gemt. Prøv "
    "igen senere.",
    "Programuppdateringsservern skickade ingenting på %s s, så överföringen stoppades. Inget av den sparades. "
    "Försök igen senare.",
};
// For SocketError with Refused; it has no slot, so no code is shown.
const TLanguageStrings TextRefused = {
    "The Program Update Server refused the connection. Nothing was sent and nothing was kept. Please try again "
    "later; if it keeps happening, a firewall or proxy may be blocking the program.",
    "De Programma Update Server weigerde de verbinding. Er is niets verzonden en niets bewaard. Probeer het later "
    "opnieuw; gebeurt dit steeds, dan blokkeert mogelijk een firewall of proxy het programma.",
    "Der Programm-Update-Server hat die Verbindung abgelehnt. Es wurde nichts gesendet und nichts behalten. Bitte "
    "versuchen Sie es später erneut; geschieht das immer wieder, blockiert möglicherweise eine Firewall oder ein "
    "Proxy das Programm.",
    "Le serveur de mise à jour du programme a refusé la connexion. Rien n'a été envoyé ni conservé. Veuillez "
    "réessayer plus tard ; si cela se répète, un pare-feu ou un proxy bloque peut-être le programme.",
    "El servidor de actualizaciones del programa ha rechazado la conexión. No se ha enviado ni guardado nada. "
    "Inténtelo de nuevo más tarde; si vuelve a ocurrir, puede que un cortafuegos o un proxy bloquee el programa.",
    "Il server di aggiornamento del programma ha rifiutato la connessione. Non è stato inviato né conservato "
    "nulla. Riprovare più tardi; se succede di nuovo, un firewall o un proxy potrebbe bloccare il programma.",
    "Programopdateringsserveren afviste forbindelsen. Intet blev sendt, og intet blev gemt. Prøv igen senere; "
    "sker det igen, blokerer en firewall eller proxy måske programmet.",
    "Programuppdateringsservern avvisade anslutningen. Inget skickades och inget sparades. Försök igen senare; om "
    "det händer igen kan en brandvägg eller proxy blockera programmet.",
};
// For SocketError with Reset, which the transport gives only when the server closed the connection
// before any status arrived.
const TLanguageStrings TextLost = {
    "The connection to the Program Update Server was lost. Nothing of the transfer was kept. Please check the "
    "internet connection and try again.",
    "De verbinding met de Programma Update Server werd verbroken. Er is niets van de overdracht bewaard. "
    "Controleer de internetverbinding en probeer het opnieuw.",
    "Die Verbindung zum Programm-Update-Server wurde unterbrochen. Nichts von der Übertragung wurde behalten. "
    "Bitte prüfen Sie die Internetverbindung und versuchen Sie es erneut.",
    "La connexion au serveur de mise à jour du programme a été perdue. Rien du transfert n'a été conservé. "
    "Vérifiez la connexion Internet et réessayez.",
    "Se ha perdido la conexión con el servidor de actualizaciones del programa. No se ha guardado nada de la "
    "transferencia. Compruebe la conexión a Internet e inténtelo de nuevo.",
    "La connessione al server di aggiornamento del programma si è interrotta. Non è stato conservato nulla del "
    "trasferimento. Controllare la connessione a Internet e riprovare.",
    "Forbindelsen til programopdateringsserveren blev afbrudt. Intet af overførslen blev gemt. Kontrollér "
    "internetforbindelsen, og prøv igen.",
    "Anslutningen till programuppdateringsservern bröts. Inget av överföringen sparades. Kontrollera "
    "internetanslutningen och försök igen.",
};
// For SocketError with SecureFailed, the transport's code for a failed SSL handshake.
const TLanguageStrings TextSecure = {
    "No secure connection could be made to the Program Update Server. Nothing was sent and nothing was kept. "
    "Please check the computer's date and time and try again later.",
    "Er kon geen beveiligde verbinding met de Programma Update Server worden gemaakt. Er is niets verzonden en "
    "niets bewaard. Controleer de datum en tijd van de computer en probeer het later opnieuw.",
    "Es konnte keine sichere Verbindung zum Programm-Update-Server hergestellt werden. Es wurde nichts gesendet "
    "und nichts behalten. Bitte prüfen Sie Datum und Uhrzeit des Computers und versuchen Sie es später erneut.",
    "Aucune connexion sécurisée n'a pu être établie avec le serveur de mise à jour du programme. Rien n'a été "
    "envoyé ni conservé. Vérifiez la date et l'heure de l'ordinateur et réessayez plus tard.",
    "No se ha podido establecer una conexión segura con el servidor de actualizaciones del programa. No se ha "
    "enviado ni guardado nada. Compruebe la fecha y la hora del ordenador e inténtelo de nuevo más tarde.",
    "Non è stato possibile stabilire una connessione sicura con il server di aggiornamento del programma. Non è "
    "stato inviato né conservato nulla. Controllare la data e l'ora del computer e riprovare più tardi.",
    "Der kunne ikke oprettes en sikker forbindelse til programopdateringsserveren. Intet blev sendt, og intet blev "
    "gemt. Kontrollér computerens dato og klokkeslæt, og prøv igen senere.",
    "Det gick inte att upprätta en säker anslutning till programuppdateringsservern. Inget skickades och inget "
    "sparades. Kontrollera datorns datum och tid och försök igen senare.",
};
// For Damaged, which the client gives when an announced file size differs from ExpectedSize or a
// file's hash differs from ExpectedSHA256; no slot.
const TLanguageStrings TextDamaged = {
    "The downloaded update is damaged or incomplete and was deleted. Please try again later.",
    "De gedownloade update is beschadigd of onvolledig en is verwijderd. Probeer het later opnieuw.",
    "Das heruntergeladene Update ist beschädigt oder unvollständig und wurde gelöscht. Bitte versuchen Sie es "
    "später erneut.",
    "", "", "", "", ""};
// Results without a text of their own still tell the user what went wrong.
const TLanguageStrings TextOther = {
    "The update server reported error %s", "De update server meldde fout %s", "Der Update-Server meldete Fehler %s",
    "", "", "", "", ""};

// QString::replace swaps every "%s" in one pass; the inserted value is not scanned again, so a
// file name containing "%s" appears unchanged.
QString Fill(const TLanguageStrings &table, const QString &value) {
    return LanguageText(table).replace(QLatin1String("%s"), value);
}

}  // namespace

// Linear search over a short table covering 400 to 415 and 500 to 505; any other code, such as
// 416, gives "Unknown" without its number.
QString HttpStatusText(int32_t code) {
    static const struct { int32_t Code; const char *Text; } texts[] = {
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
        {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Request Entity Too Large"},
        {414, "Request-URI Too Long"}, {415, "Unsupported Media Type"}, {500, "Internal Server Error"},
        {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Not Available"},
        {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"}};
    // A match gives the code, a colon and the text, such as "404: Not Found".
    for (const auto &t : texts)
        if (t.Code == code) return QString::number(code) + QStringLiteral(": ") + QString::fromLatin1(t.Text);
    return QStringLiteral("Unknown");
}

QString PUSErrorText(int32_t result, const QString &downloadFile, int32_t socketError, int idleTimeoutMs) {
    // Formatted once up front; most tables take this bare number as their slot value.
    const QString code = QString::number(result);
    // Ok yields an empty text, as there is nothing to report.
    if (result == PUSResult::Ok) return QString();
    if (result == 407) return Fill(TextProxy, code);
    if (result == 503) return Fill(TextOverloaded, code);
    // 407 and 503 were taken above, so this range sees every other status, including ones
    // HttpStatusText does not know.
    if (result >= 400 && result <= 505) return Fill(TextHttp, HttpStatusText(result));
    if ((result >= -4 && result <= -1) || result == PUSResult::EmptyResult) return Fill(TextInternal, code);
    if ((result >= -103 && result <= -100) || result == PUSResult::NoConnection) return Fill(TextConnect, code);
    // Only this branch uses downloadFile; every other one ignores it.
    if (result == PUSResult::WriteFailed) return Fill(TextWrite, downloadFile);
    // socketError matters only for this result and is ignored for all others.
    if (result == PUSResult::SocketError) {
        // The failures a user can act on are told in words; the rest by their number.
        switch (socketError) {
        // These three texts have no slot, so the socket code is not shown with them.
        case PUSHttpError::Refused: return LanguageText(TextRefused);
        case PUSHttpError::Reset: return LanguageText(TextLost);
        case PUSHttpError::SecureFailed: return LanguageText(TextSecure);
        default: return Fill(TextSocket, QString::number(socketError));
        }
    }
    // Whole seconds, rounded up: a time-out is never told shorter than it was.
    if (result == PUSResult::NoAnswerInTime)
        return Fill(TextTimeout, QString::number(std::max(1, (idleTimeoutMs + 999) / 1000)));
    if (result == PUSResult::Damaged) return LanguageText(TextDamaged);
    // Any result not matched above ends here with its number shown, such as a status of 506 unless
    // it equals one of the named results.
    return Fill(TextOther, code);
}
