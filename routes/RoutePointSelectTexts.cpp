/*
 * Defines the translated texts declared in the matching header. Each constant holds one string per
 * language, in the fixed order given below, and the arrays group labels that callers pick by
 * index: search filters, barrier and crossing kinds, and water bodies. Two entries are copies of
 * other constants, not strings of their own, so they follow those constants' wording and must stay
 * defined after them. Nothing here chooses a language; the lookup callers run at each use picks
 * the entry by its position in that order.
 */
#include "routes/RoutePointSelectTexts.h"

namespace RoutePointSelectText {

// Order: English, Dutch, German, French, Spanish, Italian, Danish, Swedish.
const TLanguageStrings CaptionSearch = {"Search", "Zoeken", "Suchen", "Rechercher", "Buscar",
                                        "Cerca", "Søg", "Sök"};
// Counterpart of CaptionSearch: another dialog caption with one string per language. Callers
// decide which of the two captions a dialog shows.
const TLanguageStrings CaptionPlanner = {
    "Select route point to navigate to", "Selecteer routepunt om naartoe te navigeren",
    "Routenpunt als Navigationsziel wählen", "Sélectionner le point de route de destination",
    "Seleccionar el punto de ruta de destino", "Seleziona il punto di rotta di destinazione",
    "Vælg rutepunkt at navigere til", "Välj ruttpunkt att navigera till"};
// Label for an option that limits the listed waypoints to the selected charts. As everywhere in
// this file, the eight strings must keep the language order of the first comment, because the
// lookup picks the entry by position.
const TLanguageStrings ChartWptSelectedOnly = {
    "Show waypoints from selected charts only", "Toon alleen waypoints van geselecteerde kaarten",
    "Nur Wegpunkte ausgewählter Karten anzeigen",
    "Afficher seulement les waypoints des cartes sélectionnées",
    "Mostrar solo los waypoints de las cartas seleccionadas",
    "Mostra solo i waypoint delle carte selezionate", "Vis kun waypoints fra valgte kort",
    "Visa endast waypoints från valda sjökort"};
// Copies CaptionSearch, so the search label and the search caption stay worded alike in every
// language. The copy gets CaptionSearch's value only because CaptionSearch is defined earlier in
// this file. Within one translation unit, namespace-scope objects that need dynamic initialization
// are initialized in definition order, so moving this line above CaptionSearch could copy a value
// that is not yet initialized.
const TLanguageStrings Search = CaptionSearch;
// German, Danish and Swedish share one spelling here, yet each still has its own slot. Dropping a
// repeated word would leave a language without its entry.
const TLanguageStrings StartingPoint = {"Starting point", "Vertrekpunt", "Startpunkt",
                                        "Point de départ", "Punto de partida",
                                        "Punto di partenza", "Startpunkt", "Startpunkt"};
// "Destination" appears four times, for English, French, Danish and Swedish. Like the shared
// spellings above, these repeats are needed to fill every language slot.
const TLanguageStrings Destination = {"Destination", "Bestemming", "Ziel", "Destination",
                                      "Destino", "Destinazione", "Destination", "Destination"};
// Short enough that most languages keep the same word, though Spanish and German differ.
const TLanguageStrings Via = {"Via", "Via", "Über", "Via", "Vía", "Via", "Via", "Via"};
// Heading text for the route modes ModeShortest, ModeFastest and ModeIgnoreBlockades defined
// further down.
const TLanguageStrings PlanningMode = {"Planning mode", "Planningsmodus", "Planungsmodus",
                                       "Mode de planification", "Modo de planificación",
                                       "Modalità di pianificazione", "Planlægningstilstand",
                                       "Planeringsläge"};
// Heading text for a group of filters; the filter labels themselves are in FilterTexts below.
const TLanguageStrings SearchFilter = {"Search filter", "Zoekfilter", "Suchfilter",
                                       "Filtre de recherche", "Filtro de búsqueda",
                                       "Filtro di ricerca", "Søgefilter", "Sökfilter"};
// Also used as slot 7 of FilterTexts, so it must stay defined before that array for the same
// initialization-order reason given for Search.
const TLanguageStrings Waterways = {"Waterways", "Vaarwegen", "Wasserstraßen", "Voies navigables",
                                    "Vías navegables", "Vie navigabili", "Vandveje", "Vattenvägar"};
// Label for the options that govern the search list.
const TLanguageStrings SearchListOptions = {
    "Search list options", "Opties zoeklijst", "Optionen der Suchliste",
    "Options de la liste de recherche", "Opciones de la lista de búsqueda",
    "Opzioni dell'elenco di ricerca", "Indstillinger for søgeliste", "Alternativ för söklistan"};
// Previous and Next form a pair of paging labels. The German pair uses the words for back and
// onward rather than literal previous and next.
const TLanguageStrings Previous = {"Previous", "Vorige", "Zurück", "Précédent", "Anterior",
                                   "Indietro", "Forrige", "Föregående"};
const TLanguageStrings Next = {"Next", "Volgende", "Weiter", "Suivant", "Siguiente", "Avanti",
                               "Næste", "Nästa"};
// Label for choosing the present moment as a time value, shown alongside Choose.
const TLanguageStrings Now = {"Now", "Nu", "Jetzt", "Maintenant", "Ahora", "Adesso", "Nu", "Nu"};
// The trailing ellipsis is part of the text in every language, so callers show these strings as
// given and add no dots of their own.
const TLanguageStrings Choose = {"Choose...", "Kiezen...", "Wählen...", "Choisir...",
                                 "Elegir...", "Scegli...", "Vælg...", "Välj..."};
// Name, Distance and Type below read as column headings for the search list.
const TLanguageStrings Name = {"Name", "Naam", "Name", "Nom", "Nombre", "Nome", "Navn", "Namn"};
// One word in each language, suited to a short list heading.
const TLanguageStrings Distance = {"Distance", "Afstand", "Entfernung", "Distance", "Distancia",
                                   "Distanza", "Afstand", "Avstånd"};
// Four languages use "Type" and two use "Typ", but each language still gets its own entry.
const TLanguageStrings Type = {"Type", "Type", "Typ", "Type", "Tipo", "Tipo", "Type", "Typ"};
// In each language the phrase stops where a time would follow, so a caller shows it in front of a
// time value.
const TLanguageStrings DepartAt = {"Depart at", "Vertrek om", "Abfahrt um", "Départ à",
                                   "Salida a las", "Partenza alle", "Afgang kl.", "Avgång kl."};
// Caption for choosing the departure moment; it names both date and time.
const TLanguageStrings SelectStartTime = {
    "Select start date and time", "Selecteer vertrekdatum en -tijd",
    "Abfahrtsdatum und -zeit wählen", "Sélectionner la date et l'heure de départ",
    "Seleccionar fecha y hora de salida", "Seleziona data e ora di partenza",
    "Vælg startdato og -tidspunkt", "Välj startdatum och -tid"};

// The four prompts below match the roles a picked point can take: a plain location, destination,
// departure point and via point.
const TLanguageStrings PromptLocation = {
    "Search and select a location", "Zoek en selecteer een locatie",
    "Ort suchen und auswählen", "Rechercher et sélectionner un lieu",
    "Buscar y seleccionar una ubicación", "Cerca e seleziona una località",
    "Søg og vælg en position", "Sök och välj en plats"};
// Shown when the point being picked is the route's destination.
const TLanguageStrings PromptDestination = {
    "Search and select a destination", "Zoek en selecteer een bestemming",
    "Ziel suchen und auswählen", "Rechercher et sélectionner une destination",
    "Buscar y seleccionar un destino", "Cerca e seleziona una destinazione",
    "Søg og vælg en destination", "Sök och välj en destination"};
// The longest of the four prompts. Its length differs a lot between languages, so the space that
// shows it must fit the longest translation.
const TLanguageStrings PromptDepart = {
    "Search and select the point you want to depart from",
    "Zoek en selecteer het punt waar u wilt vertrekken",
    "Suchen und wählen Sie den Punkt, von dem Sie abfahren möchten",
    "Rechercher et sélectionner le point de départ souhaité",
    "Buscar y seleccionar el punto desde el que desea salir",
    "Cerca e seleziona il punto da cui vuoi partire",
    "Søg og vælg det punkt, du vil sejle fra", "Sök och välj punkten du vill avgå från"};
// Shown when the point being picked lies between the start and the destination.
const TLanguageStrings PromptVia = {
    "Search and select a via route point", "Zoek en selecteer een via-routepunt",
    "Zwischenpunkt der Route suchen und auswählen",
    "Rechercher et sélectionner un point de passage",
    "Buscar y seleccionar un punto de paso", "Cerca e seleziona un punto di passaggio",
    "Søg og vælg et via-rutepunkt", "Sök och välj en via-ruttpunkt"};
// Each long message is two adjacent string literals, which the compiler joins into one string, so
// there is no comma between the two halves. A comma placed there would add an extra entry and push
// every later language one slot along. A comma left out between two languages would merge them
// silently.
const TLanguageStrings SamePlace = {
    "The starting point and the destination are the same place: there is no route between them. "
    "Choose another destination or starting point.",
    "Het vertrekpunt en de bestemming zijn dezelfde plaats: er is geen route tussen. "
    "Kies een andere bestemming of een ander vertrekpunt.",
    "Startpunkt und Ziel sind derselbe Ort: dazwischen gibt es keine Route. "
    "Wählen Sie ein anderes Ziel oder einen anderen Startpunkt.",
    "Le point de départ et la destination sont le même lieu : il n'y a pas d'itinéraire entre eux. "
    "Choisissez une autre destination ou un autre point de départ.",
    "El punto de partida y el destino son el mismo lugar: no hay ninguna ruta entre ellos. "
    "Elija otro destino u otro punto de partida.",
    "Il punto di partenza e la destinazione sono lo stesso luogo: non c'è alcuna rotta tra loro. "
    "Scegli un'altra destinazione o un altro punto di partenza.",
    "Startpunktet og destinationen er samme sted: der er ingen rute mellem dem. "
    "Vælg en anden destination eller et andet startpunkt.",
    "Startpunkten och destinationen är samma plats: det finns ingen rutt mellan dem. "
    "Välj en annan destination eller en annan startpunkt."};
// Same two-literal layout as SamePlace, for the case where the start and the via point coincide.
const TLanguageStrings SamePlaceStartVia = {
    "The starting point and the via point are the same place: there is no route between them. "
    "Choose another via point or starting point.",
    "Het vertrekpunt en het via-routepunt zijn dezelfde plaats: er is geen route tussen. "
    "Kies een ander via-routepunt of een ander vertrekpunt.",
    "Startpunkt und Zwischenpunkt sind derselbe Ort: dazwischen gibt es keine Route. "
    "Wählen Sie einen anderen Zwischenpunkt oder einen anderen Startpunkt.",
    "Le point de départ et le point de passage sont le même lieu : il n'y a pas d'itinéraire entre eux. "
    "Choisissez un autre point de passage ou un autre point de départ.",
    "El punto de partida y el punto de paso son el mismo lugar: no hay ninguna ruta entre ellos. "
    "Elija otro punto de paso u otro punto de partida.",
    "Il punto di partenza e il punto di passaggio sono lo stesso luogo: non c'è alcuna rotta tra loro. "
    "Scegli un altro punto di passaggio o un altro punto di partenza.",
    "Startpunktet og via-rutepunktet er samme sted: der er ingen rute mellem dem. "
    "Vælg et andet via-rutepunkt eller et andet startpunkt.",
    "Startpunkten och via-ruttpunkten är samma plats: det finns ingen rutt mellan dem. "
    "Välj en annan via-ruttpunkt eller en annan startpunkt."};
// Third message of the same-place set; together the three cover the start–destination, start–via
// and via–destination pairs.
const TLanguageStrings SamePlaceViaDestination = {
    "The via point and the destination are the same place: there is no route between them. "
    "Choose another via point or destination.",
    "Het via-routepunt en de bestemming zijn dezelfde plaats: er is geen route tussen. "
    "Kies een ander via-routepunt of een andere bestemming.",
    "Zwischenpunkt und Ziel sind derselbe Ort: dazwischen gibt es keine Route. "
    "Wählen Sie einen anderen Zwischenpunkt oder ein anderes Ziel.",
    "Le point de passage et la destination sont le même lieu : il n'y a pas d'itinéraire entre eux. "
    "Choisissez un autre point de passage ou une autre destination.",
    "El punto de paso y el destino son el mismo lugar: no hay ninguna ruta entre ellos. "
    "Elija otro punto de paso u otro destino.",
    "Il punto di passaggio e la destinazione sono lo stesso luogo: non c'è alcuna rotta tra loro. "
    "Scegli un altro punto di passaggio o un'altra destinazione.",
    "Via-rutepunktet og destinationen er samme sted: der er ingen rute mellem dem. "
    "Vælg et andet via-rutepunkt eller en anden destination.",
    "Via-ruttpunkten och destinationen är samma plats: det finns ingen rutt mellan dem. "
    "Välj en annan via-ruttpunkt eller en annan destination."};

// First of the value labels and special rows. None of these carries angle brackets except NoName,
// which has them in every language.
const TLanguageStrings CurrentPosition = {"Current position", "Huidige positie",
                                          "Aktuelle Position", "Position actuelle",
                                          "Posición actual", "Posizione attuale",
                                          "Aktuel position", "Aktuell position"};
// French, Spanish, Italian and Swedish name a home harbour rather than a home location.
const TLanguageStrings HomeLocation = {"Home location", "Thuislocatie", "Heimatort",
                                       "Port d'attache", "Puerto base", "Porto di casa",
                                       "Hjemsted", "Hemmahamn"};
// Placeholder for a choice that has not been made yet.
const TLanguageStrings SelectALocation = {"Select a location", "Selecteer een locatie",
                                          "Ort auswählen", "Sélectionner un lieu",
                                          "Seleccionar una ubicación", "Seleziona una località",
                                          "Vælg en position", "Välj en plats"};
// Shown when a choice is empty; Danish and Swedish share the same word.
const TLanguageStrings None = {"None", "Geen", "Keiner", "Aucun", "Ninguno", "Nessuno", "Ingen",
                               "Ingen"};
// The angle brackets are part of the text in all eight languages.
const TLanguageStrings NoName = {"<no name>", "<geen naam>", "<kein Name>", "<sans nom>",
                                 "<sin nombre>", "<senza nome>", "<intet navn>", "<inget namn>"};

// ModeShortest and ModeFastest are bare adjectives, while ModeIgnoreBlockades below is a full
// phrase that names the route.
const TLanguageStrings ModeShortest = {"Shortest", "Kortste", "Kürzeste", "La plus courte",
                                       "La más corta", "La più breve", "Korteste", "Kortaste"};
const TLanguageStrings ModeFastest = {"Fastest", "Snelste", "Schnellste", "La plus rapide",
                                      "La más rápida", "La più veloce", "Hurtigste", "Snabbaste"};
// This mode carries its own explanation in parentheses, so it needs no separate hint.
const TLanguageStrings ModeIgnoreBlockades = {
    "Shortest route (ignore blockades)", "Kortste route (blokkades negeren)",
    "Kürzeste Route (Sperrungen ignorieren)", "Route la plus courte (ignorer les blocages)",
    "Ruta más corta (ignorar bloqueos)", "Rotta più breve (ignora i blocchi)",
    "Korteste rute (ignorer spærringer)", "Kortaste rutt (ignorera avspärrningar)"};

// Center, Start and End are labels for the second page.
const TLanguageStrings Center = {"Center", "Midden", "Mitte", "Centre", "Centro", "Centro",
                                 "Midte", "Mitten"};
// German, Dutch, Spanish, Italian and Swedish use the word for beginning rather than for starting.
const TLanguageStrings Start = {"Start", "Begin", "Anfang", "Début", "Inicio", "Inizio", "Start",
                                "Början"};
// Spanish and French share "Fin"; Danish and Swedish share "Slut".
const TLanguageStrings End = {"End", "Eind", "Ende", "Fin", "Fin", "Fine", "Slut", "Slut"};

// TypeFairway, TypeSection and TypeWaypoint are values for the type column.
const TLanguageStrings TypeFairway = {"Fairway", "Vaarweg", "Fahrwasser", "Chenal", "Canal",
                                      "Canale", "Sejlrende", "Farled"};
// One word per language, like the other type values.
const TLanguageStrings TypeSection = {"Section", "Sectie", "Abschnitt", "Tronçon", "Tramo",
                                      "Tratto", "Strækning", "Sträcka"};
// Seven languages use the same loanword and only German differs, but all eight slots are still
// filled.
const TLanguageStrings TypeWaypoint = {"Waypoint", "Waypoint", "Wegpunkt", "Waypoint",
                                       "Waypoint", "Waypoint", "Waypoint", "Waypoint"};

// One entry per search filter, in the list order the header states. Slot 7 reuses Waterways, so
// renaming that text renames the filter too. Callers index this array by filter position, so
// inserting an entry in the middle shifts every later filter's label.
const TLanguageStrings FilterTexts[9] = {
    {"User waypoints", "Eigen waypoints", "Eigene Wegpunkte", "Waypoints de l'utilisateur",
     "Waypoints del usuario", "Waypoint dell'utente", "Egne waypoints", "Egna waypoints"},
    {"Places", "Plaatsen", "Orte", "Localités", "Localidades", "Località", "Byer", "Orter"},
    {"Neighborhoods, hamlets", "Wijken, gehuchten", "Ortsteile, Weiler", "Quartiers, hameaux",
     "Barrios, aldeas", "Quartieri, frazioni", "Bydele, landsbyer", "Stadsdelar, byar"},
    {"Marinas", "Jachthavens", "Yachthäfen", "Marinas", "Puertos deportivos", "Porti turistici",
     "Lystbådehavne", "Gästhamnar"},
    {"Temporary berths", "Tijdelijke ligplaatsen", "Vorübergehende Liegeplätze",
     "Postes d'amarrage temporaires", "Amarres temporales", "Ormeggi temporanei",
     "Midlertidige fortøjningspladser", "Tillfälliga förtöjningsplatser"},
    {"Diesel gas stations", "Dieseltankstations", "Dieseltankstellen", "Stations de gazole",
     "Estaciones de gasóleo", "Distributori di gasolio", "Dieselstationer",
     "Dieselmackar"},
    {"Bridges and locks", "Bruggen en sluizen", "Brücken und Schleusen", "Ponts et écluses",
     "Puentes y esclusas", "Ponti e chiuse", "Broer og sluser", "Broar och slussar"},
    Waterways,
    {"Other waypoints", "Overige waypoints", "Andere Wegpunkte", "Autres waypoints",
     "Otros waypoints", "Altri waypoint", "Andre waypoints", "Andra waypoints"}};

// Three barrier kinds, read by index 0..2. An index outside that range is past the array's end.
const TLanguageStrings BarrierTexts[3] = {
    {"Weir", "Stuw", "Wehr", "Barrage", "Presa", "Sbarramento", "Stemmeværk", "Damm"},
    {"Floodgate", "Keersluis", "Sperrtor", "Porte de garde", "Compuerta", "Paratoia",
     "Sluseport", "Dammlucka"},
    {"Storm Floodgate", "Stormvloedkering", "Sturmflutsperrwerk", "Barrière anti-tempête",
     "Barrera contra tormentas", "Barriera anti-mareggiata", "Stormflodsport",
     "Stormflodsbarriär"}};
// Stands alone, not in an array, so no kind index is needed to reach it.
const TLanguageStrings BridgeText = {"Bridge", "Brug", "Brücke", "Pont", "Puente", "Ponte", "Bro",
                                     "Bro"};
// Eight entries. With crossing kinds numbered 1..8, as the header states, a caller has to subtract
// one before indexing, since index 8 would be past the last entry.
const TLanguageStrings CrossingTexts[8] = {
    {"Aqueduct", "Aquaduct", "Trogbrücke", "Pont-canal", "Acueducto", "Ponte canale",
     "Akvædukt", "Akvedukt"},
    {"Tunnel", "Tunnel", "Tunnel", "Tunnel", "Túnel", "Galleria", "Tunnel", "Tunnel"},
    {"Siphon", "Sifon", "Düker", "Siphon", "Sifón", "Sifone", "Dykker", "Sifon"},
    {"Cable", "Kabel", "Kabel", "Câble", "Cable", "Cavo", "Kabel", "Kabel"},
    {"Pipeline", "Pijpleiding", "Rohrleitung", "Conduite", "Tubería", "Condotta", "Rørledning",
     "Rörledning"},
    {"Conveyer belt", "Transportband", "Förderband", "Convoyeur", "Cinta transportadora",
     "Nastro trasportatore", "Transportbånd", "Transportband"},
    {"Former structure", "Voormalig kunstwerk", "Ehemaliges Bauwerk", "Ancien ouvrage",
     "Antigua estructura", "Ex manufatto", "Tidligere bygværk", "Tidigare byggnadsverk"},
    {"Powerline", "Hoogspanningslijn", "Hochspannungsleitung", "Ligne électrique",
     "Línea eléctrica", "Linea elettrica", "Højspændingsledning", "Kraftledning"}};
// Stands alone like BridgeText.
const TLanguageStrings LockText = {"Lock", "Sluis", "Schleuse", "Écluse", "Esclusa", "Chiusa",
                                   "Sluse", "Sluss"};

// Seventeen water-body names, read by water-body index 0..16. Place names such as IJsselmeer are
// kept unchanged in every language, while the country names are translated.
const TLanguageStrings WaterBodyTexts[17] = {
    {"North Sea", "Noordzee", "Nordsee", "Mer du Nord", "Mar del Norte", "Mare del Nord",
     "Nordsøen", "Nordsjön"},
    {"Wadden Sea", "Waddenzee", "Wattenmeer", "Mer des Wadden", "Mar de Frisia",
     "Mare dei Wadden", "Vadehavet", "Vadehavet"},
    {"IJsselmeer and Markermeer", "IJsselmeer en Markermeer", "IJsselmeer und Markermeer",
     "IJsselmeer et Markermeer", "IJsselmeer y Markermeer", "IJsselmeer e Markermeer",
     "IJsselmeer og Markermeer", "IJsselmeer och Markermeer"},
    {"Inland waterways Netherlands", "Binnenwateren Nederland", "Binnengewässer Niederlande",
     "Voies navigables Pays-Bas", "Vías interiores Países Bajos", "Vie interne Paesi Bassi",
     "Indre vandveje Holland", "Inre vattenvägar Nederländerna"},
    {"Inland waterways Belgium and Luxemburg", "Binnenwateren België en Luxemburg",
     "Binnengewässer Belgien und Luxemburg", "Voies navigables Belgique et Luxembourg",
     "Vías interiores Bélgica y Luxemburgo", "Vie interne Belgio e Lussemburgo",
     "Indre vandveje Belgien og Luxembourg", "Inre vattenvägar Belgien och Luxemburg"},
    {"Inland waterways Germany", "Binnenwateren Duitsland", "Binnengewässer Deutschland",
     "Voies navigables Allemagne", "Vías interiores Alemania", "Vie interne Germania",
     "Indre vandveje Tyskland", "Inre vattenvägar Tyskland"},
    {"Inland waterways France", "Binnenwateren Frankrijk", "Binnengewässer Frankreich",
     "Voies navigables France", "Vías interiores Francia", "Vie interne Francia",
     "Indre vandveje Frankrig", "Inre vattenvägar Frankrike"},
    {"Inland waterways Great Britain", "Binnenwateren Groot-Brittannië",
     "Binnengewässer Großbritannien", "Voies navigables Grande-Bretagne",
     "Vías interiores Gran Bretaña", "Vie interne Gran Bretagna",
     "Indre vandveje Storbritannien", "Inre vattenvägar Storbritannien"},
    {"Baltic Sea", "Oostzee", "Ostsee", "Mer Baltique", "Mar Báltico", "Mar Baltico",
     "Østersøen", "Östersjön"},
    {"Inland waterways Denmark", "Binnenwateren Denemarken", "Binnengewässer Dänemark",
     "Voies navigables Danemark", "Vías interiores Dinamarca", "Vie interne Danimarca",
     "Indre vandveje Danmark", "Inre vattenvägar Danmark"},
    {"Inland waterways Sweden", "Binnenwateren Zweden", "Binnengewässer Schweden",
     "Voies navigables Suède", "Vías interiores Suecia", "Vie interne Svezia",
     "Indre vandveje Sverige", "Inre vattenvägar Sverige"},
    {"Danube", "Donau", "Donau", "Danube", "Danubio", "Danubio", "Donau", "Donau"},
    {"US Eastern seaboard", "VS oostkust", "US-Ostküste", "Côte est des États-Unis",
     "Costa este de EE. UU.", "Costa orientale USA", "USA's østkyst", "USA:s östkust"},
    {"US Western seaboard", "VS westkust", "US-Westküste", "Côte ouest des États-Unis",
     "Costa oeste de EE. UU.", "Costa occidentale USA", "USA's vestkyst", "USA:s västkust"},
    {"US Great Lakes", "VS Grote Meren", "US Große Seen", "Grands Lacs (États-Unis)",
     "Grandes Lagos (EE. UU.)", "Grandi Laghi USA", "USA's Store Søer", "USA:s Stora sjöarna"},
    {"US Florida", "VS Florida", "US Florida", "Floride (États-Unis)", "Florida (EE. UU.)",
     "Florida USA", "USA Florida", "USA Florida"},
    {"US Mississippi", "VS Mississippi", "US Mississippi", "Mississippi (États-Unis)",
     "Misisipi (EE. UU.)", "Mississippi USA", "USA Mississippi", "USA Mississippi"}};

}  // namespace RoutePointSelectText
