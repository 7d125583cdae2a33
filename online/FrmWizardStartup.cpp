/*
 * Runs the startup wizard over pages for login, ship, sign-up, chart selection and download
 * progress, each a frame that ShowPage moves into PanelContents. A login is handed to the account
 * and then confirmed by a user-data request: its answer, on UserDataRequestDone, moves the wizard
 * to the ship page, while the account's Login or Charts answer refills the chart offer. Choosing
 * sets builds a request list and asks the account for file lists; the Records answer starts FRun,
 * whose Finished returns to selection. Counters drop answers whose error was already shown, and
 * FBusy turns Close into an abort question. Execute afterwards saves the ship and reports the
 * sign-up choice.
 */
#include "online/FrmWizardStartup.h"

#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/settings/KvRegBoat.h"
#include "online/ChartInstallRun.h"
#include "online/FraPageProgress.h"
#include "online/FraPageSelectCharts.h"
#include "online/FraStartupShipProperties.h"
#include "online/FraStartupUser.h"
#include "online/FraStartupZoS.h"
#include "online/FrmWizardStartupTexts.h"
#include "navenv/MarivoNavEnv.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

using namespace wizardtexts;

namespace {

// The wizard has no topic of its own: F1 opens the help's contents, where setting up is found.
constexpr int32_t HelpContextWizard = 2003;

// Holds one prompter, shared by all forms of this class, in a function-local static. When a
// prompter is set, Execute runs the form through it instead of exec.
TFormWizardStartup::TPrompter &Prompter() {
    static TFormWizardStartup::TPrompter prompter;
    return prompter;
}

// Makes a sunken horizontal line, parented to the dialog, which is laid above and below the
// contents panel.
QFrame *Bevel(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

TFormWizardStartup::TFormWizardStartup(TMarivoNavEnv &env, QWidget *owner)
    : TFormScaled(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowMaximizeButtonHint),
      PanelHeader(new QWidget(this)), LabelHeaderTitle(new QLabel(PanelHeader)),
      LabelHeaderDescription(new QLabel(PanelHeader)), PanelContents(new QWidget(this)), ButtonPrev(new QPushButton(this)),
      ButtonNext(new QPushButton(this)), ButtonClose(new QPushButton(this)), FEnv(env), FAccount(env.OnlineService),
      FDispatcher(env.CoreEnv->GetDispatcher()) {
    setObjectName(QStringLiteral("FormWizardStartup"));
    setMinimumSize(650, 485);
    // The default folder is read before SelectFrame is created, because that frame is given it.
    GetDefaultChartFolder(FInstallFolder);
    // The destructor deletes this object. HandleNotification recognises its answers by this
    // pointer.
    FUserData = CreateUserDataAPI(FDispatcher, FAccount);
    PanelHeader->setFixedHeight(50);
    PanelHeader->setAutoFillBackground(true);
    QPalette white = PanelHeader->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    PanelHeader->setPalette(white);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(16);
    LabelHeaderTitle->setFont(titleFont);
    LabelHeaderTitle->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    LabelHeaderDescription->setFont(QFont(QStringLiteral("Tahoma")));
    auto *header = new QVBoxLayout(PanelHeader);
    header->setContentsMargins(6, 6, 6, 6);
    header->addWidget(LabelHeaderTitle, 0, Qt::AlignBottom);
    header->addWidget(LabelHeaderDescription);
    auto *contents = new QVBoxLayout(PanelContents);
    contents->setContentsMargins(5, 5, 5, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {ButtonPrev, ButtonNext}) {
        b->setFixedSize(125, 25);
        buttons->addWidget(b);
    }
    ButtonClose->setFixedSize(100, 25);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(PanelHeader);
    layout->addWidget(Bevel(this));
    layout->addWidget(PanelContents, 1);
    layout->addWidget(Bevel(this));
    layout->addSpacing(8);
    buttons->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(buttons);

    // The frames are created without a parent: ShowPage places one at a time, and the destructor
    // deletes all five.
    ProgressFrame = new TFramePageProgress;
    ProgressFrame->ProcessMessagesOnUpdate = false;
    // The frame starts with the environment's chart manager, and AccountAnswered hands it the
    // current one again after each offer.
    SelectFrame = new TFramePageSelectCharts(env.ChartManager, FAccount, FInstallFolder, true);
    LoginFrame = new TFrameStartupUser;
    ShipFrame = new TFrameStartupShipProperties(env.ActiveBoatDef, FUserData);
    SignUpFrame = new TFrameStartupZoS(env);
    // FRun writes into ProgressFrame and resets each installed set's row; its Finished signal ends
    // in RunFinished.
    FRun = new TChartInstallRun(FAccount, env.ChartManager, ProgressFrame, this);
    FRun->OnChartSetInstalled = [this](IMRCAvailableChartSet *item) { SelectFrame->ResetChartSet(item); };
    connect(FRun, &TChartInstallRun::Finished, this, &TFormWizardStartup::RunFinished);
    connect(ButtonNext, &QPushButton::clicked, this, &TFormWizardStartup::ButtonNextClick);
    connect(ButtonPrev, &QPushButton::clicked, this, &TFormWizardStartup::ButtonPrevClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormWizardStartup::ButtonCloseClick);
    // Enter moves on, on every page, whichever button was created first.
    ButtonNext->setDefault(true);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [] { GetHTMLHelper().HelpContext(HelpContextWizard); });
    UpdateTexts();
    FillSelection();
    // From here on, every dispatcher notification reaches HandleNotification with this form as its
    // data.
    FDispatcher->Subscribe(&TFormWizardStartup::HandleNotification, this);
    ShowPage(TPage::Login);
    ScaleConstraints();
}

TFormWizardStartup::~TFormWizardStartup() {
    // The subscription is removed before anything is deleted, so no answer reaches freed frames or
    // FUserData.
    FDispatcher->Unsubscribe(&TFormWizardStartup::HandleNotification, this);
    for (QWidget *frame : std::initializer_list<QWidget *>{ProgressFrame, SelectFrame, LoginFrame, ShipFrame, SignUpFrame}) {
        frame->setParent(nullptr);
        delete frame;
    }
    ObjectDelete(FUserData);
    if (FRequestList) {
        // This list only ever holds items from NewRequestItem, so they are deleted with it.
        ClearRequestList();
        ObjectDelete(FRequestList);
    }
}

void TFormWizardStartup::Execute(TMarivoNavEnv &env, bool &signUp, QWidget *owner) {
    // The form lives on the stack for the modal run only.
    TFormWizardStartup form(env, owner);
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
    // This is read after the dialog returns; the value comes from the sign-up page's choice, and
    // it stays false otherwise.
    signUp = form.FSignUp;
    // The ship page changed the environment's ship at once, and its name in the settings:
    // its dimensions are kept with it, for this run's planner and for the next start.
    if (env.ActiveBoatDef) {
        // Without an active boat nothing is saved or posted.
        RegWriteBoat(env.ActiveBoatDef, 0);
        env.Post(NavNotify::ShipSettingsChanged);
    }
}

TFormWizardStartup::TPrompter TFormWizardStartup::SetPrompter(TPrompter prompter) {
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

void TFormWizardStartup::UpdateTexts() {
    setWindowTitle(LanguageText(Caption));
}

void TFormWizardStartup::FillSelection() {
    SelectFrame->ClearChartSets();
    for (int32_t i = 0; i < FAccount->GetAvailableChartSetCount(); ++i)
        SelectFrame->AddChartSet(FAccount->GetAvailableChartSet(i));
}

void TFormWizardStartup::ShowPage(TPage page) {
    // Every frame is taken out first, and only the new page's frame is put back.
    for (QWidget *frame : std::initializer_list<QWidget *>{ProgressFrame, SelectFrame, LoginFrame, ShipFrame, SignUpFrame}) {
        frame->hide();
        frame->setParent(nullptr);
    }
    FPage = page;
    ButtonNext->setText(LanguageText(Next));
    ButtonPrev->setText(LanguageText(Previous));
    // Next is on by default, and Previous is off only on the login page.
    ButtonNext->setEnabled(true);
    ButtonPrev->setEnabled(page != TPage::Login);
    ButtonNext->show();
    ButtonPrev->show();
    FBusy = false;
    ButtonClose->setText(LanguageText(Close));
    QWidget *frame = nullptr;
    switch (page) {
    case TPage::Login: {
        LabelHeaderTitle->setText(LanguageText(LoginTitle));
        LabelHeaderDescription->setText(LanguageText(LoginDescription));
        frame = LoginFrame;
        QString email;
        if (MRCChartCheckGetStoredLogin(FAccount, email)) LoginFrame->ShowStoredLogin(email);
        break;
    }
    case TPage::Ship:
        LabelHeaderTitle->setText(LanguageText(ShipTitle));
        LabelHeaderDescription->setText(LanguageText(ShipDescription));
        frame = ShipFrame;
        break;
    case TPage::SignUp:
        LabelHeaderTitle->setText(LanguageText(SignUpTitle));
        // The sign-up page shows a fixed placeholder instead of a language text.
        LabelHeaderDescription->setText(QStringLiteral("---"));
        frame = SignUpFrame;
        break;
    case TPage::Selection:
        LabelHeaderTitle->setText(LanguageText(SelectTitle));
        LabelHeaderDescription->setText(LanguageText(SelectDescription));
        frame = SelectFrame;
        break;
    // The progress page hides both navigation buttons, is busy, and turns Close into Abort.
    case TPage::Progress:
        LabelHeaderTitle->setText(LanguageText(ProgressTitle));
        LabelHeaderDescription->setText(LanguageText(ProgressDescription));
        frame = ProgressFrame;
        ButtonClose->setText(LanguageText(Abort));
        FBusy = true;
        ButtonNext->hide();
        ButtonPrev->hide();
        break;
    }
    frame->setParent(PanelContents);
    PanelContents->layout()->addWidget(frame);
    frame->show();
    // With no rows yet, both buttons stay off until AccountAnswered brings the offer and enables
    // them by the rows.
    if (page == TPage::Selection) {
        ButtonNext->setEnabled(SelectFrame->HasRows());
        ButtonPrev->setEnabled(SelectFrame->HasRows());
    }
}

void TFormWizardStartup::SetBusy(bool busy) {
    FBusy = busy;
    ButtonNext->setEnabled(!busy);
    // Previous stays off on the login page, which is the first page.
    ButtonPrev->setEnabled(!busy && FPage != TPage::Login);
    ButtonClose->setText(LanguageText(busy ? Abort : Close));
}

void TFormWizardStartup::ButtonPrevClick() {
    // Ship goes back to login, and sign-up and selection both go back to ship. On login and
    // progress, Previous does nothing.
    if (FPage == TPage::Ship) ShowPage(TPage::Login);
    else if (FPage == TPage::SignUp || FPage == TPage::Selection) ShowPage(TPage::Ship);
}

void TFormWizardStartup::ButtonNextClick() {
    switch (FPage) {
    case TPage::Login: NextOnLogin(); break;
    case TPage::Ship:
        // The ship frame may refuse to let the wizard leave the page.
        if (ShipFrame->CanLeavePage()) ShowPage(TPage::Selection);
        break;
    case TPage::SignUp: {
        bool signUp = false;
        // CheckSignUp may refuse; otherwise its choice is kept for Execute and the offer is
        // refilled.
        if (!SignUpFrame->CheckSignUp(signUp)) return;
        FSignUp = signUp;
        FillSelection();
        ShowPage(TPage::Selection);
        break;
    }
    case TPage::Selection: NextOnSelection(); break;
    case TPage::Progress: break;
    }
}

void TFormWizardStartup::NextOnLogin() {
    int code = 0;
    if (!LoginFrame->ValidateAndGetChanges(code)) return;
    int32_t err = 0;
    HandLoginToAccount(FAccount, code, LoginFrame->GetEmail(), LoginFrame->GetPassword(), LoginFrame->GetRememberMe(),
                       true, err);
    // If the login could not be handed over, SaveLoginError is shown in front of the error and
    // nothing is awaited.
    if (err != 0) {
        MsgBox(LanguageText(SaveLoginError) + ErrorToStrA(err), mtError, MsgButtons({mbOK}));
        return;
    }
    SetBusy(true);
    FState = WaitingLogin;
    // The account's next Login or Charts answer reports its error once, through ReportOfferError.
    FOfferAwaited = true;
    FUserData->RequestUserData(err);
    if (err != 0) {
        // The answer that follows carries the same error: shown once, here.
        ++FIgnoreUserData;
        SetBusy(false);
        MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
    }
}

void TFormWizardStartup::ClearRequestList() {
    // Items are removed from the front until the list is empty, deleting each, and a null list is
    // left alone.
    while (FRequestList && FRequestList->GetCount() > 0) {
        ObjectDelete(FRequestList->GetItem(0));
        FRequestList->Delete(0);
    }
}

void TFormWizardStartup::NextOnSelection() {
    if (!SelectFrame->CanProceed()) return;
    if (FRequestList)
        ClearRequestList();
    else
        FRequestList = FAccount->NewRequestList();
    for (int32_t i = 0; i < FAccount->GetAvailableChartSetCount(); ++i) {
        IMRCAvailableChartSet *item = FAccount->GetAvailableChartSet(i);
        // Sets that are unselected or of the Companion category get no request item.
        if (!item->IsSelected() || item->GetCategory() == MRCCategory::Companion) continue;
        IMRCRequestItem *request = FAccount->NewRequestItem();
        request->SetProductNumber(item->GetProductNumber());
        request->SetModuleMask(item->GetModuleMask());
        request->SetCategory(item->GetCategory());
        FRequestList->Add(request);
    }
    if (FRequestList->GetCount() == 0) {
        MsgBoxCaption(ProgInfoGetTitle(), LanguageText(NothingChecked), mtWarning, MsgButtons({mbOK}));
        return;
    }
    // The progress page is shown before the request, so Abort is offered while the lists are
    // fetched.
    ShowPage(TPage::Progress);
    ProgressFrame->SetTotalText(LanguageText(FetchingLists));
    FState = WaitingFileLists;
    FAbortRequested = false;
    int32_t err = 0;
    FAccount->RequestDownload(FRequestList, err);
    if (err != 0) {
        // After a send error, the counter skips the Records answer that follows, and selection
        // comes back at once.
        ++FIgnoreRecords;
        MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
        ShowPage(TPage::Selection);
    }
}

void TFormWizardStartup::HandleNotification(void *data, TNavNotification *n) {
    auto *self = static_cast<TFormWizardStartup *>(data);
    // User-data answers are told apart by the FUserData pointer and account answers by the account
    // pointer. All other notifications are dropped.
    if (n->Code == NavNotify::UserDataRequestDone && n->P1 == reinterpret_cast<intptr_t>(self->FUserData)) {
        self->UserDataAnswered();
    } else if (n->P1 == reinterpret_cast<intptr_t>(self->FAccount)) {
        if (n->Code == NavNotify::AccountRequestDone) self->AccountAnswered(int32_t(n->P2));
        if (n->Code == NavNotify::DownloadProgress && n->P2 == MRCRequestKind::File) self->FRun->FileProgress(n->Value);
    }
}

void TFormWizardStartup::UserDataAnswered() {
    // The ship list is reloaded on every answer, even one that is ignored below.
    ShipFrame->ReloadShips();
    if (FIgnoreUserData > 0) {
        --FIgnoreUserData;
        return;
    }
    // During a download the answer changes no page and leaves the wizard busy.
    if (FPage == TPage::Progress) return;
    SetBusy(false);
    const int32_t result = FUserData->GetLastResult();
    if (result == MRCResult::LoginFailed) {
        MsgBox(LanguageText(LoginUnknown), mtError, MsgButtons({mbOK}));
        // Focus goes back to the e-mail box only while the wizard is still on the login page.
        if (FPage == TPage::Login) LoginFrame->Boxes().EditLoginEmail->setFocus();
    } else if (result != MRCResult::Ok) {
        MsgBox(LanguageText(SomeError), mtError, MsgButtons({mbOK}));
    } else if (FPage == TPage::Login) {
        ShowPage(TPage::Ship);
    }
}

void TFormWizardStartup::AccountAnswered(int32_t kind) {
    switch (kind) {
    case MRCRequestKind::Login:
    case MRCRequestKind::Charts:
        ReportOfferError();
        // The offer after a login; the tree is built when the selection page is shown.
        SelectFrame->SetChartManager(FEnv.ChartManager);
        FillSelection();
        // On the selection page the wait ends and the buttons follow the rows, so an empty offer
        // leaves Next and Previous off.
        if (FPage == TPage::Selection) {
            SetBusy(false);
            SelectFrame->Refresh();
            ButtonNext->setEnabled(SelectFrame->HasRows());
            ButtonPrev->setEnabled(SelectFrame->HasRows());
        }
        break;
    case MRCRequestKind::Records:
        // This answer belongs to a send whose error was already shown.
        if (FIgnoreRecords > 0) {
            --FIgnoreRecords;
            break;
        }
        // A Records answer is acted on only while the file lists are awaited on the progress page.
        if (FState != WaitingFileLists || FPage != TPage::Progress) break;
        // An abort asked for during the fetch ends the run quietly; an error is shown first.
        if (FAbortRequested || FAccount->GetLastResult() != MRCResult::Ok) {
            if (!FAbortRequested) MsgBox(ErrorToStrA(FAccount->GetLastResult()), mtError, MsgButtons({mbOK}));
            RunFinished();
            break;
        }
        FState = Downloading;
        FRun->Start(FInstallFolder);
        break;
    case MRCRequestKind::File: FRun->FileFinished(); break;
    default: break;
    }
}

void TFormWizardStartup::ReportOfferError() {
    // This runs once per login because exchange clears the flag, so a later Charts answer reports
    // nothing.
    if (!std::exchange(FOfferAwaited, false)) return;
    // A refused login is told by the user-data answer to the same login.
    const int32_t result = FAccount->GetLastResult();
    if (result != MRCResult::Ok && result != MRCResult::LoginFailed) MsgBox(ErrorToStrA(result), mtError, MsgButtons({mbOK}));
}

void TFormWizardStartup::RunFinished() {
    // The state goes back to the one after login. The request items stay in the list until the
    // next NextOnSelection or the destructor clears them.
    FState = WaitingLogin;
    FAbortRequested = false;
    SelectFrame->Refresh();
    ShowPage(TPage::Selection);
}

void TFormWizardStartup::AskAbort() {
    if (MsgBox(LanguageText(AbortQuestion), mtConfirmation, MsgButtons({mbYes, mbNo})) != mrYes) return;
    FAbortRequested = true;
    if (FRun->Running()) FRun->Abort();
    else if (FPage != TPage::Progress) SetBusy(false);
}

void TFormWizardStartup::ButtonCloseClick() {
    if (FBusy) {
        AskAbort();
        return;
    }
    // Close ends the dialog with ResultClose rather than going through reject.
    done(ResultClose);
}

// Escape comes through reject, so while busy it only asks whether to abort.
void TFormWizardStartup::reject() {
    if (FBusy) {
        AskAbort();
        return;
    }
    TFormScaled::reject();
}

void TFormWizardStartup::closeEvent(QCloseEvent *event) {
    // The account object may still be writing a file for this wizard: stop the run first.
    if (FBusy) {
        // Ignoring the event keeps the window open while the question is asked.
        event->ignore();
        AskAbort();
        return;
    }
    TFormScaled::closeEvent(event);
}
