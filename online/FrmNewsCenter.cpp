/*
 * Shows the news and update page and starts the updates its links ask for. An INewsAccount
 * supplies the account's answers; by default it reads the environment's online objects. The check
 * cycle works in this order: StartCheck refreshes FCheck.Settings and starts TNewsCheck. Each
 * AccountRequestDone notification for the online service is fed to Step, and when Step reports the
 * end, BuildPage turns the items into the page string FPage. Link clicks go either to OpenItem or
 * to the main window's callbacks; most of those then post a NewsCenterEvent back to this window,
 * which runs a new foreground check. The read set and the registry values under Key keep state
 * between sessions.
 */
#include "online/FrmNewsCenter.h"

#include "base/charts/KvCharts.h"
#include "base/charts/KvOnlineServices.h"
#include "base/controls/KvCalendarEx.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/platform/KvShell.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "base/web/KvWBContainer.h"
#include "online/FraPageUserLogin.h"
#include "online/FrmNewsCenterChartFetch.h"
#include "online/FrmS57DownloadManager.h"
#include "online/KvPUSClientParser.h"
#include "online/KvPUSClientTexts.h"
#include "online/FrmUser.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvFiles.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvObjectUpdate.h>

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each text table has eight language slots; only the first three are filled here.
const TLanguageStrings TextCaption = {"Marivo News Center", "Marivo Nieuwscentrum", "Marivo Nachrichtenzentrale",
                                      "", "", "", "", ""};
const TLanguageStrings TextUpdateAll = {"Update all", "Alles bijwerken", "Alle aktualisieren", "", "", "", "", ""};
const TLanguageStrings TextNoCheck = {"Do not check at startup", "Niet controleren bij opstarten",
                                      "Beim Start nicht prüfen", "", "", "", "", ""};
const TLanguageStrings TextNeed110 = {
    "Updating charts is not possible at the moment. For this to work you need to install MRC Manager version "
    "1.1.0.0 or higher.",
    "Kaarten bijwerken is op dit moment niet mogelijk. Hiervoor moet u MRC Manager versie 1.1.0.0 of hoger "
    "installeren.",
    "Das Aktualisieren von Karten ist zurzeit nicht möglich. Dazu müssen Sie MRC Manager Version 1.1.0.0 oder höher "
    "installieren.",
    "", "", "", "", ""};
const TLanguageStrings TextNeed150 = {
    "Updating charts is not possible at the moment. For this to work you need to install MRC Manager version "
    "1.5.0.0 or higher.",
    "Kaarten bijwerken is op dit moment niet mogelijk. Hiervoor moet u MRC Manager versie 1.5.0.0 of hoger "
    "installeren.",
    "Das Aktualisieren von Karten ist zurzeit nicht möglich. Dazu müssen Sie MRC Manager Version 1.5.0.0 oder höher "
    "installieren.",
    "", "", "", "", ""};

// Registry location of the LastShown date and the NoCheckAtStartup flag.
const QString Key = QStringLiteral("Desktop\\NewsCenter");
constexpr int32_t Root = AppRegRoot::Product;

// One prompter shared by all windows; while it is empty, ShowModal falls back to exec.
TFormNewsCenter::TPrompter &Prompter() {
    static TFormNewsCenter::TPrompter prompter;
    return prompter;
}

// Set by the constructor and cleared by the destructor only while it still points to that window,
// so a newer window's entry survives.
TFormNewsCenter *&CurrentWindow() {
    static TFormNewsCenter *current = nullptr;
    return current;
}

// The environment's online objects as the check cycle reads them.
class TNewsAccountCore : public INewsAccount {
public:
    // Every method reads FEnv.OnlineService (or the update or chart manager) afresh on each call.
    // When that object is null, the method returns an empty list, false, 0 or an empty string
    // instead of failing.
    explicit TNewsAccountCore(TMarivoNavEnv &env) : FEnv(env) {}
    void SetNewsPending(bool pending) override {
        if (IMRCChartCheck *a = FEnv.OnlineService) a->SetNewsPending(pending);
    }
    int32_t FetchNews(const QString &languageId) override {
        // With no online service the NotImplemented code is returned unchanged; otherwise the
        // fetch call's error is returned.
        int32_t err = KvErr::NotImplemented;
        if (IMRCChartCheck *a = FEnv.OnlineService) MRCChartCheckFetchNews(a, languageId, err);
        return err;
    }
    int32_t LastResult() override { return FEnv.OnlineService ? FEnv.OnlineService->GetLastResult() : 0; }
    QList<TNewsRemoteFile> RemoteFiles() override {
        QList<TNewsRemoteFile> out;
        IMRCChartCheck *a = FEnv.OnlineService;
        // Null remote files are skipped, so the list can be shorter than GetRemoteFileCount.
        for (int32_t i = 0; a && i < a->GetRemoteFileCount(); ++i) {
            IMRCRemoteFile *f = a->GetRemoteFile(i);
            if (f) out << TNewsRemoteFile{RemoteFileGetPath(f), f->GetTime(), f->GetSize()};
        }
        return out;
    }
    bool HasRemoteFile(const QString &path) override {
        // The error code is discarded; only the yes/no answer is passed on.
        int32_t err = 0;
        return FEnv.OnlineService && MRCChartCheckHasRemoteFile(FEnv.OnlineService, path, err);
    }
    QList<TNewsVersion> Versions() override {
        QList<TNewsVersion> out;
        IMRCChartCheck *a = FEnv.OnlineService;
        for (int32_t i = 0; a && i < a->GetVersionCount(); ++i)
            if (IMRCVersionEntry *v = a->GetVersion(i)) out << TNewsVersion{*v->GetGUID(), v->GetVersion()};
        return out;
    }
    QList<TNewsMessage> News() override {
        QList<TNewsMessage> out;
        IMRCChartCheck *a = FEnv.OnlineService;
        for (int32_t i = 0; a && i < a->GetNewsCount(); ++i)
            if (IMRCNewsMessage *m = a->GetNews(i))
                out << TNewsMessage{m->GetNumber(), NewsMessageGetTitle(m), NewsMessageGetText(m)};
        return out;
    }
    QList<TNewsPurchase> Purchases() override {
        QList<TNewsPurchase> out;
        IMRCChartCheck *a = FEnv.OnlineService;
        // The second field is true when the account already holds a chart-set record for the same
        // product number and module mask.
        for (int32_t i = 0; a && i < a->GetAvailableChartSetCount(); ++i)
            if (IMRCAvailableChartSet *s = a->GetAvailableChartSet(i))
                out << TNewsPurchase{s->GetPurchaseDate(),
                                     a->FindChartSetRecord(s->GetProductNumber(), s->GetModuleMask()) != nullptr};
        return out;
    }
    bool HasNewerEditions() override { return FEnv.OnlineService && FEnv.OnlineService->HasNewerEditions(); }
    QList<TNewsChartUpdate> ChartUpdates() override {
        QList<TNewsChartUpdate> out;
        INavObjectUpdateManager *m = FEnv.ObjectUpdateManager;
        for (int32_t i = 0; m && i < m->GetUpdateCount(); ++i) {
            IMRCChartSetRecord *rec = nullptr;
            int32_t kind = 0, file = 0;
            // GetUpdate fills rec, kind and file by reference; file indexes the record's own file
            // sizes and times. Entries without a record are dropped.
            m->GetUpdate(i, rec, kind, file);
            if (rec)
                out << TNewsChartUpdate{kind, rec->GetFileSize(file), rec->GetFileTime(file),
                                        int32_t(rec->GetProductNumber())};
        }
        return out;
    }
    void StartAutoUpdate() override {
        if (FEnv.ObjectUpdateManager) FEnv.ObjectUpdateManager->StartAutoUpdate();
    }
    QString InstalledProductTitle(int32_t number) override {
        IChartManager *cm = FEnv.ChartManager;
        for (int32_t i = 0; cm && i < cm->GetProductCount(); ++i) {
            // Products are searched in order and the first one with a matching number gives the
            // title; no match gives an empty string.
            IChartProductInfo *info = cm->GetProduct(i) ? cm->GetProduct(i)->GetInfo() : nullptr;
            if (info && int32_t(info->GetProductNumber()) == number) return ChartProductGetTitle(info);
        }
        return QString();
    }

private:
    TMarivoNavEnv &FEnv;
};

}  // namespace

std::unique_ptr<INewsAccount> MakeNewsAccount(TMarivoNavEnv &env) {
    return std::make_unique<TNewsAccountCore>(env);
}

// FCheck is built on *FAccount, so FAccount must be declared and initialised before FCheck. A null
// account argument falls back to MakeNewsAccount.
TFormNewsCenter::TFormNewsCenter(TMarivoNavEnv &env, bool startNow, bool waitForCharts, QWidget *owner,
                                 std::unique_ptr<INewsAccount> account)
    : TFormScaled(owner), FEnv(env), FAccount(account ? std::move(account) : MakeNewsAccount(env)),
      FCheck(*FAccount) {
    setObjectName(QStringLiteral("FormNewsCenter"));
    resize(634, 464);
    setMinimumSize(350, 325);
    auto *layout = new QVBoxLayout(this);
    Browser = new TWBContainer(this);
    Browser->BlockRefreshKey = true;
    Browser->SetShow3DBorder(false);
    Browser->UseCustomCtxMenu = true;
    // The handler returns true for every link once LinkClicked has dealt with it.
    Browser->OnLinkClick = [this](const QUrl &url) {
        LinkClicked(url);
        return true;
    };
    layout->addWidget(Browser, 1);
    auto *buttons = new QHBoxLayout;
    CheckBoxNoCheckAtStartup = new QCheckBox(this);
    ButtonUpdateAll = new QPushButton(this);
    ButtonUpdateAll->setFixedSize(100, 25);
    ButtonUpdateAll->setDefault(true);
    // Stays disabled until BuildPage asks FCheck whether there is anything to update.
    ButtonUpdateAll->setEnabled(false);
    buttons->addWidget(CheckBoxNoCheckAtStartup);
    buttons->addStretch(1);
    buttons->addWidget(ButtonUpdateAll);
    layout->addLayout(buttons);
    connect(ButtonUpdateAll, &QPushButton::clicked, this, &TFormNewsCenter::ButtonUpdateAllClick);
    // The default opener hands the URL to the desktop shell with this window as parent; a failure
    // is raised as an exception through RaiseIfError. Tests may replace it.
    OpenExternal = [this](const QString &url) {
        int32_t err = 0;
        ExecuteDocument(WindowHandle(winId()), url, 1, err);
        RaiseIfError(err);
    };
    Inform = [](const QString &text) { MsgBox(text, mtInformation, MsgButtons({mbOK})); };
    // The read set is loaded before any check, so the first BuildPage already knows which messages
    // were seen.
    FReadSet.Load();
    // When nothing is stored, 1 January 1980 is used, which can never equal today in
    // AutoShowSuppressed.
    FLastShown = RegReadDateTimeDef(GetAppReg(), Root, Key, RegName(u"LastShown"), KvCalendar::FromQDateTime(QDate(1980, 1, 1)));
    CheckBoxNoCheckAtStartup->setChecked(RegReadBoolDef(GetAppReg(), Root, Key, RegName(u"NoCheckAtStartup"), false));
    // The window is passed as the data pointer; NotificationProc casts it back. The destructor
    // must unsubscribe with the same pair.
    if (FEnv.CoreEnv) FEnv.CoreEnv->GetDispatcher()->Subscribe(&TFormNewsCenter::NotificationProc, this);
    UpdateTexts();
    // CheckSettings starts from FCheck.Settings, so this GUID is kept by every later check.
    FCheck.Settings.ChartManagerGUID = ChartManagerProductGUID;
    CurrentWindow() = this;
    // A start-up check runs in the background: the page is built but only loaded when the window
    // is shown.
    if (startNow) StartCheck(true, waitForCharts);
}

TFormNewsCenter::~TFormNewsCenter() {
    if (CurrentWindow() == this) CurrentWindow() = nullptr;
    if (FEnv.CoreEnv) FEnv.CoreEnv->GetDispatcher()->Unsubscribe(&TFormNewsCenter::NotificationProc, this);
    // The read set and the checkbox state are saved for the next session.
    FReadSet.Save();
    int32_t err = 0;
    RegWriteBool(GetAppReg(), Root, Key, RegName(u"NoCheckAtStartup"), CheckBoxNoCheckAtStartup->isChecked(), err);
}

void TFormNewsCenter::UpdateTexts() {
    setWindowTitle(LanguageText(TextCaption));
    ButtonUpdateAll->setText(LanguageText(TextUpdateAll));
    CheckBoxNoCheckAtStartup->setText(LanguageText(TextNoCheck));
}

TFormNewsCenter *TFormNewsCenter::Current() {
    return CurrentWindow();
}

bool TFormNewsCenter::AutoShowSuppressed() {
    // For example, once ShowModal or ShowNonModal has run today, FLastShown is today and auto-show
    // is suppressed for the rest of the day.
    return CheckBoxNoCheckAtStartup->isChecked() || KvCalendar::ToQDate(FLastShown) == QDate::currentDate();
}

TFormNewsCenter::TPrompter TFormNewsCenter::SetPrompter(TPrompter prompter) {
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

void TFormNewsCenter::ShowModal() {
    // Today's date is recorded before showing, so AutoShowSuppressed is already true while the
    // window is open.
    FLastShown = KvCalendar::FromQDateTime(QDate::currentDate());
    // Loads the page built by a background check before the dialog runs.
    ShowPage();
    if (Prompter())
        Prompter()(*this);
    else
        exec();
}

void TFormNewsCenter::ShowNonModal() {
    FLastShown = KvCalendar::FromQDateTime(QDate::currentDate());
    show();
    raise();
    activateWindow();
}

void TFormNewsCenter::ShowPage() {
    // An empty page means no check has finished yet; the browser keeps what it shows, such as the
    // waiting page.
    if (FPage.isEmpty()) return;
    Browser->LoadFromString(FPage);
    // The item shown open has been seen.
    if (FOpen >= 0 && FOpen < FItems.size() && FItems[FOpen].Message) FReadSet.Add(FItems[FOpen].Number);
}

// ---- check cycle ----------------------------------------------------------------------------

TNewsCheckSettings TFormNewsCenter::CheckSettings() const {
    // Settings the check keeps, such as ChartManagerGUID, are copied; program, language, threshold
    // and time fields are filled anew on every start.
    TNewsCheckSettings s = FCheck.Settings;
    s.ProgramGUID = ProgInfoGetProductGUID();
    s.ProgramVersion = ProgInfoGetVersion();
    s.ProgramTitle = ProgInfoGetTitle();
    GetChartManagerProgramVersion(s.ChartManagerVersion);
    s.ThresholdMB = FEnv.ChartAutoUpdateThreshold;
    s.HelpFolder = NewsHelpFolder(FEnv.DataFolder, GetCurrentLanguage());
    s.LanguageId = LanguageToLanguageIDA(GetCurrentLanguage());
    s.Now = KvCalendar::FromQDateTime(QDate::currentDate(), QTime::currentTime());
    return s;
}

void TFormNewsCenter::StartCheck(bool background, bool waitForCharts) {
    FBackground = background;
    if (!background) {
        const QString image = ProgInfoGetProgDir() + QStringLiteral("Images/loading.gif");
        // An empty image path is passed when the loading image file is missing.
        Browser->LoadFromString(BuildNewsWaitingPage(QFileInfo(image).isFile() ? image : QString()));
    }
    // Settings are refreshed on each start, so a changed language or threshold applies to the next
    // check.
    FCheck.Settings = CheckSettings();
    FCheck.Start(waitForCharts);
    // A request that could not start ends the check at once.
    if (!FCheck.Checking()) BuildPage();
}

void TFormNewsCenter::NotificationProc(void *data, TNavNotification *n) {
    try {
        // Exceptions are reported here and do not propagate into the dispatcher.
        static_cast<TFormNewsCenter *>(data)->Notify(*n);
    } catch (...) {
        ReportCurrentException();
    }
}

void TFormNewsCenter::Notify(const TNavNotification &n) {
    // This is the event posted by CheckAgain for this window; it starts a foreground check that
    // waits for charts.
    if (n.Code == NavNotify::NewsCenterEvent && n.P1 == reinterpret_cast<intptr_t>(this)) {
        StartCheck(false, true);
        return;
    }
    // Only the answers to this window's own check count: the account object answers other
    // windows' requests with the same code.
    if (n.Code != NavNotify::AccountRequestDone || !FCheck.Checking()) return;
    // P1 must be this environment's online service; P2 goes to Step, which returns true once the
    // cycle is complete.
    if (n.P1 != reinterpret_cast<intptr_t>(FEnv.OnlineService)) return;
    if (FCheck.Step(int32_t(n.P2))) BuildPage();
}

TNewsColours TFormNewsCenter::PageColours() {
    INightScreen *ns = NightScreen();
    // Without an active night screen the day colours are used; otherwise each colour is passed
    // through ConvertColor.
    if (!ns || !ns->IsActive()) return NewsDayColours();
    return NewsColours([ns](TColor c) { return ns->ConvertColor(c); });
}

void TFormNewsCenter::BuildPage() {
    bool attention = false;
    // Items uses the read set and reports through attention whether something needs the user. The
    // first item, if any, is opened.
    FItems = FCheck.Items(FReadSet, attention);
    FOpen = FItems.isEmpty() ? -1 : 0;
    FPage = BuildNewsPage(FItems, FOpen, PageColours());
    // A background check only stores FPage; ShowModal loads it later.
    if (!FBackground) ShowPage();
    ButtonUpdateAll->setEnabled(FCheck.UpdateAllEnabled());
    if (OnPageReady) OnPageReady(false, attention);
}

void TFormNewsCenter::OpenItem(int index) {
    // An index out of range is ignored. The page is rebuilt with the new open item, and ShowPage
    // marks that item as read.
    if (index < 0 || index >= FItems.size()) return;
    FOpen = index;
    FPage = BuildNewsPage(FItems, FOpen, PageColours());
    ShowPage();
}

// ---- links ----------------------------------------------------------------------------------

void TFormNewsCenter::LinkClicked(const QUrl &url) {
    const QString text = url.toString();
    // A link such as newsitem:3 has path "3" and opens item 3. A path that is not a number
    // converts to 0, which opens the first item.
    if (url.scheme() == QLatin1String("newsitem")) return OpenItem(url.path().toInt());
    const TNewsLink link = NewsLinkRoute(text);
    if (link == TNewsLink::External) {
        if (OpenExternal) OpenExternal(text);
        return;
    }
    RunLink(link);
}

// An update started here ends with a new check, posted so that it does not start inside
// the link's own handling.
void TFormNewsCenter::CheckAgain() {
    // Without a core environment nothing is posted, and the page stays as it was.
    if (FEnv.CoreEnv)
        FEnv.CoreEnv->GetDispatcher()->Post(NavNotify::NewsCenterEvent, reinterpret_cast<intptr_t>(this), 0, 0, 0, 0,
                                            0, 0);
}

void TFormNewsCenter::RunChartUpdate(bool baz) {
    const int bit = baz ? 1 : 2;
    if ((FEnv.ChartManagerProgramFlags & bit) == 0) {
        if (Inform) Inform(LanguageText(baz ? TextNeed110 : TextNeed150));
        return;
    }
    if (!OnChartUpdate) return;
    // Only the regular update fetches editions first; a failed or cancelled fetch ends here
    // without a new check.
    if (!baz && !FetchChartUpdates()) return;
    // The flags are set before OnChartUpdate runs, so its handler can read them through
    // ChartUpdateBaZ and ChartUpdateRequested.
    FChartUpdateBaZ = baz;
    FChartUpdateRegular = !baz;
    OnChartUpdate();
    CheckAgain();
}

// The pending newer editions go into the chart-manager program's update folder first; its
// update run then installs them. False when there is nothing to install after all (the user
// cancelled, or not one set arrived whole).
bool TFormNewsCenter::FetchChartUpdates() {
    // No pending sets counts as success, so the update run still starts.
    const QList<TChartUpdateFetch::TSet> sets = TChartUpdateFetch::PendingSets(FEnv.ObjectUpdateManager, FEnv.ChartManager);
    if (sets.isEmpty()) return true;
    TChartUpdateFetch fetch(FEnv.OnlineService, FEnv.CoreEnv ? FEnv.CoreEnv->GetDispatcher() : nullptr);
    // False when the fetch window closes by any route other than Finished.
    if (!TFormChartUpdateFetch::Execute(fetch, sets, ChartManagerUpdateFolder(FEnv.ChartManagerProgramFolder), this))
        return false;
    // Failed sets are reported once with the damaged-download text. The result is still true when
    // at least one set was placed.
    if (fetch.Failed() > 0 && Inform) Inform(PUSErrorText(PUSResult::Damaged, QString(), 0));
    return fetch.Placed() > 0;
}

void TFormNewsCenter::RunUpdateProgram(bool help, bool network, bool images) {
    if (!OnRunUpdateProgram) return;
    // The handler reads these flags through UpdateHelp, UpdateNetwork and UpdateNetworkImages.
    FUpdateHelp = help;
    FUpdateNetwork = network;
    FUpdateNetworkImages = images;
    OnRunUpdateProgram();
    CheckAgain();
}

// The account's login as the user corrects it; the next check tells whether it works now.
void TFormNewsCenter::ChangeLogin() {
    IMRCChartCheck *account = FEnv.OnlineService;
    if (!account) return;
    TFormUser form(account, false, this);
    // A cancelled form changes nothing and starts no new check.
    if (form.Run() != TFormUser::ResultOk) return;
    int code = 0;
    form.GetChanges(code);
    int32_t err = 0;
    // The login error is ignored here; the following check shows whether the login works.
    HandLoginToAccount(account, code, form.GetEmail(), form.GetPassword(), form.GetRememberMe(), false, err);
    CheckAgain();
}

void TFormNewsCenter::RunLink(TNewsLink link) {
    switch (link) {
    case TNewsLink::AutoUpdateSize:
        if (OnAutoUpdateSize) OnAutoUpdateSize();
        break;
    case TNewsLink::ChartBaZUpdate: RunChartUpdate(true); break;
    case TNewsLink::ChartUpdate: RunChartUpdate(false); break;
    case TNewsLink::MRCManagerUpdate:
        // True asks for the chart-manager program update; ProgramUpdate below passes false.
        if (!OnCheckUpdates) break;
        OnCheckUpdates(true);
        CheckAgain();
        break;
    case TNewsLink::HelpUpdate: RunUpdateProgram(true, false, false); break;
    case TNewsLink::WWNetworkUpdate: RunUpdateProgram(false, true, false); break;
    case TNewsLink::WWNetworkImageUpdate: RunUpdateProgram(false, false, true); break;
    // After a program update the main window closes: no new check.
    case TNewsLink::ProgramUpdate:
        if (OnCheckUpdates) OnCheckUpdates(false);
        break;
    case TNewsLink::UserUpdate: ChangeLogin(); break;
    case TNewsLink::S57Update:
        TFormS57DownloadManager::UpdateChartManager(FEnv, this);
        CheckAgain();
        break;
    case TNewsLink::CovbiencUpdate:
    case TNewsLink::Cancel:
    case TNewsLink::External: break;
    }
}

void TFormNewsCenter::ButtonUpdateAllClick() {
    // All three flags are cleared, so only this click's help flag reaches the update program.
    FUpdateHelp = FUpdateNetwork = FUpdateNetworkImages = false;
    if (FCheck.HelpCount() > 0 && OnRunUpdateProgram) {
        FUpdateHelp = true;
        OnRunUpdateProgram();
    }
    // A notices-to-skippers update left from an earlier link must not run here. The listed
    // newer editions are fetched first, as the link does: the update run installs only what
    // was fetched.
    if (FCheck.ChartUpdates() && (FEnv.ChartManagerProgramFlags & 2) && OnChartUpdate && FetchChartUpdates()) {
        FChartUpdateBaZ = false;
        FChartUpdateRegular = true;
        OnChartUpdate();
    }
    // Both the manager update and the program update may run in a single click, in this order.
    if (FCheck.ChartManagerUpdate() && OnCheckUpdates) OnCheckUpdates(true);
    if (FCheck.ProgramUpdate() && OnCheckUpdates) OnCheckUpdates(false);
    // The new check starts at once in the foreground; no event is posted.
    StartCheck(false, true);
}
