#include "base/waypoints/KvWaypoints.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvStrings.h"
#include "base/texts/KvLanguage.h"

#include <KvLibNav6/KvGraphics.h>

namespace {

// What opening a track file could not take is told where the file is opened.
const TLanguageStrings TextTrackCut = {
    "The track file \"%1\" was cut short; the %2 points before the cut were kept.",
    /*nl*/
    "Het spoorbestand \"%1\" is afgekapt; de %2 punten v\u00F3\u00F3r de breuk zijn behouden.",
    /*de*/
    "Die Trackdatei \"%1\" ist abgeschnitten; die %2 Punkte vor dem Abbruch wurden "
    "\u00FCbernommen.",
    /*fr*/
    "Le fichier de trace \"%1\" est tronqu\u00E9 ; les %2 points pr\u00E9c\u00E9dant la coupure "
    "ont \u00E9t\u00E9 conserv\u00E9s.",
    /*es*/
    "El archivo de track \"%1\" est\u00E1 truncado; se conservaron los %2 puntos anteriores al "
    "corte.",
    /*it*/
    "Il file della traccia \"%1\" \u00E8 troncato; i %2 punti precedenti al taglio sono stati "
    "mantenuti.",
    /*da*/ "Sporfilen \"%1\" er afkortet; de %2 punkter f\u00F8r afbrydelsen er bevaret.",
    /*sv*/
    "Sp\u00E5rfilen \"%1\" \u00E4r avkortad; de %2 punkterna f\u00F6re avbrottet har "
    "beh\u00E5llits."};
const TLanguageStrings TextJournalSkipped = {
    "The recording journal of the track \"%1\" was damaged: %2 bytes that could not be read "
    "were skipped. The %3 points before and after them were kept.",
    /*nl*/
    "Het opnamejournaal van het spoor \"%1\" was beschadigd: %2 bytes die niet konden worden "
    "gelezen zijn overgeslagen. De %3 punten ervoor en erna zijn behouden.",
    /*de*/
    "Das Aufzeichnungsjournal des Tracks \"%1\" war besch\u00E4digt: %2 nicht lesbare Bytes "
    "wurden \u00FCbersprungen. Die %3 Punkte davor und danach wurden \u00FCbernommen.",
    /*fr*/
    "Le journal d'enregistrement de la trace \"%1\" \u00E9tait endommag\u00E9 : %2 octets "
    "illisibles ont \u00E9t\u00E9 ignor\u00E9s. Les %3 points situ\u00E9s avant et apr\u00E8s "
    "ont \u00E9t\u00E9 conserv\u00E9s.",
    /*es*/
    "El diario de grabaci\u00F3n del track \"%1\" estaba da\u00F1ado: se omitieron %2 bytes que "
    "no se pod\u00EDan leer. Se conservaron los %3 puntos anteriores y posteriores.",
    /*it*/
    "Il giornale di registrazione della traccia \"%1\" era danneggiato: %2 byte illeggibili "
    "sono stati saltati. I %3 punti prima e dopo sono stati mantenuti.",
    /*da*/
    "Optagejournalen for sporet \"%1\" var beskadiget: %2 byte, der ikke kunne l\u00E6ses, blev "
    "sprunget over. De %3 punkter f\u00F8r og efter er bevaret.",
    /*sv*/
    "Inspelningsjournalen f\u00F6r sp\u00E5ret \"%1\" var skadad: %2 byte som inte kunde "
    "l\u00E4sas hoppades \u00F6ver. De %3 punkterna f\u00F6re och efter har beh\u00E5llits."};

const TLanguageStrings TextJournalRefused = {
    "The recording journal beside the track \"%1\" was not read: at %2 bytes it is larger than any "
    "recording writes, so it is no journal of this program's. The %3 points of the track file were kept; "
    "the journal was left as it is.",
    /*nl*/
    "Het opnamejournaal naast het spoor \"%1\" is niet gelezen: met %2 bytes is het groter dan een opname "
    "ooit schrijft, dus het is geen journaal van dit programma. De %3 punten van het spoorbestand zijn "
    "behouden; het journaal is gelaten zoals het is.",
    /*de*/
    "Das Aufzeichnungsjournal neben dem Track \"%1\" wurde nicht gelesen: Mit %2 Byte ist es gr\u00F6\u00DFer, "
    "als eine Aufzeichnung je schreibt, also kein Journal dieses Programms. Die %3 Punkte der Trackdatei "
    "wurden \u00FCbernommen; das Journal blieb, wie es ist.",
    /*fr*/
    "Le journal d'enregistrement \u00E0 c\u00F4t\u00E9 de la trace \"%1\" n'a pas \u00E9t\u00E9 lu : avec %2 "
    "octets, il d\u00E9passe tout ce qu'un enregistrement \u00E9crit ; ce n'est donc pas un journal de ce "
    "programme. Les %3 points du fichier de trace ont \u00E9t\u00E9 conserv\u00E9s ; le journal a \u00E9t\u00E9 "
    "laiss\u00E9 tel quel.",
    /*es*/
    "El diario de grabaci\u00F3n junto al track \"%1\" no se ha le\u00EDdo: con %2 bytes es mayor de lo que "
    "escribe cualquier grabaci\u00F3n, as\u00ED que no es un diario de este programa. Se conservaron los %3 "
    "puntos del archivo de track; el diario se ha dejado como est\u00E1.",
    /*it*/
    "Il giornale di registrazione accanto alla traccia \"%1\" non \u00E8 stato letto: con %2 byte \u00E8 pi\u00F9 "
    "grande di quanto una registrazione scriva mai, quindi non \u00E8 un giornale di questo programma. I %3 "
    "punti del file della traccia sono stati mantenuti; il giornale \u00E8 stato lasciato com'\u00E8.",
    /*da*/
    "Optagejournalen ved siden af sporet \"%1\" blev ikke l\u00E6st: med %2 byte er den st\u00F8rre, end "
    "nogen optagelse skriver, s\u00E5 den er ikke en journal fra dette program. Sporfilens %3 punkter er "
    "bevaret; journalen er ladt, som den er.",
    /*sv*/
    "Inspelningsjournalen bredvid sp\u00E5ret \"%1\" l\u00E4stes inte: med %2 byte \u00E4r den st\u00F6rre \u00E4n "
    "n\u00E5gon inspelning skriver, s\u00E5 den \u00E4r ingen journal fr\u00E5n det h\u00E4r programmet. "
    "Sp\u00E5rfilens %3 punkter har beh\u00E5llits; journalen l\u00E4mnades som den \u00E4r."};

}  // namespace

uint8_t FontStylesToWpt(TFontStyles styles) {
    return styles & 0x0F;
}

TFontStyles WptToFontStyles(uint8_t style) {
    return style & 0x0F;
}

QString GetWaypointNamePrefixA() {
    TStrWOut out;
    GetWaypointNamePrefix(out.get());
    return out.Text();
}

void SetWaypointNamePrefixA(const QString &prefix) {
    SetWaypointNamePrefix(StrW(prefix));
}

IWptManager *CreateWptManager(IBmp32 *icon, IBmp32 *overlay, const QString &fontName,
                              const TWptLabelStyle &main, const TWptLabelStyle &lightChar,
                              const TWptLabelStyle &subText, IWWNetwork *network,
                              WptManagerOption1Proc option1, void *option1Data,
                              WptManagerOption2Proc option2, void *option2Data, int32_t &err) {
    const float anchorX = icon ? icon->GetWidth() / 2.0f - 0.5f : 0.0f;
    const float anchorY = icon ? icon->GetHeight() / 2.0f - 0.5f : 0.0f;
    return WptManagerCreate(icon, overlay, 0, anchorX, anchorY, StrW(fontName), main.Size,
                            FontStylesToWpt(main.Styles), main.Colour, lightChar.Size,
                            FontStylesToWpt(lightChar.Styles), lightChar.Colour, subText.Size,
                            FontStylesToWpt(subText.Styles), subText.Colour, 5, network, false,
                            option1, option1Data, option2, option2Data, err);
}

IWptPlanner *CreateWptPlanner(const QString &folder, IChartManager *cm, IWptDatabase *userDb,
                              int32_t value4, int32_t value5, NavObject *object6, int32_t value7,
                              int32_t value8, IWWNetwork *network) {
    return WptPlannerCreate(StrW(folder), cm, userDb, network, value8, value7, object6, value5,
                            value4);
}

IWptManager *CreateWptManagerLike(IWptManager *existing, WptManagerOption1Proc option1,
                                  void *option1Data, WptManagerOption2Proc option2,
                                  void *option2Data, int32_t &err) {
    if (!existing || !existing->GetDisplaySettings()) {
        err = KvErr::InvalidArgument;
        return nullptr;
    }
    const TWptDisplaySettings &s = *existing->GetDisplaySettings();
    return WptManagerCreate(s.Icon, s.Overlay, s.Value3, s.AnchorX, s.AnchorY, s.FontName,
                            s.MainText.Size, s.MainText.Style, s.MainText.Color,
                            s.LightChar.Size, s.LightChar.Style, s.LightChar.Color,
                            s.SubText.Size, s.SubText.Style, s.SubText.Color, s.Value16,
                            s.Network, s.Flag18, option1, option1Data, option2, option2Data, err);
}

void WptDatabaseReadHeaderA(const QString &file, TWptDatabaseHeader &h, int32_t &err) {
    TStrWOut identifier;
    TStrWListOut texts;
    WptDatabaseReadHeader(StrW(file), h.Guid, identifier.get(), h.Date, h.FormatVersion,
                          h.WaypointCount, h.RouteCount, h.PolygonCount, h.IsProtected,
                          texts.get(), err);
    h.Identifier = identifier.Text();
    h.Texts = texts.Strings();
}

QString WptObjectGetName(IWptObject *obj) {
    return StrWToWide(obj->GetName());
}

void WptObjectSetName(IWptObject *obj, const QString &name, int32_t &err) {
    obj->SetName(StrW(name), err);
}

QString WptRoutePointGetDisplayName(IWptRoutePoint *point) {
    return StrWToWide(point->GetDisplayName());
}

QString WptRoutePointShownName(IWptRoutePoint *point) {
    const QString name = WptRoutePointGetDisplayName(point);
    return name.isEmpty() ? QString::number(point->GetIndex() + 1) : name;
}

QString WptRoutePointGetName(IWptRoutePoint *point) {
    return StrWToWide(point->GetName());
}

void WptRoutePointSetName(IWptRoutePoint *point, const QString &name, int32_t &err) {
    point->SetName(StrW(name), err);
}

QString WptWaypointGetLink(IWptWaypoint *waypoint) {
    return StrWToWide(waypoint->GetLink());
}

void WptWaypointSetLink(IWptWaypoint *waypoint, const QString &link, int32_t &err) {
    waypoint->SetLink(StrW(link), err);
}

QString WptWaypointGetSubName(IWptWaypoint *waypoint) {
    return StrWToWide(waypoint->GetSubName());
}

void WptWaypointSetSubName(IWptWaypoint *waypoint, const QString &subName, int32_t &err) {
    waypoint->SetSubName(StrW(subName), err);
}

IWptWaypointType *WptDatabaseNewType(IWptDatabase *db, IBmp32 *icon, IBmp32 *overlay,
                                     bool drawOverlay, float originX, float originY,
                                     const TWptLabelStyle &main, const TWptLabelStyle &lightChar,
                                     const TWptLabelStyle &subText, int32_t &err) {
    TWptTypeDef def;
    def.Icon = icon;
    def.Overlay = overlay;
    def.DrawOverlay = drawOverlay;
    def.OriginX = originX;
    def.OriginY = originY;
    def.MainText = TWptTextStyle{main.Colour, main.Size, FontStylesToWpt(main.Styles)};
    def.LightChar = TWptTextStyle{lightChar.Colour, lightChar.Size, FontStylesToWpt(lightChar.Styles)};
    def.SubText = TWptTextStyle{subText.Colour, subText.Size, FontStylesToWpt(subText.Styles)};
    return db->NewType(def, err);
}

bool WptDatabaseFindGroup(IWptDatabase *db, const QString &name, int32_t &index) {
    return db->FindGroup(StrW(name), index);
}

bool WptDatabaseFindType(IWptDatabase *db, const QString &name, int32_t &index) {
    return db->FindType(StrW(name), index);
}

QString WptDatabaseGetTitle(IWptDatabase *db) {
    return StrWToWide(db->GetTitle());
}

QString WptDatabaseGetFileName(IWptDatabase *db) {
    return StrWToWide(db->GetFileName());
}

QString WptDatabaseGetName(IWptDatabase *db) {
    return StrWToWide(db->GetName());
}

void WptDatabaseSaveToFile(IWptDatabase *db, const QString &file, int32_t &err) {
    db->SaveToFile(StrW(file), err);
}

QString WptEntryLinkGetText(IWptEntryLink *link) {
    return StrWToWide(link->GetText());
}

IWptDatabase *WptManagerNewDatabase(IWptManager *m, const QString &name) {
    return m->NewDatabase(StrW(name));
}

IWptDatabase *WptManagerFindDatabase(IWptManager *m, const TGUID &guid) {
    if (!m || guid == TGUID{}) return nullptr;
    for (int32_t i = 0; i < m->GetDatabaseCount(); ++i)
        if (IWptDatabase *db = m->GetDatabase(i); db && WptGUIDOf(db) == guid) return db;
    return nullptr;
}

TGUID WptGUIDOf(IWptDatabase *db) { return db && db->GetGUID() ? *db->GetGUID() : TGUID{}; }

TGUID WptGUIDOf(IWptObject *object) { return object && object->GetGUID() ? *object->GetGUID() : TGUID{}; }

IWptDatabase *WptManagerOpenDatabase(IWptManager *m, const QString &file, int64_t position,
                                     int32_t &err) {
    return m->OpenDatabase(StrW(file), position, err);
}

IWptDatabase *WptManagerOpenDatabaseRecover(IWptManager *m, const QString &file,
                                            int64_t position, QString &nameInOut,
                                            int32_t &backupNotice, int32_t &err) {
    struct Deleter {
        void operator()(IStrW *s) const { StrWDeleteIfAssigned(s); }
    };
    std::unique_ptr<IStrW, Deleter> name(StrWCreateFromStr(file));
    IWptDatabase *db = m->OpenDatabaseRecover(StrW(file), position, name.get(), backupNotice, err);
    nameInOut = StrWToWide(name.get());
    return db;
}

QString WptRouteGetGroupName(IWptRoute *route) {
    return StrWToWide(route->GetGroupName());
}

void WptRouteSetGroupName(IWptRoute *route, const QString &name, int32_t &err) {
    route->SetGroupName(StrW(name), err);
}

QString WptFieldGetNameInLanguage(IWptWaypointField *field, int32_t lang) {
    return StrWToWide(field->GetNameInLanguage(lang));
}

TFontStyles WptTypeGetMainTextFontStyle(IWptWaypointType *type) {
    return WptToFontStyles(type->GetMainTextFontStyle());
}

TFontStyles WptTypeGetLightCharFontStyle(IWptWaypointType *type) {
    return WptToFontStyles(type->GetLightCharFontStyle());
}

TFontStyles WptTypeGetSubtextFontStyle(IWptWaypointType *type) {
    return WptToFontStyles(type->GetSubtextFontStyle());
}

void WptTypeSetMainTextFontStyle(IWptWaypointType *type, TFontStyles styles, int32_t &err) {
    type->SetMainTextFontStyle(FontStylesToWpt(styles), err);
}

void WptTypeSetLightCharFontStyle(IWptWaypointType *type, TFontStyles styles, int32_t &err) {
    type->SetLightCharFontStyle(FontStylesToWpt(styles), err);
}

void WptTypeSetSubtextFontStyle(IWptWaypointType *type, TFontStyles styles, int32_t &err) {
    type->SetSubtextFontStyle(FontStylesToWpt(styles), err);
}

QString ImportObjectGetName(IImportObject *obj) {
    return StrWToWide(obj->GetName());
}

bool ImportListFindByName(IImportList *list, const QString &name, int32_t &index) {
    return list->FindByName(StrW(name), index);
}

QString PolarDiagramGetName(IPolarDiagram *diagram) {
    return StrWToWide(diagram->GetName());
}

INavTrack *NavTrackCreateNew(const QString &file, bool compress) {
    return NavTrackCreate2(StrW(file), compress);
}

INavTrack *NavTrackCreateFromFile(const QString &file, int32_t &err, bool tellDamage) {
    INavTrack *track = NavTrackCreate3(StrW(file), err);
    if (!track || err != 0 || !tellDamage) return track;
    TellTrackFileDamage(
        file, TTrackFileDamage{track->IsCut(), track->GetSkippedJournalBytes(), track->GetRefusedJournalBytes()},
        track->GetPointCount());
    return track;
}

bool NavTrackRemoveEmptyRecording(const QString &file) {
    return NavTrackRemoveEmptyRecording(StrW(file));
}

void NavTrackDeleteFile(const QString &file, int32_t &err) {
    NavTrackDeleteFile(StrW(file), err);
}

TTrackFileDamage NavTrackGetFileDamage(const QString &file, int32_t &err) {
    TTrackFileDamage damage;
    NavTrackGetFileDamage(StrW(file), damage.Cut, damage.SkippedJournalBytes, damage.RefusedJournalBytes, err);
    return damage;
}

void TellTrackFileDamage(const QString &file, const TTrackFileDamage &damage, int32_t pointCount) {
    // One pass over the text: a "%1" in the file's name stays as it is.
    if (damage.Cut)
        MsgBox(LanguageText(TextTrackCut).arg(file, QString::number(pointCount)), mtWarning, MsgButtons({mbOK}));
    if (damage.SkippedJournalBytes > 0)
        MsgBox(LanguageText(TextJournalSkipped)
                   .arg(file, QString::number(damage.SkippedJournalBytes), QString::number(pointCount)),
               mtWarning, MsgButtons({mbOK}));
    if (damage.RefusedJournalBytes > 0)
        MsgBox(LanguageText(TextJournalRefused)
                   .arg(file, QString::number(damage.RefusedJournalBytes), QString::number(pointCount)),
               mtWarning, MsgButtons({mbOK}));
}

void NavTrackGetFileInfo(const QString &file, TTrackFileInfo &info, int32_t &err) {
    TStrWOut name;
    NavTrackGetInfoFromFile(StrW(file), name.get(), info.HasTimes, info.Start, info.End,
                            info.PointCount, info.DistanceM, info.Colour, info.Width, info.Extra,
                            err);
    info.Name = name.Text();
}

QString NavTrackGetFileName(INavTrack *track) {
    return StrWToWide(track->GetFileName());
}

QString NavTrackGetName(INavTrack *track) {
    return StrWToWide(track->GetName());
}

void NavTrackSaveToFile(INavTrack *track, const QString &file, int32_t &err) {
    track->SaveToFile(StrW(file), err);
}

void NavTrackKeepRescueCopy(INavTrack *track, const QString &copy, int32_t &err) {
    NavTrackKeepRescueCopy(track, StrW(copy), err);
}

void NavTrackSetName(INavTrack *track, const QString &name) {
    track->SetName(StrW(name));
}
