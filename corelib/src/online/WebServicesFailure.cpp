/*
 * Maps the network library's error codes to five transfer-failure values and turns each value into
 * a message in the current language. TransferFailure sorts a QNetworkReply error, FailureTexts
 * picks the eight-language table for a value, and TransferFailureText fills in the host and the
 * seconds. CurrentTransferFailureText takes both of these from the transport installed now. When
 * the library loads, it is handed to the kernel through SetSpecialErrorText, so that error texts
 * made there can carry these messages.
 */
#include "online/WebServicesFailure.h"

#include "kernel/KvInternal.h"
#include "online/WebServicesTransport.h"
#include "settings/LanguageTexts.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvLanguage.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

// English, Dutch, German, French, Spanish, Italian, Danish, Swedish. "%1" is the service's
// computer (the parenthesis goes when it is not known), "%2" the seconds of the time-out.
using TFailureTexts = TLanguageTexts;

// Used for NetworkTimedOut, which also covers OperationCanceledError and both time-out codes. It
// is the only table with %2, so the seconds step changes nothing in the others.
constexpr TFailureTexts TimedOutTexts = {
    u"The online service (%1) sent nothing for %2 s, so the transfer was stopped. Nothing of it was kept. "
    u"Please try again later.",
    u"De onlinedienst (%1) heeft %2 s niets gestuurd; de overdracht is daarom gestopt. Er is niets van bewaard. "
    u"Probeer het later opnieuw.",
    u"Der Online-Dienst (%1) hat %2 s lang nichts gesendet; die Übertragung wurde daher abgebrochen. Nichts "
    u"davon wurde behalten. Bitte versuchen Sie es später erneut.",
    u"Le service en ligne (%1) n'a rien envoyé pendant %2 s ; le transfert a donc été arrêté. Rien n'en a été "
    u"conservé. Veuillez réessayer plus tard.",
    u"El servicio en línea (%1) no ha enviado nada durante %2 s, por lo que se ha detenido la transferencia. "
    u"No se ha guardado nada de ella. Inténtelo de nuevo más tarde.",
    u"Il servizio online (%1) non ha inviato nulla per %2 s, quindi il trasferimento è stato interrotto. Non ne "
    u"è stato conservato nulla. Riprovare più tardi.",
    u"Onlinetjenesten (%1) sendte intet i %2 s, så overførslen blev stoppet. Intet af den blev gemt. Prøv igen "
    u"senere.",
    u"Onlinetjänsten (%1) skickade ingenting på %2 s, så överföringen stoppades. Inget av den sparades. Försök "
    u"igen senare.",
};

// NetworkRefused: a refusal by the service's computer or by the proxy alike.
constexpr TFailureTexts RefusedTexts = {
    u"The online service (%1) refused the connection. Nothing was sent and nothing was kept. Please try again "
    u"later; if it keeps happening, a firewall or proxy may be blocking the program.",
    u"De onlinedienst (%1) weigerde de verbinding. Er is niets verzonden en niets bewaard. Probeer het later "
    u"opnieuw; gebeurt dit steeds, dan blokkeert mogelijk een firewall of proxy het programma.",
    u"Der Online-Dienst (%1) hat die Verbindung abgelehnt. Es wurde nichts gesendet und nichts behalten. Bitte "
    u"versuchen Sie es später erneut; geschieht das immer wieder, blockiert möglicherweise eine Firewall oder "
    u"ein Proxy das Programm.",
    u"Le service en ligne (%1) a refusé la connexion. Rien n'a été envoyé ni conservé. Veuillez réessayer plus "
    u"tard ; si cela se répète, un pare-feu ou un proxy bloque peut-être le programme.",
    u"El servicio en línea (%1) ha rechazado la conexión. No se ha enviado ni guardado nada. Inténtelo de nuevo "
    u"más tarde; si vuelve a ocurrir, puede que un cortafuegos o un proxy bloquee el programa.",
    u"Il servizio online (%1) ha rifiutato la connessione. Non è stato inviato né conservato nulla. Riprovare "
    u"più tardi; se succede di nuovo, un firewall o un proxy potrebbe bloccare il programma.",
    u"Onlinetjenesten (%1) afviste forbindelsen. Intet blev sendt, og intet blev gemt. Prøv igen senere; sker "
    u"det igen, blokerer en firewall eller proxy måske programmet.",
    u"Onlinetjänsten (%1) avvisade anslutningen. Inget skickades och inget sparades. Försök igen senare; om det "
    u"händer igen kan en brandvägg eller proxy blockera programmet.",
};

// NetworkHostNotFound, from a name failure of the service or of the proxy.
constexpr TFailureTexts HostNotFoundTexts = {
    u"The online service's address (%1) could not be found. Nothing was sent and nothing was kept. Please check "
    u"the internet connection and try again.",
    u"Het adres van de onlinedienst (%1) is niet gevonden. Er is niets verzonden en niets bewaard. Controleer de "
    u"internetverbinding en probeer het opnieuw.",
    u"Die Adresse des Online-Dienstes (%1) wurde nicht gefunden. Es wurde nichts gesendet und nichts behalten. "
    u"Bitte prüfen Sie die Internetverbindung und versuchen Sie es erneut.",
    u"L'adresse du service en ligne (%1) est introuvable. Rien n'a été envoyé ni conservé. Vérifiez la "
    u"connexion Internet et réessayez.",
    u"No se ha encontrado la dirección del servicio en línea (%1). No se ha enviado ni guardado nada. Compruebe "
    u"la conexión a Internet e inténtelo de nuevo.",
    u"L'indirizzo del servizio online (%1) non è stato trovato. Non è stato inviato né conservato nulla. "
    u"Controllare la connessione a Internet e riprovare.",
    u"Onlinetjenestens adresse (%1) blev ikke fundet. Intet blev sendt, og intet blev gemt. Kontrollér "
    u"internetforbindelsen, og prøv igen.",
    u"Onlinetjänstens adress (%1) hittades inte. Inget skickades och inget sparades. Kontrollera "
    u"internetanslutningen och försök igen.",
};

// NetworkSecureFailed is reached only from SslHandshakeFailedError.
constexpr TFailureTexts SecureFailedTexts = {
    u"No secure connection could be made to the online service (%1). Nothing was sent and nothing was kept. "
    u"Please check the computer's date and time and try again later.",
    u"Er kon geen beveiligde verbinding met de onlinedienst (%1) worden gemaakt. Er is niets verzonden en niets "
    u"bewaard. Controleer de datum en tijd van de computer en probeer het later opnieuw.",
    u"Es konnte keine sichere Verbindung zum Online-Dienst (%1) hergestellt werden. Es wurde nichts gesendet und "
    u"nichts behalten. Bitte prüfen Sie Datum und Uhrzeit des Computers und versuchen Sie es später erneut.",
    u"Aucune connexion sécurisée n'a pu être établie avec le service en ligne (%1). Rien n'a été envoyé ni "
    u"conservé. Vérifiez la date et l'heure de l'ordinateur et réessayez plus tard.",
    u"No se ha podido establecer una conexión segura con el servicio en línea (%1). No se ha enviado ni guardado "
    u"nada. Compruebe la fecha y la hora del ordenador e inténtelo de nuevo más tarde.",
    u"Non è stato possibile stabilire una connessione sicura con il servizio online (%1). Non è stato inviato né "
    u"conservato nulla. Controllare la data e l'ora del computer e riprovare più tardi.",
    u"Der kunne ikke oprettes en sikker forbindelse til onlinetjenesten (%1). Intet blev sendt, og intet blev "
    u"gemt. Kontrollér computerens dato og klokkeslæt, og prøv igen senere.",
    u"Det gick inte att upprätta en säker anslutning till onlinetjänsten (%1). Inget skickades och inget "
    u"sparades. Kontrollera datorns datum och tid och försök igen senare.",
};

// NetworkFailed is the default for every error code TransferFailure does not name, so its wording
// covers both "never reached" and "broken off".
constexpr TFailureTexts LostTexts = {
    u"The online service (%1) could not be reached, or the connection to it was lost. Nothing of the transfer "
    u"was kept. Please check the internet connection and try again.",
    u"De onlinedienst (%1) was niet bereikbaar of de verbinding werd verbroken. Er is niets van de overdracht "
    u"bewaard. Controleer de internetverbinding en probeer het opnieuw.",
    u"Der Online-Dienst (%1) war nicht erreichbar, oder die Verbindung wurde unterbrochen. Nichts von der "
    u"Übertragung wurde behalten. Bitte prüfen Sie die Internetverbindung und versuchen Sie es erneut.",
    u"Le service en ligne (%1) n'a pas pu être joint, ou la connexion a été perdue. Rien du transfert n'a été "
    u"conservé. Vérifiez la connexion Internet et réessayez.",
    u"No se ha podido contactar con el servicio en línea (%1) o se ha perdido la conexión. No se ha guardado "
    u"nada de la transferencia. Compruebe la conexión a Internet e inténtelo de nuevo.",
    u"Il servizio online (%1) non è raggiungibile oppure la connessione si è interrotta. Non è stato conservato "
    u"nulla del trasferimento. Controllare la connessione a Internet e riprovare.",
    u"Onlinetjenesten (%1) kunne ikke nås, eller forbindelsen blev afbrudt. Intet af overførslen blev gemt. "
    u"Kontrollér internetforbindelsen, og prøv igen.",
    u"Onlinetjänsten (%1) kunde inte nås, eller så bröts anslutningen. Inget av överföringen sparades. "
    u"Kontrollera internetanslutningen och försök igen.",
};

// The one place that decides which values count as transfer failures. IsTransferFailure,
// TransferFailureText and CurrentTransferFailureText all go by whether this returns a table, so a
// case added here must come with a table, and all three change together.
const TFailureTexts *FailureTexts(int32_t err) {
    switch (err) {
    case KvErr::NetworkTimedOut: return &TimedOutTexts;
    case KvErr::NetworkRefused: return &RefusedTexts;
    case KvErr::NetworkHostNotFound: return &HostNotFoundTexts;
    case KvErr::NetworkSecureFailed: return &SecureFailedTexts;
    case KvErr::NetworkFailed: return &LostTexts;
    // Any other value, such as KvErr::Ok, NetworkAnswer or Cancelled, gets no table and so no
    // text.
    default: return nullptr;
    }
}

}  // namespace

// True for exactly the five values that FailureTexts has a table for.
bool IsTransferFailure(int32_t err) {
    return FailureTexts(err) != nullptr;
}

// Rests on the order of Qt's enumeration. For example, HostNotFoundError and
// ProxyConnectionRefusedError count as the network's, while ContentNotFoundError (a 404) is past
// ContentAccessDenied and does not. The two redirect codes lie below 200, which is why they must
// be excluded by name.
bool IsNetworkError(QNetworkReply::NetworkError error) {
    // Qt's codes: below 200 the connection, the proxy; from 200 on what the service answered.
    // A redirect that is not followed is the service's answer as well.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied &&
           error != QNetworkReply::TooManyRedirectsError && error != QNetworkReply::InsecureRedirectError;
}

// Only the codes named here get their own value. Any other one becomes NetworkFailed, including
// codes that IsNetworkError accepts, such as RemoteHostClosedError.
int32_t TransferFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    // A transfer timed out is aborted by the network library; the transport's own cuts
    // are told apart before this.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
    // A proxy's time-out is told like the service's own; the text still names whatever host the
    // caller passes.
    case QNetworkReply::ProxyTimeoutError: return KvErr::NetworkTimedOut;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError: return KvErr::NetworkRefused;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError: return KvErr::NetworkHostNotFound;
    // A failed handshake is the only code that leads to the secure-connection text.
    case QNetworkReply::SslHandshakeFailedError: return KvErr::NetworkSecureFailed;
    default: return KvErr::NetworkFailed;
    }
}

// Takes the current language's table, fills in the host and puts whole seconds in place of %2. The
// seconds are (timeoutMs + 999) / 1000, and never less than 1. For example, 10000 gives 10, 10001
// gives 11, and 0 gives 1. A value without a table gives an empty string.
QString TransferFailureText(int32_t err, const QString &host, int timeoutMs) {
    const TFailureTexts *texts = FailureTexts(err);
    if (!texts) return QString();
    QString text = InCurrentLanguage(*texts);
    // The whole " (%1)" is replaced, not just %1, so an empty host leaves no empty parentheses.
    // "The online service (%1) refused" becomes "The online service refused". With host "svc" it
    // becomes "The online service (svc) refused".
    text.replace(QStringLiteral(" (%1)"), host.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(host));
    // Whole seconds, rounded up: a time-out is never told shorter than it was.
    return text.replace(QStringLiteral("%2"), QString::number(std::max(1, (timeoutMs + 999) / 1000)));
}

// The value is checked first, so the transport is fetched only when there is a text to fill.
QString CurrentTransferFailureText(int32_t err) {
    if (!FailureTexts(err)) return QString();
    // The held shared_ptr keeps this transport alive across both calls, so Host and IdleTimeoutMs
    // come from the same one even if another is installed meanwhile.
    const std::shared_ptr<IWebTransport> transport = WebTransport();
    return TransferFailureText(err, transport->Host(), transport->IdleTimeoutMs());
}

}  // namespace kv

namespace {
// ErrorToStr lies in the kernel, below this engine: it learns these texts when the library loads.
[[maybe_unused]] const bool TextsHandedDown = (kv::SetSpecialErrorText(&kv::CurrentTransferFailureText), true);
}  // namespace
