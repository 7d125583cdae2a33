/*
 * Exercises the file, folder, text, process and shell exports through the same string wrappers
 * their callers use, checking each result code and the state left on disk. Every test makes its
 * own temporary folder, so no case sees another's files. The shell tests swap in a recording
 * opener, so nothing is really launched and the URLs and programs handed over can be compared. One
 * process test starts this same test binary as a child with a filter, so that the child can be
 * killed while it is still waiting on a program.
 */
#include "TestSupport.h"

#include "base/kvlib/KvStrings.h"
#include "platform/ShellOpener.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvFiles.h>
#include <KvLibNav6/KvLanguage.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

namespace {

// Creates any missing parent folders first, then writes the content, replacing whatever the file
// held. The ASSERT leaves only this helper on failure, so the calling test goes on to its own
// checks.
void Touch(const QString &path, const QByteArray &content = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// A missing or unreadable file gives an empty array, which looks the same as an empty file, so
// callers compare contents and never use this to test existence.
QByteArray Bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs FindFiles into an output list and hands back its strings in the order FindFiles produced
// them, so tests can compare whole lists.
QStringList Find(const QString &folder, const QString &masks, bool recurse) {
    TStrWListOut out;
    FindFiles(StrW(folder), StrW(masks), recurse, out.get());
    return out.Strings();
}

// Records what the shell exports would open, and launches nothing.
class TRecordingOpener {
public:
    // Installs recording callbacks and keeps the opener it replaced, so an instance covers exactly
    // one scope. Each callback returns the current Answer, so a test can set Answer later to make
    // the desktop refuse.
    TRecordingOpener() {
        kv::TShellOpener o;
        o.OpenUrl = [this](const QUrl &u) { Urls << u; return Answer; };
        o.StartDetached = [this](const QString &p, const QStringList &a, const QString &f) {
            Programs << p;
            Arguments << a;
            Folders << f;
            return Answer;
        };
        // SetShellOpener returns the opener it replaces, and the destructor puts it back, so later
        // tests use the real opener again.
        FPrevious = kv::SetShellOpener(o);
    }
    ~TRecordingOpener() { kv::SetShellOpener(FPrevious); }
    // One entry for each OpenUrl call, in call order.
    QList<QUrl> Urls;
    // Programs, Arguments and Folders grow together, one entry for each StartDetached call, so
    // index i in each belongs to the same launch.
    QStringList Programs, Folders;
    QList<QStringList> Arguments;
    bool Answer = true;

private:
    kv::TShellOpener FPrevious;
};

}  // namespace

TEST(CoreFiles, DirCreateExistsAndDeleteTree) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("dirs"));
    int32_t err = -1;
    // Backslashes create the same nested folders as slashes, which the slash spelling on the next
    // check confirms; the blank in "b c" must survive as part of a name.
    DirCreate(StrW(root + "\\a\\b c\\d"), err);  // both separators are accepted
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_TRUE(DirExists(StrW(root + "/a/b c/d")));
    DirCreate(StrW(root + "/a"), err);
    EXPECT_EQ(err, KvErr::Ok) << "an existing folder is success";

    Touch(root + "/file");
    // A path that goes through a regular file cannot be made. When the path is the file itself,
    // the result is AlreadyExists, yet DirExists still says no, because a file is not a folder.
    DirCreate(StrW(root + "/file/sub"), err);
    EXPECT_NE(err, KvErr::Ok) << "a file in the way";
    DirCreate(StrW(root + "/file"), err);
    EXPECT_EQ(err, KvErr::AlreadyExists);
    EXPECT_FALSE(DirExists(StrW(root + "/file")));

    Touch(root + "/a/b c/d/x.txt", "x");
    // Deletes a tree that holds a file three levels down. A second delete of the same missing
    // folder still reports Ok.
    DirDeleteTree(StrW(root + "/a"), true, true, true, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_FALSE(QFileInfo::exists(root + "/a"));
    DirDeleteTree(StrW(root + "/a"), true, true, true, err);
    EXPECT_EQ(err, KvErr::Ok) << "nothing to delete is not a failure";
    // The root, the home folder and an empty path are refused with InvalidArgument before anything
    // is deleted.
    for (const QString &guarded : {QStringLiteral("/"), QDir::homePath(), QString()}) {
        DirDeleteTree(StrW(guarded), true, true, true, err);
        EXPECT_EQ(err, KvErr::InvalidArgument) << guarded.toStdString();
    }
}

TEST(CoreFiles, DirCreateInAReadOnlyFolderReportsAccessDenied) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("ro"));
    // Read and execute for the owner only, so creating a folder inside should fail with a
    // permission error.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // An account that can write despite the mode bits cannot produce AccessDenied, so the case is
    // skipped rather than failed.
    if (QFileInfo(root).isWritable()) GTEST_SKIP() << "running with rights that ignore modes";
    int32_t err = 0;
    DirCreate(StrW(root + "/new"), err);
    EXPECT_EQ(err, KvErr::AccessDenied);
    // Gives write back to the owner, so the temporary folder can be emptied again.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
}

TEST(CoreFiles, CopyMoveDelete) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("copy"));
    Touch(root + "/src.txt", "source");
    Touch(root + "/dst.txt", "old");
    int32_t err = -1;
    // Flags 0 means no Replace: the existing target is left holding "old" and the result is
    // AlreadyExists.
    FileCopyEx(StrW(root + "/src.txt"), StrW(root + "/dst.txt"), 0, false, 0x80, 0, 0, 0, err);
    EXPECT_EQ(err, KvErr::AlreadyExists);
    EXPECT_EQ(Bytes(root + "/dst.txt"), "old");
    // With KvFileCopyEx::Replace the same copy overwrites the target with the 6 bytes of "source".
    FileCopyEx(StrW(root + "/src.txt"), StrW(root + "/dst.txt"), KvFileCopyEx::Replace, false,
               0x80, 0, 0, 0, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_EQ(Bytes(root + "/dst.txt"), "source");
    // A missing source fails with NotFound and leaves the target as it was.
    FileCopy(StrW(root + "/missing"), StrW(root + "/dst.txt"), 0x20000, 0, 0, 0, err);
    EXPECT_EQ(err, KvErr::NotFound);
    EXPECT_EQ(Bytes(root + "/dst.txt"), "source");
    // Copying a file onto itself is refused with InvalidArgument, and the file keeps its content.
    FileCopy(StrW(root + "/src.txt"), StrW(root + "/src.txt"), 0x20000, 0, 0, 0, err);
    EXPECT_EQ(err, KvErr::InvalidArgument) << "a file copied onto itself";
    EXPECT_EQ(Bytes(root + "/src.txt"), "source");

    Touch(root + "/moved.txt", "other");
    // FileMove also refuses to overwrite unless its flag is true; with true, the source is gone
    // and the target holds its bytes.
    FileMove(StrW(root + "/src.txt"), StrW(root + "/moved.txt"), false, err);
    EXPECT_EQ(err, KvErr::AlreadyExists);
    FileMove(StrW(root + "/src.txt"), StrW(root + "/moved.txt"), true, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_FALSE(QFileInfo::exists(root + "/src.txt"));
    EXPECT_EQ(Bytes(root + "/moved.txt"), "source");

    // "source" is 6 bytes, which shows the move kept the content whole.
    EXPECT_EQ(FileGetSize_F(StrW(root + "/moved.txt"), err), 6);
    EXPECT_EQ(err, KvErr::Ok);
    const TDateTime t = FileGetTimeModified(StrW(root + "/moved.txt"), err);
    const QDateTime now = QDateTime::currentDateTime();
    // Days since 30 December 1899 plus the fraction of the day that has passed, the form
    // FileGetTimeModified is expected to return: for example noon on day 45000 gives 45000.5.
    const double today = QDate(1899, 12, 30).daysTo(now.date()) +
                         now.time().msecsSinceStartOfDay() / 86400000.0;
    // 60/86400 of a day is one minute, so the file's time must lie within a minute of now.
    EXPECT_NEAR(t, today, 60.0 / 86400.0);

    FileDelete(StrW(root + "/moved.txt"), err);
    EXPECT_EQ(err, KvErr::Ok);
    // Deleting or measuring a file that is already gone reports NotFound.
    FileDelete(StrW(root + "/moved.txt"), err);
    EXPECT_EQ(err, KvErr::NotFound);
    FileGetSize_F(StrW(root + "/moved.txt"), err);
    EXPECT_EQ(err, KvErr::NotFound);
}

// The rows run in order against one folder, so each row sees the files the rows before it created.
TEST(CoreFiles, CreateUniqueNeverReusesAName) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("unique"));
    struct Case { const char *name; QString fileName; QString expected; };
    const Case cases[] = {
        {"free name is used as given", "Downloaded Track.trk", "Downloaded Track.trk"},
        {"taken name gets a number", "Downloaded Track.trk", "Downloaded Track (1).trk"},
        {"and the next number", "Downloaded Track.trk", "Downloaded Track (2).trk"},
        {"a bare extension is numbered", ".trk", "1.trk"},
        {"numbered again", ".trk", "2.trk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStrWOut out;
        int32_t err = -1;
        // Each call creates the file it names, which is why the same input name gives (1) and then
        // (2) on later rows, and a bare ".trk" gives "1.trk" and then "2.trk".
        _FileCreateUnique(StrW(root), StrW(c.fileName), out.get(), err);
        EXPECT_EQ(err, KvErr::Ok);
        // The returned path is the folder, a slash and the chosen name: for example root +
        // "/Downloaded Track (1).trk".
        EXPECT_EQ(out.Text(), root + '/' + c.expected);
        EXPECT_TRUE(QFileInfo::exists(out.Text()));
    }
    TStrWOut out;
    int32_t err = 0;
    // The folder must exist, since it is not created.
    _FileCreateUnique(StrW(root + "/missing"), StrW(QStringLiteral("a.trk")), out.get(), err);
    EXPECT_EQ(err, KvErr::NotFound);
    // A name that climbs out of the folder is refused with InvalidArgument, and the output is left
    // empty.
    _FileCreateUnique(StrW(root), StrW(QStringLiteral("../a.trk")), out.get(), err);
    EXPECT_EQ(err, KvErr::InvalidArgument);
    EXPECT_TRUE(out.Text().isEmpty());
}

// All rows write to the same t.txt, and each write replaces the file entirely, as the byte
// comparison shows.
TEST(CoreFiles, TextFilesRoundTrip) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("text"));
    struct Case { const char *name; QString text; int32_t codePage; QByteArray bytes; };
    const Case cases[] = {
        {"1252 with euro and accents", QStringLiteral("€ café"), 1252, "\x80 caf\xe9"},
        {"utf-8", QStringLiteral("€"), 65001, "\xE2\x82\xAC"},
        {"beyond 1252 keeps every character", QStringLiteral("Ω €"), 1252,
         "\xEF\xBB\xBF\xCE\xA9 \xE2\x82\xAC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = root + "/t.txt";
        int32_t err = -1;
        // Writes the text in the given code page; the expected bytes then pin down exactly what
        // reached the disk.
        FileWriteText(StrW(file), StrW(c.text), 2, c.codePage, err);
        EXPECT_EQ(err, KvErr::Ok);
        // The third row asks for code page 1252 with a character outside it, and expects bytes
        // that differ from a plain 1252 encoding, so no character is lost.
        EXPECT_EQ(Bytes(file), c.bytes);
        TStrWOut out;
        // The return value is the length of the text in UTF-16 units, the same count as
        // QString::size.
        EXPECT_EQ(FileReadText(StrW(file), out.get(), c.codePage, err), c.text.size());
        EXPECT_EQ(out.Text(), c.text);
    }
    TStrWOut out;
    int32_t err = 0;
    // A missing file returns a length of 0 with NotFound.
    EXPECT_EQ(FileReadText(StrW(root + "/none.txt"), out.get(), 1252, err), 0);
    EXPECT_EQ(err, KvErr::NotFound);
    // The folder named in the path does not exist; the write fails with NotFound and creates
    // nothing.
    FileWriteText(StrW(root + "/no folder/t.txt"), StrW(QStringLiteral("x")), 2, 1252, err);
    EXPECT_EQ(err, KvErr::NotFound);
}

// What a whole-file text read refuses before it reads a byte: a pipe (whose open would wait
// for a writer), a device (whose "whole" never ends), a folder, and a file beyond 64 MB
// (sparse here, so it costs the disk nothing). The output stays empty.
TEST(CoreFiles, TextReadsRefuseWhatIsNoFileOrTooLarge) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("text-refused"));
    const QString fifo = root + QStringLiteral("/notice.txt");
    // A named pipe that nobody writes to, so a plain open for reading would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString huge = root + QStringLiteral("/huge.txt");
    {
        QFile f(huge);
        // Resizing a new file creates it sparse: one byte past 64 MB, yet no data blocks are
        // written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(64LL * 1024 * 1024 + 1));
    }
    struct Case { const char *name; QString file; int32_t err; };
    const Case cases[] = {
        {"pipe", fifo, KvErr::InvalidArgument},
        {"device", QStringLiteral("/dev/zero"), KvErr::InvalidArgument},
        {"folder", root, KvErr::InvalidArgument},
        {"one byte past 64 MB", huge, KvErr::OutOfRange},
    };
    // Made before the loop, so it covers every case, including the pipe.
    const testsupport::TWatchdog watchdog("reading a pipe as a text file", 60);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStrWOut out;
        int32_t err = -1;
        // Every refusal returns length 0 and leaves the output empty, whatever the reason code.
        const int32_t length = FileReadText(StrW(c.file), out.get(), 1252, err);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(length, 0);
        EXPECT_TRUE(out.Text().isEmpty());
    }
}

// The one open of outside files: a regular file within the bound is opened and read from the
// descriptor; anything else is refused at once with a reason that names the file, whatever
// stands under the name (a pipe nobody writes to would make a plain open wait for ever).
TEST(CoreFiles, OutsideFilesOpenOnlyAsRegularFilesWithinTheBound) {
    // The file holds 7 bytes, which sets the bounds used below: 7 and 64 pass, 6 is one byte
    // short.
    const QString root = testsupport::MakeTempDir(QStringLiteral("outside"));
    Touch(root + "/chartset.json", "{\"a\":1}");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/ienc.json").constData(), 0644), 0);
    // Links are followed: a .png name that points to a device is still refused as a device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), root + "/zero.png"));
    // A link to a regular file is opened through to its target and read like the target.
    ASSERT_TRUE(QFile::link(root + "/chartset.json", root + "/link.json"));
    struct Case { const char *name; QString file; int64_t maxBytes; int32_t err; const char *reason; };
    const Case cases[] = {
        {"regular file", root + "/chartset.json", 64, KvErr::Ok, ""},
        {"any size", root + "/chartset.json", -1, KvErr::Ok, ""},
        {"link to a regular file", root + "/link.json", 7, KvErr::Ok, ""},
        {"one byte past the bound", root + "/chartset.json", 6, KvErr::OutOfRange, "larger than 6 bytes"},
        {"pipe", root + "/ienc.json", -1, KvErr::InvalidArgument, "a pipe, a device or a folder"},
        {"link to a device", root + "/zero.png", -1, KvErr::InvalidArgument, "a pipe, a device or a folder"},
        {"folder", root, -1, KvErr::InvalidArgument, "a pipe, a device or a folder"},
        {"missing", root + "/none.json", -1, KvErr::NotFound, "does not exist"},
    };
    const testsupport::TWatchdog watchdog("opening a pipe as an outside file", 60);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStrWOut reason;
        int32_t err = -1;
        // On success the descriptor belongs to the caller; on refusal it is -1 and the reason
        // names the file in native separators.
        const int fd = FileOpenOutside(StrW(c.file), c.maxBytes, reason.get(), err);
        EXPECT_EQ(err, c.err);
        if (c.err == KvErr::Ok) {
            ASSERT_GE(fd, 0);
            QFile f;
            // AutoCloseHandle makes QFile close the descriptor when it goes out of scope, so no
            // case leaks one.
            ASSERT_TRUE(f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
            EXPECT_EQ(f.readAll(), QByteArray("{\"a\":1}"));
            EXPECT_TRUE(reason.Text().isEmpty());
            continue;
        }
        // Refusals never return a descriptor, and the reason holds both the stated cause and the
        // file's path.
        EXPECT_EQ(fd, -1);
        EXPECT_TRUE(reason.Text().contains(QLatin1String(c.reason))) << reason.Text().toStdString();
        EXPECT_TRUE(reason.Text().contains(QDir::toNativeSeparators(c.file))) << reason.Text().toStdString();
    }
}

// The reasons reach the skipper as they are, so they come in the language of the program.
TEST(CoreFiles, OutsideFileReasonsAreInTheCurrentLanguage) {
    // Each row switches the language before calling, so the reason text comes from the language in
    // force at the call.
    const QString root = testsupport::MakeTempDir(QStringLiteral("outside-language"));
    Touch(root + "/chartset.json", "{\"a\":1}");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/ienc.json").constData(), 0644), 0);
    // Its destructor runs even when an assertion ends the test early, so English is always set
    // again for the tests that follow.
    struct Restore {
        ~Restore() { SetCurrentLanguage(KvLang::English); }
    } restore;
    struct Case { int32_t language; QString file; int64_t maxBytes; QString reason; };
    const Case cases[] = {
        {KvLang::German, root + "/ienc.json", -1,
         QStringLiteral("%1 wird nicht gelesen: Es ist keine Datei, sondern eine Pipe, ein Ger\u00E4t oder ein Ordner.")},
        {KvLang::German, root + "/chartset.json", 6, QStringLiteral("%1 wird nicht gelesen: Die Datei ist gr\u00F6\u00DFer als 6 Byte.")},
        {KvLang::French, root + "/ienc.json", -1,
         QStringLiteral("%1 n'est pas lu : ce n'est pas un fichier mais un tube, un p\u00E9riph\u00E9rique ou un dossier.")},
        {KvLang::French, root + "/chartset.json", 6, QStringLiteral("%1 n'est pas lu : il d\u00E9passe 6 octets.")},
        {KvLang::French, root + "/none.json", -1, QStringLiteral("%1 n'existe pas.")},
        {KvLang::English, root + "/chartset.json", 6, QStringLiteral("%1 is not read: it is larger than 6 bytes.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        SetCurrentLanguage(c.language);
        TStrWOut reason;
        int32_t err = KvErr::Ok;
        EXPECT_EQ(FileOpenOutside(StrW(c.file), c.maxBytes, reason.get(), err), -1);
        // The whole reason is compared, with the native form of the path put in for %1.
        EXPECT_EQ(reason.Text(), c.reason.arg(QDir::toNativeSeparators(c.file)));
    }
}

// A file refused as too large is told the bound as it is, never a figure rounded to a unit:
// a file a byte past a bound of 256 MB and 22 bytes is no file "larger than 257 MB". A bound of
// whole megabytes or kilobytes is told in them. The files are sparse.
TEST(CoreFiles, TheBoundOfAFileTooLargeIsToldExactly) {
    // The bound is given in bytes, and the message uses MB or KB only when the bound is a whole
    // number of them.
    const QString root = testsupport::MakeTempDir(QStringLiteral("outside-bound"));
    struct Restore {
        ~Restore() { SetCurrentLanguage(KvLang::English); }
    } restore;
    struct Case { int32_t language; int64_t maxBytes; QString reason; };
    // (256 << 20) + 22 is 268435478: not a whole MB or KB, so it is told in bytes. 256 << 20 is
    // exactly 256 MB. (1 << 20) + 1024 is 1025 KB. 1025 is not a multiple of 1024, so it stays in
    // bytes.
    const Case cases[] = {
        {KvLang::English, (256LL << 20) + 22, QStringLiteral("%1 is not read: it is larger than 268435478 bytes.")},
        {KvLang::English, 256LL << 20, QStringLiteral("%1 is not read: it is larger than 256 MB.")},
        {KvLang::English, (1LL << 20) + 1024, QStringLiteral("%1 is not read: it is larger than 1025 KB.")},
        {KvLang::English, 1025, QStringLiteral("%1 is not read: it is larger than 1025 bytes.")},
        {KvLang::Dutch, (256LL << 20) + 22, QStringLiteral("%1 wordt niet gelezen: het is groter dan 268435478 bytes.")},
        {KvLang::German, (64LL << 20) + 1, QStringLiteral("%1 wird nicht gelesen: Die Datei ist gr\u00F6\u00DFer als 67108865 Byte.")},
        {KvLang::French, (2LL << 20) + 512, QStringLiteral("%1 n'est pas lu : il d\u00E9passe 2097664 octets.")},
        {KvLang::French, 2LL << 20, QStringLiteral("%1 n'est pas lu : il d\u00E9passe 2 Mo.")},
        {KvLang::Spanish, (256LL << 20) + 22, QStringLiteral("%1 no se lee: es mayor de 268435478 bytes.")},
        {KvLang::Italian, (256LL << 20) + 22, QStringLiteral("%1 non viene letto: \u00E8 pi\u00F9 grande di 268435478 byte.")},
        {KvLang::Danish, (256LL << 20) + 22, QStringLiteral("%1 l\u00E6ses ikke: den er st\u00F8rre end 268435478 byte.")},
        {KvLang::Swedish, (256LL << 20) + 22, QStringLiteral("%1 l\u00E4ses inte: den \u00E4r st\u00F6rre \u00E4n 268435478 byte.")},
    };
    const QString file = root + "/recorder.dat";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        Touch(file);
        // Each row reuses one file, sized sparse to one byte past its bound, so every row is
        // refused with OutOfRange.
        ASSERT_TRUE(QFile::resize(file, c.maxBytes + 1));
        SetCurrentLanguage(c.language);
        TStrWOut reason;
        int32_t err = KvErr::Ok;
        EXPECT_EQ(FileOpenOutside(StrW(file), c.maxBytes, reason.get(), err), -1);
        EXPECT_EQ(err, KvErr::OutOfRange);
        EXPECT_EQ(reason.Text(), c.reason.arg(QDir::toNativeSeparators(file)));
    }
}

// Names mix cases and folder depths, so masks, case folding and recursion can each be seen in the
// results.
TEST(CoreFiles, FindFilesMasksAndRecursion) {
    const QString root = testsupport::MakeTempDir(QStringLiteral("find"));
    for (const char *name : {"b.trk", "A.TRK", "c.png", "d.jpg", "e.txt", "noext",
                             "sub/f.trk", "sub/deeper/g.PNG"})
        Touch(root + '/' + name);
    // What is no regular file is never listed: every caller opens what it gets.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.png").constData(), 0644), 0);
    // The pipe and the device link both carry a .png name, yet no row lists them, while link.png,
    // a link to a regular file, is listed.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), root + "/device.png"));
    // A link to a regular file counts as a regular file and is listed by its own name.
    ASSERT_TRUE(QFile::link(root + "/c.png", root + "/link.png"));
    struct Case { const char *name; QString masks; bool recurse; QStringList expected; };
    const Case cases[] = {
        {"one mask ignores case", "*.trk", false, {"A.TRK", "b.trk"}},
        {"several masks", "*.bmp;*.tga;*.jpg;*.png", false, {"c.png", "d.jpg", "link.png"}},
        {"recursion", "*.trk", true, {"A.TRK", "b.trk", "sub/f.trk"}},
        {"all files, also without a dot", "*.*", false,
         {"A.TRK", "b.trk", "c.png", "d.jpg", "e.txt", "link.png", "noext"}},
        {"blanks around masks", " *.png ; *.txt ", true, {"c.png", "e.txt", "link.png", "sub/deeper/g.PNG"}},
        {"no mask finds nothing", ";", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        // Expected entries are full paths in the order written, so the order FindFiles returns is
        // checked as well.
        for (const QString &e : c.expected) expected << root + '/' + e;
        EXPECT_EQ(Find(root, c.masks, c.recurse), expected);
    }
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(Find(root + "/missing", "*.*", true).isEmpty());
}

// The temporary folder path must end in a slash and name an existing folder, since callers append
// names to it directly.
TEST(CoreFiles, TempDirAndFreeSpace) {
    TStrWOut temp;
    _GetTempDir(temp.get());
    EXPECT_TRUE(temp.Text().endsWith('/'));
    EXPECT_TRUE(QFileInfo(temp.Text()).isDir());
    int64_t freeBytes = -1, total = -1;
    int32_t err = -1;
    // A folder still to be created is measured on its nearest existing parent.
    DiskGetFreeSpace(StrW(temp.Text() + "not/yet/there"), freeBytes, &total, 0, err);
    // Total is above zero and free space lies between zero and total.
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_GT(total, 0);
    EXPECT_GE(freeBytes, 0);
    EXPECT_LE(freeBytes, total);
    // The total pointer is optional; passing nullptr still reports Ok.
    DiskGetFreeSpace(StrW(temp.Text()), freeBytes, nullptr, 0, err);
    EXPECT_EQ(err, KvErr::Ok);
}

// The wait callback receives the data pointer it was given and may set stop; here it counts its
// calls and never stops.
TEST(CoreFiles, RunAndWaitReturnsTheExitCode) {
    int32_t exitValue = -5, err = -1;
    int calls = 0;
    auto counting = [](void *data, bool &stop) { ++*static_cast<int *>(data); stop = false; };
    // The argument string is split the way a shell would: the quoted part reaches sh as one
    // argument, so exit 7 becomes the exit value.
    RunAndWait(StrW(QStringLiteral("/bin/sh")), StrW(QStringLiteral("-c \"sleep 0.2; exit 7\"")),
               StrW(QString()), nullptr, 0, counting, &calls, exitValue, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_EQ(exitValue, 7);
    // The program sleeps 0.2 s, long enough for the callback to run at least once.
    EXPECT_GT(calls, 0) << "the wait callback runs while the program does";

    const QString dir = testsupport::MakeTempDir(QStringLiteral("run"));
    // A bare program name is found on the search path, and the folder given becomes the working
    // folder, so pwd writes that folder into out.txt.
    RunAndWait(StrW(QStringLiteral("sh")), StrW(QStringLiteral("-c \"pwd > out.txt\"")),
               StrW(dir), nullptr, 0, nullptr, nullptr, exitValue, err);
    EXPECT_EQ(err, KvErr::Ok);
    // The folder is compared in canonical form, because pwd prints the resolved path and the
    // temporary path may pass through a link.
    EXPECT_EQ(Bytes(dir + "/out.txt").trimmed(), QFileInfo(dir).canonicalFilePath().toUtf8());
}

// A full path that does not exist, a name not found on the search path, and an empty name all
// fail, with exitValue set to -1.
TEST(CoreFiles, RunAndWaitOfAMissingProgramFailsAtOnce) {
    int32_t exitValue = 0, err = 0;
    int calls = 0;
    auto counting = [](void *data, bool &) { ++*static_cast<int *>(data); };
    for (const QString &program : {QStringLiteral("/no/such/program"),
                                   QStringLiteral("no-such-program-anywhere"), QString()}) {
        SCOPED_TRACE(program.toStdString());
        RunAndWait(StrW(program), StrW(QString()), StrW(QString()), nullptr, 0, counting, &calls,
                   exitValue, err);
        EXPECT_NE(err, KvErr::Ok);
        EXPECT_EQ(exitValue, -1);
    }
    // The callback never ran, so each failure happened before any waiting began.
    EXPECT_EQ(calls, 0);
}

// A callback that asks to stop on its first call ends the wait with Cancelled and exitValue -1,
// without waiting out the one-second sleep.
TEST(CoreFiles, RunAndWaitStopsWaitingWhenAsked) {
    int32_t exitValue = 0, err = 0;
    auto stopAtOnce = [](void *, bool &stop) { stop = true; };
    RunAndWait(StrW(QStringLiteral("/bin/sleep")), StrW(QStringLiteral("1")), StrW(QString()),
               nullptr, 0, stopAtOnce, nullptr, exitValue, err);
    EXPECT_EQ(err, KvErr::Cancelled);
    EXPECT_EQ(exitValue, -1);
}

// A wait that is stopped ends its program too: left running, it would go on working on files
// its caller has let go of, or outlive the caller. One that ignores the request to end is
// killed.
TEST(CoreFiles, AStoppedWaitEndsItsProgram) {
    // The second script ignores TERM, so ending it takes a stronger signal than the request.
    const struct {
        const char *name;
        const char *script;
    } cases[] = {{"ends when asked", "echo $$ > pid; exec sleep 60"},
                 {"ignores the request and is killed", "trap '' TERM; echo $$ > pid; exec sleep 60"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testsupport::MakeTempDir(QStringLiteral("run-stop"));
        // Stops once the program has written its number: it runs by then.
        auto stopOnceStarted = [](void *data, bool &stop) {
            // Stops only once the pid file has content, so the program is certainly running before
            // the wait is cancelled.
            stop = QFileInfo(*static_cast<const QString *>(data) + QStringLiteral("/pid")).size() > 0;
        };
        QString folder = dir;
        int32_t exitValue = 0, err = 0;
        // exec replaces the shell with sleep under the same process id, so the number in the pid
        // file is that of the process that has to end.
        RunAndWait(StrW(QStringLiteral("/bin/sh")), StrW(QStringLiteral("-c \"%1\"").arg(QLatin1String(c.script))),
                   StrW(dir), nullptr, 0, stopOnceStarted, &folder, exitValue, err);
        EXPECT_EQ(err, KvErr::Cancelled);
        // The pid file is read after RunAndWait has returned, so the program is expected to be
        // gone already.
        const pid_t pid = pid_t(Bytes(dir + "/pid").trimmed().toInt());
        ASSERT_GT(pid, 0);
        // kill with signal 0 only checks that the process is there; ESRCH means it was ended and
        // reaped, since a zombie would still answer.
        EXPECT_EQ(::kill(pid, 0), -1) << "the program still runs";
        EXPECT_EQ(errno, ESRCH);
    }
}

// The waiting side of AProgramWaitedOnEndsWithItsCaller: this program again, waiting on a
// program that notes in its folder that it was asked to end, until it is killed itself.
TEST(CoreFilesCaller, DISABLED_WaitsOnAProgram) {
    // The parent test passes the folder through the environment; without it this test only skips.
    const QString dir = qEnvironmentVariable("MARIVO_RUN_AND_WAIT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "runs only as the child process of AProgramWaitedOnEndsWithItsCaller";
    int32_t exitValue = 0, err = 0;
    // The shell notes its id, waits on a background sleep, and on TERM kills the sleep and writes
    // "asked" to the file ended, so the parent can tell the request reached it.
    RunAndWait(StrW(QStringLiteral("/bin/sh")),
               StrW(QStringLiteral("-c \"trap 'kill $!; echo asked > ended; exit 0' TERM; sleep 60 & echo $$ > pid; wait\"")),
               StrW(dir), nullptr, 0, nullptr, nullptr, exitValue, err);
}

// A caller that crashes or is killed never ends what it waits on (a stopped wait does): the
// program is asked to end all the same, so that the caller's next start knows it is not
// running on.
TEST(CoreFiles, AProgramWaitedOnEndsWithItsCaller) {
    // Spawns this test binary with a filter that runs only the waiting child, then kills that
    // child and checks what happened to the program it waited on.
    const QString dir = testsupport::MakeTempDir(QStringLiteral("run-caller"));
    QProcess caller;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARIVO_RUN_AND_WAIT_DIR"), dir);
    caller.setProcessEnvironment(env);
    testsupport::EndWithThisProcess(caller);
    // The filter together with the flag for disabled tests runs exactly the child test, which no
    // ordinary run includes.
    caller.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=CoreFilesCaller.DISABLED_WaitsOnAProgram"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(caller.waitForStarted(testsupport::PatientWaitMs));
    const QString pidFile = dir + QStringLiteral("/pid");
    QDeadlineTimer bound(testsupport::PatientWaitMs);
    // waitForFinished(50) serves as a short sleep that also notices an early exit of the caller;
    // the loop ends when the pid is written, the caller stops, or time runs out.
    while (QFileInfo(pidFile).size() == 0 && caller.state() == QProcess::Running && !bound.hasExpired())
        caller.waitForFinished(50);
    const pid_t program = pid_t(Bytes(pidFile).trimmed().toInt());
    ASSERT_GT(program, 0) << "the program runs";
    // SIGKILL cannot be caught, so the caller gets no chance to end the program itself.
    ASSERT_EQ(::kill(pid_t(caller.processId()), SIGKILL), 0);
    ASSERT_TRUE(caller.waitForFinished(testsupport::PatientWaitMs));
    const QString ended = dir + QStringLiteral("/ended");
    bound.setRemainingTime(testsupport::PatientWaitMs);
    // The shell makes the file before it writes the word: read until the word is there.
    while (Bytes(ended).trimmed().isEmpty() && !bound.hasExpired()) QThread::msleep(20);
    // "asked" shows the program received TERM even though its caller was killed.
    EXPECT_EQ(Bytes(ended).trimmed(), QByteArray("asked")) << "the program was asked to end with its caller";
    // If the program never noted the request, it is killed here so it does not outlive the test.
    if (!QFileInfo::exists(ended)) ::kill(program, SIGKILL);
}

// Each row clears the recorded URLs, so it checks only what its own call handed to the opener.
TEST(CoreShell, ExecuteDocumentGoesThroughTheOpener) {
    // Replaces the opener for this test only, so no browser or viewer is started.
    TRecordingOpener opener;
    const QString dir = testsupport::MakeTempDir(QStringLiteral("shell"));
    Touch(dir + "/my doc.pdf");
    struct Case { const char *name; QString text; int32_t err; QString url; };
    const Case cases[] = {
        {"web address", "https://example.org/a?b=1", KvErr::Ok, "https://example.org/a?b=1"},
        {"mail link", "mailto:someone@example.org", KvErr::Ok, "mailto:someone@example.org"},
        {"local document with blanks", dir + "/my doc.pdf", KvErr::Ok,
         QUrl::fromLocalFile(dir + "/my doc.pdf").toString()},
        {"empty text", "  ", KvErr::InvalidArgument, {}},
        {"missing document", dir + "/none.pdf", KvErr::NotFound, {}},
        {"other scheme", "javascript:alert(1)", KvErr::InvalidArgument, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opener.Urls.clear();
        int32_t err = -1;
        // Web and mail addresses pass through unchanged, a local file becomes a file URL even with
        // blanks in its name, and blank text, a missing file or another scheme reach the opener
        // not at all.
        ShlExecuteDocument(nullptr, StrW(c.text), 1, err);
        EXPECT_EQ(err, c.err);
        if (c.url.isEmpty())
            EXPECT_TRUE(opener.Urls.isEmpty());
        else
            EXPECT_EQ(opener.Urls, QList<QUrl>{QUrl(c.url)});
    }
    // With the recording opener refusing, the same call must report Failed rather than Ok.
    opener.Answer = false;
    int32_t err = 0;
    ShlExecuteDocument(nullptr, StrW(QStringLiteral("https://example.org")), 1, err);
    EXPECT_EQ(err, KvErr::Failed) << "a refusal by the desktop is not success";
}

// A program path starts a detached process; a document goes to the opener as a file URL.
TEST(CoreShell, ExecuteFileStartsProgramsAndOpensDocuments) {
    TRecordingOpener opener;
    const QString dir = testsupport::MakeTempDir(QStringLiteral("shellfile"));
    Touch(dir + "/notes.txt");
    int32_t err = -1;
    // The verb "open" with a program runs it detached, with the parameter string split into
    // arguments and the folder passed unchanged.
    ShlExecuteFile(nullptr, StrW(QStringLiteral("open")), StrW(QStringLiteral("/bin/sh")),
                   StrW(QStringLiteral("-c \"exit 0\"")), StrW(dir), 1, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_EQ(opener.Programs, QStringList{"/bin/sh"});
    // The quoted part stays one argument without its quotes: "-c" and "exit 0".
    EXPECT_EQ(opener.Arguments.value(0), (QStringList{"-c", "exit 0"}));
    EXPECT_EQ(opener.Folders, QStringList{dir});

    // An empty verb on a document opens it through the opener as a file URL.
    ShlExecuteFile(nullptr, StrW(QString()), StrW(dir + "/notes.txt"), StrW(QString()),
                   StrW(QString()), 1, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_EQ(opener.Urls, QList<QUrl>{QUrl::fromLocalFile(dir + "/notes.txt")});

    ShlExecuteFile(nullptr, StrW(QString()), StrW(dir + "/missing"), StrW(QString()),
                   StrW(QString()), 1, err);
    EXPECT_EQ(err, KvErr::NotFound);
    // The verb "print" gives NotImplemented, and neither it nor the missing file reaches the
    // opener.
    ShlExecuteFile(nullptr, StrW(QStringLiteral("print")), StrW(dir + "/notes.txt"),
                   StrW(QString()), StrW(QString()), 1, err);
    EXPECT_EQ(err, KvErr::NotImplemented);
    // One program and one URL were recorded over all five calls, so no failing call launched
    // anything.
    EXPECT_EQ(opener.Programs.size(), 1);
    EXPECT_EQ(opener.Urls.size(), 1);
}

// Each known number maps to the writable standard location; an unknown number returns false with
// an empty path.
TEST(CoreShell, SpecialFolders) {
    struct Case { const char *name; int32_t csidl; bool ok; QString path; };
    const Case cases[] = {
        {"documents", KvSpecialFolder::Documents, true,
         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)},
        {"common application data", KvSpecialFolder::CommonAppData, true,
         QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)},
        {"desktop", KvSpecialFolder::Desktop, true,
         QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)},
        {"unknown number", 9999, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStrWOut out;
        // The return value and the path are both compared, so a false result must also leave the
        // output empty.
        EXPECT_EQ(ShlGetSpecialFolderPath(c.csidl, out.get()), c.ok);
        EXPECT_EQ(out.Text(), c.path);
    }
}
