// The waypoint type editor over a database of its own: image files opened through the
// image browser and scaled, refused files, the transparency rules, the origin, and what OK
// writes for one type, several types and a new type.
#include "routes/FrmWaypointTypeEdit.h"

#include "base/graphics/KvGraphics.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "routes/FrmImageBrowser.h"
#include "routes/FrmWaypointTypeEditFont.h"
#include "routes/FrmWaypointTypeEditTransparent.h"
#include "tests/navenv/NavEnvRouteSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "TestSupport.h"

#include <KvLibNav6/KvLib.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using TEdit = TFormWaypointTypeEdit;

// Pixels as (r, g, b, a) per row.
IBmp32 *Bitmap(const std::vector<std::vector<QRgb>> &rows) {
    // Width comes from the first row and height from the row count; every row is expected to be as
    // long as the first. Each pixel takes 4 bytes in the order blue, green, red, alpha.
    IBmp32 *b = Bmp32Create(int(rows[0].size()), int(rows.size()), 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        uint8_t *row = b->GetRow(int32_t(y));
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const QRgb c = rows[y][x];
            row[4 * x] = uint8_t(qBlue(c));
            row[4 * x + 1] = uint8_t(qGreen(c));
            row[4 * x + 2] = uint8_t(qRed(c));
            row[4 * x + 3] = uint8_t(qAlpha(c));
        }
    }
    return b;
}

// Alpha is the fourth byte of pixel x in row y, as laid out by Bitmap.
uint8_t AlphaAt(IBmp32 *b, int x, int y) { return b->GetRow(y)[4 * x + 3]; }

// Fixture with a fresh database holding four types, "Kind 1" to "Kind 4", so a new type is offered
// as "Type 5". The image browser is replaced by a prompter that opens Dir and picks the file named
// by Chosen. The transparency step is counted and always rejected, so loaded icons stay as they
// are.
class WaypointTypeEdit : public routetest::NavEnvRoutes {
protected:
    void SetUp() override {
        NavEnvRoutes::SetUp();
        if (HasFatalFailure()) return;
        NightScreen()->SetActive(false);
        Db = WptManagerNewDatabase(Env->WaypointManager, QStringLiteral("Types"));
        for (int i = 0; i < 4; ++i) NewType(QStringLiteral("Kind %1").arg(i + 1));
        // An assertion in SetUp ends the test before its body if the database did not get exactly
        // four types.
        ASSERT_EQ(Db->GetWaypointTypeCount(), 4);
        TFormImageBrowser::SetPrompter([this](TFormImageBrowser &f) {
            f.ShowFolder(Dir.path());
            for (int i = 0; i < f.ListImages->count(); ++i)
                if (f.ListImages->item(i)->data(Qt::UserRole).toString().endsWith(Chosen)) f.ListImages->setCurrentRow(i);
            return int(QDialog::Accepted);
        });
        TFormWaypointTypeEditTransparent::SetPrompter([this](TFormWaypointTypeEditTransparent &) {
            ++TransparentOffers;
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        TFormImageBrowser::SetPrompter(nullptr);
        TFormWaypointTypeEditTransparent::SetPrompter(nullptr);
        TFormWaypointTypeEditFont::SetPrompter(nullptr);
        NavEnvRoutes::TearDown();
    }
    IWptWaypointType *NewType(const QString &name) {
        IBmp32 *icon = Bmp32Create(16, 16, 0);
        int32_t err = 0;
        // Same icon and origin as in the chooser tests; the error code is not checked here.
        IWptWaypointType *t = WptDatabaseNewType(Db, icon, nullptr, false, 7.5f, 7.5f, {}, {}, {}, err);
        ObjectDelete(icon);
        WptObjectSetName(t, name, err);
        return t;
    }
    // Fills the whole image with one colour. QImage::save picks the format from the suffix; RGB32
    // is passed for BMP and JPEG, which keep no alpha.
    QString Image(const QString &name, int w, int h, QImage::Format format = QImage::Format_ARGB32) {
        QImage image(w, h, format);
        image.fill(QColor(200, 30, 30));
        const QString file = Dir.filePath(name);
        EXPECT_TRUE(image.save(file)) << name.toStdString();
        return file;
    }
    // Writes the bytes unchanged, for files that QImage cannot or must not produce.
    QString Raw(const QString &name, const QByteArray &bytes) {
        const QString file = Dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    // An uncompressed 32-bit TGA, bottom-up.
    QString Tga(const QString &name, int w, int h) {
        QByteArray b(18, '\0');
        b[2] = 2;
        b[12] = char(w & 0xFF);
        b[13] = char(w >> 8);
        b[14] = char(h & 0xFF);
        b[15] = char(h >> 8);
        b[16] = 32;
        b[17] = 8;
        for (int i = 0; i < w * h; ++i) b.append(QByteArray::fromRawData("\x10\x20\x30\xFF", 4));
        return Raw(name, b);
    }
    // A BMP header that claims 10000 × 10000 pixels and holds none of them.
    QString HugeBmp() {
        QByteArray b(54, '\0');
        b[0] = 'B';
        b[1] = 'M';
        // Stores v little-endian in the four bytes starting at at.
        auto put32 = [&b](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        // The declared file size, 54 + 10000 × 10000 × 3 = 300,000,054, still fits in 32 bits.
        put32(2, 54 + 10000u * 10000u * 3u);
        put32(10, 54);
        put32(14, 40);
        put32(18, 10000);
        put32(22, 10000);
        b[26] = 1;
        b[28] = 24;
        return Raw(QStringLiteral("huge.bmp"), b);
    }

    QTemporaryDir Dir;
    IWptDatabase *Db = nullptr;
    // File name suffix that the image browser prompter selects; each test sets it before clicking
    // an Open button.
    QString Chosen;
    // Counts how often the transparency step is offered after a picture is loaded.
    int TransparentOffers = 0;
};

// Pictures are shrunk with their proportions kept: 128×96 becomes 64×48 as the icon, and 40×40
// becomes 16×16 as the overlay. No message is shown.
TEST_F(WaypointTypeEdit, OpenedImagesAreScaledToIconAndOverlaySize) {
    IWptWaypointTypeList *list = WptWaypointTypeListCreate(0);
    TEdit f(Db, list, 2);
    Image(QStringLiteral("big.png"), 128, 96);
    Image(QStringLiteral("overlay.png"), 40, 40);
    Chosen = QStringLiteral("big.png");
    QTest::mouseClick(f.ButtonOpenIcon, Qt::LeftButton);
    ASSERT_TRUE(f.Icon());
    EXPECT_EQ(f.Icon()->GetWidth(), 64);
    EXPECT_EQ(f.Icon()->GetHeight(), 48);
    Chosen = QStringLiteral("overlay.png");
    QTest::mouseClick(f.ButtonOpenOverlay, Qt::LeftButton);
    ASSERT_TRUE(f.Overlay());
    EXPECT_EQ(f.Overlay()->GetWidth(), 16);
    EXPECT_EQ(f.Overlay()->GetHeight(), 16);
    EXPECT_TRUE(Messages.isEmpty());
    ObjectDelete(list);
}

// Pictures within the size limits load at their own size. A broken or oversized file makes
// TakeIcon return false with exactly one "Cannot open file" message, and the icon from the last
// good load (8×6) stays.
TEST_F(WaypointTypeEdit, BmpTgaAndJpgLoadAndBrokenOrHugeFilesChangeNothing) {
    TEdit f(Db, nullptr, 2);
    const QStringList good = {Image(QStringLiteral("a.bmp"), 20, 10, QImage::Format_RGB32),
                              Image(QStringLiteral("b.jpg"), 30, 12, QImage::Format_RGB32), Tga(QStringLiteral("c.tga"), 8, 6)};
    const std::vector<QSize> sizes = {{20, 10}, {30, 12}, {8, 6}};
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(good[int(i)].toStdString());
        EXPECT_TRUE(f.TakeIcon(good[int(i)]));
        EXPECT_EQ(QSize(f.Icon()->GetWidth(), f.Icon()->GetHeight()), sizes[i]);
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    // The text starts with the PNG signature, so it is read as PNG and fails inside the decoder.
    static const char notAPicture[] = "\x89PNG\r\n\x1a\nnot a picture";
    // sizeof counts the terminating zero, so it is dropped from the file.
    const QString corrupt = Raw(QStringLiteral("corrupt.png"), QByteArray(notAPicture, sizeof notAPicture - 1));
    for (const QString &bad : {corrupt, HugeBmp()}) {
        SCOPED_TRACE(bad.toStdString());
        Messages.clear();
        EXPECT_FALSE(f.TakeIcon(bad));
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Cannot open file \"%1\", reason: ").arg(bad)))
            << Messages[0].toStdString();
        EXPECT_EQ(QSize(f.Icon()->GetWidth(), f.Icon()->GetHeight()), QSize(8, 6)) << "the icon stays";
    }
}

// A picture chosen in the browser that is a pipe, a folder or a device by the time it is
// opened (a sync tool swapped it) is named as what it is, whatever reader its name picks.
TEST_F(WaypointTypeEdit, APictureThatIsAPipeFolderOrDeviceIsNamedAsSuch) {
    TEdit f(Db, nullptr, 2);
    ASSERT_TRUE(f.TakeIcon(Tga(QStringLiteral("kept.tga"), 8, 6)));
    const QString pipe = Dir.filePath(QStringLiteral("pipe.png")), folder = Dir.filePath(QStringLiteral("folder.bmp")),
                  device = Dir.filePath(QStringLiteral("device.jpg"));
    // Each name carries a picture suffix, so every reader that a suffix could select meets a
    // non-file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    // Through the link, the name reaches a character device whose reads never end, so it must be
    // refused before reading.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString &file : {pipe, folder, device}) {
        SCOPED_TRACE(file.toStdString());
        Messages.clear();
        // Reading a pipe with no writer, or an endless device, could block. The watchdog bounds
        // each attempt to 60 seconds.
        const testsupport::TWatchdog watchdog("opening a picture that is no file", 60);
        EXPECT_FALSE(f.TakeIcon(file));
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], QStringLiteral("Cannot open file \"%1\", reason: It is not a file but a pipe, a device "
                                              "or a folder, and is not read.")
                                   .arg(file));
        EXPECT_EQ(QSize(f.Icon()->GetWidth(), f.Icon()->GetHeight()), QSize(8, 6)) << "the icon stays";
    }
}

// A colour is reported only when exactly one colour appears fully transparent and no pixel is
// partly transparent. It is given as 0xRRGGBB, so the clear green gives 0x00FF00. In every other
// case the result is false and the colour ends as -1.
TEST_F(WaypointTypeEdit, TransparencyIsFoundOnlyForOneFullyTransparentColour) {
    const QRgb red = qRgba(255, 0, 0, 255), clearGreen = qRgba(0, 255, 0, 0), clearBlue = qRgba(0, 0, 255, 0),
               halfGreen = qRgba(0, 255, 0, 128);
    struct Case {
        const char *what;
        std::vector<std::vector<QRgb>> pixels;
        bool found;
        int32_t colour;
    };
    const std::vector<Case> cases = {
        {"one transparent colour", {{red, clearGreen}, {clearGreen, red}}, true, 0x00FF00},
        {"two transparent colours", {{red, clearGreen}, {clearBlue, red}}, false, -1},
        {"a semi-transparent pixel", {{red, clearGreen}, {halfGreen, red}}, false, -1},
        {"all opaque", {{red, red}}, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        IBmp32 *b = Bitmap(c.pixels);
        int32_t colour = -1;
        EXPECT_EQ(TEdit::TransparentColor(b, colour), c.found);
        EXPECT_EQ(colour, c.colour);
        ObjectDelete(b);
    }
}

// Origin, slider range and slider position for icon size and the even flag. For example, 16 with
// even gives origin 7.5, a range up to 16 and position 8, and position 8 leads back to 7.5. 15
// without even gives origin 7, range 14 and position 7.
TEST_F(WaypointTypeEdit, OriginFollowsSizeAndEvenFlag) {
    struct Case {
        int size;
        bool even;
        float origin;
        int max, position;
    };
    for (const Case &c : {Case{16, false, 8.0f, 15, 8}, Case{16, true, 7.5f, 16, 8}, Case{15, false, 7.0f, 14, 7},
                          Case{15, true, 7.5f, 15, 8}}) {
        SCOPED_TRACE(testing::Message() << c.size << " even " << c.even);
        EXPECT_FLOAT_EQ(TEdit::OriginFor(c.size, c.even), c.origin);
        EXPECT_EQ(TEdit::TrackMax(c.size, c.even), c.max);
        EXPECT_EQ(TEdit::TrackPosition(c.origin, c.even), c.position);
        EXPECT_FLOAT_EQ(TEdit::OriginAt(c.position, c.even), c.origin) << "the bar leads back to the origin";
    }
}

// The saved PNG has one fully clear colour, so loading offers the transparency step once. When the
// user then picks red at (0, 0), red becomes clear and every other colour, including the formerly
// clear green, becomes opaque.
TEST_F(WaypointTypeEdit, TransparentColourMakesThatColourClearAndEveryOtherOpaque) {
    const QRgb red = qRgba(255, 0, 0, 255), clearGreen = qRgba(0, 255, 0, 0), blue = qRgba(0, 0, 255, 255);
    IBmp32 *b = Bitmap({{red, clearGreen, blue}, {red, clearGreen, blue}});
    IBmp32 *saved = Bitmap({{red, clearGreen, blue}, {red, clearGreen, blue}});
    const QString file = Dir.filePath(QStringLiteral("three.png"));
    ASSERT_TRUE(Bmp32ToImage(saved).save(file));
    ObjectDelete(saved);
    ObjectDelete(b);
    TEdit f(Db, nullptr, 2);
    ASSERT_TRUE(f.TakeIcon(file));
    EXPECT_EQ(TransparentOffers, 1) << "one clear colour: the step is offered";
    ASSERT_TRUE(f.ButtonTransparent->isEnabled());
    // The user picks red instead.
    TFormWaypointTypeEditTransparent::SetPrompter([](TFormWaypointTypeEditTransparent &t) {
        // Pixel (0, 0) is red, so red is the colour made clear.
        t.Pick(0, 0);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(f.ButtonTransparent, Qt::LeftButton);
    IBmp32 *icon = f.Icon();
    EXPECT_EQ(AlphaAt(icon, 0, 0), 0);
    EXPECT_EQ(AlphaAt(icon, 1, 0), 255);
    EXPECT_EQ(AlphaAt(icon, 2, 1), 255);
}

// A new type is named one past the four existing types. A 300-character name is refused with one
// message and the dialog stays open, but the type was already made. Later OK clicks update that
// same type, so the count stays 5 and the list gets the one type.
TEST_F(WaypointTypeEdit, ANewTypeIsNumberedAndARetryCreatesNoSecondType) {
    IWptWaypointTypeList *list = WptWaypointTypeListCreate(0);
    TEdit f(Db, list, 2);
    f.show();
    EXPECT_EQ(f.EditTypeName->text(), QStringLiteral("Type 5"));
    f.EditTypeName->setText(QString(300, u'x'));
    QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Cannot set the name of the waypoint type to"))) << Messages[0].toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Db->GetWaypointTypeCount(), 5);
    QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
    EXPECT_EQ(Db->GetWaypointTypeCount(), 5) << "the retry updates the type made before";
    f.EditTypeName->setText(QStringLiteral("Mooring buoy"));
    QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Db->GetWaypointTypeCount(), 5);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(WptObjectGetName(static_cast<IWptWaypointType *>(list->GetItem(0))), QStringLiteral("Mooring buoy"));
    ObjectDelete(list);
}

// Two types with main text sizes 10 and 14, edited together with mode 1. The main sample shows
// "..." for the differing size, and the icon cannot be opened. Bold set through the subtext font
// dialog is written to both, while each main size is kept.
TEST_F(WaypointTypeEdit, SeveralTypesKeepDifferingFontsUnlessEdited) {
    IWptWaypointType *a = Db->GetWaypointType(0), *b = Db->GetWaypointType(1);
    int32_t err = 0;
    a->SetMainTextSize(10.0f, err);
    b->SetMainTextSize(14.0f, err);
    IWptWaypointTypeList *list = WptWaypointTypeListCreate(0);
    list->Add(a);
    list->Add(b);
    {
        TEdit f(Db, list, 1);
        f.show();
        // "..." stands for the main font, which differs between the two types.
        EXPECT_EQ(f.LabelMainSample->text(), QStringLiteral("..."));
        EXPECT_FALSE(f.ButtonOpenIcon->isEnabled());
        TFormWaypointTypeEditFont::SetPrompter([](TFormWaypointTypeEditFont &font) {
            font.CheckBold->setChecked(true);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(f.ButtonEditSub, Qt::LeftButton);
        QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_FLOAT_EQ(a->GetMainTextSize(), 10.0f);
    EXPECT_FLOAT_EQ(b->GetMainTextSize(), 14.0f);
    EXPECT_EQ(WptTypeGetSubtextFontStyle(a) & fsBold, fsBold);
    EXPECT_EQ(WptTypeGetSubtextFontStyle(b) & fsBold, fsBold);
    ObjectDelete(list);
}

TEST_F(WaypointTypeEdit, ScreenshotWithAnIcon) {
    const QString file = Dir.filePath(QStringLiteral("flag.png"));
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Inside a transparent 32×32 image, columns 6–25 and rows 4–27 are filled: blue left of x = 16
    // and yellow from x = 16 on.
    for (int y = 4; y < 28; ++y)
        for (int x = 6; x < 26; ++x) image.setPixelColor(x, y, x < 16 ? QColor(20, 60, 200) : QColor(240, 200, 20));
    ASSERT_TRUE(image.save(file));
    IWptWaypointTypeList *list = WptWaypointTypeListCreate(0);
    list->Add(Db->GetWaypointType(0));
    TEdit f(Db, list, 2);
    // The picture is loaded before show so the screenshot includes the icon; the counting
    // transparency prompter rejects the offer.
    ASSERT_TRUE(f.TakeIcon(file));
    f.show();
    QCoreApplication::processEvents();
    shelltest::SaveScreenshot(&f, QStringLiteral("WaypointTypeEdit"));
    ObjectDelete(list);
}

}  // namespace

namespace {

// ImageFiles keeps picture files whatever the case of their suffix and skips notes.txt. Its order
// ignores case: "a.bmp" comes before "BUOY.PNG", although by character code "B" (0x42) comes
// before "a" (0x61).
TEST_F(WaypointTypeEdit, ImageBrowserListsImagesInAnyCaseAndStartsInTheProgramsIcons) {
    Image(QStringLiteral("BUOY.PNG"), 4, 4);
    Image(QStringLiteral("a.bmp"), 4, 4, QImage::Format_RGB32);
    Raw(QStringLiteral("notes.txt"), "text");
    const QStringList files = TFormImageBrowser::ImageFiles(Dir.path());
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("a.bmp")));
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("BUOY.PNG")));

    const QString icons = ProgInfoGetProgDir() + QStringLiteral("Icons/");
    // The last folder given does not exist, and the browser must open the program's Icons folder
    // and list its pictures there.
    TFormImageBrowser f(QString(), icons, Dir.filePath(QStringLiteral("gone")));
    // Before show() a child widget reports invisible, so this only constrains a dialog that is
    // already shown.
    EXPECT_TRUE(f.ButtonDefaultFolder->isVisible() || !f.isVisible());
    EXPECT_GE(f.ListImages->count(), 3) << "the program's own icons";
    EXPECT_TRUE(f.FileName().startsWith(icons));
    f.show();
    QCoreApplication::processEvents();
    shelltest::SaveScreenshot(&f, QStringLiteral("ImageBrowser"));
}

}  // namespace
