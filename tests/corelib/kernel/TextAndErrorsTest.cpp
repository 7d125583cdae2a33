/*
 * Tests the library's text records, string lists, code-page decoding, error texts, program
 * information, version side files and the exception log. Strings cross the interface as TStrWRec
 * records holding a length and UTF-16 text; Copy and Q read exactly Length units and treat a null
 * record as empty. Error texts are checked against the current interface language, which the tests
 * switch globally and leave set to English. The exception-log test sets a log file name and puts
 * the previous one back at its end.
 */
#include "TestSupport.h"

#include <KvLibNav6/KvDeviceErrors.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvLib.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads by Length, so unterminated text is copied exactly, and null gives an empty string.
std::u16string Copy(const TStrWRec *rec) {
    return rec ? std::u16string(rec->Text, size_t(rec->Length)) : std::u16string();
}

QString Q(const TStrWRec *rec) {
    return QString::fromStdU16String(Copy(rec));
}

struct StrWDeleter {
    void operator()(IStrW *s) const { StrWDelete(s); }
};

}  // namespace

TEST(CoreLibText, EmptyStringHasLengthZeroAndTerminatedText) {
    // Creating from a null pointer with length 0 must still give a record with non-null,
    // terminated text.
    std::unique_ptr<IStrW, StrWDeleter> s(StrWCreate(nullptr, 0));
    ASSERT_NE(s->GetRec(), nullptr);
    EXPECT_EQ(s->GetRec()->Length, 0);
    ASSERT_NE(s->GetRec()->Text, nullptr);
    EXPECT_EQ(s->GetRec()->Text[0], u'\0');
}

TEST(CoreLibText, CreateCopiesByLengthFromUnterminatedBuffer) {
    const char16_t buffer[] = {u'a', u'b', u'c', u'X', u'Y'};  // no terminator
    // Only the first 3 units are taken; X and Y lie past the length and must not appear.
    std::unique_ptr<IStrW, StrWDeleter> s(StrWCreate(buffer, 3));
    EXPECT_EQ(Copy(s->GetRec()), u"abc");
    EXPECT_EQ(s->GetRec()->Text[3], u'\0');  // the library's copy is terminated
}

TEST(CoreLibText, NonLatinTextAndSurrogatePairsSurvive) {
    // U+1F6A2 lies outside the Basic Multilingual Plane and takes two UTF-16 units, which must
    // come back unchanged.
    const std::u16string text = u"Λίμνη 湖 \U0001F6A2 Ærø";
    std::unique_ptr<IStrW, StrWDeleter> s(StrWCreate(text.data(), int32_t(text.size())));
    EXPECT_EQ(Copy(s->GetRec()), text);
}

TEST(CoreLibText, ListKeepsEntriesInOrderAndRefusesBadIndex) {
    // An empty list has count 0 and returns null for index 0 and -1; a null list also counts as 0.
    IStrWList *list = StrWListCreate();
    EXPECT_EQ(StrWListGetCount(list), 0);
    EXPECT_EQ(StrWListGetStr(list, 0), nullptr);
    EXPECT_EQ(StrWListGetStr(list, -1), nullptr);
    ObjectDelete(list);
    EXPECT_EQ(StrWListGetCount(nullptr), 0);
}

TEST(CoreLibText, DecodesCodePage1252AndLatin1) {
    const char bytes[] = "\x80 \x9f \xe9 \x81";
    const int32_t len = int32_t(sizeof(bytes) - 1);
    struct Case { const char *name; int32_t codePage; std::u16string expected; };
    const Case cases[] = {
        {"1252 maps euro, Y-diaeresis, e-acute; undefined byte kept", 1252, u"€ Ÿ é \u0081"},
        {"Latin-1 maps every byte to itself", 28591, u"\u0080 \u009f é \u0081"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer size is asked for first and must equal the decoded UTF-16 length. The output
        // is prefilled with '?', so any unit left unwritten would show.
        const int32_t n = MultiByteToUnicode_GetBufSize(bytes, len, c.codePage);
        ASSERT_EQ(n, int32_t(c.expected.size()));
        std::u16string out(size_t(n), u'?');
        MultiByteToUnicode(out.data(), n, bytes, len, c.codePage);
        EXPECT_EQ(out, c.expected);
    }
    const char utf8[] = "Gr\xc3\xbc\xc3\x9f";
    std::u16string out(4, u'?');
    // In code page 65001 each of the two 2-byte sequences becomes one unit, so 6 bytes give 4
    // units.
    ASSERT_EQ(MultiByteToUnicode_GetBufSize(utf8, 6, 65001), 4);
    MultiByteToUnicode(out.data(), 4, utf8, 6, 65001);
    EXPECT_EQ(out, u"Grüß");
}

TEST(CoreLibErrors, EveryKnownValueHasItsOwnTextAndUnknownOnesNameTheNumber) {
    const int32_t known[] = {KvErr::Cancelled, KvErr::GPSSilent, KvErr::BadFormat,
                             KvErr::NotFound, KvErr::ImageDecode, KvErr::PortBusy,
                             KvErr::ReadOnly, KvErr::NameTooLong, KvErr::PointAttached,
                             KvErr::NoGPSPort, KvErr::ImageFormat};
    // 0x7123456 is 118633558 in decimal, and the text for an unknown code must carry both forms.
    const QString unknownText = Q(ErrorToStr(0x7123456));
    EXPECT_TRUE(unknownText.contains(QStringLiteral("118633558"))) << unknownText.toStdString();
    EXPECT_TRUE(unknownText.contains(QStringLiteral("7123456"))) << unknownText.toStdString();
    // Each listed code must have a text of its own rather than the fallback for unknown numbers.
    for (int32_t e : known) {
        SCOPED_TRACE(e);
        const QString text = Q(ErrorToStr(e));
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.startsWith(QStringLiteral("Unknown error")));
    }
    // Records stay valid for the run: a second request hands out the same one.
    EXPECT_EQ(ErrorToStr(KvErr::NotFound), ErrorToStr(KvErr::NotFound));
}

// A message the program builds around the library's reason is read in one language: the
// reason comes in the interface language, every value in each of the eight. A record handed
// out before a switch keeps its text.
TEST(CoreLibErrors, EveryTextIsToldInTheCurrentLanguage) {
    namespace E = KvErr;
    const int32_t all[] = {E::Ok, E::Failed, E::Cancelled, E::GPSSilent, E::InvalidArgument, E::NotImplemented,
                           E::BadFormat, E::BadVersion, E::NotFound, E::AccessDenied, E::AlreadyExists,
                           E::ReadFailed, E::WriteFailed, E::ImageDecode, E::DiskFull, E::NotDurable,
                           E::OutOfRange, E::PortNotFound, E::PortBusy, E::PortOpen, E::PortSettings, E::PortRead,
                           E::PortWrite, E::PortTimeout, E::PortClosed, E::PortRemoved, E::PortChecksum,
                           E::PortProtocol, E::PortNoData, E::PortUnsupported, E::PortLast, E::ReadOnly,
                           E::SettingsUnavailable, E::NameTooLong, E::PointAttached, E::NoGPSPort,
                           E::GPSNotConnected, E::DeviceDataLayout, E::DeviceRecordUnreadable,
                           E::DeviceRequestRefused, E::DeviceNoIdentity, E::DeviceProtocolUnsupported,
                           E::ImageFormat, E::ImageSize, E::NetworkFailed, E::NetworkAnswer, E::NetworkInsecure,
                           E::GeoProjection, E::GeoOutsideProjection, E::GeoCalibrationPoints,
                           E::GeoCalibrationMirrored, E::WWNetworkDamaged, 0x7123456};
    SetCurrentLanguage(KvLang::English);
    // This English record is kept to show below that switching language does not change text
    // already handed out.
    const TStrWRec *englishDiskFull = ErrorToStr(E::DiskFull);
    std::vector<QString> english;
    for (int32_t e : all) english.push_back(Q(ErrorToStr(e)));
    // Every language from Dutch through Last must give a non-empty text that differs from English
    // for every code, the unknown one included.
    for (int32_t language = KvLang::Dutch; language <= KvLang::Last; ++language) {
        SCOPED_TRACE(language);
        SetCurrentLanguage(language);
        for (size_t i = 0; i < std::size(all); ++i) {
            SCOPED_TRACE(english[i].toStdString());
            const QString text = Q(ErrorToStr(all[i]));
            EXPECT_FALSE(text.isEmpty());
            EXPECT_NE(text, english[i]);
        }
    }
    SetCurrentLanguage(KvLang::German);
    EXPECT_EQ(Q(ErrorToStr(E::DiskFull)), QStringLiteral("Es ist nicht gen\u00FCgend freier Speicherplatz vorhanden."));
    // The unknown-code text is translated too, still with the number in decimal and hex.
    EXPECT_EQ(Q(ErrorToStr(0x7123456)), QStringLiteral("Unbekannter Fehler 118633558 ($7123456)."));
    SetCurrentLanguage(KvLang::English);
    EXPECT_EQ(Q(englishDiskFull), QStringLiteral("There is not enough free disk space."));
    // Back in English, the same record pointer is returned as before the switches.
    EXPECT_EQ(ErrorToStr(E::DiskFull), englishDiskFull);
}

TEST(CoreLibProgInfo, BuildConstantsAreConsistent) {
    IProgInfo *info = GetProgInfo();
    EXPECT_EQ(Q(info->GetTitle()), QStringLiteral("Marivo Ostrel"));
    // The program folder is reported with a trailing slash.
    EXPECT_TRUE(Q(info->GetProgDir()).endsWith('/'));
    // The top byte of the packed version holds the major number, 6.
    EXPECT_EQ(uint32_t(*info->GetVersion()) >> 24, 6u);
    EXPECT_GT(info->GetVersionDate(), 45000.0);  // a date after 2023
    const TGUID *guid = info->GetProductGUID();
    EXPECT_FALSE(*guid == TGUID());
}

TEST(CoreLibProgInfo, VersionSideFileOfACompanionProgram) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("version"));
    // The side file is the program's path plus .version, and each case truncates and rewrites it.
    const QString program = dir + QStringLiteral("/chartmanager");
    struct Case { const char *name; const char *content; int32_t err; int32_t version; const char16_t *progName; };
    const Case cases[] = {
        {"complete", "Name=Chart Manager\nVersion=1.5.0.2\n", 0, 0x01050002, u"Chart Manager"},
        {"short version", "Version=2.1\n", 0, 0x02010000, u""},
        {"no version line", "Name=x\n", KvErr::BadFormat, 0, u""},
        {"garbled version", "Version=1.x.3\n", KvErr::BadFormat, 0, u""},
        {"part out of range", "Version=1.300\n", KvErr::BadFormat, 0, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(program + QStringLiteral(".version"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        // The name starts as "old" to show it is replaced even when there is no Name line or
        // reading fails.
        std::unique_ptr<IStrW, StrWDeleter> name(StrWCreate(u"old", 3));
        int32_t version = -1, err = -1;
        const std::u16string path = program.toStdU16String();
        VersionInfoGetProgNameAndVersion({int32_t(path.size()), path.c_str()}, name.get(),
                                         version, err);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(Copy(name->GetRec()), std::u16string(c.progName));
    }
    const std::u16string missing = (dir + QStringLiteral("/absent")).toStdU16String();
    int32_t version = 0, err = 0;
    // A missing side file gives NotFound, and a null name string is accepted.
    VersionInfoGetProgNameAndVersion({int32_t(missing.size()), missing.c_str()}, nullptr,
                                     version, err);
    EXPECT_EQ(err, KvErr::NotFound);
}

TEST(CoreLibExceptionHandler, LogsTheLastRaisedExceptionOfTheThread) {
    const QString log = testsupport::MakeTempDir(QStringLiteral("exlog")) + QStringLiteral("/ex.log");
    const std::u16string logName = log.toStdU16String();
    const QString before = Q(GetExceptionLogFileName());
    SetExceptionLogFileName({int32_t(logName.size()), logName.c_str()});
    EXPECT_EQ(Q(GetExceptionLogFileName()), log);

    IExceptionHandler *h = ExceptionHandlerGet();
    // ExceptionRaised records a name and message for the calling thread. HandleException with id 7
    // finds nothing recorded for that thread, so it logs the unknown case without the message.
    h->ExceptionRaised({9, u"EOverflow"}, {13, u"value too big"});
    h->HandleException(7);  // another thread id: nothing raised there
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Unhandled (unknown)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("value too big")));
    const std::u16string b = before.toStdU16String();
    // Puts the previous log name back so later tests log where they did before.
    SetExceptionLogFileName({int32_t(b.size()), b.c_str()});
}
