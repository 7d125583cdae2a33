/*
 * Exercises the library's 32-bit bitmap through its C-style interface: creation, fills, alpha
 * handling, scaling, text, a shared QPainter, file loading and the pixel-format helpers. Each
 * bitmap is held by a BmpPtr, which frees it with ObjectDelete. Pixels are read back with Pixel,
 * which joins the four bytes at a row offset into one 0xAARRGGBB value. Load tests first write
 * their inputs into a fresh temporary folder. The forged-header test runs each load in a forked
 * child, so the memory that load touches can be measured apart from the test process.
 */
#include "TestSupport.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvLib.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lets unique_ptr release library objects through ObjectDelete rather than delete.
struct Deleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
using BmpPtr = std::unique_ptr<IBmp32, Deleter>;

// Wraps the QString's own UTF-16 buffer without copying, so the QString must outlive every use of
// the record.
TStrWRec Rec(const QString &s) {
    return TStrWRec{int32_t(s.size()), reinterpret_cast<const char16_t *>(s.utf16())};
}

// Rows hold blue, green, red and alpha in that order, so reading the four bytes little-endian
// yields ARGB: a fill of 0xFF102030 reads back as 0xFF102030.
uint32_t Pixel(IBmp32 *b, int x, int y) {
    const uint8_t *row = b->GetRow(y);
    return uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 | uint32_t(row[x * 4 + 2]) << 16 |
           uint32_t(row[x * 4 + 3]) << 24;
}

// An uncompressed 32-bit TGA, bottom-up as most writers store it.
QByteArray Tga(int w, int h, uint32_t argb) {
    // The header starts zeroed. Byte 2 is the image type (2 here, 10 for run-length in the
    // forged-header test). Bytes 12 to 15 hold width and height as little-endian 16-bit values,
    // and byte 16 holds the bits per pixel.
    QByteArray d(18, '\0');
    d[2] = 2;
    d[12] = char(w & 0xFF); d[13] = char(w >> 8);
    d[14] = char(h & 0xFF); d[15] = char(h >> 8);
    d[16] = 32;
    d[17] = 8;
    // Each pixel is appended lowest byte first, so 0x80FF0000 becomes the bytes 00 00 FF 80, blue
    // through alpha.
    for (int i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b) d.append(char((argb >> (8 * b)) & 0xFF));
    return d;
}

// ASSERT_TRUE returns only from this helper, so a failed open does not stop the calling test;
// QFile's destructor closes the file.
void Write(const QString &file, const QByteArray &data) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

}  // namespace

// A fresh bitmap reads as all zero, and rows outside 0..height-1 give null. Fill takes ARGB, which
// lands in memory as B,G,R,A: 0xFF102030 gives the bytes 30, 20, 10, FF. Bounds are exclusive, so
// a 3x2 bitmap reports Right 3 and Bottom 2.
TEST(Bmp32, CreateGivesTransparentPixelsTopDownBgraRows) {
    BmpPtr b(Bmp32Create(3, 2, 1));
    ASSERT_EQ(b->GetWidth(), 3);
    ASSERT_EQ(b->GetHeight(), 2);
    EXPECT_EQ(Pixel(b.get(), 2, 1), 0u);
    EXPECT_EQ(b->GetRow(2), nullptr);
    EXPECT_EQ(b->GetRow(-1), nullptr);
    b->Fill(0xFF102030u);
    const uint8_t *row = b->GetRow(0);
    EXPECT_EQ(row[0], 0x30);  // blue first
    EXPECT_EQ(row[2], 0x10);
    EXPECT_EQ(row[3], 0xFF);
    TRect bounds;
    b->GetBounds(bounds);
    EXPECT_EQ(bounds.Right, 3);
    EXPECT_EQ(bounds.Bottom, 2);
}

TEST(Bmp32, EmptyBitmapIsSafeToUse) {
    // A 0x0 bitmap must accept fills and alpha changes, and it has no painter to hand out.
    BmpPtr b(Bmp32Create(0, 0, 0));
    EXPECT_EQ(b->GetWidth(), 0);
    EXPECT_EQ(b->GetRow(0), nullptr);
    b->Fill(0xFFFFFFFFu);
    b->SetAlpha(255);
    EXPECT_EQ(b->GetDC(), nullptr);
}

TEST(Bmp32, SetAlphaKeepsColourAndAssignCopies) {
    BmpPtr a(Bmp32Create(2, 2, 1));
    a->Fill(0xFF4080C0u);
    a->SetAlpha(128);
    EXPECT_EQ(Pixel(a.get(), 0, 0) >> 24, 128u);
    a->SetAlpha(255);
    // Going to alpha 128 and back to 255 may round the colour, hence the tolerance of 2 on the
    // blue byte 0xC0.
    EXPECT_NEAR(int(Pixel(a.get(), 1, 1) & 0xFF), 0xC0, 2);
    // b starts at 0x0, so reading width 2 afterwards shows that Assign resizes. Clearing a and
    // still reading alpha 255 from b shows that b has its own pixels.
    BmpPtr b(Bmp32Create(0, 0, 0));
    b->Assign(a.get());
    EXPECT_EQ(b->GetWidth(), 2);
    a->Fill(0);
    EXPECT_EQ(Pixel(b.get(), 0, 0) >> 24, 255u) << "Assign must copy, not share";
}

TEST(Bmp32, DrawScaledFitsTargetAndSetColorAlphaMakesTransparentColour) {
    BmpPtr src(Bmp32Create(8, 8, 1));
    src->Fill(0xFFFF0000u);
    BmpPtr dst(Bmp32Create(2, 2, 1));
    // Shrinking an 8x8 solid red source into 2x2 must still reach the far corner with the colour
    // unchanged.
    src->DrawScaled(dst.get());
    EXPECT_EQ(Pixel(dst.get(), 1, 1), 0xFFFF0000u);

    // The rectangle covers columns 0 to 3 only, so column 7 stays red. SetColorAlpha then makes
    // pixels transparent by their colour alone: the green ones lose their alpha and the red ones
    // stay opaque.
    src->FillRect(TRectD{0, 0, 4, 8}, 0xFF00FF00u, 0, 0, 1.0f);
    src->SetColorAlpha(0, 255, 0x00FF00u);
    EXPECT_EQ(Pixel(src.get(), 0, 0) >> 24, 0u);
    EXPECT_EQ(Pixel(src.get(), 7, 0) >> 24, 255u);
}

TEST(Bmp32, TextDrawsPixelsAndMeasures) {
    BmpPtr b(Bmp32Create(80, 30, 1));
    TSize size;
    const QString text = QStringLiteral("Zoom");
    // Both calls get nullptr for the font argument and must still measure and draw.
    b->TextExtent(Rec(text), nullptr, size);
    EXPECT_GT(size.Width, 0);
    EXPECT_GT(size.Height, 0);
    b->DrawText(Rec(text), 2, 2, nullptr, 0xFFFFFFFFu, 0);
    int lit = 0;
    // Counts pixels with nonzero alpha anywhere in the bitmap, since glyph shapes and positions
    // depend on the font.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) lit += (Pixel(b.get(), x, y) >> 24) != 0;
    EXPECT_GT(lit, 0);
}

TEST(Bmp32, DeviceContextStaysUsableAlongsideOtherDrawing) {
    BmpPtr b(Bmp32Create(4, 4, 1));
    // GetDC returns the bitmap's painter as an untyped pointer, and the test relies on it being a
    // QPainter.
    auto *p = static_cast<QPainter *>(b->GetDC());
    ASSERT_NE(p, nullptr);
    p->fillRect(0, 0, 2, 4, Qt::blue);
    b->FillRect(TRectD{2, 0, 4, 4}, 0xFFFF0000u, 0, 0, 1.0f);  // shares the open painter
    // Drawing by the library while the handed-out painter is active must not end that painter. The
    // later green fill must still land, and all three colours must read back through GetRow.
    EXPECT_TRUE(p->isActive());
    p->fillRect(0, 0, 1, 1, Qt::green);
    // Qt::green and Qt::blue are fully opaque pure colours, so they read as 0xFF00FF00 and
    // 0xFF0000FF.
    EXPECT_EQ(Pixel(b.get(), 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(b.get(), 1, 1), 0xFF0000FFu);
    EXPECT_EQ(Pixel(b.get(), 3, 3), 0xFFFF0000u);
}

TEST(Bmp32, LoadsBmpAndTgaAndReportsTheFileLayout) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("bmp32"));
    QImage rgb(5, 3, QImage::Format_RGB888);
    // The 24-bit colour (10, 20, 30) must load as opaque 0xFF0A141E.
    rgb.fill(QColor(10, 20, 30));
    ASSERT_TRUE(rgb.save(dir + "/a.bmp"));
    Write(dir + "/b.tga", Tga(4, 2, 0x80FF0000u));

    struct Case { const char *name; const char *file; bool tga; int w, h; int32_t format; uint32_t px; };
    // The TGA pixel 0x80FF0000 is half-transparent red. Premultiplied, red becomes 0xFF x 0x80 /
    // 0xFF = 0x80, which gives 0x80800000.
    const Case cases[] = {
        {"24-bit BMP", "a.bmp", false, 5, 3, PixelFormat::Bits24, 0xFF0A141Eu},
        {"32-bit TGA forced", "b.tga", true, 4, 2, PixelFormat::Bits32, 0x80800000u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BmpPtr b(Bmp32Create(0, 0, 0));
        TImageInfo info;
        int32_t err = -1;
        const QString file = dir + '/' + c.file;
        // The fourth argument marks the .tga case as TGA. info receives the file's own format and
        // row pitch, not the 32-bit layout the bitmap holds in memory.
        b->LoadFromFile(Rec(file), 1, c.tga, &info, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(b->GetWidth(), c.w);
        EXPECT_EQ(b->GetHeight(), c.h);
        EXPECT_EQ(info.Format, c.format);
        // Pitch is rounded up to 32 bits. 5 pixels x 24 bits is 15 bytes, padded to 16; 4 pixels x
        // 32 bits is exactly 16.
        EXPECT_EQ(info.Pitch, CalcPitch(c.w, PixelGetBitCount(c.format), 32));
        EXPECT_EQ(b->GetPixelFormat(), c.format);
        EXPECT_EQ(Pixel(b.get(), 0, 0), c.px);  // premultiplied
    }
}

TEST(Bmp32, FailedLoadsReportAndKeepThePixels) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("bmp32bad"));
    // The BMP has the right signature and nothing valid after it. The TGA is only 5 bytes, short
    // of its 18-byte header.
    Write(dir + "/bad.bmp", QByteArray("BM this is not a bitmap"));
    Write(dir + "/bad.tga", QByteArray(5, '\x01'));
    // What a picture folder may hold under a picture's name: told as what it is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.bmp").constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(dir + "/folder.tga"));
    // A symbolic link to a character device must still be refused as NotAFile, so the check has to
    // follow the link; reading /dev/zero never reaches end of file.
    ASSERT_TRUE(QFile::link("/dev/zero", dir + "/device.bmp"));
    struct Case { const char *name; QString file; bool tga; int32_t err; };
    const Case cases[] = {
        {"missing", dir + "/none.bmp", false, KvErr::NotFound},
        {"damaged BMP", dir + "/bad.bmp", false, KvErr::BadFormat},
        {"damaged TGA", dir + "/bad.tga", true, KvErr::BadFormat},
        {"a pipe", dir + "/pipe.bmp", false, KvErr::NotAFile},
        {"a folder", dir + "/folder.tga", true, KvErr::NotAFile},
        {"a device", dir + "/device.bmp", false, KvErr::NotAFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BmpPtr b(Bmp32Create(2, 2, 1));
        b->Fill(0xFF123456u);
        // err starts at 0, so EXPECT_NE shows that the loader set it. The bitmap's 2x2 size and
        // fill colour must survive every failed load.
        int32_t err = 0;
        b->LoadFromFile(Rec(c.file), 1, c.tga, nullptr, err);
        EXPECT_NE(err, 0);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(b->GetWidth(), 2);
        EXPECT_EQ(Pixel(b.get(), 1, 1), 0xFF123456u);
    }
}

// A TGA header is believed only as far as its data can fill it: a forged 18-byte file that
// claims 16384 x 16384 pixels is refused before its pixels are filled in. Measured in a child
// process by the memory it touched (a reader that made and cleared a buffer of the claimed
// size touches a gigabyte), as the refusal alone looks the same either way; a run-length
// picture that fills its size with few bytes still loads.
TEST(Bmp32, TgaHeadersAreCheckedAgainstTheirDataBeforeAnyAllocation) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("bmp32forged"));
    // Starts from a bare 18-byte header and clears the width and height bytes.
    QByteArray forged = Tga(1, 1, 0).left(18);
    forged[12] = forged[13] = forged[14] = '\0';
    // 0x40 in each high byte makes 0x4000 = 16384. At 16384 x 16384 pixels x 4 bytes, the claimed
    // picture is 1 GiB, against the 64 MB limit below.
    forged[13] = forged[15] = char(0x40);  // 16384 x 16384
    Write(dir + "/forged.tga", forged);
    QByteArray rleForged = forged;
    // Type 10 marks run-length data. The 64 trailing bytes bring the file to 82 bytes, still far
    // too few for the claimed size.
    rleForged[2] = 10;
    Write(dir + "/forged-rle.tga", rleForged + QByteArray(64, '\x7F'));
    QByteArray rle = Tga(4, 2, 0).left(18);
    rle[2] = 10;
    // One packet byte plus one 4-byte pixel value fills the whole 4x2 picture, so a small file
    // must still load when its data covers its size.
    rle += QByteArray("\x87\x00\x00\xFF\x80", 5);  // one run of 8 pixels
    Write(dir + "/run.tga", rle);

    struct Case { const char *name; const char *file; int32_t err; };
    const Case cases[] = {
        {"uncompressed, 18 bytes", "forged.tga", KvErr::BadFormat},
        {"run-length, 82 bytes", "forged-rle.tga", KvErr::BadFormat},
        {"run-length, one run of 8 pixels", "run.tga", KvErr::Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir + '/' + c.file;
        // Each load runs in a forked child whose peak resident size starts from the parent's, so
        // the rise in ru_maxrss counts only what the load touched. Assertions inside the child
        // would not reach the parent, hence the exit codes.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rusage before {}, after {};
            ::getrusage(RUSAGE_SELF, &before);
            BmpPtr b(Bmp32Create(0, 0, 0));
            int32_t err = -1;
            b->LoadFromFile(Rec(file), 1, true, nullptr, err);
            ::getrusage(RUSAGE_SELF, &after);
            // ru_maxrss is read as kilobytes here, so dividing by 1024 gives MB.
            const long touchedMB = (after.ru_maxrss - before.ru_maxrss) / 1024;
            ::_exit(err != c.err ? 1 : touchedMB > 64 ? 2 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that crashed or was killed fails here instead of being read as an exit code.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 1) << "the load's answer";
        EXPECT_NE(WEXITSTATUS(status), 2) << "more than 64 MB touched";
    }
}

TEST(Bmp32, PixelFormatTablesAndPitch) {
    struct Case { int32_t code; int32_t bits; };
    // Device counts as 1 bit and 15-bit pixels occupy 16; the unknown code 5 and NotABuffer give
    // 0.
    const Case cases[] = {{PixelFormat::Device, 1}, {PixelFormat::Bits4, 4},  {PixelFormat::Bits8, 8},
                          {PixelFormat::Bits15, 16}, {PixelFormat::Bits16, 16}, {PixelFormat::Bits24, 24},
                          {PixelFormat::Bits32, 32}, {5, 0}, {PixelFormat::NotABuffer, 0}};
    for (const Case &c : cases) EXPECT_EQ(PixelGetBitCount(c.code), c.bits) << c.code;
    // CalcPitch rounds width x bits up to whole 32-bit units. 5x24 = 120 bits becomes 4 units, 16
    // bytes; 3x4 = 12 bits becomes 4 bytes; 1 bit becomes 4 bytes; width 0 gives 0.
    EXPECT_EQ(CalcPitch(5, 24, 32), 16);
    EXPECT_EQ(CalcPitch(3, 4, 32), 4);
    EXPECT_EQ(CalcPitch(1, 1, 32), 4);
    EXPECT_EQ(CalcPitch(8, 32, 32), 32);
    EXPECT_EQ(CalcPitch(0, 32, 32), 0);
}

TEST(Bmp32, IconOverlayIsCentredOnTheOrigin) {
    BmpPtr icon(Bmp32Create(9, 9, 1));
    BmpPtr overlay(Bmp32Create(3, 3, 1));
    overlay->Fill(0xFFFFFFFFu);
    // The 3x3 overlay centred at (4, 4) must cover exactly rows and columns 3 to 5 at full
    // opacity. Rows and columns 2 and 6 of the initially transparent icon must stay 0.
    DrawIconOverlay(icon.get(), overlay.get(), TFloat2{4.0f, 4.0f});
    EXPECT_EQ(Pixel(icon.get(), 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(icon.get(), 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(icon.get(), 2, 2), 0u);
    EXPECT_EQ(Pixel(icon.get(), 6, 6), 0u);
}
