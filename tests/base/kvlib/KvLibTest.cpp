/*
 * Exercises the library's wrappers: error codes raised as exceptions and turned into text, the
 * parsing of JPEG error numbers, deletion that nils its variable, string records passed across the
 * library boundary, exceptions thrown from Qt slots that end up in the exception log, program and
 * file version information, and number formatting under a decimal-comma locale. TRecorded counts
 * releases and checks what the holding variable held at that moment, and TLogFile points the log
 * at a fresh file for one test and puts the old name back afterwards. The locale test builds a
 * locale with localedef and runs DISABLED_Child in a child process, which answers with lines sent
 * through TellParent.
 */
#include "TestSupport.h"

#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptionLog.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvFileVersionInfo.h"
#include "base/kvlib/KvLib.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/kvlib/KvStrings.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Records, at its release, whether the variable that held it was already nil.
class TRecorded : public NavObject {
public:
    // The counter is held by reference, so it must outlive the object; with a null holder the
    // destructor does no nil check.
    TRecorded(int &deletes, NavObject *const *holder = nullptr)
        : FDeletes(deletes), FHolder(holder) {}
    ~TRecorded() override {
        ++FDeletes;
        // This is true only if ObjectDeleteAndNil clears the variable before it deletes the
        // object.
        if (FHolder) HolderWasNil = (*FHolder == nullptr);
    }
    // There is one flag for all instances, so it keeps the result of the last release that had a
    // holder, even one from an earlier test.
    static inline bool HolderWasNil = false;

private:
    int &FDeletes;
    NavObject *const *FHolder;
};

QString ReadFile(const QString &name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Points the library's exception log at a fresh file for one test.
class TLogFile {
public:
    // The previous log name is saved before the switch so the destructor can restore it; each
    // instance gets its own temporary directory, so Text shows only what this test logged.
    TLogFile()
        : FBefore(GetExceptionLogFile()),
          FName(testsupport::MakeTempDir(QStringLiteral("log")) + QStringLiteral("/ex.log")) {
        SetExceptionLogFile(FName);
    }
    ~TLogFile() { SetExceptionLogFile(FBefore); }
    QString Text() const { return ReadFile(FName); }

private:
    QString FBefore;
    QString FName;
};

// This is a plain struct that does not derive from Exception, so throwing it takes the reporter
// down its path for foreign types.
struct TNotAnException {
    int Code = 3;
};

}  // namespace

// The message is added in parentheses after the error text; with code zero nothing is raised,
// whatever the message.
TEST(KvErrors, RaiseIfError) {
    const QString notFound = ErrorToStrA(KvErr::NotFound);
    struct Case { const char *name; int32_t error; QString message; bool raises; QString text; };
    const Case cases[] = {
        {"zero never raises", 0, QStringLiteral("Saving"), false, {}},
        {"zero with empty message", 0, {}, false, {}},
        {"empty message gives the error text alone", KvErr::NotFound, {}, true, notFound},
        {"message in parentheses", KvErr::NotFound, QStringLiteral("Saving"), true,
         notFound + QStringLiteral(" (Saving)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RaiseIfError(c.error, c.message);
            EXPECT_FALSE(c.raises);
        } catch (const Exception &e) {
            EXPECT_TRUE(c.raises);
            EXPECT_EQ(e.Message(), c.text);
        }
    }
    // 0x7FFF1234 is 2147422772 in decimal, so the text for a code with no known name must contain
    // its decimal value.
    EXPECT_TRUE(ErrorToStrA(0x7FFF1234).contains(QStringLiteral("2147422772")));
}

TEST(KvErrors, ParseJpegErrorNumber) {
    struct Case { const char *message; bool ok; int number; };
    const Case cases[] = {
        {"JPEG error #42", true, 42},
        {"JPEG error #0", true, 0},
        {"JPEG error #-7", true, -7},
        {"JPEG error #-1", false, 0},
        {"JPEG error #x", false, 0},
        {"JPEG error #", false, 0},
        {"JPEG error #4a", false, 0},
        {"error #4", false, 0},
        {"jpeg error #4", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // n starts at 12345 so that a failed parse can be shown to have left it alone.
        int n = 12345;
        EXPECT_EQ(ParseJpegErrorNumber(QString::fromUtf8(c.message), n), c.ok);
        EXPECT_EQ(n, c.ok ? c.number : 12345);  // untouched on failure
    }
}

TEST(KvLib, ObjectDeleteAndNil) {
    NavObject *none = nullptr;
    ObjectDeleteAndNil(none);  // nil: nothing happens
    EXPECT_EQ(none, nullptr);

    int deletes = 0;
    NavObject *obj = nullptr;
    // obj is assigned after construction so that the record holds the address of this very
    // variable and sees it at release.
    obj = new TRecorded(deletes, &obj);
    ObjectDeleteAndNil(obj);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(deletes, 1);
    // Whatever the release does, it can no longer reach the object through the variable.
    EXPECT_TRUE(TRecorded::HolderWasNil);

    {
        // TNavPtr releases at the end of the scope, which raises the counter from 1 to 2.
        TNavPtr<NavObject> held(new TRecorded(deletes));
    }
    EXPECT_EQ(deletes, 2);
}

TEST(KvStrings, TextKeepsEveryCharacterAcrossTheBoundary) {
    const QString text = QStringLiteral("Λίμνη 湖 ") + QString::fromUcs4(U"\U0001F6A2") +
                         QStringLiteral(" Ærø");
    TStrWRec rec;
    WideToStrW(text, rec);
    // U+1F6A2 lies above U+FFFF and is stored as a surrogate pair, so Length counts UTF-16 units,
    // not characters.
    EXPECT_EQ(rec.Length, text.size());  // UTF-16 units: the pair counts twice

    IStrW *s = StrWCreateFromStr(text);
    EXPECT_EQ(StrWToWide(s), text);
    StrWDeleteIfAssigned(s);
    StrWDeleteIfAssigned(nullptr);

    TStrWRec empty;
    WideToStrW(QString(), empty);
    EXPECT_EQ(empty.Length, 0);
    // An empty QString still yields a non-null buffer that holds just the terminator.
    ASSERT_NE(empty.Text, nullptr);
    EXPECT_EQ(empty.Text[0], u'\0');
}

TEST(KvStrings, LeadingByteOrderMarkCharactersAreText) {
    // A name may start with U+FEFF or U+FFFE; neither is a byte-order mark here.
    for (const QString &text : {QString(QChar(0xFEFF)) + QStringLiteral("Buoy"),
                               QString(QChar(0xFFFE)) + QStringLiteral("ab")}) {
        IStrW *s = StrWCreateFromStr(text);
        EXPECT_EQ(StrWToWide(s), text);
        StrWDeleteIfAssigned(s);
    }
}

TEST(KvStrings, StrWToWideCopiesByLengthOnly) {
    // The array has no terminator; with Length 4 only "Lock" is read, and the two '!' are never
    // reached.
    const char16_t unterminated[] = {u'L', u'o', u'c', u'k', u'!', u'!'};
    TStrWRec rec{4, unterminated};
    EXPECT_EQ(StrWToWide(&rec), QStringLiteral("Lock"));
    // The cast picks the record overload; a null record gives an empty string.
    EXPECT_EQ(StrWToWide(static_cast<const TStrWRec *>(nullptr)), QString());
}

TEST(KvStrings, StrWListToStringsClearsTheTargetFirst) {
    QStringList target{QStringLiteral("stale"), QStringLiteral("entries")};
    TStrWListOut list;
    StrWListToStrings(list.get(), target);
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(StrWListCount(list.get()), 0);
    // An index past the end of an empty list gives an empty string.
    EXPECT_EQ(StrWListGetStrA(list.get(), 0), QString());
}

TEST(KvExceptions, ExceptionInASlotLandsInTheLogWithClassAndMessage) {
    TLogFile log;
    testsupport::TExpectReports reports;
    QPushButton button(QStringLiteral("Go"));
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw EConvertError(QStringLiteral("'5,2x' is not a number")); });
    // The button is shown before QTest::mouseClick sends the click, so the thrown exception leaves
    // the clicked signal and reaches the program's reporting.
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);

    ASSERT_EQ(reports.Count(), 1);
    EXPECT_EQ(reports.ClassName(0), QStringLiteral("EConvertError"));
    EXPECT_EQ(reports.Message(0), QStringLiteral("'5,2x' is not a number"));
    const QString text = log.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("EConvertError"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'5,2x' is not a number"))) << text.toStdString();
}

TEST(KvExceptions, ANonExceptionObjectIsReportedWithItsTypeAndNoMessage) {
    TLogFile log;
    testsupport::TExpectReports reports;
    QObject target;
    QObject::connect(&target, &QObject::objectNameChanged, [] { throw TNotAnException(); });
    // The zero-delay single shot makes the throw happen from the event loop, so qWaitFor spins
    // until a report arrives.
    QTimer::singleShot(0, &target, [&] { target.setObjectName(QStringLiteral("x")); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports.Count() > 0; }, testsupport::PatientWaitMs));

    ASSERT_EQ(reports.Count(), 1);
    // The test only asks that the reported name contain the type name.
    EXPECT_TRUE(reports.ClassName(0).contains(QStringLiteral("TNotAnException")));
    EXPECT_TRUE(reports.Message(0).isEmpty());
    EXPECT_TRUE(log.Text().contains(QStringLiteral("TNotAnException")));
}

TEST(KvProgInfo, WrappersReadTheLibrarysProgramInformation) {
    EXPECT_EQ(ProgInfoGetTitle(), QStringLiteral("Marivo Ostrel"));
    EXPECT_TRUE(ProgInfoGetProgDir().endsWith('/'));
    // The top byte of the version number holds the major version, here 6.
    EXPECT_EQ(uint32_t(ProgInfoGetVersion()) >> 24, 6u);
    // The product GUID must not be the all-default TGUID.
    EXPECT_FALSE(ProgInfoGetProductGUID() == TGUID());
}

TEST(KvFileVersionInfo, NameIsEmptiedWhenTheProgramIsMissing) {
    QString name = QStringLiteral("stale");
    int32_t version = 0, err = 0;
    // A name in a fresh, empty temporary directory is sure not to exist.
    VersionInfoGetProgNameAndVersionA(testsupport::MakeTempDir(QStringLiteral("v")) +
                                          QStringLiteral("/none"),
                                      name, version, err);
    EXPECT_EQ(err, KvErr::NotFound);
    EXPECT_TRUE(name.isEmpty());
}

// A skipper whose desktop writes numbers with a decimal comma (Dutch, German, French): the
// C library's numbers keep their point, the texts the program shows keep the comma.
TEST(KvLibLocale, ADecimalCommaLocaleLeavesTheCLibrarysNumbersAlone) {
    const QString dir = testsupport::MakeTempDir(QStringLiteral("locale"));
    QProcess localedef;
    // This builds nl_NL into the temporary directory; LOCPATH then points the child there, so the
    // host does not need that locale installed.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("nl_NL"), QStringLiteral("-f"),
                                                  QStringLiteral("UTF-8"), dir + QStringLiteral("/nl_NL.UTF-8")});
    ASSERT_TRUE(localedef.waitForFinished(testsupport::PatientWaitMs));
    ASSERT_EQ(localedef.exitCode(), 0) << localedef.readAllStandardError().constData();
    testsupport::TChildProcess child(QStringLiteral("KvLibLocale.DISABLED_Child"),
                                     {{QStringLiteral("LOCPATH"), dir}, {QStringLiteral("LC_ALL"), QStringLiteral("nl_NL.UTF-8")}});
    EXPECT_TRUE(child.WaitForLine("shown 52,5")) << child.Output().constData();
    EXPECT_TRUE(child.WaitForLine("printf 52.5 strtod 52.25")) << child.Output().constData();
}

TEST(KvLibLocale, DISABLED_Child) {
    char buf[32];
    // snprintf formats with the C library's numeric locale; the parent expects "52.5", a point,
    // even though LC_ALL names a comma locale.
    std::snprintf(buf, sizeof buf, "%.1f", 52.5);
    // QLocale::system follows the desktop locale, so this gives "52,5".
    const QByteArray shown = "shown " + QLocale::system().toString(52.5, 'f', 1).toUtf8();
    testsupport::TellParent(shown.constData());
    // strtod parses "52.25" with a point only when the C library's numeric locale still uses one.
    const QByteArray c = QByteArray("printf ") + buf + " strtod " + QByteArray::number(std::strtod("52.25", nullptr));
    testsupport::TellParent(c.constData());
}
