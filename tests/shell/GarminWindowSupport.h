// What the receiver download tests through the main window share: the stand-in's name as the
// wizard shows it, a wait that keeps the window's events flowing, the waypoints a database
// holds, and the download command run with the wizard driven as the user drives it.
#pragma once

#include "MainWindowScope.h"
#include "TestSupport.h"
#include "base/waypoints/KvWaypoints.h"
#include "exchange/FrmGPSDownload.h"
#include "exchange/FrmMsgDuplicate.h"
#include "navenv/MarivoNavEnv.h"
#include "shell/FrmMarivo6Main.h"

#include <KvLibNav6/KvDevices.h>
#include <KvLibNav6/KvNavBoat.h>
#include <KvLibNav6/KvWaypoints.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <functional>

namespace garmintest {

inline const QString StandInName = QStringLiteral("Stand-in Receiver 76 Software Version 3.20");

template <typename F>
bool WaitUntil(F done, int ms = testsupport::PatientWaitMs) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return true;
}

inline QStringList WaypointNames(IWptDatabase *db) {
    QStringList names;
    IWptManager *m = db->GetManager();
    for (int32_t i = 0; i < m->GetWaypointCount(); ++i)
        if (m->GetWaypoint(i)->GetDatabase() == db) names << WptObjectGetName(m->GetWaypoint(i));
    names.sort();
    return names;
}

// The own ship's receiver set to the binary protocol on the one line there is (the
// stand-in's), as the GPS settings leave it.
inline void UseStandInReceiver(TMarivoNavEnv &env) {
    INavBoatGPS *gps = env.Boat->GetGPS();
    int32_t err = 0;
    gps->SetBrandModel(3, 0);
    gps->SetProtocol(NavMsgProtocol::VendorBinary, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(env.DeviceManager->GetPortCount(), 1);
    gps->SetPort(env.DeviceManager->GetPort(0), err);
    EXPECT_EQ(err, 0);
}

// The download command with drive acting on the wizard as the user; a name the database has
// already is added as well.
inline void Download(shelltest::TMainWindowScope &scope, TFormMarivo6Main &main,
                     const std::function<void(TFormGPSDownload &)> &drive) {
    scope.Prompt<TFormMsgDuplicate>([](TFormMsgDuplicate &f) {
        f.RadioButtonActionDuplicate->setChecked(true);
        return int(QDialog::Accepted);
    });
    int opened = 0;
    scope.Prompt<TFormGPSDownload>([&](TFormGPSDownload &form) {
        ++opened;
        form.show();
        drive(form);
        return form.result();
    });
    QAction *download = main.Action("ActionInstrumentsGPSDownload");
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(download->isEnabled());
    download->trigger();
    EXPECT_EQ(opened, 1);
}

}  // namespace garmintest
