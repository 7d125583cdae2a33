// The About box: caption and version texts, the links, and its pictures in night view.
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvProgInfo.h"
#include "shell/FrmAbout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// The label's current pixmap as an image, so day and night pictures can be compared pixel for
// pixel.
QImage Shown(const QLabel *label) {
    return label->pixmap().toImage();
}

class AboutBox : public ::testing::Test {
protected:
    // Night view is global state; switching it off here keeps a failed night test from darkening
    // later tests.
    void TearDown() override { NightScreen()->SetActive(false); }
};

}  // namespace

TEST_F(AboutBox, TitleAndVersionTexts) {
    // The version is packed a byte per part, from the first part in the top byte down to the last
    // part in the lowest.
    EXPECT_EQ(TFormAbout::VersionText(QStringLiteral("Marivo"), (6 << 24) | (2 << 16) | (0 << 8) | 15),
              QStringLiteral("Marivo v6.2.0.15"));
    const QString title = ProgInfoGetTitle();
    ASSERT_FALSE(title.isEmpty());
    {
        // With an empty name, the program title is used for the caption and for the version text.
        TFormAbout form(nullptr, QString());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("About ") + title);
        EXPECT_TRUE(form.LabelVersionNumber->text().startsWith(title + QStringLiteral(" v")));
        EXPECT_EQ(form.LabelVersionNumber->text(), TFormAbout::VersionText(title, ProgInfoGetVersion()));
        EXPECT_EQ(form.LabelVersion->text(), QStringLiteral("Version"));
        EXPECT_FALSE(form.LabelVersionDate->text().isEmpty());
        EXPECT_EQ(form.ButtonOk->text(), QStringLiteral("&Ok"));
        EXPECT_TRUE(form.ImageVersionBeta->isHidden());
        EXPECT_TRUE(form.ImageInnovation->isHidden());
    }
    // A given name takes the program title's place in both the caption and the version text.
    TFormAbout named(nullptr, QStringLiteral("Ostrel"));
    EXPECT_EQ(named.windowTitle(), QStringLiteral("About Ostrel"));
    EXPECT_TRUE(named.LabelVersionNumber->text().startsWith(QStringLiteral("Ostrel v")));
}

TEST_F(AboutBox, TheLinksOpenTheWebSiteAndANewMail) {
    QStringList opened;
    TFormAbout form(nullptr, QString());
    // The document opener is replaced so clicks are recorded instead of opening a browser or mail
    // program.
    form.OpenDocument = [&](const QString &document) { opened << document; };
    form.show();
    // Mouse clicks reach the labels only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, testsupport::PatientWaitMs));
    QTest::mouseClick(form.LabelWebsite, Qt::LeftButton);
    QTest::mouseClick(form.LabelEmail, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("https://"))) << opened[0].toStdString();
    EXPECT_EQ(opened[0], form.LabelWebsite->text());
    // The mail link opens a mailto: address built from the label's text.
    EXPECT_EQ(opened[1], QStringLiteral("mailto:") + form.LabelEmail->text());
    // Hovering is simulated by sending Enter and Leave directly. Entering underlines the label and
    // sets a pointing-hand cursor; leaving removes the underline.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(form.LabelEmail, &enter);
    EXPECT_TRUE(form.LabelEmail->font().underline());
    EXPECT_EQ(form.LabelEmail->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form.LabelEmail, &leave);
    EXPECT_FALSE(form.LabelEmail->font().underline());
}

TEST_F(AboutBox, NightViewRecoloursThePicturesAndDayRestoresThemExactly) {
    TFormAbout form(nullptr, QString());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, testsupport::PatientWaitMs));
    std::vector<QImage> day;
    for (QLabel *image : form.NightImages()) day.push_back(Shown(image));
    // Five labels take part in night recolouring; each is captured in day view first.
    ASSERT_EQ(day.size(), 5u);
    const QImage dayPicture = form.PaintBoxAboutImage->grab().toImage();
    shelltest::SaveScreenshot(&form, QStringLiteral("about-day"));
    NightScreen()->SetActive(true);
    form.PaintBoxAboutImage->repaint();
    const QImage nightPicture = form.PaintBoxAboutImage->grab().toImage();
    EXPECT_NE(nightPicture, dayPicture);
    // A single sample point in the painted picture must lose brightness in night view.
    const QColor dayPixel = dayPicture.pixelColor(100, 270), nightPixel = nightPicture.pixelColor(100, 270);
    EXPECT_LT(nightPixel.value(), dayPixel.value()) << "night view is darker";
    for (size_t i = 0; i < day.size(); ++i) EXPECT_NE(Shown(form.NightImages()[i]), day[i]) << i;
    shelltest::SaveScreenshot(&form, QStringLiteral("about-night"));
    NightScreen()->SetActive(false);
    // Back in day view, every picture must equal its day capture exactly, not just be close to it.
    for (size_t i = 0; i < day.size(); ++i) EXPECT_EQ(Shown(form.NightImages()[i]), day[i]) << i;
    // The paint box draws only when painted, so it is repainted before its picture is grabbed.
    form.PaintBoxAboutImage->repaint();
    EXPECT_EQ(form.PaintBoxAboutImage->grab().toImage(), dayPicture);
}
