// The user report panel sending through the real user-data service over HTTP to the
// services' stand-in: the fields as the service receives them, the screenshot, and what the
// panel does with the outcome.
#include "chartview/FraUserReport.h"

#include "ServiceStubProcess.h"
#include "TestSupport.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvFormatSettings.h"
#include "tests/navenv/NavEnvFixture.h"
#include "tests/shell/ShellTestSupport.h"

#include <KvLibNav6/KvNavEnv.h>

#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QImageReader>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Checks the user report panel's text helpers first, then sends reports through the real user-data
// service to a Stub process over HTTP and reads back the fields the Stub received. The fixture
// points the service settings at the Stub before the environment is made, docks the panel in a
// shown main window and records each picking state the panel reports. The tests drive the panel
// through its own widgets and buttons, then wait on its Sending flag before they read the Stub's
// last report and the fixture's Messages. Rad turns degrees into the radians the panel's positions
// take.
constexpr double Rad = std::numbers::pi / 180.0;

TEST(UserReportTexts, NumbersOfTheReport) {
    // German settings give a comma as decimal separator, which the KmMark and BoatInfo checks rely
    // on; the assertion stops the test if the locale data does not give it.
    const TFormatSettings comma = MakeFormatSettings(QLocale(QLocale::German));
    ASSERT_EQ(comma.DecimalSeparator, QLatin1Char(','));
    // Position takes no format settings: degrees come back with five decimals and a point, and
    // negative values keep their sign, so -33.5 becomes "-33.50000".
    EXPECT_EQ(UserReportText::Position({52.12345 * Rad, 4.12345 * Rad}), QStringLiteral("52.12345, 4.12345"));
    EXPECT_EQ(UserReportText::Position({-33.5 * Rad, -70.25 * Rad}), QStringLiteral("-33.50000, -70.25000"));
    // 12345.67 is divided to 12.34567 and cut to one decimal, giving "12,3" with the German comma.
    EXPECT_EQ(UserReportText::KmMark(12345.67, comma), QStringLiteral("12,3"));
    // 999.99 gives 0.99999, which is cut to 0.9 and not rounded up to 1.0.
    EXPECT_EQ(UserReportText::KmMark(999.99, comma), QStringLiteral("0,9")) << "truncated, not rounded";
    // With an empty name and a zero number, only the four dimensions show, each with one decimal:
    // 12.34 gives 12,3, 3.96 gives 4,0 and 1.25 gives 1,3.
    EXPECT_EQ(UserReportText::BoatInfo(QString(), 0, 12.34f, 3.96f, 4.0f, 1.25f, comma),
              QStringLiteral("12,3; 4,0; 4,0; 1,3 (lbhd m)"));
    // A name and a number go in front of the dimensions, and invariant settings give points
    // instead of commas.
    EXPECT_EQ(UserReportText::BoatInfo(QStringLiteral("Zeemeeuw"), 244123456, 12.0f, 4.0f, 3.0f, 1.0f,
                                       InvariantFormatSettings()),
              QStringLiteral("Zeemeeuw; 244123456; 12.0; 4.0; 3.0; 1.0 (lbhd m)"));
}

class UserReportOnline : public NavEnvFixture {
protected:
    void SetUp() override {
        NavEnvFixture::SetUp();
        // The Stub must be running before its BaseUrl can be written to the settings.
        ASSERT_TRUE(Stub.Start());
        // Before the environment is made: it installs the transport the settings name.
        int32_t err = 0;
        RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"),
                       Stub.BaseUrl(), err);
        // Make() reads the BaseURL setting written just above, so the environment's service talks
        // to the Stub.
        Env = Make();
        Window = std::make_unique<QMainWindow>();
        Window->resize(900, 700);
        Window->setCentralWidget(new QLabel(QStringLiteral("chart"), Window.get()));
        Dock = new QDockWidget(Window.get());
        Dock->setObjectName(QStringLiteral("DockablePanelUserReport"));
        Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
        // The panel keeps a reference to *Env, which is why TearDown destroys the window, and with
        // it the panel, before the environment.
        Panel = new TFrameUserReport(Dock, *Env, Window.get());
        // German settings make the boat dimensions in the sent report use commas, which the first
        // online test checks.
        Panel->SetFormatSettings(MakeFormatSettings(QLocale(QLocale::German)));
        // Each true or false the panel reports when picking starts or ends is recorded in Picking,
        // in order.
        Panel->OnSelectPoint = [this](TFrameUserReport *, bool active) { Picking.push_back(active); };
        Dock->setWidget(Panel);
        Window->show();
    }
    void TearDown() override {
        // Window goes first because the panel inside it still refers to Env.
        Window.reset();
        Env.reset();
        int32_t err = 0;
        // An empty BaseURL is written back so later fixtures do not send to the Stub stopped with
        // this one.
        RegWriteString(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"), QString(),
                       err);
        NavEnvFixture::TearDown();
    }
    void Write(const QString &subject, const QString &text) {
        Panel->Subject()->setText(subject);
        Panel->Report()->setPlainText(text);
    }
    // Sends and waits until the panel has the service's answer.
    void SendAndWait() {
        QTest::mouseClick(Panel->SendButton(), Qt::LeftButton);
        // The click only starts the request. The wait ends when Sending turns false, whether the
        // service accepted or refused the report, and it fails the test after PatientWaitMs.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Panel->Sending(); }, testsupport::PatientWaitMs));
    }
    // Returns the fields of the newest request the Stub received on userdata/report. With no
    // request it returns an empty object, so the field checks fail instead of reading from an
    // empty list.
    QJsonObject LastReport() {
        const QList<QJsonObject> all = Stub.FieldsOf(QStringLiteral("userdata/report"));
        return all.isEmpty() ? QJsonObject() : all.last();
    }

    testsupport::TServiceStubProcess Stub;
    std::unique_ptr<TMarivoNavEnv> Env;
    std::unique_ptr<QMainWindow> Window;
    QDockWidget *Dock = nullptr;
    TFrameUserReport *Panel = nullptr;
    std::vector<bool> Picking;
};

TEST_F(UserReportOnline, SendsTheFieldsAndResetsOnSuccess) {
    // A new panel holds only the prompt text, and the send button stays disabled until there is
    // real text.
    EXPECT_FALSE(Panel->SendButton()->isEnabled()) << "the prompt alone is no report";
    Panel->Report()->setPlainText(TFrameUserReport::Prompt() + QStringLiteral("\n"));
    EXPECT_FALSE(Panel->SendButton()->isEnabled());
    // SelectPoint reports true through OnSelectPoint, and SetPosition then reports false, so
    // Picking ends as {true, false}.
    Panel->SelectPoint();
    EXPECT_EQ(Picking, std::vector<bool>{true});
    Panel->SetPosition({52.12345 * Rad, 4.12345 * Rad});
    EXPECT_EQ(Picking.back(), false) << "a chosen point ends the picking";
    EXPECT_EQ(Panel->PointLabel()->text(), QStringLiteral("Point selected"));
    EXPECT_TRUE(Panel->Metadata()->toPlainText().startsWith(QStringLiteral("Report for position: ")));
    Write(QStringLiteral("Bridge"), QStringLiteral("The bridge opens late.\n"));
    EXPECT_TRUE(Panel->SendButton()->isEnabled());
    shelltest::SaveScreenshot(Window.get(), QStringLiteral("user_report"));

    // Making the screenshot ahead of time also ticks SendScreenshot. Unticking it next tests that
    // the made file is not attached and is deleted after success.
    Panel->CreateScreenshot();
    const QString made = Panel->ScreenshotFile();
    ASSERT_TRUE(QFile::exists(made));
    // No read bit may be set for group or others, so the picture file is readable only by its
    // owner.
    EXPECT_EQ(QFile::permissions(made) & (QFile::ReadOther | QFile::ReadGroup), 0) << "a private file";
    EXPECT_TRUE(Panel->SendScreenshot()->isChecked());
    Panel->SendScreenshot()->setChecked(false);
    SendAndWait();
    const QJsonObject f = LastReport();
    EXPECT_EQ(f.value("subject").toString(), QStringLiteral("Bridge"));
    EXPECT_EQ(f.value("text").toString(), QStringLiteral("The bridge opens late.\n"));
    // The German settings do not reach the position: it always goes out with a decimal point, as
    // Position produces.
    EXPECT_EQ(f.value("reportposition").toString(), QStringLiteral("52.12345, 4.12345")) << "a point, not a comma";
    EXPECT_TRUE(f.value("identity").toString().contains(QStringLiteral(" v")));
    // boatinfo ends with two newlines after the unit, and its dimensions use the German comma.
    EXPECT_TRUE(f.value("boatinfo").toString().endsWith(QStringLiteral(" (lbhd m)\n\n")));
    EXPECT_TRUE(f.value("boatinfo").toString().contains(QLatin1Char(','))) << "dimensions in the user's notation";
    EXPECT_EQ(f.value("screenshot").toString(), QString()) << "unchecked: no picture";
    EXPECT_FALSE(f.contains("screenshotfile"));
    // The unticked screenshot is removed once the send has succeeded.
    EXPECT_FALSE(QFile::exists(made));
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.last(), QStringLiteral("The report has been sent successfully."));
    EXPECT_TRUE(Panel->Subject()->text().isEmpty()) << "success resets the panel";
    // After success the report text goes back to the prompt followed by a newline, which is the
    // state the send button treats as empty.
    EXPECT_EQ(Panel->Report()->toPlainText(), TFrameUserReport::Prompt() + QStringLiteral("\n"));
    EXPECT_FALSE(Dock->isVisible()) << "and hides it";
}

TEST_F(UserReportOnline, AttachesAScreenshotAndNeverSendsTheNoPosition) {
    // The panel shows no point for this position, and reportposition goes out as an empty string
    // instead of these numbers.
    Panel->SetPosition({99.0, 99.0});
    EXPECT_EQ(Panel->PointLabel()->text(), QStringLiteral("No point selected"));
    Write(QStringLiteral("Chart"), QStringLiteral("A buoy is missing."));
    Panel->SendScreenshot()->setChecked(true);
    // No screenshot exists yet, so a ticked box makes the panel take one while sending.
    ASSERT_TRUE(Panel->ScreenshotFile().isEmpty());
    SendAndWait();
    const QJsonObject f = LastReport();
    EXPECT_EQ(f.value("reportposition").toString(), QString());
    const QJsonObject picture = f.value("screenshotfile").toObject();
    EXPECT_TRUE(picture.value("jpeg").toBool()) << "made at sending, a JPEG";
    EXPECT_EQ(picture.value("type").toString(), QStringLiteral("image/jpeg"));
    // The attachment's metadata as the Stub received it must describe a JPEG of more than 1000
    // bytes whose filename matches the screenshot field.
    EXPECT_GT(picture.value("size").toDouble(), 1000);
    EXPECT_EQ(picture.value("filename").toString(), f.value("screenshot").toString());
    EXPECT_EQ(Messages.last(), QStringLiteral("The report has been sent successfully."));
}

TEST_F(UserReportOnline, AFailureKeepsTheTextsAndOtherAnswersAreNotOurs) {
    // The Stub answers the next report with status 500 and a message, so the panel takes its
    // failure path.
    ASSERT_TRUE(Stub.Script(QStringLiteral("userdata/report"), 500,
                            QJsonObject{{"message", "The service is down."}}));
    Write(QStringLiteral("Lock"), QStringLiteral("Closed on Sundays."));
    Panel->CreateScreenshot();
    const QString shot = Panel->ScreenshotFile();
    QTest::mouseClick(Panel->SendButton(), Qt::LeftButton);
    // No waiting happens here: the click leaves the request open, and Close stays disabled while
    // it is pending.
    ASSERT_TRUE(Panel->Sending());
    EXPECT_FALSE(Panel->CloseButton()->isEnabled());
    // Another request's answer leaves this one waiting.
    Env->CoreEnv->GetDispatcher()->Send(NavNotify::UserDataRequestDone, intptr_t(0x1234), 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Panel->Sending());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Panel->Sending(); }, testsupport::PatientWaitMs));
    EXPECT_EQ(Messages.last(), QStringLiteral("Error sending the report. Please try again."));
    // After a failure the subject, text and screenshot all stay, so the user can send again
    // without retyping.
    EXPECT_EQ(Panel->Subject()->text(), QStringLiteral("Lock")) << "the user's texts stay for another try";
    EXPECT_EQ(Panel->Report()->toPlainText(), QStringLiteral("Closed on Sundays."));
    EXPECT_EQ(Panel->ScreenshotFile(), shot);
    EXPECT_TRUE(QFile::exists(shot)) << "the picture too";
    EXPECT_TRUE(Panel->SendButton()->isEnabled());
    EXPECT_TRUE(Panel->CloseButton()->isEnabled());

    // An empty subject asks first; Cancel sends nothing.
    const int before = Stub.FieldsOf(QStringLiteral("userdata/report")).size();
    Panel->Subject()->clear();
    // Answer is what the fixture returns to the next question the panel asks.
    Answer = mrCancel;
    QTest::mouseClick(Panel->SendButton(), Qt::LeftButton);
    EXPECT_EQ(Messages.last(), QStringLiteral("No subject has been entered. Send the report anyway?"));
    EXPECT_FALSE(Panel->Sending());
    EXPECT_EQ(Stub.FieldsOf(QStringLiteral("userdata/report")).size(), before);
    Panel->Close();
    EXPECT_FALSE(QFile::exists(shot)) << "closing the panel removes the picture";
}

}  // namespace
