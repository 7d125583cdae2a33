// Writes the seed corpora of fuzz_legend and fuzz_packedhtml with the tools' writers:
//   fuzz_chartinfo_seeds <legend seed dir> <packed seed dir>
#include "ChartInfoWriters.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

int main(int argc, char **argv) {
    // Forces the offscreen platform so the GUI application starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Any other argument count exits with 2 and writes nothing.
    if (argc != 3) return 2;
    QDir().mkpath(argv[1]);
    QDir().mkpath(argv[2]);
    QString error;
    // A 12×8 gradient, red by column and green by row, whose largest values (220, 210) stay within
    // 0..255.
    QImage picture(12, 8, QImage::Format_RGB32);
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 8; ++y) picture.setPixel(x, y, qRgb(x * 20, y * 30, 100));
    demo::TLegendSpec legend;
    legend.Title = "Seed";
    // The same picture as a 1-bit, 8-bit and 24-bit legend bitmap.
    for (int bits : {1, 8, 24}) legend.Bitmaps.push_back(demo::BmpBytes(picture, bits));
    demo::TLegendNodeSpec heading{"h", 2, -1, {{"English", "Heading"}, {"Nederlands", "Kop"}}, {}, {}};
    demo::TLegendNodeSpec row{"r", 0, 1, {}, {{{{"English", "a"}}}, {{{"English", "b"}}}}, {}};
    demo::TLegendNodeSpec symbol{"s", 2, 2, {}, {{{{"English", "symbol"}}}}, {}};
    heading.Children = {row, symbol};
    legend.Nodes = {heading};
    // The chained ok skips every later write after the first failure, so error keeps the first
    // failure's message.
    bool ok = demo::WriteBytes(QDir(argv[1]).filePath("legend.leg"), demo::LegendFileBytes(legend), error);
    const demo::TPackedHtmlSpec packed{"PckdHTML", 0x01000000, {},
                                       {{"page.html", "<p>x</p>", {}}, {"images\\a.png", "PNG", {}}, {"empty", "", {}}}};
    ok = ok && demo::WriteBytes(QDir(argv[2]).filePath("packed.pkh"), demo::PackedHtmlBytes(packed), error);
    // Crafted containers the tests keep (sizes that overflowed a sum once).
    const QDir fixtures(QStringLiteral(MARIVO_CHARTINFO_FIXTURES));
    for (const QString &name : fixtures.entryList({QStringLiteral("*.pkh")}, QDir::Files)) {
        // A same-named file is removed first, since QFile::copy does not overwrite.
        QFile::remove(QDir(argv[2]).filePath(name));
        ok = ok && QFile::copy(fixtures.filePath(name), QDir(argv[2]).filePath(name));
    }
    // Exits with 1 if any write or copy failed.
    return ok ? 0 : 1;
}
