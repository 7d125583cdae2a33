// Texts of the import report: English, Dutch, German, French, Spanish, Italian, Danish,
// Swedish (an empty entry shows the English text).
#pragma once

#include "base/texts/KvLanguage.h"

namespace ImportMergeText {

// Shown by ImportMergeObjects when no target database is given; the message tells the user that
// nothing was added.
inline const TLanguageStrings SUserDatabaseGone = {
    "The user database is not open. Nothing was added; try again once it is open.",
    "De gebruikersdatabase is niet geopend. Er is niets toegevoegd; probeer het opnieuw zodra hij geopend is.",
    "Die Benutzerdatenbank ist nicht geöffnet. Es wurde nichts hinzugefügt; versuchen Sie es erneut, sobald sie geöffnet ist.",
    "La base de données utilisateur n'est pas ouverte. Rien n'a été ajouté ; réessayez une fois qu'elle est ouverte.",
    "La base de datos del usuario no está abierta. No se ha añadido nada; vuelva a intentarlo cuando esté abierta.",
    "Il database utente non è aperto. Non è stato aggiunto nulla; riprova quando sarà aperto.",
    "Brugerdatabasen er ikke åben. Intet er tilføjet; prøv igen, når den er åben.",
    "Användardatabasen är inte öppen. Inget har lagts till; försök igen när den är öppen."};

// The kind words that ReportLine puts between the count and SImported, giving a line like "\n\r 4
// waypoint(s) imported.".
inline const TLanguageStrings SWaypoints = {"waypoint(s)", "waypoint(s)", "Wegpunkt(e)", "waypoint(s)", "",
                                            "waypoint", "waypoint(s)", "waypoint(s)"};
inline const TLanguageStrings SGroups = {"waypointgroup(s)", "waypointgroep(en)", "Wegpunktgruppe(n)",
                                         "groupe(s) de waypoints", "", "gruppi di waypoint",
                                         "waypointgruppe(r)", "waypointgrupp(er)"};
inline const TLanguageStrings STypes = {"waypoint type(s)", "waypointtype(n)", "Wegpunkttyp(en)",
                                        "type(s) de waypoint", "", "tipi di waypoint", "waypointtype(r)",
                                        "waypointtyp(er)"};
inline const TLanguageStrings SRoutes = {"route(s)", "route(s)", "Route(n)", "route(s)", "", "rotte",
                                         "rute(r)", "rutt(er)"};
// The word reported for the polygon list, which the data-file import counts as alarm zones.
inline const TLanguageStrings SAlarmZones = {"Alarm zone(s)", "Alarmzone(s)", "Alarmzone(n)",
                                             "Zone(s) d'alarme", "", "Zone di allarme", "Alarmzone(r)",
                                             "Larmzon(er)"};
// Holds the same texts as the SImported of the data-file import, as a separate copy inside this
// namespace.
inline const TLanguageStrings SImported = {"imported.", "geïmporteerd.", "importiert.", "importé(s).", "",
                                           "importati.", "importeret.", "importerade."};

}  // namespace ImportMergeText
