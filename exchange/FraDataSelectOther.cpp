/*
 * Offers up to five picker pages (tracks, logbooks, chart collections, polar diagrams, route and
 * waypoint profiles), each a TFrameDataSelectItems filled from caller-owned TDataItemList lists.
 * The constructor builds the tabs and pickers, sets the texts and fills them through Refresh;
 * SetKinds then decides which pages are shown and which ones GetSelection reads back. Every picker
 * row carries its TDataItem pointer, which GetSelection casts back and sorts by kind into backup
 * entry lists, with polar and track items of other kinds going into file lists. TDataItem
 * classifies itself once from its kind text, and only backup kinds expose their data as an
 * INavBackupEntry.
 */
#include "exchange/FraDataSelectOther.h"

#include "base/graphics/KvNightScreen.h"
#include "base/texts/KvLanguage.h"
#include "base/strings/KvStrUtils.h"

#include <KvLibNav6/KvBackup.h>

#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Pairs a backup kind text with the item kind KindOf gives for it.
struct TBackupKind {
    const char *Text;
    TDataItemKind Kind;
};
// KindOf compares these texts exactly and case-sensitively, and the first match wins.
constexpr TBackupKind BackupKinds[] = {
    {"NAVBACKUP_COLLECTION", TDataItemKind::Collection},  {"NAVBACKUP_LOGBOOK", TDataItemKind::Logbook},
    {"NAVBACKUP_PROFILE_RTE", TDataItemKind::RouteProfile}, {"NAVBACKUP_PROFILE_WPT", TDataItemKind::WaypointProfile},
    {"NAVBACKUP_POLAR", TDataItemKind::Polar},            {"NAVBACKUP_TRACK", TDataItemKind::Track},
};

const TLanguageStrings TextCollections = {"Chart collections", "Kaartcollecties", "Kartensammlungen",
                                          "Collections de cartes", "Colecciones de cartas", "Raccolte di carte",
                                          "Kortsamlinger", "Sjökortssamlingar"};
const TLanguageStrings TextLogbooks = {"Logbooks", "Logboeken", "Logbücher", "Journaux de bord",
                                       "Cuadernos de bitácora", "Giornali di bordo", "Logbøger", "Loggböcker"};
const TLanguageStrings TextPolars = {"Polar diagrams", "Polaire diagrammen", "Polardiagramme", "Diagrammes polaires",
                                     "Diagramas polares", "Diagrammi polari", "Polardiagrammer", "Polardiagram"};
const TLanguageStrings TextProfiles = {"Profiles", "Profielen", "Profile", "Profils", "Perfiles", "Profili",
                                       "Profiler", "Profiler"};
const TLanguageStrings TextTracks = {"Tracks", "Tracks", "Tracks", "Traces", "Tracks", "Tracce", "Spor", "Spår"};
const TLanguageStrings TextRouteProfiles = {"Route profiles", "Routeprofielen", "Routenprofile", "Profils de route",
                                            "Perfiles de ruta", "Profili di rotta", "Ruteprofiler", "Ruttprofiler"};
const TLanguageStrings TextWaypointProfiles = {"Waypoint profiles", "Waypointprofielen", "Wegpunktprofile",
                                               "Profils de waypoint", "Perfiles de waypoint", "Profili di waypoint",
                                               "Waypointprofiler", "Waypointprofiler"};
// UpdateTexts fills the %s of these information texts with the transfer verb.
const TLanguageStrings InfoCollections = {
    "Add the chart collections you want to %s to the list on the right",
    "Voeg de kaartcollecties die u wilt %s toe aan de lijst rechts",
    "Fügen Sie die Kartensammlungen, die Sie %s möchten, der Liste rechts hinzu",
    "Ajoutez les collections de cartes à %s à la liste de droite", "",
    "Aggiungere le raccolte di carte da %s all'elenco a destra",
    "Tilføj de kortsamlinger, du vil %s, til listen til højre",
    "Lägg till de sjökortssamlingar du vill %s i listan till höger"};
const TLanguageStrings InfoLogbooks = {
    "Add the logbooks you want to %s to the list on the right", "Voeg de logboeken die u wilt %s toe aan de lijst rechts",
    "Fügen Sie die Logbücher, die Sie %s möchten, der Liste rechts hinzu",
    "Ajoutez les journaux de bord à %s à la liste de droite", "",
    "Aggiungere i giornali di bordo da %s all'elenco a destra", "Tilføj de logbøger, du vil %s, til listen til højre",
    "Lägg till de loggböcker du vill %s i listan till höger"};
const TLanguageStrings InfoPolars = {
    "Add the polar diagrams you want to %s to the list on the right",
    "Voeg de polaire diagrammen die u wilt %s toe aan de lijst rechts",
    "Fügen Sie die Polardiagramme, die Sie %s möchten, der Liste rechts hinzu",
    "Ajoutez les diagrammes polaires à %s à la liste de droite", "",
    "Aggiungere i diagrammi polari da %s all'elenco a destra",
    "Tilføj de polardiagrammer, du vil %s, til listen til højre",
    "Lägg till de polardiagram du vill %s i listan till höger"};
// Shown on a label: the doubled ampersand appears as one.
const TLanguageStrings InfoProfiles = {
    "Add the route && waypoint profiles you want to %s to the list on the right",
    "Voeg de route- && waypointprofielen die u wilt %s toe aan de lijst rechts",
    "Fügen Sie die Routen- && Wegpunktprofile, die Sie %s möchten, der Liste rechts hinzu",
    "Ajoutez les profils de route && de waypoint à %s à la liste de droite", "",
    "Aggiungere i profili di rotta && waypoint da %s all'elenco a destra",
    "Tilføj de rute- && waypointprofiler, du vil %s, til listen til højre",
    "Lägg till de rutt- && waypointprofiler du vill %s i listan till höger"};
const TLanguageStrings InfoTracks = {
    "Add the tracks you want to %s to the list on the right", "Voeg de tracks die u wilt %s toe aan de lijst rechts",
    "Fügen Sie die Tracks, die Sie %s möchten, der Liste rechts hinzu", "Ajoutez les traces à %s à la liste de droite",
    "", "Aggiungere le tracce da %s all'elenco a destra", "Tilføj de spor, du vil %s, til listen til højre",
    "Lägg till de spår du vill %s i listan till höger"};

// Empty text means a device item, a text in BackupKinds means that backup kind, and any other text
// means a file. For example, "NAVBACKUP_TRACK" gives Track, while a kind text not in the table
// gives File.
TDataItemKind KindOf(const QString &kind) {
    if (kind.isEmpty()) return TDataItemKind::Device;
    for (const TBackupKind &k : BackupKinds)
        if (kind == QLatin1String(k.Text)) return k.Kind;
    return TDataItemKind::File;
}

// Each pair is one source list and the group caption its items go under (an empty caption puts
// them at top level). A nil list is skipped because i then starts at -1. Lists are walked from the
// last item to the first. Each row gets no detail and no icon, is not current, and stores the
// TDataItem itself as its data.
void Fill(TFrameDataSelectItems *picker, std::initializer_list<std::pair<TDataItemList *, QString>> lists) {
    // Ends the picker's refill even if an AddItem throws.
    const TDataSelectFill fill(picker);
    for (const auto &[list, group] : lists)
        for (int i = list ? list->Count() - 1 : -1; i >= 0; --i)
            picker->AddItem(list->Items(i)->Name, QString(), group, nullptr, list->Items(i), false);
}

}  // namespace

// The type is worked out once here from the kind text, so Type() and BackupEntry() never parse it
// again.
TDataItem::TDataItem(const QString &kind, const QString &name, void *data, uint8_t flag)
    : Data(data), Kind(kind), Name(name), Flag(flag), FType(KindOf(kind)) {}

INavBackupEntry *TDataItem::BackupEntry() const {
    // Device and file items hold data of another sort, or none. For them this returns nil, so
    // every caller must check the result.
    const bool backup = FType != TDataItemKind::Device && FType != TDataItemKind::File;
    return backup ? static_cast<INavBackupEntry *>(Data) : nullptr;
}

// The steps run in order. The tabs and their labels come first, then the pickers go into the host
// panels, then the texts, then the fill. Refresh needs the pickers to exist.
TFrameDataSelectOther::TFrameDataSelectOther(QWidget *owner, TDataItemList *collections, TDataItemList *logbooks,
                                             TDataItemList *routeProfiles, TDataItemList *waypointProfiles,
                                             TDataItemList *polars, TDataItemList *tracks, TDataTransferMode mode)
    : TFrameScaled(owner), FMode(mode), FCollections(collections), FLogbooks(logbooks),
      FRouteProfiles(routeProfiles), FWaypointProfiles(waypointProfiles), FPolars(polars), FTracks(tracks) {
    setObjectName(QStringLiteral("FrameDataSelectOther"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Tabs are created in the order tracks, logbooks, collections, polars, profiles, and
    // ImageInformation indices 0 to 4 follow that order.
    TabSheetTracks = DataSelectAddTab(PageControl, LabelInformationTracks, ImageInformation[0], PanelTrackSelection);
    TabSheetLogbooks =
        DataSelectAddTab(PageControl, LabelInformationLogbooks, ImageInformation[1], PanelLogbookSelection);
    TabSheetCollections =
        DataSelectAddTab(PageControl, LabelInformationCollections, ImageInformation[2], PanelCollectionSelection);
    TabSheetPolars = DataSelectAddTab(PageControl, LabelInformationPolars, ImageInformation[3], PanelPolarSelection);
    TabSheetProfiles =
        DataSelectAddTab(PageControl, LabelInformationProfiles, ImageInformation[4], PanelProfileSelection);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(PageControl);
    // The same images are removed from the night screen in the destructor.
    for (QLabel *image : ImageInformation) NightScreenAddImage(NightScreen(), image);
    // No kind is offered until the caller calls SetKinds, so no page is shown at first.
    SetKinds(0);
    // The caption serves as both the available and the chosen list caption. The picker goes into
    // the host panel's existing layout.
    auto picker = [](QWidget *host, const TLanguageStrings &caption, uint8_t sortMode) {
        auto *p = new TFrameDataSelectItems(LanguageText(caption), LanguageText(caption), sortMode, host);
        host->layout()->addWidget(p);
        return p;
    };
    CollectionSelect = picker(PanelCollectionSelection, TextCollections, 0);
    LogbookSelect = picker(PanelLogbookSelection, TextLogbooks, 0);
    PolarSelect = picker(PanelPolarSelection, TextPolars, 0);
    ProfileSelect = picker(PanelProfileSelection, TextProfiles, 0);
    // Only tracks use sort mode 1, which orders names by their trailing number. The others use 0,
    // which orders by details.
    TrackSelect = picker(PanelTrackSelection, TextTracks, 1);
    UpdateTexts();
    Refresh();
    PageControl->setCurrentWidget(TabSheetTracks);
    ScaleToScreen();
}

TFrameDataSelectOther::~TFrameDataSelectOther() {
    for (QLabel *image : ImageInformation) NightScreenRemoveImage(NightScreen(), image);
}

void TFrameDataSelectOther::UpdateTexts() {
    const QString verb = DataTransferVerb(FMode);
    const std::tuple<QWidget *, QLabel *, const TLanguageStrings *, const TLanguageStrings *> pages[] = {
        {TabSheetTracks, LabelInformationTracks, &TextTracks, &InfoTracks},
        {TabSheetLogbooks, LabelInformationLogbooks, &TextLogbooks, &InfoLogbooks},
        {TabSheetCollections, LabelInformationCollections, &TextCollections, &InfoCollections},
        {TabSheetPolars, LabelInformationPolars, &TextPolars, &InfoPolars},
        {TabSheetProfiles, LabelInformationProfiles, &TextProfiles, &InfoProfiles}};
    // Tab captions take the plain name text. Labels take the information text with the verb filled
    // in and each && turned into one &.
    for (const auto &[sheet, label, caption, info] : pages) {
        PageControl->setTabText(PageControl->indexOf(sheet), LanguageText(*caption));
        label->setText(FillPlaces(LanguageText(*info), {verb}).replace(QLatin1String("&&"), QLatin1String("&")));
    }
}

// FKinds is kept because GetSelection only reads pages whose bit is set. Pages are offered in the
// order tracks, logbooks, collections, profiles, polars. For example, kinds = Tracks|Polars offers
// two pages and so shows tab buttons, while Tracks alone shows one page without a strip.
void TFrameDataSelectOther::SetKinds(uint8_t kinds) {
    FKinds = kinds;
    std::vector<QWidget *> offered;
    const std::pair<uint8_t, QWidget *> order[] = {{DataSelectOtherKind::Tracks, TabSheetTracks},
                                                   {DataSelectOtherKind::Logbooks, TabSheetLogbooks},
                                                   {DataSelectOtherKind::Collections, TabSheetCollections},
                                                   {DataSelectOtherKind::Profiles, TabSheetProfiles},
                                                   {DataSelectOtherKind::Polars, TabSheetPolars}};
    for (const auto &[bit, sheet] : order)
        if (kinds & bit) offered.push_back(sheet);
    DataSelectShowTabs(PageControl, offered);
}

// The profile picker takes two lists, each under its own group row. The other pickers take one
// list at top level.
void TFrameDataSelectOther::Refresh() {
    Fill(CollectionSelect, {{FCollections, QString()}});
    Fill(PolarSelect, {{FPolars, QString()}});
    Fill(ProfileSelect, {{FRouteProfiles, LanguageText(TextRouteProfiles)},
                         {FWaypointProfiles, LanguageText(TextWaypointProfiles)}});
    Fill(LogbookSelect, {{FLogbooks, QString()}});
    Fill(TrackSelect, {{FTracks, QString()}});
}

// Clears the mark on every backup entry of all six lists, whether or not its kind is offered. Nil
// lists are skipped.
void TFrameDataSelectOther::ResetBackupMarks() {
    // Only real backup entries carry a mark: a file or device item has other data or none.
    for (TDataItemList *list : {FCollections, FLogbooks, FRouteProfiles, FWaypointProfiles, FPolars, FTracks})
        for (int i = 0; list && i < list->Count(); ++i)
            if (INavBackupEntry *entry = list->Items(i)->BackupEntry()) entry->SetSelected(false);
}

// Only offered kinds touch their output lists, and the lists of kinds not offered are left exactly
// as passed in. Marks are reset first, so any marks from an earlier call are cleared before the
// lists are rebuilt.
void TFrameDataSelectOther::GetSelection(TBackupEntryList &collections, TBackupEntryList &routeProfiles,
                                         TBackupEntryList &waypointProfiles, TBackupEntryList &logbooks,
                                         TBackupEntryList *polars, TBackupEntryList *tracks,
                                         TDataItemFiles *polarFiles, TDataItemFiles *trackFiles) {
    ResetBackupMarks();
    // Collects the chosen data in the picker's chosen order.
    auto chosen = [](TFrameDataSelectItems *picker) {
        std::vector<TDataItem *> items;
        for (int i = 0; i < picker->GetSelectedCount(); ++i) items.push_back(static_cast<TDataItem *>(picker->GetSelectedData(i)));
        return items;
    };
    // Keeps only items of that kind that have a backup entry. The profile picker holds both route
    // and waypoint profiles, so it is read twice, once per kind.
    auto entries = [&chosen](TFrameDataSelectItems *picker, TDataItemKind kind, TBackupEntryList &out) {
        for (TDataItem *item : chosen(picker))
            if (item->Type() == kind && item->BackupEntry()) out.Add(item->BackupEntry());
    };
    // Items of the kind go to out when out is given. Every other item goes to files as its kind
    // text plus the item, when files is given. For example, a track picker holding a Track backup
    // item and a file item puts the first in tracks and the second in trackFiles.
    auto withFiles = [&chosen](TFrameDataSelectItems *picker, TDataItemKind kind, TBackupEntryList *out,
                               TDataItemFiles *files) {
        if (out) out->Clear();
        if (files) files->clear();
        for (TDataItem *item : chosen(picker)) {
            if (item->Type() == kind) {
                if (out && item->BackupEntry()) out->Add(item->BackupEntry());
            } else if (files) {
                files->emplace_back(item->Kind, item);
            }
        }
    };
    if (FKinds & DataSelectOtherKind::Collections) {
        collections.Clear();
        entries(CollectionSelect, TDataItemKind::Collection, collections);
    }
    if (FKinds & DataSelectOtherKind::Logbooks) {
        logbooks.Clear();
        entries(LogbookSelect, TDataItemKind::Logbook, logbooks);
    }
    if (FKinds & DataSelectOtherKind::Profiles) {
        routeProfiles.Clear();
        waypointProfiles.Clear();
        entries(ProfileSelect, TDataItemKind::RouteProfile, routeProfiles);
        entries(ProfileSelect, TDataItemKind::WaypointProfile, waypointProfiles);
    }
    // Skipped when neither output is given, so nothing is cleared in that case.
    if ((FKinds & DataSelectOtherKind::Polars) && (polars || polarFiles))
        withFiles(PolarSelect, TDataItemKind::Polar, polars, polarFiles);
    if ((FKinds & DataSelectOtherKind::Tracks) && (tracks || trackFiles))
        withFiles(TrackSelect, TDataItemKind::Track, tracks, trackFiles);
}

// Runs a full GetSelection into local lists, so it also resets the backup marks. It is true when
// any offered kind has a chosen backup entry or file item.
bool TFrameDataSelectOther::HasSelection() {
    TBackupEntryList collections, routeProfiles, waypointProfiles, logbooks, polars, tracks;
    TDataItemFiles polarFiles, trackFiles;
    GetSelection(collections, routeProfiles, waypointProfiles, logbooks, &polars, &tracks, &polarFiles, &trackFiles);
    return collections.Count() + routeProfiles.Count() + waypointProfiles.Count() + logbooks.Count() + polars.Count() +
               tracks.Count() > 0 ||
           !polarFiles.empty() || !trackFiles.empty();
}

// Empties both sides of every picker. The TDataItemList sources are not touched, so Refresh can
// fill the pickers again.
void TFrameDataSelectOther::ClearAll() {
    for (TFrameDataSelectItems *p : {CollectionSelect, LogbookSelect, PolarSelect, ProfileSelect, TrackSelect}) {
        p->ClearAvailable();
        p->ClearSelected();
    }
}
