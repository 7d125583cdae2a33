// Unpacking packed HTML containers made by the tools' writer, good and hostile.
#include "chartview/KvPackedHTML.h"

#include "ChartInfoWriters.h"
#include "TestSupport.h"
#include "base/kvlib/KvErrors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

using namespace demo;

// Returns the text "<missing>" when the file cannot be opened. A file that was never written then
// fails every comparison, including the check for an empty file, instead of reading as empty.
QByteArray Read(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Everything under root, relative to it, sorted.
QStringList Tree(const QString &root) {
    QStringList out;
    // Hidden and System entries are listed too, so no kind of entry the unpacker leaves behind
    // escapes the comparison. Sorting makes the result independent of the iterator's order. A root
    // that does not exist gives an empty list.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Each rig gets its own temporary root. The root holds the container file and, below it, the
// output folder "out". Tests can look at Root to see whether anything was written beside the
// container. The rig never creates Target itself.
struct TUnpackRig {
    QString Root = testsupport::MakeTempDir(QStringLiteral("unpack"));
    QString Container = Root + "/info.pkh";
    QString Target = Root + "/out";

    // Writes the spec's bytes to the container, replacing any earlier container, and then unpacks
    // into Target. Returns the message of a thrown Exception, or an empty string on success.
    // Exceptions of other types reach the test.
    QString Unpack(const TPackedHtmlSpec &spec) {
        QString error;
        EXPECT_TRUE(WriteBytes(Container, PackedHtmlBytes(spec), error)) << error.toStdString();
        try {
            UnpackFiles(Container, Target);
        } catch (const Exception &e) {
            return e.Message();
        }
        return {};
    }
};

}  // namespace

TEST(PackedHtml, FilesComeOutWithTheirSizesAndReplaceEarlierOnes) {
    TUnpackRig rig;
    // The backslash in "images\\pic.png" must come out as a folder separator, and the empty entry
    // must still produce a file.
    const TPackedHtmlSpec spec{"PckdHTML", 0x01000000, {},
                               {{"page.html", "<p>one</p>", {}}, {"empty.txt", "", {}},
                                {"images\\pic.png", "PNGDATA", {}}}};
    EXPECT_EQ(rig.Unpack(spec), "");
    EXPECT_EQ(Read(rig.Target + "/page.html"), "<p>one</p>");
    EXPECT_EQ(Read(rig.Target + "/empty.txt"), "");
    EXPECT_EQ(Read(rig.Target + "/images/pic.png"), "PNGDATA");
    // The second unpack into the same Target changes only the first entry. Tree then shows that
    // page.html was overwritten in place and no extra files appeared.
    TPackedHtmlSpec second = spec;
    second.Files[0].Data = "<p>two</p>";
    EXPECT_EQ(rig.Unpack(second), "");
    EXPECT_EQ(Read(rig.Target + "/page.html"), "<p>two</p>");
    EXPECT_EQ(Tree(rig.Target), QStringList({"empty.txt", "images", "images/pic.png", "page.html"}));

    // A container with zero entries unpacks without error, and nothing shows up under Target.
    TUnpackRig none;
    EXPECT_EQ(none.Unpack({"PckdHTML", 0x01000000, {}, {}}), "");
    EXPECT_TRUE(Tree(none.Target).isEmpty());
}

TEST(PackedHtml, BadContainersAreRefusedAndNothingAppearsOutsideTheFolder) {
    const QByteArray data = "data";
    // one(name) builds a valid "ok.html" entry followed by the entry under test. Because Root must
    // hold only info.pkh afterwards, each case also proves that the valid entry before the bad one
    // was not written.
    auto one = [&](const QString &name) { return TPackedHtmlSpec{"PckdHTML", 0x01000000, {}, {{"ok.html", data, {}}, {name, data, {}}}}; };
    TPackedHtmlSpec negative = one("b.html");
    negative.Files[1].Size = -1;
    TPackedHtmlSpec tooLong = one("b.html");
    // 1 << 20 is 1048576 bytes, far more than the four data bytes the entry carries.
    tooLong.Files[1].Size = 1 << 20;
    TPackedHtmlSpec badCount = one("b.html");
    // 1 << 24 is 16777216 entries, against the two actually present.
    badCount.Count = 1 << 24;
    TPackedHtmlSpec negCount = one("b.html");
    negCount.Count = -1;
    struct Case {
        const char *name;
        TPackedHtmlSpec spec;
        const char *message;  // after "UnpackFiles: <container> "
    };
    const Case cases[] = {
        {"magic in lower case", {"pckdhtml", 0x01000000, {}, {}}, "is not a valid Packed HTML file."},
        {"short magic", {"Pckd", 0x01000000, {}, {}}, "is not a valid Packed HTML file."},
        {"version", {"PckdHTML", 0x01000001, {}, {}}, "invalid version."},
        {"../x", one("../x"), "holds the invalid file name \"../x\"."},
        {"..\\x", one("..\\x"), "holds the invalid file name \"..\\x\"."},
        {"/etc/x", one("/etc/x"), "holds the invalid file name \"/etc/x\"."},
        {"C:\\x", one("C:\\x"), "holds the invalid file name \"C:\\x\"."},
        {"a/../../x", one("a/../../x"), "holds the invalid file name \"a/../../x\"."},
        {"empty name", one(""), "holds the invalid file name \"\"."},
        {"control character", one("a\x01.html"), "holds the invalid file name \"a\x01.html\"."},
        {"negative size", negative, "holds the invalid size of \"b.html\"."},
        {"size beyond the file", tooLong, "is truncated at \"b.html\"."},
        {"huge count", badCount, "has an invalid file count."},
        {"negative count", negCount, "has an invalid file count."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TUnpackRig rig;
        // Example of the expected text: "UnpackFiles: " + the container path + " version." →
        // "UnpackFiles: <Root>/info.pkh invalid version.".
        EXPECT_EQ(rig.Unpack(c.spec), "UnpackFiles: " + rig.Container + " " + QString::fromUtf8(c.message));
        // Refused before anything was written.
        EXPECT_EQ(Tree(rig.Root), QStringList({"info.pkh"}));
    }
}

TEST(PackedHtml, EverySizeMustFitWhatIsLeftOfTheFile) {
    // Two files of four bytes each; the second's size field is the one varied.
    auto withSize = [](int64_t size) {
        return TPackedHtmlSpec{"PckdHTML", 0x01000000, {}, {{"a.html", "aaaa", {}}, {"b.html", "bbbb", size}}};
    };
    struct Case {
        const char *name;
        int64_t size;
        const char *message;  // empty: unpacked
    };
    // After a.html's four bytes, exactly four remain. So 4 fits and 5 is one past the end.
    // INT64_MAX added to the running offset of 4 would overflow, so the check must not rely on
    // that sum. INT64_MAX - 4 makes the sum exactly INT64_MAX, which is still beyond the file. A
    // size of 0 succeeds even though four bytes are left unread.
    const Case cases[] = {
        {"0", 0, ""},
        {"exactly what is left", 4, ""},
        {"negative", -1, "holds the invalid size of \"b.html\"."},
        {"most negative", INT64_MIN, "holds the invalid size of \"b.html\"."},
        {"one past the end", 5, "is truncated at \"b.html\"."},
        {"max: the sum with the first would overflow", INT64_MAX, "is truncated at \"b.html\"."},
        {"max less the first", INT64_MAX - 4, "is truncated at \"b.html\"."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TUnpackRig rig;
        const QString expected =
            *c.message ? "UnpackFiles: " + rig.Container + " " + QString::fromUtf8(c.message) : QString();
        EXPECT_EQ(rig.Unpack(withSize(c.size)), expected);
        // a.html comes before b.html. Its presence on success and absence on every failure show
        // that the sizes are all checked before any file is written.
        EXPECT_EQ(Tree(rig.Target).contains("a.html"), !*c.message) << "all or nothing";
    }
}

TEST(PackedHtml, TheCraftedOverflowContainerIsRefusedClearly) {
    // A file of one byte and then one of INT64_MAX bytes: their sum once overflowed.
    const QString crafted = testsupport::SourcePath(QStringLiteral("tests/data/chartinfo/packed-size-overflow.pkh"));
    // The crafted container is read from the source tree, so the test stops here if it was not
    // checked in.
    ASSERT_TRUE(QFile::exists(crafted));
    const QString target = testsupport::MakeTempDir(QStringLiteral("crafted"));
    QString message;
    try {
        UnpackFiles(crafted, target + "/out");
    } catch (const Exception &e) {
        message = e.Message();
    }
    EXPECT_EQ(message, "UnpackFiles: " + crafted + " is truncated at \"b.html\".");
    // The output folder lies one level below target. An empty Tree(target) therefore shows that
    // "out" was not even created.
    EXPECT_EQ(Tree(target), QStringList());
}

TEST(PackedHtml, CutContainersWriteNothing) {
    TUnpackRig rig;
    QString error;
    const QByteArray bytes = PackedHtmlBytes({"PckdHTML", 0x01000000, {}, {{"a.html", "0123456789", {}}}});
    // Cut in the data: found while the directory is checked.
    ASSERT_TRUE(WriteBytes(rig.Container, bytes.left(bytes.size() - 4), error));
    EXPECT_THROW(UnpackFiles(rig.Container, rig.Target), Exception);
    // Cut in the directory: the stream reader's error.
    ASSERT_TRUE(WriteBytes(rig.Container, bytes.left(40), error));
    EXPECT_THROW(UnpackFiles(rig.Container, rig.Target), EStreamError);
    EXPECT_FALSE(QFile::exists(rig.Target + "/a.html"));
}

TEST(PackedHtml, LinksInTheFolderAreReplacedNotFollowed) {
    TUnpackRig rig;
    const QString victim = rig.Root + "/victim.txt";
    QString error;
    ASSERT_TRUE(WriteBytes(victim, "keep", error));
    QDir().mkpath(rig.Target);
    // page.html is a link to a file outside Target, and images is a link to Root itself. Writing
    // through either would land outside the folder.
    ASSERT_TRUE(QFile::link(victim, rig.Target + "/page.html"));
    ASSERT_TRUE(QFile::link(rig.Root, rig.Target + "/images"));
    // The link at page.html is replaced by a regular file holding the new data, and the file it
    // pointed to keeps "keep".
    EXPECT_EQ(rig.Unpack({"PckdHTML", 0x01000000, {}, {{"page.html", "new", {}}}}), "");
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_FALSE(QFileInfo(rig.Target + "/page.html").isSymLink());
    EXPECT_EQ(Read(rig.Target + "/page.html"), "new");
    // A linked folder on the way is refused.
    EXPECT_EQ(rig.Unpack({"PckdHTML", 0x01000000, {}, {{"images/x.png", "x", {}}}}),
              "UnpackFiles: " + rig.Container + " cannot write \"images/x.png\".");
    EXPECT_FALSE(QFile::exists(rig.Root + "/x.png"));
}
