/*
 * Builds and drives the dockable panel that shows the detail page of one waterway structure, or of
 * several with an index. Show calls record the clicked structure and the list to show, then
 * rebuild the HTML through BuildPage and LoadPage. Clicks on the page's links, whether raw from
 * the view or as URLs, all go through HandleLink. That method opens and closes sections, scrolls
 * to anchors, edits waiting times, or passes notice links on. ForgetObjects keeps the shown
 * structures' GUIDs when their network goes, and ShowForgotten looks them up in the next network;
 * the adapter at the end forwards the host's calls only while its frame exists.
 */
#include "objectinfo/FraLinkDetailsStruct.h"

#include "base/graphics/KvGraphics.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvExceptions.h"
#include "base/marina/KvMarinaGuide.h"
#include "base/settings/KvRegRoutes.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvStr.h"
#include "objectinfo/FraLinkDetails.h"
#include "objectinfo/FrmNumberInput.h"
#include "navenv/KvWWNetwork.h"
#include "objectinfo/LinkDetailsTexts.h"
#include "objectinfo/StructPageTexts.h"
#include "navenv/MarivoImages.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvMarinaGuide.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWWNetwork.h>

#include <QDockWidget>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Per-language tables for the waiting-time dialog, read through LanguageText for the current
// language.
const TLanguageStrings EnterWaitingTime = {
    "Enter the average waiting time to pass this structure",
    "Voer de gemiddelde wachttijd in om dit kunstwerk te passeren",
    "Geben Sie die durchschnittliche Wartezeit für die Passage dieses Bauwerks ein",
    "Saisissez le temps d'attente moyen pour passer cet ouvrage",
    "",
    "Inserire il tempo di attesa medio per superare questa struttura",
    "Indtast den gennemsnitlige ventetid for at passere dette bygværk",
    "Ange den genomsnittliga väntetiden för att passera detta byggnadsverk"};
const TLanguageStrings UseDefault = {"Use default", "Standaard gebruiken", "Standard verwenden",
                                     "Utiliser la valeur par défaut", "", "Usa predefinito",
                                     "Brug standard", "Använd standard"};
const TLanguageStrings MinUnit = {"min.", "min.", "Min.", "min", "", "min", "min.", "min"};

// Lets a unique_ptr release the bitmap through ObjectDelete, so PictureFor frees it on every
// return path.
struct TBmp32Deleter {
    void operator()(IBmp32 *b) const { ObjectDelete(b); }
};

// Only structures the planner waits at carry a waiting time.
bool TakesWaitingTime(IWWStruct *s) {
    // EditWaitingTime returns early for every other kind, so a delay link on any other structure
    // does nothing.
    switch (s->GetKind()) {
    case WWStructKind::Bridge:
    case WWStructKind::Lock:
    case WWStructKind::NonPhysicalBarrier:
    case WWStructKind::ShipTunnel:
        return true;
    default:
        return false;
    }
}

// Compares only the first prefix-length characters, ignoring case. A link shorter than the prefix
// compares as a whole and fails unless it equals the prefix.
bool StartsWith(const QString &link, const char16_t *prefix) {
    const QString p = QString::fromUtf16(prefix);
    return link.left(p.size()).compare(p, Qt::CaseInsensitive) == 0;
}

// The page's own links ("delay://{GUID}") are no valid URLs: the view would hand them on
// empty, so a click is looked at by its raw link text first.
class TStructDetailsView final : public TLinkDetailsView {
public:
    using TLinkDetailsView::TLinkDetailsView;
    // Answers true when the panel acted on the link; false lets the base view handle the click.
    std::function<bool(const QString &link)> OnRawLink;

protected:
    // Only a left-button click on an anchor, with no text selected, is offered to OnRawLink, so
    // dragging to select text never follows a link.
    void mouseReleaseEvent(QMouseEvent *event) override {
        const QString link = event->button() == Qt::LeftButton ? anchorAt(event->pos()) : QString();
        if (!link.isEmpty() && !textCursor().hasSelection() && OnRawLink) {
            bool handled = false;
            try {
                handled = OnRawLink(link);
            } catch (...) {
                // An exception counts as handled, so the base view does not act on the same link a
                // second time.
                ReportCurrentException();
                handled = true;
            }
            if (handled) {
                event->accept();
                return;
            }
        }
        TLinkDetailsView::mouseReleaseEvent(event);
    }
};

}  // namespace

// BuildLayout must run before UpdateTexts, which sets the button captions. At construction no
// structure is held, so UpdateTexts builds no page yet.
TFrameLinkDetailsStruct::TFrameLinkDetailsStruct(QWidget *dockPanel, TMarivoNavEnv &env)
    : TFrameLinkDetailsBase(dockPanel, env, QStringLiteral("FrameLinkDetailsStruct")) {
    BuildLayout();
    // A zero point and a null object: the structure is located only by its section and the
    // position along it.
    NavigateToObject = [this](IWWSection *section, double sectionPosition) {
        FEnv.NavigateToObject(TGeoPoint{0.0, 0.0}, nullptr, section, sectionPosition, -1.0, true);
    };
    OnRefreshRoutes = [this] { FEnv.RefreshRoutes(true, true, true, false); };
    UpdateTexts();
    ScaleToScreen();
}

TFrameLinkDetailsStruct::~TFrameLinkDetailsStruct() = default;

// Both link paths, raw anchors from the view and URL clicks from the viewer, end in HandleLink, so
// every link is treated the same way.
void TFrameLinkDetailsStruct::BuildLayout() {
    auto *view = new TStructDetailsView(this);
    view->OnRawLink = [this](const QString &link) { return HandleLink(link); };
    BuildPanel(view);
    HTMLViewer->OnLinkClick = [this](const QUrl &url) { return HandleLink(url.toString()); };
    HTMLViewer->OnPicture = [this](const QString &source) { return PictureFor(source); };
    // This panel has no help page of its own.
    ButtonHelp->setVisible(false);
    // Created hidden on the help alignment panel and left to other code.
    Button1 = new QPushButton(AlignmentPanelHelp);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setVisible(false);
    connect(ButtonNavigateTo, &QPushButton::clicked, this, [this] { ButtonNavigateToClick(); });
}

// Keeps the open and closed section flags from FOptions and adds the environment's units. The
// planner's wait times and water level replace FOptions' own only when a planner exists.
TStructPageOptions TFrameLinkDetailsStruct::PageOptions() const {
    TStructPageOptions o = FOptions;
    o.UnitDistanceSmall = FEnv.UnitDistanceSmall;
    o.UnitDistanceLarge = FEnv.UnitDistanceLarge;
    o.UnitDepth = FEnv.UnitDepth;
    if (IWptPlanner *planner = FEnv.Planner) {
        o.BridgeWaitTime = planner->GetBridgeWaitTime();
        o.LockWaitTime = planner->GetLockWaitTime();
        o.WaterLevel = planner->GetNAPWaterLevel();
    }
    return o;
}

QString TFrameLinkDetailsStruct::BuildPage() const {
    const TStructPageOptions o = PageOptions();
    // With no structures the page is empty. With one, it is a standalone page with no anchor.
    if (FShown.size() < 2)
        return FShown.empty() ? QString()
                              : BuildStructDetailsPage(FShown.front(), FEnv.ImagesFolder, QString(), true,
                                                       FCalibration, o);
    QString index = QStringLiteral("<p>"), pages;
    for (size_t i = 0; i < FShown.size(); ++i) {
        // Anchors are S0, S1, …, in the order of FShown, and match the index links built just
        // below.
        const QString anchor = QStringLiteral("S") + QString::number(i);
        // Names come from the network's data: shown as text, never as markup.
        index += QStringLiteral("<a href=\"#%1\">%2</a> ").arg(anchor, HTMLEncode(WWStructGetName(FShown[i])));
        pages += BuildStructDetailsPage(FShown[i], FEnv.ImagesFolder, anchor, false, FCalibration, o) +
                 QStringLiteral("<br /><hr /><br />");
    }
    return WrapStructPage(index + QStringLiteral("</p>") + pages, QStringLiteral("2020"));
}

// position is the vertical scroll value to restore after loading, e.g. the one HandleLink saves
// before toggling a section.
void TFrameLinkDetailsStruct::Rebuild(int position) { LoadPage(BuildPage(), position); }

void TFrameLinkDetailsStruct::BeginShow(IWWStruct *structure, IGeodeticCalibration *calibration) {
    FStruct = structure;
    FCalibration = calibration;
    // Every newly shown structure starts with the manager section closed.
    FOptions.ManagerOpen = false;
    AlignmentPanelHelp->setVisible(true);
    ButtonNavigateTo->setVisible(true);
}

bool TFrameLinkDetailsStruct::ShowStruct(IWWStruct *structure, IGeodeticCalibration *calibration) {
    if (!structure) {
        FStruct = nullptr;
        FShown.clear();
        return false;
    }
    BeginShow(structure, calibration);
    // Replaces any earlier multi-structure list with this one structure.
    FShown.assign(1, structure);
    Rebuild(0);
    return true;
}

bool TFrameLinkDetailsStruct::ShowStructs(IWWStruct *structure, IGeodeticCalibration *calibration,
                                          const std::vector<IWWStruct *> &selected, bool toggle) {
    // With toggle set, a second click on the held structure empties the panel and answers false.
    if (!structure || (toggle && structure == FStruct)) {
        FStruct = nullptr;
        FShown.clear();
        return false;
    }
    BeginShow(structure, calibration);
    std::vector<IWWStruct *> shown;
    // Null entries are dropped. If fewer than two remain, e.g. {A, nullptr}, the page shows the
    // clicked structure alone, even if it was not among the selection.
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(shown), [](IWWStruct *s) { return s; });
    if (shown.size() < 2) shown = {structure};
    FShown.assign(shown.begin(), shown.end());
    Rebuild(0);
    return true;
}

bool TFrameLinkDetailsStruct::ShowStructLink(const QString &link, IGeodeticCalibration *calibration) {
    // The page is emptied before the link is checked, so every false return leaves an empty page.
    FLink = link;
    LoadPage(QString(), 0);
    TEntryRef ref;
    if (!CheckDatabaseEntryLink(link, QString::fromUtf16(EntryLinkSchemeWWStruct), nullptr, ref)) return false;
    IWWNetwork *network = FEnv.WaterwayNetwork;
    int32_t index = -1;
    // A structure the network does not know shows nothing, so the caller hides the panel.
    if (!network || !network->FindStruct(&ref.Entry, index)) return false;
    IWWStruct *structure = network->GetStruct(index);
    if (!structure) return false;
    // Without a calibration the one last used is kept.
    return ShowStruct(structure, calibration ? calibration : FCalibration);
}

void TFrameLinkDetailsStruct::UpdateTexts() {
    QString help = LanguageText(KvStr::BtnHelp);
    // Strips the '&' accelerator marker from the shared caption before adding the key hint.
    help.remove(QLatin1Char('&'));
    ButtonHelp->setText(help + QStringLiteral(" (F1)"));
    ButtonNavigateTo->setText(LanguageText(LinkDetailsStr::NavigateTo));
    // The page is rebuilt only while a structure is held, with the manager section closed again
    // and the scroll back at the top.
    if (!FStruct) return;
    FOptions.ManagerOpen = false;
    Rebuild(0);
}

void TFrameLinkDetailsStruct::LoadPage(const QString &text, int position) {
    // FPage keeps the loaded HTML text.
    FPage = text;
    HTMLViewer->LoadFromString(text);
    HTMLViewer->verticalScrollBar()->setValue(position);
}

void TFrameLinkDetailsStruct::ForgetObjects() {
    FForgotten.clear();
    // The clicked structure first: it leads a page of several again.
    std::vector<IWWStruct *> shown(FShown.begin(), FShown.end());
    if (FStruct) shown.insert(shown.begin(), FStruct);
    for (IWWStruct *s : shown)
        if (const TGUID *guid = s ? s->GetGUID() : nullptr)
            if (std::find(FForgotten.begin(), FForgotten.end(), *guid) == FForgotten.end()) FForgotten.push_back(*guid);
    // Without a held structure the page was let go already: nothing comes back.
    if (!FStruct) FForgotten.clear();
    // Clearing FStruct and FShown drops the kept objects before the network goes.
    FStruct = nullptr;
    FCalibration = nullptr;
    FShown.clear();
    LoadPage(QString(), 0);
    ButtonNavigateTo->setVisible(false);
}

bool TFrameLinkDetailsStruct::ShowForgotten(IGeodeticCalibration *calibration) {
    IWWNetwork *network = FEnv.WaterwayNetwork;
    std::vector<IWWStruct *> found;
    // std::exchange empties FForgotten first, so each remembered list is tried once; GUIDs the new
    // network lacks are dropped.
    for (const TGUID &guid : std::exchange(FForgotten, {})) {
        int32_t index = -1;
        if (network && network->FindStruct(&guid, index))
            if (IWWStruct *s = network->GetStruct(index)) found.push_back(s);
    }
    if (found.empty()) return false;
    // toggle is false, so showing again never counts as a second click.
    return ShowStructs(found.front(), calibration, found, false);
}

bool TFrameLinkDetailsStruct::HandleLink(const QString &link) {
    // Saved before acting, so a toggled section rebuilds the page at the same scroll place.
    const int position = HTMLViewer->verticalScrollBar()->value();
    auto toggle = [&](bool &open) {
        open = !open;
        Rebuild(position);
        return true;
    };
    // The delay link is checked before the section links and answers true even when no structure
    // is found, so the view never follows it.
    if (StartsWith(link, StructLinkDelay)) {
        TGUID guid;
        int32_t index = -1;
        IWWNetwork *network = FEnv.WaterwayNetwork;
        // The structure the link names, which on a page of several need not be the held one.
        if (network && TryStrToGUID(link.mid(8), guid) && network->FindStruct(&guid, index))
            EditWaitingTime(network->GetStruct(index));
        return true;
    }
    if (StartsWith(link, u"ftm://")) {
        if (OnNoticeLink) OnNoticeLink(this, link.mid(6));
        return true;
    }
    if (StartsWith(link, StructLinkManager)) return toggle(FOptions.ManagerOpen);
    if (StartsWith(link, StructLinkGeneral)) return toggle(FOptions.GeneralOpen);
    if (StartsWith(link, StructLinkOperatingPeriods)) return toggle(FOptions.OperatingPeriodsOpen);
    if (StartsWith(link, StructLinkPassages)) return toggle(FOptions.PassagesOpen);
    // In-page anchors such as the index's "#S1" scroll the view and load nothing.
    if (link.startsWith(QLatin1Char('#'))) {
        HTMLViewer->scrollToAnchor(link.mid(1));
        return true;
    }
    // Web addresses of the manager follow the view's link policy.
    return false;
}

void TFrameLinkDetailsStruct::EditWaitingTime(IWWStruct *structure) {
    if (!structure || !TakesWaitingTime(structure)) return;
    // A negative stored time means no own time, shown as -1 minutes, the "use default" value. 150
    // seconds shows as 2.5 minutes.
    const int32_t own = structure->GetWaitingTime();
    float minutes = own < 0 ? -1.0f : float(own) / 60.0f;
    if (!TFormNumberInput::Execute(LanguageText(StructPageStr::AverageWaitingTime), LanguageText(EnterWaitingTime),
                                   minutes, 0, -1.0f, 1440.0f, 0.0f, true, false, LanguageText(UseDefault),
                                   LanguageText(MinUnit)))
        return;
    // Whole minutes are stored as seconds: 2.7 minutes becomes 120. The default choice stores -1.
    const int32_t seconds = minutes > -1.0f ? int32_t(std::floor(minutes)) * 60 : -1;
    structure->SetWaitingTime(seconds);
    // Also kept in the settings store under the structure's GUID; a structure without a GUID
    // changes only in memory.
    if (const TGUID *guid = structure->GetGUID()) RegWriteCustomWaitTime(*guid, seconds);
    Rebuild(0);
    // Routes are recalculated because the planner's passage times may depend on the new value.
    if (OnRefreshRoutes) OnRefreshRoutes();
}

void TFrameLinkDetailsStruct::ButtonNavigateToClick() {
    // Does nothing while no structure is held.
    if (FStruct && NavigateToObject) NavigateToObject(FStruct->GetSection(), FStruct->GetSectionPosition());
}

QImage TFrameLinkDetailsStruct::PictureFor(const QString &source) {
    // A picture that cannot be loaded stays empty; the page is shown all the same.
    std::unique_ptr<IBmp32, TBmp32Deleter> bmp(Bmp32Create(0, 0, 0));
    if (!bmp) return QImage();
    int32_t bitsPerPixel = 0, err = 0;
    LoadBmp32FromFile(source, bmp.get(), bitsPerPixel, err);
    QImage image = Bmp32ToImage(bmp.get());
    INightScreen *ns = NightScreen();
    // Pictures are recoloured only while the night screen is active, to match the rest of the
    // display.
    if (!image.isNull() && ns && ns->IsActive()) NightScreenConvertBitmap(ns, image);
    return image;
}

// ---- as the main window hosts it -------------------------------------------------------

bool TLinkDetailsStructAdapter::ShowStructLink(const QString &link) {
    // The adapter forwards only while its frame exists and answers false otherwise.
    return FFrame && FFrame->ShowStructLink(link, nullptr);
}

bool TLinkDetailsStructAdapter::ShowStruct(IWWStruct *structure, IGeodeticCalibration *calibration) {
    return FFrame && FFrame->ShowStruct(structure, calibration);
}

bool TLinkDetailsStructAdapter::ShowStructs(IWWStruct *structure, IGeodeticCalibration *calibration,
                                            const std::vector<IWWStruct *> &selected, bool toggle) {
    return FFrame && FFrame->ShowStructs(structure, calibration, selected, toggle);
}

void TLinkDetailsStructAdapter::ForgetObjects() {
    if (FFrame) FFrame->ForgetObjects();
}

bool TLinkDetailsStructAdapter::ShowForgotten(IGeodeticCalibration *calibration) {
    return FFrame && FFrame->ShowForgotten(calibration);
}
