// The wizard's class entry (the own ship's receiver taken and given back) and its finish.
#include "exchange/FrmGPSDownload.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "base/units/KvNavMsgDevices.h"
#include "base/units/KvUnitsTime.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FraDataSelect.h"
#include "exchange/FraDownloadProperties.h"
#include "exchange/FraDownloadTimex.h"
#include "exchange/FrmGPSDownloadTexts.h"
#include "exchange/FrmMsgDuplicate.h"
#include "exchange/FrmMsgDuplicateMultiple.h"
#include "exchange/ImportMergeObjectsTexts.h"
#include "exchange/TimexUtils.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvNavBoat.h>

#include <QDir>

using namespace GPSDownloadText;

namespace {

// Registry path of the receiver's settings under the product root. TGPSLoan turns it into FKeyPath
// once, then uses that path both to load the settings at the start and to save the chosen model at
// the end.
const QString GPSKey = QStringLiteral("NavMsgDeviceManager\\Devices\\GPS");

// A function-local static, so every Execute call shares one prompter. When it is empty, Execute
// runs the form modally with exec(). SetPrompter swaps it and hands back the previous one.
TFormGPSDownload::TPrompter &Prompter() {
    static TFormGPSDownload::TPrompter prompter;
    return prompter;
}

// Takes the own ship's receiver off its port for the wizard and gives it back, with the
// model the user chose, however the wizard ends; failures are shown, never dropped.
class TGPSLoan {
public:
    // The order matters. The settings are loaded from the registry into FSettings and then passed
    // to the boat's GPS to fill. Next the GPS is detached from its port. A detach error is shown,
    // but the loan still goes on. The remembered port is closed, and the destructor reopens it.
    // Last, the download device gets the same settings object, so it talks with the receiver's
    // configuration.
    explicit TGPSLoan(TMarivoNavEnv &env) : FGPS(env.Boat->GetGPS()), FSettings(NavMsgGPSSettingsCreate()) {
        int32_t err = 0;
        RegGetKeyPath(GetAppReg(), AppRegRoot::Product, GPSKey, err, FKeyPath);
        NavMsgGPSSettingsLoadFromReg(FSettings.get(), FKeyPath);
        FGPS->GetSettings(FSettings.get());
        FPort = FGPS->GetPort();
        FGPS->SetPort(nullptr, err);
        if (err != 0) Report(SDetachFailed, err);
        if (FPort) FPort->Close();
        Device = env.DeviceManager->GetGPSDevice();
        Device->ApplyDeviceSettings(FSettings.get());
    }
    // Runs on every way out of Execute, including an exception thrown by exec() or the prompter,
    // because the loan is a local object. The steps are: end the transfer, reopen the port, store
    // the model only if one was chosen, then hand the settings back to the GPS.
    ~TGPSLoan() {
        Device->EndTransfer();
        if (FPort) FPort->Open();
        // The error is reset before SetSettings, so a failed registry save is not reported a
        // second time as a release failure.
        int32_t err = 0;
        if (Model != 0) {
            FSettings->SetModel(Model);
            NavMsgGPSSettingsSaveToReg(FSettings.get(), FKeyPath, err);
            if (err != 0) Report(SReleaseFailed, err);
        }
        err = 0;
        FGPS->SetSettings(FSettings.get(), err);
        if (err != 0) Report(SReleaseFailed, err);
    }
    // Copying is deleted because two copies would each reopen the port and hand the settings back,
    // one after the other.
    TGPSLoan(const TGPSLoan &) = delete;
    TGPSLoan &operator=(const TGPSLoan &) = delete;

    // Set by the constructor from the device manager; Execute passes it to the wizard form.
    INavMsgGPSDevice *Device = nullptr;
    // Execute writes this after the form has closed, from ChosenModel(). A value of 0 leaves the
    // model stored in the registry untouched.
    int32_t Model = 0;

private:
    // Fills %1 of the given text with the library's text for err and shows it as an error box.
    static void Report(const TLanguageStrings &text, int32_t err) {
        MsgBox(LanguageText(text).arg(ErrorToStrA(err)), mtError, MsgButtons({mbOK}));
    }

    INavBoatGPS *FGPS;
    TNavPtr<INavMsgGPSSettings> FSettings;
    QString FKeyPath;
    INavMsgPort *FPort = nullptr;
};

// The duplicate questions of the merge: one existing object asks the single dialog, several
// the one with candidates; a False answer cancels the merge.
template <TDuplicateKind Kind>
void DuplicateProcOf(void *data, IWptObjectList *existing, NavObject *incoming, int32_t &selectedIndex,
                     int32_t &action, bool &applyToAll, bool &cancel) {
    // data is the environment pointer that MergeSelection passes alongside each callback. The
    // answer is seeded from the incoming action, so the dialog starts from the merge's current
    // choice. With one existing object, the single dialog runs and the index becomes 0. With
    // several, the index goes through a local int because the multiple dialog takes an int
    // reference. An exception leaves ok false, so cancel becomes true and the merge stops.
    auto *env = static_cast<TMarivoNavEnv *>(data);
    TDuplicateAction answer = TDuplicateAction(action);
    bool ok = false;
    try {
        if (existing->GetCount() == 1) {
            ok = TFormMsgDuplicate::Execute(Kind, existing->GetItem(0), incoming, env, answer, applyToAll);
            selectedIndex = 0;
        } else {
            int index = selectedIndex;
            ok = TFormMsgDuplicateMultiple::Execute(Kind, existing, incoming, env, index, answer, applyToAll);
            selectedIndex = index;
        }
    } catch (const Exception &e) {
        MsgBox(e.Message(), mtError, MsgButtons({mbOK}));
    }
    action = answer;
    cancel = !ok;
    // The core frees the overwritten route as soon as this returns.
    if (ok && Kind == dkRoute && answer == daOverwrite)
        env->LetGoOfRoute(dynamic_cast<IWptRoute *>(existing->GetItem(selectedIndex)));
}

// Builds one report line. Example: count 3 with SRoutesUnit in English gives "\n\r 3 route(s)
// Downloaded.". The two-string arg fills %2 and %3 in one call.
QString CountLine(int32_t count, const TLanguageStrings &unit) {
    return QStringLiteral("\n\r %1 %2 %3").arg(count).arg(LanguageText(unit), LanguageText(SDownloaded));
}

}  // namespace

// Hands back the prompter it replaced, so the caller can put it back afterwards.
TFormGPSDownload::TPrompter TFormGPSDownload::SetPrompter(TPrompter prompter) {
    return std::exchange(Prompter(), std::move(prompter));
}

// A running simulation or communication has to stop first. The question text depends on
// IsSimulating, and if StopNavigation returns false nothing is taken. The loan is declared before
// the form, so the form is destroyed first and the receiver is given back after it. The loan's
// destructor then sees the Model that was set below.
void TFormGPSDownload::Execute(TMarivoNavEnv &env, QWidget *owner) {
    if (env.Boat->GetNavigationState() != 0) {
        const QString question = LanguageText(env.Boat->IsSimulating() ? SStopSimulation : SStopCommunication);
        if (!env.StopNavigation(question, false)) return;
    }
    TGPSLoan loan(env);
    TFormGPSDownload form(env, loan.Device, owner);
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
    loan.Model = form.ChosenModel();
}

// FillSelection fills the selected lists that are handed to the merge. The two added lists collect
// only the objects the merge really added; those are counted and then given properties. A missing
// user database, a cancelled merge or any other error returns false, so Finish keeps the wizard
// open.
bool TFormGPSDownload::MergeSelection(QStringList &report) {
    FillSelection();
    TNavPtr<IWptWaypointList> added(WptWaypointListCreate(0));
    TNavPtr<IWptRouteList> addedRoutes(WptRouteListCreate(0));
    int32_t err = 0;
    IWptDatabase *user = FEnv.UserDatabase;
    if (!user) {
        MsgBox(LanguageText(ImportMergeText::SUserDatabaseGone), mtError, MsgButtons({mbOK}));
        return false;
    }
    user->MergeObjects(nullptr, nullptr, nullptr, FSelectedWaypoints.get(), DuplicateProcOf<dkWaypoint>, &FEnv,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FSelectedRoutes.get(),
                       DuplicateProcOf<dkRoute>, &FEnv, nullptr, added.get(), nullptr, nullptr, addedRoutes.get(),
                       nullptr, err);
    // Cancelled is what the merge returns when DuplicateProcOf sets cancel after a dialog is
    // declined.
    if (err == KvErr::Cancelled) {
        MsgBox(LanguageText(SAborted), mtInformation, MsgButtons({mbOK}));
        return false;
    }
    if (err != 0) {
        MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
        return false;
    }
    report << CountLine(added->GetCount(), SWaypointsUnit) << CountLine(addedRoutes->GetCount(), SRoutesUnit);
    return ApplyProperties(added.get(), addedRoutes.get());
}

// err is shared with the failed lambda. The lambda shows a nonzero err and returns true, so err is
// still 0 whenever the next call starts. A new group is created only when there are waypoints to
// put in it. Otherwise the target group is used, and if that is null the waypoints are left
// ungrouped. A waypoint's type is changed only when a type was chosen.
bool TFormGPSDownload::ApplyProperties(IWptObjectList *waypoints, IWptObjectList *routes) {
    int32_t err = 0;
    auto failed = [&err] {
        if (err == 0) return false;
        MsgBox(ErrorToStrA(err), mtError, MsgButtons({mbOK}));
        return true;
    };
    IWptWaypointGroup *group = FrameProperties->TargetGroup();
    if (waypoints->GetCount() > 0 && FrameProperties->WantsNewGroup()) {
        group = FrameProperties->CreateNewGroup(err);
        if (failed()) return false;
    }
    for (int32_t i = waypoints->GetCount() - 1; i >= 0; --i) {
        auto *w = static_cast<IWptWaypoint *>(waypoints->GetItem(i));
        if (IWptWaypointType *type = FrameProperties->WaypointType()) w->SetType(type, err);
        if (failed()) return false;
        if (group) group->AddWaypoint(w, err);
        if (failed()) return false;
    }
    // The single chosen radius goes to every point of every added route, converted to float once
    // here.
    const float radius = float(FrameProperties->GetRadius());
    for (int32_t r = routes->GetCount() - 1; r >= 0; --r) {
        auto *route = static_cast<IWptRoute *>(routes->GetItem(r));
        for (int32_t p = route->GetPointCount() - 1; p >= 0; --p) {
            route->GetPoint(p)->SetRadius(radius, err);
            if (failed()) return false;
        }
    }
    return true;
}

// Only the track slot of the selection is asked for; the other four lists go into a throwaway.
// Each track gets its own file, made unique from the name "Downloaded Track.trk" in FTrackFolder.
// The first failure stops the loop, and tracks already saved stay on disk.
bool TFormGPSDownload::SaveTracks(QStringList &report) {
    TBackupEntryList none;
    TDataItemFiles chosen;
    FrameDataSelectOther->GetSelection(none, none, none, none, nullptr, nullptr, nullptr, &chosen);
    int32_t saved = 0;
    for (const auto &[kind, item] : chosen) {
        int32_t err = 0;
        QString file;
        FileCreateUnique(FTrackFolder, QStringLiteral("Downloaded Track.trk"), err, file);
        if (err != 0) {
            MsgBox(LanguageText(SCreateFailed).arg(QDir(FTrackFolder).filePath("Downloaded Track.trk"), ErrorToStrA(err)),
                   mtError, MsgButtons({mbOK}));
            return false;
        }
        NavTrackSaveToFile(static_cast<INavTrack *>(item->Data), file, err);
        if (err != 0) {
            MsgBox(LanguageText(SSaveFailed).arg(file, ErrorToStrA(err)), mtError, MsgButtons({mbOK}));
            return false;
        }
        ++saved;
    }
    report << CountLine(saved, STracksUnit);
    return true;
}

// Objects are merged before tracks are saved. If either step fails, the function returns without
// done(), so the wizard stays open. Both steps append to the same report.
void TFormGPSDownload::Finish() {
    QStringList report;
    if (HasObjects() && !MergeSelection(report)) return;
    if (HasTracks() && !SaveTracks(report)) return;
    ReportCompleted(report);
    done(QDialog::Accepted);
}

// The UTC offset of the global GPS clock is read once and passed to the conversion of every
// selected session. A conversion error skips the file creation and is shown by the save message
// below. Any failure returns before done(), so the count reports sessions.size() only when every
// session was saved.
void TFormGPSDownload::TimexFinish() {
    std::vector<TTimexSession> sessions;
    FrameTimex->GetSelectedSessions(sessions);
    const int32_t offset = GlobalGPSClock()->GetUTCOffset();
    for (const TTimexSession &session : sessions) {
        int32_t err = 0;
        TNavPtr<INavTrack> track(ConvertTimexSessionToTrack(session, offset, err));
        QString file;
        if (err == 0) {
            // Named after the track, that is its start time: each session gets a file of its own.
            FileCreateUnique(FTrackFolder, NavTrackGetName(track.get()) + QStringLiteral(".trk"), err, file);
            if (err != 0) {
                MsgBox(LanguageText(SCreateFailed).arg(NavTrackGetName(track.get()), ErrorToStrA(err)), mtError,
                       MsgButtons({mbOK}));
                return;
            }
        }
        if (err == 0) NavTrackSaveToFile(track.get(), file, err);
        if (err != 0) {
            MsgBox(LanguageText(SSaveFailed).arg(file, ErrorToStrA(err)), mtError, MsgButtons({mbOK}));
            return;
        }
    }
    ReportCompleted({CountLine(int32_t(sessions.size()), STracksUnit)});
    done(QDialog::Accepted);
}

// The lines are joined with no separator because each CountLine starts with its own line break.
void TFormGPSDownload::ReportCompleted(const QStringList &report) {
    MsgBox(LanguageText(SCompleted) + QLatin1Char('\n') + report.join(QString()), mtInformation,
           MsgButtons({mbOK}));
}
