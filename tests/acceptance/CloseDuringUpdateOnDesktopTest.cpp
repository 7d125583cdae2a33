// The main window's close button while the help update trickles under its waiting box, on a
// real desktop where the window manager asks the window to close as its title bar's button
// does: the update program is stopped and the program closes in order, without a question.
#include "DesktopSession.h"
#include "tests/shell/MainWindowScope.h"
#include "tests/shell/ShellTestSupport.h"

#include "base/registry/KvRegistry.h"
#include "base/web/KvWBContainer.h"
#include "navenv/MarivoNavEnv.h"
#include "online/FrmNewsCenter.h"
#include "online/FrmWizardStartup.h"
#include "shell/FrmMarivo6Main.h"
#include "shell/FrmMsgWaiting.h"
#include "tools/servicestub/ServiceStub.h"
#include "TestSupport.h"

#include <KvLibNav6/KvAppReg.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int WaitMs = 20000;

// Asks the window manager to close the window (_NET_CLOSE_WINDOW), as a click on the close
// button of the frame it drew does; the manager then asks the window itself. False when the
// request could not be sent.
bool AskWindowManagerToClose(const QWidget *window) {
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const char name[] = "_NET_CLOSE_WINDOW";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!atom || !screen) return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(window->winId());
    request.type = atom->atom;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = 2;  // asked by the user, through a pager or the frame
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    return xcb_flush(connection) > 0;
}

void CloseDuringHelpUpdate() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shelltest::TMainWindowScope scope(QStringLiteral("desktop-close-update"));
    scope.CancelDialog<TFormWizardStartup>();
    servicestub::TServiceStub stub;
    servicestub::RegisterStandardHandlers(stub, testsupport::SourcePath(QStringLiteral("tools/servicestub/fixtures")));
    ASSERT_TRUE(stub.Listen());
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"),
                   QStringLiteral("http://127.0.0.1:%1").arg(stub.Port()), err);
    ASSERT_EQ(err, 0);
    qputenv("KORVANE_UPDATE_DIR", QFile::encodeName(testsupport::MakeTempDir(QStringLiteral("desktop-close-update"))));
    TFormMarivo6Main &main = scope.MakeRunning();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return acceptance::Framed(&main); }, WaitMs)) << "the manager framed the window";
    scope.ChooseMenuItem("MenuItemHelpNewsCenter");
    TFormNewsCenter *news = TFormNewsCenter::Current();
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !news->IsChecking(); }, testsupport::PatientWaitMs));
    scope.Messages.clear();
    stub.SetTrickle(QStringLiteral("help/file"), true);
    bool asked = false, blocked = false;
    QElapsedTimer closing;
    const QMetaObject::Connection close =
        QObject::connect(&stub, &servicestub::TServiceStub::RequestAnswered, &main, [&](const QString &path) {
            if (path != QLatin1String("help/file") || asked) return;
            TFormMsgWaiting *waiting = shelltest::ShownWaitingBox();
            blocked = waiting && QApplication::activeModalWidget() == waiting;
            acceptance::DesktopScreenShot(QStringLiteral("close-during-update"));
            closing.start();
            asked = AskWindowManagerToClose(&main);
        });
    shelltest::ClickLink(news->Browser, QStringLiteral("helpupdate"));
    const bool closed = QTest::qWaitFor([&] { return !main.isVisible(); }, testsupport::PatientWaitMs);
    QObject::disconnect(close);
    ASSERT_TRUE(asked) << "the close was asked for while the update ran";
    EXPECT_TRUE(blocked) << "under the waiting box";
    ASSERT_TRUE(closed) << "the program closed";
    std::printf("closed %lld ms after the window manager was asked\n", static_cast<long long>(closing.elapsed()));
    EXPECT_FALSE(CompanionProgramRunning(UpdateProgramProductGUID)) << "the update program ended";
    EXPECT_TRUE(scope.Messages.isEmpty()) << scope.Messages.join(u'\n').toStdString();
    EXPECT_EQ(RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, QString(), RegName(u"ExecState"), -1), 0)
        << "closed in order";
    qunsetenv("KORVANE_UPDATE_DIR");
}

}  // namespace

TEST(Desktop, TheWindowsCloseButtonDuringAHelpUpdateStopsItAndClosesTheProgramInOrder) {
    acceptance::RunOnOwnDesktop(1600, 1000, CloseDuringHelpUpdate);
}
