/*
 * Runs the chart install wizard dialog, which moves between three frames: a selection page listing
 * the account's offered chart sets, a login page for reaching an account, and a progress page
 * shown while sets download or are removed. Each request to the account is asynchronous. The
 * wizard records the request's kind in FPendingKind and its step in FState, and
 * HandleNotification, subscribed to the dispatcher, routes each answer through AccountAnswered to
 * LoginAnswered, RecordsAnswered or RemovalAnswered, which then show the next page. Downloads run
 * in FRun, whose per-file progress and Finished signal lead back to the selection page. FBusy
 * turns Close and closing the window into an abort question.
 */
#include "online/FrmWizardInstallCharts.h"

#include "base/charts/KvCharts.h"
#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "online/ChartInstallRun.h"
#include "online/FraPageProgress.h"
#include "online/FraPageSelectCharts.h"
#include "online/FraPageUserLogin.h"
#include "online/FrmWizardInstallChartsTexts.h"
#include "online/FrmWizardStartupTexts.h"

#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvWebServices.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds one prompter, shared by all forms of this class, in a function-local static. When a
// prompter is set, Execute hands the form to it instead of calling exec.
TFormWizardInstallCharts::TPrompter &Prompter() {
    static TFormWizardInstallCharts::TPrompter prompter;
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

// A folder strictly below the installation folder, links resolved: only such a folder is
// the wizard's to delete.
bool InsideFolder(const QString &installFolder, const QString &folder) {
    // canonicalFilePath is empty for a path that does not exist, so a missing folder is never
    // inside. The added slash keeps a sibling such as /charts2 from matching /charts, and it also
    // keeps the installation folder itself from counting.
    const QString root = QFileInfo(installFolder).canonicalFilePath();
    const QString path = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && !path.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

// What the selection offers for removal, by the reasons a set cannot be removed.
struct TRemovalCount {
    // Every selected set is counted here, installed or not.
    int Counted = 0;
    // Installed sets with no info, or with info that says another installation put them there.
    int Foreign = 0;
    // Own sets whose folder the selection frame reports as not writable.
    int ReadOnly = 0;
    // Holds one folder per record added to the request list, in the same order, so RemoveListed
    // can pair them by index.
    QStringList Folders;
};

// The message for the sets that cannot be removed; False when the user stops (or nothing
// can be removed).
bool AcceptUnremovable(const TRemovalCount &c) {
    using namespace installtexts;
    // With nothing unremovable, no message is shown and the removal goes on.
    if (c.Foreign == 0 && c.ReadOnly == 0) return true;
    // When every counted set is unremovable, only an error is shown and the removal stops. For
    // example, Counted 2, Foreign 1 and ReadOnly 1 gives 2 >= 2.
    if (c.Foreign + c.ReadOnly >= c.Counted) {
        MsgBox(LanguageText(RemoveNone), mtError, MsgButtons({mbOK}));
        return false;
    }
    // The question names the kinds of unremovable set that are present. For example, Foreign 1
    // with ReadOnly 0 picks RemoveSomeForeign.
    const TLanguageStrings &question =
        c.Foreign > 0 && c.ReadOnly > 0 ? RemoveSomeBoth : c.Foreign > 0 ? RemoveSomeForeign : RemoveSomeReadOnly;
    return MsgBox(LanguageText(question), mtWarning, MsgButtons({mbYes, mbNo})) == mrYes;
}

}  // namespace

TFormWizardInstallCharts::TFormWizardInstallCharts(IChartManager *manager, IMRCChartCheck *account,
                                                   INavMessageDispatcher *dispatcher, QWidget *owner)
    : TFormScaled(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowMaximizeButtonHint),
      PanelHeader(new QWidget(this)), LabelHeaderTitle(new QLabel(PanelHeader)),
      LabelHeaderDescription(new QLabel(PanelHeader)), PanelContents(new QWidget(this)), ButtonPrev(new QPushButton(this)),
      ButtonRemove(new QPushButton(this)), ButtonNext(new QPushButton(this)), ButtonClose(new QPushButton(this)),
      FManager(manager), FAccount(account), FDispatcher(dispatcher) {
    setObjectName(QStringLiteral("FormWizardInstallCharts"));
    setMinimumSize(650, 485);
    // The default folder is read before SelectFrame is created, because that frame is given it.
    GetDefaultChartFolder(FInstallFolder);
    PanelHeader->setFixedHeight(50);
    PanelHeader->setAutoFillBackground(true);
    // The header is a white band with black text. The title alone takes the highlight colour
    // through its style sheet.
    QPalette white = PanelHeader->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    PanelHeader->setPalette(white);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(16);
    LabelHeaderTitle->setFont(titleFont);
    LabelHeaderTitle->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    auto *header = new QVBoxLayout(PanelHeader);
    header->setContentsMargins(6, 6, 6, 6);
    header->addWidget(LabelHeaderTitle, 0, Qt::AlignBottom);
    header->addWidget(LabelHeaderDescription);
    auto *contents = new QVBoxLayout(PanelContents);
    contents->setContentsMargins(5, 5, 5, 5);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    // Previous, Remove and Next share one size. Close is narrower and comes last, after the
    // stretch that pushes the row to the right.
    for (QPushButton *b : {ButtonPrev, ButtonRemove, ButtonNext}) {
        b->setFixedSize(125, 25);
        buttons->addWidget(b);
    }
    ButtonClose->setFixedSize(100, 25);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    // The stack runs header, bevel, contents panel (which takes all the stretch), bevel, and then
    // the button row.
    for (QWidget *w : {PanelHeader, static_cast<QWidget *>(Bevel(this))}) layout->addWidget(w);
    layout->addWidget(PanelContents, 1);
    layout->addWidget(Bevel(this));
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The frames are created without a parent: ShowPage puts one at a time into PanelContents, and
    // the destructor deletes all three.
    ProgressFrame = new TFramePageProgress;
    ProgressFrame->ProcessMessagesOnUpdate = false;
    SelectFrame = new TFramePageSelectCharts(FManager, FAccount, FInstallFolder, true);
    // Any change of checks on the page re-evaluates whether Remove can be pressed.
    SelectFrame->OnChange = [this](TFramePageSelectCharts *) { UpdateRemoveButton(); };
    LoginFrame = new TFramePageUserLogin;
    // FRun writes into ProgressFrame and is a child of the dialog. Each set it installs has its
    // row reset, and its Finished signal ends in RunFinished.
    FRun = new TChartInstallRun(FAccount, FManager, ProgressFrame, this);
    FRun->OnChartSetInstalled = [this](IMRCAvailableChartSet *item) { SelectFrame->ResetChartSet(item); };
    connect(FRun, &TChartInstallRun::Finished, this, &TFormWizardInstallCharts::RunFinished);
    connect(ButtonNext, &QPushButton::clicked, this, &TFormWizardInstallCharts::ButtonNextClick);
    connect(ButtonPrev, &QPushButton::clicked, this, &TFormWizardInstallCharts::ButtonPrevClick);
    connect(ButtonRemove, &QPushButton::clicked, this, &TFormWizardInstallCharts::ButtonRemoveClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormWizardInstallCharts::ButtonCloseClick);
    UpdateTexts();
    FillSelection();
    // From here on, every dispatcher notification reaches HandleNotification with this form as its
    // data. The destructor removes the subscription.
    FDispatcher->Subscribe(&TFormWizardInstallCharts::HandleNotification, this);
    ShowPage(TPage::Selection);
    ScaleConstraints();
    // This comes after ShowPage because RequestOffer may refresh the page already in place or show
    // a message over it.
    RequestOffer();
}

// A remembered login sends nothing at the start, so the account may hold no offer yet: it is
// asked for with that login, as Next on the login page would. Without a remembered login
// nothing is coming, and the page says so at once instead of waiting.
void TFormWizardInstallCharts::RequestOffer() {
    // An account that already holds sets needs no request.
    if (FAccount->GetAvailableChartSetCount() > 0) return;
    QString email;
    if (!MRCChartCheckGetStoredLogin(FAccount, email)) {
        SelectFrame->Refresh();
        return;
    }
    // The state and pending kind are set before the call, so AccountAnswered takes the coming
    // Login or Charts answer as this login's.
    FState = WaitingList;
    FPendingKind = MRCRequestKind::Login;
    int32_t err = 0;
    HandLoginToAccount(FAccount, LoginChange::None, email, QString(), true, true, err);
    // On success the answer arrives later through the dispatcher.
    if (err == 0) return;
    // A failed send awaits nothing. Clearing the pending kind keeps a later login answer from
    // being taken as this one.
    FPendingKind = 0;
    SelectFrame->Refresh();
    MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
}

TFormWizardInstallCharts::~TFormWizardInstallCharts() {
    // The subscription is removed first, so no notification reaches a form being torn down.
    FDispatcher->Unsubscribe(&TFormWizardInstallCharts::HandleNotification, this);
    // Each frame is detached and deleted here, since only the page on show has a parent that would
    // delete it.
    for (QWidget *frame : std::initializer_list<QWidget *>{ProgressFrame, SelectFrame, LoginFrame}) {
        frame->setParent(nullptr);
        delete frame;
    }
    if (FRequestList) {
        // While a removal is still awaited, the list holds the account's own records. In that
        // state the items are only removed from the list, not deleted; items of a download list
        // are deleted.
        ClearRequestList(FState != WaitingRemoval);
        ObjectDelete(FRequestList);
    }
}

void TFormWizardInstallCharts::Execute(IChartManager *manager, IMRCChartCheck *account,
                                       INavMessageDispatcher *dispatcher) {
    // If any argument is null, nothing is shown.
    if (!manager || !account || !dispatcher) return;
    TFormWizardInstallCharts form(manager, account, dispatcher);
    // A prompter that is set runs the form in place of exec, and its result is dropped.
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
}

TFormWizardInstallCharts::TPrompter TFormWizardInstallCharts::SetPrompter(TPrompter prompter) {
    // The old prompter is moved out before the new one is moved in, and it is returned so a caller
    // can put it back.
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

void TFormWizardInstallCharts::UpdateTexts() {
    setWindowTitle(LanguageText(installtexts::Caption));
    // Only the caption and Remove are set here; ShowPage sets the other button texts on every page
    // change.
    ButtonRemove->setText(LanguageText(installtexts::Remove));
}

void TFormWizardInstallCharts::UpdateRemoveButton() {
    bool installed = false;
    // The loop stops at the first set that is both selected and installed. For example, sets
    // (selected, not installed) and (selected, installed) stop at index 1.
    for (int32_t i = 0; i < FAccount->GetAvailableChartSetCount() && !installed; ++i) {
        IMRCAvailableChartSet *item = FAccount->GetAvailableChartSet(i);
        installed = item->IsSelected() && item->IsInstalled();
    }
    // Remove stays off while busy, even when such a set exists.
    ButtonRemove->setEnabled(installed && !FBusy);
}

void TFormWizardInstallCharts::FillSelection() {
    // The list is rebuilt from scratch in the account's order, so the rows match the account after
    // a login.
    SelectFrame->ClearChartSets();
    for (int32_t i = 0; i < FAccount->GetAvailableChartSetCount(); ++i)
        SelectFrame->AddChartSet(FAccount->GetAvailableChartSet(i));
}

void TFormWizardInstallCharts::ShowPage(TPage page) {
    using namespace wizardtexts;
    // Every frame is taken out first, and only the new page's frame is put back.
    for (QWidget *frame : std::initializer_list<QWidget *>{ProgressFrame, SelectFrame, LoginFrame}) {
        frame->hide();
        frame->setParent(nullptr);
    }
    FPage = page;
    // These defaults are reset on each call: Next reads Install, all three buttons are shown but
    // off, Close reads Close and the wizard is not busy. Each case then changes only what its page
    // needs.
    ButtonNext->setText(LanguageText(installtexts::Install));
    ButtonPrev->setText(LanguageText(Previous));
    for (QPushButton *b : {ButtonNext, ButtonPrev, ButtonRemove}) {
        b->setEnabled(false);
        b->show();
    }
    ButtonClose->setText(LanguageText(Close));
    FBusy = false;
    QWidget *frame = nullptr;
    switch (page) {
    // On the login page Next is the only enabled button, Remove is hidden and Previous stays off.
    case TPage::Login: {
        LabelHeaderTitle->setText(LanguageText(LoginTitle));
        LabelHeaderDescription->setText(LanguageText(LoginDescription));
        frame = LoginFrame;
        QString email;
        if (MRCChartCheckGetStoredLogin(FAccount, email)) LoginFrame->ShowStoredLogin(email);
        ButtonNext->setText(LanguageText(Next));
        ButtonNext->setEnabled(true);
        ButtonRemove->hide();
        break;
    }
    case TPage::Selection:
        LabelHeaderTitle->setText(LanguageText(SelectTitle));
        LabelHeaderDescription->setText(LanguageText(SelectDescription));
        frame = SelectFrame;
        // The login page is the way to an account with charts.
        ButtonPrev->setEnabled(true);
        break;
    // The progress page has no navigation: all three buttons are hidden, the wizard is busy, and
    // Close becomes Abort.
    case TPage::Progress:
        LabelHeaderTitle->setText(LanguageText(ProgressTitle));
        LabelHeaderDescription->setText(LanguageText(ProgressDescription));
        frame = ProgressFrame;
        for (QPushButton *b : {ButtonNext, ButtonPrev, ButtonRemove}) b->hide();
        FBusy = true;
        ButtonClose->setText(LanguageText(Abort));
        break;
    }
    // Each of the three enum values sets frame in the switch above.
    frame->setParent(PanelContents);
    PanelContents->layout()->addWidget(frame);
    frame->show();
    if (page == TPage::Selection) {
        // The tree is built when the page is put in place: its rows are known only now.
        ButtonNext->setEnabled(SelectFrame->HasRows());
        UpdateRemoveButton();
    }
}

void TFormWizardInstallCharts::SetBusy(bool busy) {
    FBusy = busy;
    // Next needs rows only on the selection page. Previous is offered only from selection, the one
    // page it leads away from.
    ButtonNext->setEnabled(!busy && (FPage != TPage::Selection || SelectFrame->HasRows()));
    ButtonPrev->setEnabled(!busy && FPage == TPage::Selection);
    ButtonClose->setText(LanguageText(busy ? wizardtexts::Abort : wizardtexts::Close));
    // Remove is re-evaluated only on the page where it is shown.
    if (FPage == TPage::Selection) UpdateRemoveButton();
}

void TFormWizardInstallCharts::ButtonPrevClick() {
    // Previous only leads from selection to login; there is no way back from the login page.
    if (FPage == TPage::Selection && !FBusy) ShowPage(TPage::Login);
}

void TFormWizardInstallCharts::ButtonNextClick() {
    // Clicks are ignored while a request runs, and on the progress page.
    if (FBusy) return;
    if (FPage == TPage::Login) NextOnLogin();
    else if (FPage == TPage::Selection) NextOnSelection();
}

void TFormWizardInstallCharts::NextOnLogin() {
    int code = 0;
    // Invalid input keeps the page as it is and sends nothing.
    if (!LoginFrame->ValidateAndGetChanges(code)) return;
    int32_t err = 0;
    // These are set before sending, so AccountAnswered matches the Login or Charts answer to this
    // request.
    FState = WaitingList;
    FPendingKind = MRCRequestKind::Login;
    // The wizard stays busy until LoginAnswered clears it.
    SetBusy(true);
    // A refused login is answered like any other, with the error as its result.
    HandLoginToAccount(FAccount, code, LoginFrame->GetEmail(), LoginFrame->GetPassword(), LoginFrame->GetRememberMe(),
                       true, err);
}

void TFormWizardInstallCharts::ClearRequestList(bool deleteItems) {
    // Items are removed from the front until the list is empty, and a null list is left alone.
    // Items are deleted only when the caller passes true, as for the items NextOnSelection creates
    // with NewRequestItem.
    while (FRequestList && FRequestList->GetCount() > 0) {
        if (deleteItems) ObjectDelete(FRequestList->GetItem(0));
        FRequestList->Delete(0);
    }
}

void TFormWizardInstallCharts::NextOnSelection() {
    // The frame's CanProceed can stop the step before any request is built.
    if (!SelectFrame->CanProceed()) return;
    // One list is kept for the form's whole life and is emptied for reuse.
    if (FRequestList)
        ClearRequestList(true);
    else
        FRequestList = FAccount->NewRequestList();
    // The folder picked on the page becomes the install target given to FRun.
    FInstallFolder = SelectFrame->Folder();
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
    // With no item, the warning is shown and the selection page stays.
    if (FRequestList->GetCount() == 0) {
        MsgBoxCaption(ProgInfoGetTitle(), LanguageText(wizardtexts::NothingChecked), mtWarning, MsgButtons({mbOK}));
        return;
    }
    // The progress page is shown before the request, so the wizard is busy and Abort is offered
    // while the file lists are fetched.
    ShowPage(TPage::Progress);
    ProgressFrame->SetTotalText(LanguageText(wizardtexts::FetchingLists));
    // RecordsAnswered acts only in this state, with Records pending.
    FState = WaitingFileLists;
    FPendingKind = MRCRequestKind::Records;
    FAbortRequested = false;
    int32_t err = 0;
    FAccount->RequestDownload(FRequestList, err);
}

void TFormWizardInstallCharts::ButtonRemoveClick() {
    if (FBusy) return;
    if (FRequestList)
        ClearRequestList(true);
    else
        FRequestList = FAccount->NewRequestList();
    // Each selected set ends in one of four kinds: not installed or not found (counted only),
    // foreign, read-only, or removable with its record. For example, three selected sets, one
    // foreign and one own and writable, give Counted 3, Foreign 1 and one record.
    TRemovalCount count;
    for (int32_t i = 0; i < FAccount->GetAvailableChartSetCount(); ++i) {
        IMRCAvailableChartSet *item = FAccount->GetAvailableChartSet(i);
        if (!item->IsSelected()) continue;
        ++count.Counted;
        IChartSet *set = nullptr;
        // A set that is not installed, or not found in the manager, is counted but is neither
        // unremovable nor listed.
        if (!item->IsInstalled() || !FindInstalledChartSet(FManager, item, set)) continue;
        IChartSetInfo *info = set->GetInfo();
        if (!info || !info->IsOwnInstallation()) {
            ++count.Foreign;
        } else if (!SelectFrame->IsChartSetFolderWritable(item)) {
            ++count.ReadOnly;
        } else if (IMRCChartSetRecord *record = FAccount->FindChartSetRecord(item->GetProductNumber(), item->GetModuleMask())) {
            FRequestList->Add(record);
            // The folder is appended together with the record, which keeps the two lists in step.
            count.Folders << ChartSetGetFolder(set);
        }
    }
    // The list holds the account's records now: it never deletes them.
    if (!AcceptUnremovable(count)) {
        ClearRequestList(false);
        return;
    }
    // This is reached when, for example, only uninstalled sets are selected, so the list is
    // already empty.
    if (FRequestList->GetCount() == 0) {
        MsgBoxCaption(ProgInfoGetTitle(), LanguageText(installtexts::RemoveNothingChecked), mtWarning,
                      MsgButtons({mbOK}));
        return;
    }
    // This is a last confirmation; answering No leaves the records untouched.
    if (MsgBox(LanguageText(installtexts::RemoveConfirm), mtConfirmation, MsgButtons({mbYes, mbNo})) != mrYes) {
        ClearRequestList(false);
        return;
    }
    RemoveListed(count.Folders);
}

void TFormWizardInstallCharts::RemoveListed(const QStringList &folders) {
    // The progress page keeps the wizard busy until RemovalAnswered.
    ShowPage(TPage::Progress);
    ProgressFrame->SetTotalText(LanguageText(installtexts::Uninstalling));
    // Folders are checked against the folder shown on the page now, not against FInstallFolder.
    const QString installFolder = SelectFrame->Folder();
    for (int32_t i = 0; i < FRequestList->GetCount(); ++i) {
        auto *record = static_cast<IMRCChartSetRecord *>(FRequestList->GetItem(i));
        // Each set is removed from the manager first. The account's matching offer row is then
        // marked not installed, not selected and without an update.
        if (FManager) FManager->RemoveChartSet(record);
        if (IMRCAvailableChartSet *item = FAccount->FindAvailableChartSet(record->GetProductNumber(), record->GetModuleMask())) {
            item->SetInstalled(false);
            item->SetSelected(false);
            item->SetUpdateAvailable(false);
        }
        // A folder somewhere else may hold more than this set: it stays.
        if (i < folders.size() && InsideFolder(installFolder, folders[i])) QDir(folders[i]).removeRecursively();
    }
    // The local removal is done at this point; the service is then told, and RemovalAnswered
    // finishes.
    FState = WaitingRemoval;
    FPendingKind = MRCRequestKind::Removal;
    int32_t err = 0;
    FAccount->ReportRemoval(FRequestList, err);
}

void TFormWizardInstallCharts::HandleNotification(void *data, TNavNotification *n) {
    auto *self = static_cast<TFormWizardInstallCharts *>(data);
    // Only notifications about this wizard's account are handled, and P2 carries the request kind.
    if (n->P1 != reinterpret_cast<intptr_t>(self->FAccount)) return;
    if (n->Code == NavNotify::AccountRequestDone) self->AccountAnswered(int32_t(n->P2));
    // File progress goes straight to the run.
    if (n->Code == NavNotify::DownloadProgress && n->P2 == MRCRequestKind::File) self->FRun->FileProgress(n->Value);
}

void TFormWizardInstallCharts::AccountAnswered(int32_t kind) {
    // File answers belong to FRun's downloads and bypass FPendingKind.
    if (kind == MRCRequestKind::File) {
        FRun->FileFinished();
        return;
    }
    // Answers to other users of the account (the news centre's check) are not ours.
    const bool loginAnswer = FPendingKind == MRCRequestKind::Login &&
                             (kind == MRCRequestKind::Login || kind == MRCRequestKind::Charts);
    if (!loginAnswer && kind != FPendingKind) return;
    // The pending kind is cleared before handling, so a second answer of the same kind is ignored.
    FPendingKind = 0;
    if (loginAnswer)
        LoginAnswered();
    else if (kind == MRCRequestKind::Records)
        RecordsAnswered();
    else if (kind == MRCRequestKind::Removal)
        RemovalAnswered();
}

void TFormWizardInstallCharts::LoginAnswered() {
    SetBusy(false);
    const int32_t result = FAccount->GetLastResult();
    // Whatever the answer, the selection page waits no longer.
    if (result != MRCResult::Ok) SelectFrame->Refresh();
    // A refused login gets its own message, and other errors get the library's error text.
    if (result == MRCResult::LoginFailed) {
        MsgBox(LanguageText(wizardtexts::LoginUnknown), mtError, MsgButtons({mbOK}));
        return;
    }
    if (result != MRCResult::Ok) {
        MsgBox(ErrorToStrA(result), mtError, MsgButtons({mbOK}));
        return;
    }
    // On success the rows are rebuilt from the account and the selection page is shown, even when
    // the wizard was on the login page.
    FillSelection();
    SelectFrame->Refresh();
    ShowPage(TPage::Selection);
}

void TFormWizardInstallCharts::RecordsAnswered() {
    // A Records answer is acted on only while the file lists are awaited.
    if (FState != WaitingFileLists) return;
    const int32_t result = FAccount->GetLastResult();
    // If an abort was asked for while the lists were fetched, the run ends quietly; an error is
    // shown first. Either way the wizard returns to selection.
    if (FAbortRequested || result != MRCResult::Ok) {
        if (!FAbortRequested) MsgBox(ErrorToStrA(result), mtError, MsgButtons({mbOK}));
        RunFinished();
        return;
    }
    // The download itself starts now, into the folder taken in NextOnSelection.
    FState = Downloading;
    FRun->Start(FInstallFolder);
}

void TFormWizardInstallCharts::RemovalAnswered() {
    const int32_t result = FAccount->GetLastResult();
    // The sets are gone here whatever the service heard.
    if (result != MRCResult::Ok) MsgBox(ErrorToStrA(result), mtError, MsgButtons({mbOK}));
    // Removed is reported even after an error message.
    MsgBox(LanguageText(installtexts::Removed), mtInformation, MsgButtons({mbOK}));
    // The records belong to the account, so the list is emptied without deleting them.
    ClearRequestList(false);
    FState = WaitingList;
    SelectFrame->Refresh();
    ShowPage(TPage::Selection);
}

void TFormWizardInstallCharts::RunFinished() {
    // This is the shared end of a download, whether the run completed, was aborted or failed at
    // the file lists: the request items are deleted and selection is shown again.
    FState = WaitingList;
    FAbortRequested = false;
    ClearRequestList(true);
    SelectFrame->Refresh();
    ShowPage(TPage::Selection);
}

void TFormWizardInstallCharts::AskAbort() {
    if (MsgBox(LanguageText(wizardtexts::AbortQuestion), mtConfirmation, MsgButtons({mbYes, mbNo})) != mrYes) return;
    // RecordsAnswered reads this flag while the lists are still being fetched, and a running FRun
    // is told to abort. Answering No keeps everything going.
    FAbortRequested = true;
    if (FRun->Running()) FRun->Abort();
}

void TFormWizardInstallCharts::ButtonCloseClick() {
    if (FBusy) {
        AskAbort();
        return;
    }
    // Close ends the dialog with ResultClose rather than going through reject.
    done(ResultClose);
}

// Escape comes through reject, so while busy it only asks whether to abort.
void TFormWizardInstallCharts::reject() {
    if (FBusy) {
        AskAbort();
        return;
    }
    TFormScaled::reject();
}

void TFormWizardInstallCharts::closeEvent(QCloseEvent *event) {
    // The account object may still be writing a file for this wizard: stop the run first.
    if (FBusy) {
        // Ignoring the event keeps the window open while the question is asked.
        event->ignore();
        AskAbort();
        return;
    }
    TFormScaled::closeEvent(event);
}
