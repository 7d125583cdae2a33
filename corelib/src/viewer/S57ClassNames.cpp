// Names of the S-57 object classes a pick report shows, in the eight interface languages.
#include "viewer/RenderS57.h"

#include "KvLibNav6/KvLanguage.h"

#include <QHash>
#include <array>

namespace kv::render {

namespace {

// English, Dutch, German, French, Spanish, Italian, Danish, Swedish.
using TNames = std::array<const char16_t *, 8>;

// Builds the table once, on the first call, as a function-local static; C++ makes that first
// initialisation thread-safe, so pick reports on any thread may call it. Keys are the
// six-character S-57 class acronyms as bytes, compared exactly, so case and spelling must match
// the cell's class code: "depare" or "DEPARE " is not found. Each value holds eight UTF-16
// literals in the order of the comment on TNames, and the position in the array is the language
// slot.
const QHash<QByteArray, TNames> &ClassNames() {
    // The entries are string literals with static storage, so the stored pointers stay valid for
    // the whole run and nothing here is freed. Some rows repeat a word across languages (Ponton,
    // Landområde); every slot must still be filled, since a null pointer would reach
    // QString::fromUtf16. A new class needs a row with exactly eight names in the order English,
    // Dutch, German, French, Spanish, Italian, Danish, Swedish.
    static const QHash<QByteArray, TNames> names{
        {"DEPARE", {u"Depth area", u"Dieptegebied", u"Tiefenbereich", u"Zone de profondeur", u"Zona de profundidad",
                    u"Area di profondità", u"Dybdeområde", u"Djupområde"}},
        {"DRGARE", {u"Dredged area", u"Gebaggerd gebied", u"Gebaggertes Gebiet", u"Zone draguée", u"Zona dragada",
                    u"Area dragata", u"Uddybet område", u"Muddrat område"}},
        {"DEPCNT", {u"Depth contour", u"Dieptelijn", u"Tiefenlinie", u"Isobathe", u"Isóbata", u"Isobata",
                    u"Dybdekurve", u"Djupkurva"}},
        {"SOUNDG", {u"Sounding", u"Dieptecijfer", u"Tiefenangabe", u"Sonde", u"Sonda", u"Scandaglio",
                    u"Dybdeangivelse", u"Djupsiffra"}},
        {"LNDARE", {u"Land area", u"Landgebied", u"Landfläche", u"Zone terrestre", u"Zona terrestre",
                    u"Area terrestre", u"Landområde", u"Landområde"}},
        {"COALNE", {u"Coastline", u"Kustlijn", u"Küstenlinie", u"Trait de côte", u"Línea de costa",
                    u"Linea di costa", u"Kystlinje", u"Kustlinje"}},
        {"SLCONS", {u"Shoreline construction", u"Oeverconstructie", u"Uferbauwerk", u"Ouvrage de rive",
                    u"Construcción costera", u"Opera di sponda", u"Kystanlæg", u"Strandkonstruktion"}},
        {"BUAARE", {u"Built-up area", u"Bebouwd gebied", u"Bebautes Gebiet", u"Zone bâtie", u"Zona edificada",
                    u"Area edificata", u"Bebygget område", u"Bebyggt område"}},
        {"BOYLAT", {u"Buoy, lateral", u"Ton, lateraal", u"Tonne, lateral", u"Bouée, latérale", u"Boya, lateral",
                    u"Boa, laterale", u"Bøje, lateral", u"Boj, lateral"}},
        {"BOYCAR", {u"Buoy, cardinal", u"Ton, kardinaal", u"Tonne, kardinal", u"Bouée, cardinale",
                    u"Boya, cardinal", u"Boa, cardinale", u"Bøje, kardinal", u"Boj, kardinal"}},
        {"BOYSAW", {u"Buoy, safe water", u"Ton, veilig vaarwater", u"Tonne, sicheres Fahrwasser",
                    u"Bouée, eaux saines", u"Boya, aguas navegables", u"Boa, acque sicure", u"Bøje, sikkert vand",
                    u"Boj, mittled"}},
        {"BOYSPP", {u"Buoy, special purpose", u"Ton, bijzondere markering", u"Tonne, Sonderzeichen",
                    u"Bouée, marque spéciale", u"Boya, marca especial", u"Boa, segnale speciale",
                    u"Bøje, specialafmærkning", u"Boj, specialmärke"}},
        {"BOYISD", {u"Buoy, isolated danger", u"Ton, losliggend gevaar", u"Tonne, Einzelgefahr",
                    u"Bouée, danger isolé", u"Boya, peligro aislado", u"Boa, pericolo isolato",
                    u"Bøje, isoleret fare", u"Boj, enstaka fara"}},
        {"BCNLAT", {u"Beacon, lateral", u"Baken, lateraal", u"Bake, lateral", u"Balise, latérale",
                    u"Baliza, lateral", u"Meda, laterale", u"Båke, lateral", u"Båk, lateral"}},
        {"BCNCAR", {u"Beacon, cardinal", u"Baken, kardinaal", u"Bake, kardinal", u"Balise, cardinale",
                    u"Baliza, cardinal", u"Meda, cardinale", u"Båke, kardinal", u"Båk, kardinal"}},
        {"BCNSPP", {u"Beacon, special purpose", u"Baken, bijzondere markering", u"Bake, Sonderzeichen",
                    u"Balise, marque spéciale", u"Baliza, marca especial", u"Meda, segnale speciale",
                    u"Båke, specialafmærkning", u"Båk, specialmärke"}},
        {"BCNISD", {u"Beacon, isolated danger", u"Baken, losliggend gevaar", u"Bake, Einzelgefahr",
                    u"Balise, danger isolé", u"Baliza, peligro aislado", u"Meda, pericolo isolato",
                    u"Båke, isoleret fare", u"Båk, enstaka fara"}},
        {"BCNSAW", {u"Beacon, safe water", u"Baken, veilig vaarwater", u"Bake, sicheres Fahrwasser",
                    u"Balise, eaux saines", u"Baliza, aguas navegables", u"Meda, acque sicure",
                    u"Båke, sikkert vand", u"Båk, mittled"}},
        {"LIGHTS", {u"Light", u"Licht", u"Feuer", u"Feu", u"Luz", u"Fanale", u"Fyr", u"Fyr"}},
        {"BRIDGE", {u"Bridge", u"Brug", u"Brücke", u"Pont", u"Puente", u"Ponte", u"Bro", u"Bro"}},
        {"LOKBSN", {u"Lock basin", u"Schutkolk", u"Schleusenkammer", u"Sas d'écluse", u"Cámara de esclusa",
                    u"Conca di navigazione", u"Slusekammer", u"Slussbassäng"}},
        {"FAIRWY", {u"Fairway", u"Vaarwater", u"Fahrwasser", u"Chenal", u"Canal navegable", u"Canale navigabile",
                    u"Sejlrende", u"Farled"}},
        {"RESARE", {u"Restricted area", u"Beperkt gebied", u"Beschränkungsgebiet", u"Zone réglementée",
                    u"Zona restringida", u"Area regolamentata", u"Begrænset område", u"Begränsat område"}},
        {"WRECKS", {u"Wreck", u"Wrak", u"Wrack", u"Épave", u"Pecio", u"Relitto", u"Vrag", u"Vrak"}},
        {"OBSTRN", {u"Obstruction", u"Obstakel", u"Schifffahrtshindernis", u"Obstruction", u"Obstrucción",
                    u"Ostruzione", u"Hindring", u"Hinder"}},
        {"UWTROC", {u"Underwater rock", u"Onderwaterrots", u"Unterwasserfelsen", u"Roche sous-marine",
                    u"Roca sumergida", u"Scoglio sommerso", u"Undervandssten", u"Undervattenssten"}},
        {"LNDMRK", {u"Landmark", u"Landmerk", u"Landmarke", u"Amer", u"Punto notable", u"Punto cospicuo",
                    u"Landkendingsmærke", u"Landmärke"}},
        {"NAVLNE", {u"Navigation line", u"Geleidelijn", u"Leitlinie", u"Alignement", u"Enfilación",
                    u"Allineamento", u"Ledelinje", u"Ledlinje"}},
        {"RECTRC", {u"Recommended track", u"Aanbevolen koers", u"Empfohlener Kurs", u"Route recommandée",
                    u"Derrota recomendada", u"Rotta raccomandata", u"Anbefalet kurs", u"Rekommenderad kurs"}},
        {"CBLARE", {u"Cable area", u"Kabelgebied", u"Kabelgebiet", u"Zone de câbles", u"Zona de cables",
                    u"Area cavi", u"Kabelområde", u"Kabelområde"}},
        {"PIPARE", {u"Pipeline area", u"Leidinggebied", u"Rohrleitungsgebiet", u"Zone de conduites",
                    u"Zona de tuberías", u"Area condotte", u"Rørledningsområde", u"Rörledningsområde"}},
        {"CTNARE", {u"Caution area", u"Waarschuwingsgebied", u"Warngebiet", u"Zone de prudence",
                    u"Zona de precaución", u"Area di cautela", u"Forsigtighedsområde", u"Varningsområde"}},
        {"ACHARE", {u"Anchorage area", u"Ankergebied", u"Ankergebiet", u"Zone de mouillage", u"Zona de fondeo",
                    u"Area di ancoraggio", u"Ankerplads", u"Ankringsområde"}},
        {"UNSARE", {u"Unsurveyed area", u"Niet-gepeild gebied", u"Unvermessenes Gebiet",
                    u"Zone non hydrographiée", u"Zona no levantada", u"Area non rilevata", u"Uopmålt område",
                    u"Ej sjömätt område"}},
        {"PONTON", {u"Pontoon", u"Ponton", u"Ponton", u"Ponton", u"Pontón", u"Pontone", u"Ponton", u"Ponton"}},
        {"HRBFAC", {u"Harbour facility", u"Havenvoorziening", u"Hafeneinrichtung", u"Installation portuaire",
                    u"Instalación portuaria", u"Struttura portuale", u"Havnefacilitet", u"Hamnanläggning"}},
        {"SMCFAC", {u"Small craft facility", u"Jachthavenvoorziening", u"Sportboothafeneinrichtung",
                    u"Installation pour la plaisance", u"Instalación náutica", u"Struttura per diporto",
                    u"Lystbådefacilitet", u"Småbåtsanläggning"}},
        {"GATCON", {u"Gate", u"Deur", u"Tor", u"Porte", u"Compuerta", u"Porta", u"Port", u"Port"}},
        {"CANALS", {u"Canal", u"Kanaal", u"Kanal", u"Canal", u"Canal", u"Canale", u"Kanal", u"Kanal"}},
        {"RIVERS", {u"River", u"Rivier", u"Fluss", u"Rivière", u"Río", u"Fiume", u"Flod", u"Flod"}},
        {"LAKARE", {u"Lake", u"Meer", u"See", u"Lac", u"Lago", u"Lago", u"Sø", u"Sjö"}},
        {"DOCARE", {u"Dock area", u"Dokgebied", u"Dockbereich", u"Zone de bassin", u"Zona de dársena",
                    u"Area del bacino", u"Dokområde", u"Dockområde"}},
        {"DAMCON", {u"Dam", u"Dam", u"Damm", u"Barrage", u"Presa", u"Diga", u"Dæmning", u"Damm"}},
        {"SEAARE", {u"Sea area", u"Zeegebied", u"Seegebiet", u"Zone maritime", u"Zona marítima",
                    u"Area marittima", u"Havområde", u"Havsområde"}},
        {"LNDRGN", {u"Land region", u"Landstreek", u"Landregion", u"Région terrestre", u"Región terrestre",
                    u"Regione terrestre", u"Landregion", u"Landregion"}},
        {"M_COVR", {u"Coverage", u"Dekking", u"Abdeckung", u"Couverture", u"Cobertura", u"Copertura", u"Dækning",
                    u"Täckning"}},
    };
    // A reference to the static is returned, so a lookup never copies the table.
    return names;
}

// Maps the program's current language to a column of the table.
int LanguageSlot() {
    // Read on every lookup, so a change of interface language shows at the next call without
    // rebuilding anything.
    const int32_t lang = GetCurrentLanguage();
    // A code outside KvLang::First..KvLang::Last falls back to slot 0, the English column.
    // Example: a code of KvLang::First + 2 gives slot 2, the German column. The arrays have eight
    // slots, so the range from First to Last must span at most eight codes for the index to stay
    // in bounds.
    return lang >= KvLang::First && lang <= KvLang::Last ? int(lang - KvLang::First) : 0;
}

}  // namespace

// Gives the name of a class in the interface language, or the acronym itself when the table lacks
// it, so a pick report still shows something for any class. An empty acronym also misses and comes
// back as an empty string.
QString S57ClassName(const QByteArray &a) {
    // Both calls to ClassNames return the same static, so the iterator and constEnd belong to one
    // hash and compare correctly.
    const auto it = ClassNames().constFind(a);
    // The acronym is read as Latin-1: S-57 class codes are plain ASCII letters, digits and
    // underscores, as M_COVR shows.
    if (it == ClassNames().constEnd()) return QString::fromLatin1(a);
    // fromUtf16 reads the literal up to its terminating null and copies it into a new QString, so
    // the caller owns the result.
    return QString::fromUtf16((*it)[size_t(LanguageSlot())]);
}

// The label for the chart-name row of a pick report, chosen by the same language slot as the class
// names.
QString S57ChartCaption() {
    // Same column order as TNames; Spanish and Italian share the same word here, and each slot is
    // still filled so the index from LanguageSlot always meets a string.
    static constexpr TNames caption{u"Chart", u"Kaart", u"Karte", u"Carte", u"Carta", u"Carta", u"Søkort", u"Sjökort"};
    // The size_t cast is safe for the index because LanguageSlot never returns a negative value.
    return QString::fromUtf16(caption[size_t(LanguageSlot())]);
}

}  // namespace kv::render
