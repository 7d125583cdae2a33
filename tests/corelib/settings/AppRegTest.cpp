// The settings registry: typed values, names, keys, roots and the stored language, each
// test on a store of its own in a fresh configuration folder.
#include "TestSupport.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvLib.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// R borrows the string's storage instead of copying it: the record points into s, so s must
// outlive every use of the record. A temporary such as R(u"x") in a call stays valid because the
// temporary lives until the end of that full expression.
TStrWRec R(const std::u16string &s) {
    return {int32_t(s.size()), s.c_str()};
}

// Builds the name argument that the registry's value calls take, by way of R, so the same lifetime
// rule for the string applies.
ValueName N(const std::u16string &s) {
    return ValueName(R(s));
}

// Lets std::unique_ptr release library lists and texts through ObjectDelete instead of delete. The
// objects are then freed when a scope ends, also when an ASSERT returns early from a test.
struct NavDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};

// Copies the text's current record into a QString. It reads exactly Length UTF-16 units, so the
// text needs no terminator.
QString Text(IStrW *s) {
    const TStrWRec *r = s->GetRec();
    return QString::fromUtf16(r->Text, r->Length);
}

// Copies the entries in index order, so the order checks in the tests compare against the
// registry's own enumeration order.
QStringList Names(IStrWList *list) {
    QStringList names;
    for (int i = 0; i < StrWListGetCount(list); ++i) {
        const TStrWRec *r = StrWListGetStr(list, i);
        names << QString::fromUtf16(r->Text, r->Length);
    }
    return names;
}

// err receives whatever GetValueNames reported. The list's contents are returned even when err is
// not zero, and the tests expect them to be empty then.
QStringList ValueNames(int32_t root, const std::u16string &key, int32_t &err) {
    std::unique_ptr<IStrWList, NavDeleter> list(StrWListCreate());
    GetAppReg()->GetValueNames(root, R(key), list.get(), err);
    return Names(list.get());
}

// Works like ValueNames, but fills the list with the names of the subkeys.
QStringList KeyNames(int32_t root, const std::u16string &key, int32_t &err) {
    std::unique_ptr<IStrWList, NavDeleter> list(StrWListCreate());
    GetAppReg()->GetKeyNames(root, R(key), list.get(), err);
    return Names(list.get());
}

// out starts as "previous" so that a caller can tell a read that empties the text from one that
// leaves it alone. The missing-value test expects QString() here, not "previous".
QString ReadString(int32_t root, const std::u16string &key, const std::u16string &name,
                   int32_t &err) {
    std::unique_ptr<IStrW, NavDeleter> out(StrWCreate(u"previous", 8));
    GetAppReg()->ReadString(root, R(key), N(name), out.get(), err);
    return Text(out.get());
}

// Only D1 varies between calls, so two results are equal exactly when their d1 matches. The tests
// use d1 as a tag to tell GUIDs apart.
TGUID MakeGuid(uint32_t d1) {
    TGUID g;
    g.D1 = d1;
    g.D2 = 0xBEEF;
    g.D3 = 0x0102;
    for (int i = 0; i < 8; ++i) g.D4[i] = uint8_t(0xF0 + i);
    return g;
}

// These are globals because the language callback is a plain function pointer with no context
// argument. SetUp resets the answer and the call count before each first Start, but not the
// preselection.
int32_t ChoiceAnswer = KvLang::Dutch;
int ChoiceCalls = 0;
int32_t ChoicePreselection = 0;

// Answers the language question that InitApplication asks. It counts the call, keeps the language
// it was offered as preselected, and replies with ChoiceAnswer. An answer of 0 marks the choice
// cancelled and leaves *language as it was.
void AnswerLanguage(int32_t *language, bool *cancelled) {
    ++ChoiceCalls;
    ChoicePreselection = *language;
    if (ChoiceAnswer == 0) {
        *cancelled = true;
        return;
    }
    *language = ChoiceAnswer;
    *cancelled = false;
}

// Each test gets a fresh temporary folder, a configuration folder inside it, and an installation
// settings path that no test has created. Start then opens a new store, so every test begins with
// a first run.
class AppReg : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is saved before anything changes, so TearDown can put it back.
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        FDir = testsupport::MakeTempDir(QStringLiteral("appreg"));
        UseConfig(FDir + QStringLiteral("/config"));
        // The installation settings point at a file inside the temporary folder that does not
        // exist, so root 0 starts out empty. InstallationRootIsReadOnly expects NotFound there at
        // first.
        qputenv("MARIVO_INSTALLATION_SETTINGS", (FDir + "/no-installation.db").toLocal8Bit());
        // Resetting the answer matters because a test that set 0 would otherwise make the next
        // test's SetUp fail at Start.
        ChoiceAnswer = KvLang::Dutch;
        ChoiceCalls = 0;
        // An ASSERT in SetUp keeps the test body from running when the store cannot be opened.
        ASSERT_TRUE(Start());
    }

    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        qunsetenv("MARIVO_INSTALLATION_SETTINGS");
        // Puts back the process-wide language that several tests change.
        SetCurrentLanguage(KvLang::English);
    }

    // Only the environment changes here. The store moves only at the next Start.
    static void UseConfig(const QString &dir) { qputenv("XDG_CONFIG_HOME", dir.toLocal8Bit()); }

    // Opens (again) the store of the current configuration folder, as a program start does.
    static bool Start(const std::u16string &subPath = u"Marivo\\Ostrel") {
        // Every call passes the same product GUID and the same fixed arguments, so repeated calls
        // reopen one store. Only subPath varies, and UserFile shows that each "\"-separated part
        // of the default becomes a folder level under the configuration folder.
        const TGUID product = MakeGuid(0x5C3A9E41);
        // The callback goes in as AnswerLanguage, and the result of Start is InitApplication's
        // success. LanguageIsAskedOnceAndStored shows that a cancelled choice makes it false.
        return InitApplication(239, 0, &product, R(subPath), 21, 3, 2024, 2024, 3, 21,
                               AnswerLanguage, nullptr, nullptr, nullptr, R(u"Test"), 9);
    }

    // Gives the store's path under FDir/config with the default sub-path. It names this test's
    // file only while XDG_CONFIG_HOME still points there; the installation test uses it just
    // before moving the folder.
    QString UserFile() const {
        return FDir + QStringLiteral("/config/Korvane/Marivo/Ostrel/Settings.db");
    }

    QString FDir;
    QByteArray FOldConfig;
};

// Pairs a writer with a checker for one stored type. name labels the SCOPED_TRACE when a check
// fails.
struct TypeCase {
    const char *name;
    std::function<void(IAppReg *, const ValueName &, int32_t &)> write;
    // Checks what the reader of the written type returns.
    std::function<void(IAppReg *, const ValueName &)> check;
};

// key, bytes128 and text are static, so the records that R builds inside the lambdas point into
// storage that outlives every call. For the same reason the lambdas need no captures.
std::vector<TypeCase> TypeCases() {
    static const std::u16string key = u"Types\\Sub";
    // The bytes follow a pattern rather than being all equal, so a change in any byte or in their
    // order shows. char(i * 7 + 3) gives 3, 10, 17, … and wraps modulo 256: for i = 127 it is 892,
    // which wraps to 124.
    static const QByteArray bytes128 = [] {
        QByteArray b(128, '\0');
        for (int i = 0; i < 128; ++i) b[i] = char(i * 7 + 3);
        return b;
    }();
    // The text mixes characters from several scripts, one character outside the BMP that takes a
    // UTF-16 surrogate pair, a backslash and quotes. A round trip therefore checks pairs and
    // checks that "\" inside a value is plain data.
    static const std::u16string text = u"Λίμνη 湖 \U0001F6A2 Ærø \\ \"quoted\"";
    return {
        {"Boolean true", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteBool(1, R(key), n, true, e); },
         [](IAppReg *r, const ValueName &n) {
             // e starts at -1, so EXPECT_EQ(e, 0) proves that the reader set it.
             int32_t e = -1;
             EXPECT_TRUE(r->ReadBool(1, R(key), n, e));
             EXPECT_EQ(e, 0);
             // The Def reader gets the opposite default, so returning the default instead of the
             // stored value would fail.
             EXPECT_TRUE(r->ReadBoolDef(1, R(key), n, false));
         }},
        {"Boolean false", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteBool(1, R(key), n, false, e); },
         [](IAppReg *r, const ValueName &n) {
             // Same pattern as the true case, with the default flipped to true.
             int32_t e = -1;
             EXPECT_FALSE(r->ReadBool(1, R(key), n, e));
             EXPECT_EQ(e, 0);
             EXPECT_FALSE(r->ReadBoolDef(1, R(key), n, true));
         }},
        {"Integer minimum", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteInteger(1, R(key), n, INT32_MIN, e); },
         [](IAppReg *r, const ValueName &n) {
             int32_t e = -1;
             EXPECT_EQ(r->ReadInteger(1, R(key), n, e), INT32_MIN);
             EXPECT_EQ(e, 0);
             // A default of 5 would show if the stored minimum were taken as missing.
             EXPECT_EQ(r->ReadIntegerDef(1, R(key), n, 5), INT32_MIN);
         }},
        {"Integer maximum", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteInteger(1, R(key), n, INT32_MAX, e); },
         [](IAppReg *r, const ValueName &n) { EXPECT_EQ(r->ReadIntegerDef(1, R(key), n, 5), INT32_MAX); }},
        {"Single keeps single precision", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteSingle(1, R(key), n, 0.1f, e); },
         [](IAppReg *r, const ValueName &n) { EXPECT_EQ(r->ReadSingleDef(1, R(key), n, 7.0f), 0.1f); }},
        {"Double", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteDouble(1, R(key), n, 1.0 / 3.0, e); },
         [](IAppReg *r, const ValueName &n) {
             int32_t e = -1;
             // 1.0 / 3.0 has no short decimal form, so exact equality shows that the full double
             // comes back and is not rounded through text.
             EXPECT_EQ(r->ReadDouble(1, R(key), n, e), 1.0 / 3.0);
             EXPECT_EQ(e, 0);
             EXPECT_EQ(r->ReadDoubleDef(1, R(key), n, 2.0), 1.0 / 3.0);
         }},
        {"Double extremes", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteDouble(1, R(key), n, -1e308, e); },
         [](IAppReg *r, const ValueName &n) { EXPECT_EQ(r->ReadDoubleDef(1, R(key), n, 2.0), -1e308); }},
        {"date-time", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteDateTime(1, R(key), n, 45372.5625, e); },
         [](IAppReg *r, const ValueName &n) { EXPECT_EQ(r->ReadDateTimeDef(1, R(key), n, 1.0), 45372.5625); }},
        {"GUID", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteGUID(1, R(key), n, MakeGuid(0x89ABCDEF), e); },
         [](IAppReg *r, const ValueName &n) {
             // out is filled by the plain reader, and e starts at -1 so the check proves ReadGUID
             // set it.
             TGUID out;
             int32_t e = -1;
             r->ReadGUID(1, R(key), n, out, e);
             EXPECT_EQ(e, 0);
             EXPECT_TRUE(out == MakeGuid(0x89ABCDEF));
             // def starts as tag 1 and is also passed as out, so the stored GUID must replace it.
             TGUID def = MakeGuid(1);
             r->ReadGUIDDef(1, R(key), n, def, def);  // def and out one record
             EXPECT_TRUE(def == MakeGuid(0x89ABCDEF));
         }},
        {"binary of 0 bytes", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteBinary(1, R(key), n, nullptr, 0, e); },
         [](IAppReg *r, const ValueName &n) {
             int32_t e = -1;
             // The 'x' shows that a failing read writes nothing into the buffer.
             char buffer[1] = {'x'};
             // A zero-byte read of a zero-byte value has matching sizes, so it succeeds.
             r->ReadBinary(1, R(key), n, buffer, 0, e);
             EXPECT_EQ(e, 0);
             // Asking for 1 byte of a 0-byte value is a size mismatch. It reports BadFormat and
             // must leave 'x' in place.
             r->ReadBinary(1, R(key), n, buffer, 1, e);
             EXPECT_EQ(e, KvErr::BadFormat);
             EXPECT_EQ(buffer[0], 'x');
         }},
        {"binary of 128 bytes", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteBinary(1, R(key), n, bytes128.constData(), 128, e); },
         [](IAppReg *r, const ValueName &n) {
             int32_t e = -1;
             // A buffer of exactly the stored size, 128 bytes, receives all the bytes.
             QByteArray buffer(128, '\0');
             r->ReadBinary(1, R(key), n, buffer.data(), 128, e);
             EXPECT_EQ(e, 0);
             EXPECT_EQ(buffer, bytes128);
             // The buffer is filled with 'z' so that any partial copy would show in the next
             // check.
             QByteArray small(127, 'z');
             r->ReadBinary(1, R(key), n, small.data(), 127, e);
             EXPECT_EQ(e, KvErr::BadFormat) << "a size mismatch is an error";
             EXPECT_EQ(small, QByteArray(127, 'z')) << "and leaves the buffer untouched";
         }},
        {"text with non-Latin characters", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteString(1, R(key), n, R(text), e); },
         [](IAppReg *r, const ValueName &n) {
             // The text starts empty, so the check sees only what the reader put there.
             std::unique_ptr<IStrW, NavDeleter> out(StrWCreate(nullptr, 0));
             int32_t e = -1;
             r->ReadString(1, R(key), n, out.get(), e);
             EXPECT_EQ(e, 0);
             EXPECT_EQ(Text(out.get()), QString::fromStdU16String(text));
             // The same text object is reused. The stored value must overwrite it, and "default"
             // must not appear.
             r->ReadStringDef(1, R(key), n, R(u"default"), out.get());
             EXPECT_EQ(Text(out.get()), QString::fromStdU16String(text));
         }},
        {"empty text is a value, not a missing one", [](IAppReg *r, const ValueName &n, int32_t &e) { r->WriteString(1, R(key), n, R(u""), e); },
         [](IAppReg *r, const ValueName &n) {
             std::unique_ptr<IStrW, NavDeleter> out(StrWCreate(nullptr, 0));
             // A stored empty string counts as present, so the default "default" must not be
             // returned.
             r->ReadStringDef(1, R(key), n, R(u"default"), out.get());
             EXPECT_EQ(Text(out.get()), QString());
         }},
    };
}

TEST_F(AppReg, EveryTypeRoundTripsAndSurvivesReopening) {
    // Each case gets its own name (ValueA, ValueB, … for the 13 cases) under the shared key, so no
    // case overwrites another.
    const auto cases = TypeCases();
    std::vector<std::u16string> names;
    for (size_t i = 0; i < cases.size(); ++i) names.push_back(u"Value" + std::u16string(1, char16_t(u'A' + i)));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        int32_t err = -1;
        cases[i].write(GetAppReg(), N(names[i]), err);
        // A failed write stops this case, because its check would then test nothing.
        ASSERT_EQ(err, 0);
        cases[i].check(GetAppReg(), N(names[i]));
    }
    // The second loop repeats every check after reopening, so the values must come from the file
    // and not only from what this run kept.
    ASSERT_TRUE(Start());  // closes the file and opens it again
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].name) + " after reopening");
        cases[i].check(GetAppReg(), N(names[i]));
    }
}

TEST_F(AppReg, StoreFileIsReadableByItsOwnerOnly) {
    // It keeps a remembered service login.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The mask holds only group and other bits. Any of them set on the file fails the check.
    EXPECT_EQ(QFile::permissions(UserFile()) & others, QFileDevice::Permissions());
    // The owner must still be able to read the file, so a file with no permissions at all also
    // fails.
    EXPECT_TRUE(QFile::permissions(UserFile()) & QFileDevice::ReadOwner);
}

TEST_F(AppReg, MissingValueGivesExactlyTheDefaultAndPlainReadersReportIt) {
    IAppReg *r = GetAppReg();
    int32_t err = 0;
    // Writing one value makes "Present" exist, so the first place tests a missing value inside an
    // existing key. The second place lacks both levels of its key.
    r->WriteInteger(1, R(u"Present"), N(u"Other"), 1, err);
    ASSERT_EQ(err, 0);
    struct Place { const char *name; std::u16string key; };
    const Place places[] = {{"value missing in an existing key", u"Present"},
                            {"key missing", u"Absent\\Deeper"}};
    // A default-constructed GUID serves as the default, and out is preset to tag 9, so equality
    // proves the default was written out.
    const TGUID nullGuid;
    for (const auto &p : places) {
        SCOPED_TRACE(p.name);
        const TStrWRec k = R(p.key);
        EXPECT_TRUE(r->ReadBoolDef(1, k, N(u"V"), true));
        EXPECT_FALSE(r->ReadBoolDef(1, k, N(u"V"), false));
        EXPECT_EQ(r->ReadIntegerDef(1, k, N(u"V"), -17), -17);
        EXPECT_EQ(r->ReadSingleDef(1, k, N(u"V"), 2.5f), 2.5f);
        EXPECT_EQ(r->ReadDoubleDef(1, k, N(u"V"), -0.125), -0.125);
        EXPECT_EQ(r->ReadDateTimeDef(1, k, N(u"V"), 45000.25), 45000.25);
        TGUID out = MakeGuid(9);
        r->ReadGUIDDef(1, k, N(u"V"), nullGuid, out);
        EXPECT_TRUE(out == nullGuid);
        std::unique_ptr<IStrW, NavDeleter> s(StrWCreate(u"old", 3));
        // s starts as "old", and the default has a non-ASCII letter, so the default must be copied
        // in full over the old text.
        r->ReadStringDef(1, k, N(u"V"), R(u"déf"), s.get());
        EXPECT_EQ(Text(s.get()), QStringLiteral("déf"));

        // e is reset to 0 before each plain reader, so NotFound must come from that call.
        int32_t e = 0;
        r->ReadBool(1, k, N(u"V"), e);
        EXPECT_EQ(e, KvErr::NotFound);
        e = 0;
        r->ReadInteger(1, k, N(u"V"), e);
        EXPECT_EQ(e, KvErr::NotFound);
        e = 0;
        r->ReadDouble(1, k, N(u"V"), e);
        EXPECT_EQ(e, KvErr::NotFound);
        e = 0;
        r->ReadGUID(1, k, N(u"V"), out, e);
        EXPECT_EQ(e, KvErr::NotFound);
        e = 0;
        // The helper presets "previous", so an empty result shows that a failed read empties the
        // out text.
        EXPECT_EQ(ReadString(1, p.key, u"V", e), QString()) << "out is emptied";
        EXPECT_EQ(e, KvErr::NotFound);
        // The buffer holds "abcd", and the memcmp afterwards checks that a NotFound read copied
        // nothing into it.
        char buffer[4] = {'a', 'b', 'c', 'd'};
        e = 0;
        r->ReadBinary(1, k, N(u"V"), buffer, 4, e);
        EXPECT_EQ(e, KvErr::NotFound);
        EXPECT_EQ(std::memcmp(buffer, "abcd", 4), 0);
    }
}

TEST_F(AppReg, ValueOfAnotherTypeIsNeverReinterpreted) {
    IAppReg *r = GetAppReg();
    int32_t err = 0;
    // Four types are stored under four names in one key. Each case below reads one of them through
    // a reader of another type.
    r->WriteInteger(1, R(u"T"), N(u"Int"), 1, err);
    r->WriteString(1, R(u"T"), N(u"Text"), R(u"1"), err);
    r->WriteDouble(1, R(u"T"), N(u"Real"), 45000.5, err);
    r->WriteSingle(1, R(u"T"), N(u"Single"), 1.5f, err);
    ASSERT_EQ(err, 0);
    struct Case { const char *name; std::function<bool()> holds; };
    const Case cases[] = {
        {"Integer read as Boolean gives the default", [&] { return r->ReadBoolDef(1, R(u"T"), N(u"Int"), false) == false; }},
        {"Integer read as Boolean reports", [&] { int32_t e = 0; r->ReadBool(1, R(u"T"), N(u"Int"), e); return e == KvErr::BadFormat; }},
        {"text read as Integer gives the default", [&] { return r->ReadIntegerDef(1, R(u"T"), N(u"Text"), 9) == 9; }},
        {"text read as Integer reports", [&] { int32_t e = 0; r->ReadInteger(1, R(u"T"), N(u"Text"), e); return e == KvErr::BadFormat; }},
        {"Integer read as text reports", [&] { int32_t e = 0; return ReadString(1, u"T", u"Int", e).isEmpty() && e == KvErr::BadFormat; }},
        {"Double read as Single gives the default", [&] { return r->ReadSingleDef(1, R(u"T"), N(u"Real"), 3.0f) == 3.0f; }},
        {"Single read as Double reports", [&] { int32_t e = 0; r->ReadDouble(1, R(u"T"), N(u"Single"), e); return e == KvErr::BadFormat; }},
        {"Double read as GUID gives the default", [&] { TGUID g; r->ReadGUIDDef(1, R(u"T"), N(u"Real"), MakeGuid(4), g); return g == MakeGuid(4); }},
        {"Double read as binary reports", [&] { int32_t e = 0; double d = 0; r->ReadBinary(1, R(u"T"), N(u"Real"), &d, 8, e); return e == KvErr::BadFormat && d == 0; }},
        {"a date-time is a Double", [&] { return r->ReadDateTimeDef(1, R(u"T"), N(u"Real"), 0.0) == 45000.5; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.holds());
    }
    // Writing another type replaces the value.
    r->WriteBool(1, R(u"T"), N(u"Int"), true, err);
    // The Boolean now replaces the Integer under "Int", so the Boolean reader returns the new true
    // rather than the default false.
    EXPECT_TRUE(r->ReadBoolDef(1, R(u"T"), N(u"Int"), false));
}

TEST_F(AppReg, NamesIgnoreCaseInEveryScript) {
    // Each case writes under key and writeName and then reads under readKey and readName, which
    // differ only in case or in how a letter is encoded.
    struct Case { const char *name; std::u16string key, writeName, readKey, readName; };
    const Case cases[] = {
        {"ASCII", u"Desktop", u"ExecState", u"DESKTOP", u"execstate"},
        {"Latin with diacritics", u"Ölkarte\\Übersicht", u"Ärger", u"öLKARTE\\üBERSICHT", u"äRGER"},
        {"Greek with final sigma", u"Λίμνες", u"Σίγμας", u"ΛΊΜΝΕΣ", u"σίγμασ"},
        {"Cyrillic", u"Карты", u"Масштаб", u"КАРТЫ", u"масштаб"},
        {"composed and decomposed forms", u"Caf\u00E9", u"N\u00E9", u"CAFE\u0301", u"NE\u0301"},
    };
    IAppReg *r = GetAppReg();
    // v counts up, so each case's first value is unique and its rewrite is v + 100, for example 1
    // and then 101 for the ASCII case.
    int v = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t err = -1;
        r->WriteInteger(1, R(c.key), N(c.writeName), ++v, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(r->ReadIntegerDef(1, R(c.readKey), N(c.readName), -1), v);
        // Key lookup must ignore case too, not only value lookup.
        EXPECT_TRUE(r->KeyExists(1, R(c.readKey)));
        // A write under the other spelling replaces the value and keeps the first spelling.
        r->WriteInteger(1, R(c.readKey), N(c.readName), v + 100, err);
        ASSERT_EQ(err, 0);
        // Reading under the first spelling finds the rewritten v + 100.
        EXPECT_EQ(r->ReadIntegerDef(1, R(c.key), N(c.writeName), -1), v + 100);
        // Exactly one name is listed, spelled as it was first written.
        EXPECT_EQ(ValueNames(1, c.key, err), QStringList{QString::fromStdU16String(c.writeName)});
    }
    int32_t err = -1;
    // Near misses must not match: a key with an extra letter, and a value name missing its last
    // letter.
    EXPECT_FALSE(r->KeyExists(1, R(u"Desktopx")));
    EXPECT_EQ(r->ReadIntegerDef(1, R(u"Desktop"), N(u"ExecStat"), -1), -1);
    // The five cases make five different top keys in root 1, and a fresh store adds none of its
    // own.
    EXPECT_EQ(KeyNames(1, u"", err).size(), 5);
}

TEST_F(AppReg, EnumerationKeepsTheOrderOfFirstWriting) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    // Value names are data: folder and file names keep their "\".
    const std::u16string folders = u"S57\\Folders";
    // The names contain "/" and "\" and are not in sorted order ("b" comes before "a"), so sorted
    // output would fail.
    const std::vector<std::u16string> written = {u"/charts/nl", u"C:\\Charts\\Zeeland", u"b",
                                                 u"a", u"{0F1E2D3C-0000-4000-8000-000000000001}"};
    for (const auto &name : written) {
        r->WriteBool(1, R(folders), N(name), true, err);
        ASSERT_EQ(err, 0);
    }
    QStringList expected;
    for (const auto &name : written) expected << QString::fromStdU16String(name);
    EXPECT_EQ(ValueNames(1, folders, err), expected);
    EXPECT_EQ(err, 0);
    // A "\" inside a value name must not turn into a subkey of the folders key.
    EXPECT_EQ(KeyNames(1, folders, err), QStringList()) << "a \\ in a value name makes no key";

    // "B" differs from "b" only in case, so this rewrites b's value in its existing place.
    r->WriteBool(1, R(folders), N(u"B"), false, err);  // rewrite keeps the place
    EXPECT_EQ(ValueNames(1, folders, err), expected);
    r->DeleteValue(1, R(folders), N(u"a"), err);
    EXPECT_EQ(err, 0);
    r->WriteBool(1, R(folders), N(u"a"), true, err);  // a new value goes last
    // Deleting "a" (index 3 of the five) and writing it again moves it to the end, giving
    // [/charts/nl, C:\Charts\Zeeland, b, {GUID}, a].
    expected.removeAt(3);
    expected << QStringLiteral("a");
    EXPECT_EQ(ValueNames(1, folders, err), expected);

    // The keys are created in non-alphabetical order, so GetKeyNames must keep the order of
    // creation.
    for (const char16_t *key : {u"Toolbar\\Zulu", u"Toolbar\\Alpha", u"Toolbar\\Mike"}) {
        r->CreateKey(1, R(key), err);
        ASSERT_EQ(err, 0);
    }
    EXPECT_EQ(KeyNames(1, u"Toolbar", err),
              (QStringList{QStringLiteral("Zulu"), QStringLiteral("Alpha"), QStringLiteral("Mike")}));

    // The caller's list is emptied even when the key has nothing, or is missing.
    std::unique_ptr<IStrWList, NavDeleter> list(StrWListCreate());
    // The list is filled first, so the next calls have to empty it.
    r->GetValueNames(1, R(folders), list.get(), err);
    ASSERT_GT(StrWListGetCount(list.get()), 0);
    r->GetValueNames(1, R(u"Toolbar\\Zulu"), list.get(), err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(StrWListGetCount(list.get()), 0);
    // The list is filled again before the missing-key call, so the emptiness checked afterwards
    // comes from that call.
    r->GetValueNames(1, R(folders), list.get(), err);
    r->GetKeyNames(1, R(u"Nowhere"), list.get(), err);
    EXPECT_EQ(err, KvErr::NotFound);
    EXPECT_EQ(StrWListGetCount(list.get()), 0);
}

TEST_F(AppReg, KeyOperations) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    r->WriteInteger(1, R(u"Desktop\\SailingArea\\Inner"), N(u"Kept"), 1, err);
    r->WriteInteger(1, R(u"Desktop\\SailingArea"), N(u"Area"), 2, err);
    r->WriteInteger(1, R(u"Desktop\\Panels\\Left"), N(u"Width"), 3, err);
    r->WriteInteger(1, R(u"Desktop"), N(u"State"), 4, err);
    r->WriteInteger(1, R(u"Desktop\\Panels"), N(u"Count"), 5, err);
    ASSERT_EQ(err, 0);

    // The kept name is given in lower case and still matches SailingArea. Every value directly
    // under Desktop and every other subkey, with its subtree, goes. The kept subkey's subtree
    // stays whole.
    r->ClearKeyExcept(1, R(u"Desktop"), R(u"sailingarea"), err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(KeyNames(1, u"Desktop", err), QStringList{QStringLiteral("SailingArea")});
    EXPECT_EQ(ValueNames(1, u"Desktop", err), QStringList());
    EXPECT_EQ(r->ReadIntegerDef(1, R(u"Desktop\\SailingArea\\Inner"), N(u"Kept"), 0), 1);
    EXPECT_EQ(r->ReadIntegerDef(1, R(u"Desktop\\SailingArea"), N(u"Area"), 0), 2);
    EXPECT_FALSE(r->KeyExists(1, R(u"Desktop\\Panels\\Left")));
    EXPECT_FALSE(r->KeyExists(1, R(u"Desktop\\Panels")));

    // ClearKey removes everything below Desktop, yet Desktop itself remains.
    r->ClearKey(1, R(u"Desktop"), err);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(r->KeyExists(1, R(u"Desktop"))) << "a cleared key stays";
    EXPECT_EQ(KeyNames(1, u"Desktop", err), QStringList());
    // For ClearKey a missing key is an error, unlike DeleteKey further down.
    r->ClearKey(1, R(u"NoSuchKey"), err);
    EXPECT_EQ(err, KvErr::NotFound);

    r->CreateKey(1, R(u"GRIB\\Files\\"), err);  // a trailing "\" names the same key
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(r->KeyExists(1, R(u"GRIB\\Files")));
    r->WriteString(1, R(u"GRIB\\Files"), N(u"Last"), R(u"x.grb"), err);
    // Deleting GRIB also removes GRIB\Files and the value "Last" written under it.
    r->DeleteKey(1, R(u"GRIB"), err);
    EXPECT_EQ(err, 0);
    EXPECT_FALSE(r->KeyExists(1, R(u"GRIB")));
    EXPECT_FALSE(r->KeyExists(1, R(u"GRIB\\Files")));
    // Recreating the key at the same path must not bring back the deleted value.
    r->CreateKey(1, R(u"GRIB\\Files"), err);
    EXPECT_EQ(ValueNames(1, u"GRIB\\Files", err), QStringList()) << "nothing comes back";

    r->DeleteKey(1, R(u"NeverWritten\\Key"), err);
    EXPECT_EQ(err, 0) << "a missing key is deleted already";
    // Deleting a value that does not exist reports NotFound, while deleting a missing key reports
    // success.
    r->DeleteValue(1, R(u"GRIB\\Files"), N(u"Missing"), err);
    EXPECT_EQ(err, KvErr::NotFound);

    // The product key itself: an empty path.
    r->WriteInteger(1, R(u""), N(u"ExecState"), 1, err);
    // A lone "\" names the same product key as the empty path, and the value name still ignores
    // case.
    EXPECT_EQ(r->ReadIntegerDef(1, R(u"\\"), N(u"execstate"), 0), 1);
    EXPECT_TRUE(ValueNames(1, u"", err).contains(QStringLiteral("ExecState")));
}

TEST_F(AppReg, RootsAndKeyPaths) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    // The path starts as "stale", so the exact comparison shows that it was replaced entirely.
    std::unique_ptr<IStrW, NavDeleter> path(StrWCreate(u"stale", 5));
    // The trailing "\" is dropped in the result. Root 1 becomes the product's key under the user
    // root, joined with the given key.
    r->GetKeyPath(1, R(u"NavMsgDeviceManager\\"), err, path.get());
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Text(path.get()), QStringLiteral("Software\\Korvane\\Marivo\\Ostrel\\NavMsgDeviceManager"));

    // A library object handed that path finds the program's values through the user root.
    const std::u16string full = Text(path.get()).toStdU16String();
    r->WriteInteger(1, R(u"NavMsgDeviceManager\\Devices\\GPS"), N(u"Baud"), 4800, err);
    // Root 1 with a relative key and the user root with the full path reach the same key, in both
    // directions.
    EXPECT_EQ(r->ReadIntegerDef(AppRegRoot::CurrentUser, R(full + u"\\Devices\\GPS"), N(u"Baud"), 0), 4800);
    r->WriteInteger(AppRegRoot::CurrentUser, R(full), N(u"Rescan"), 1, err);
    EXPECT_EQ(r->ReadIntegerDef(1, R(u"NavMsgDeviceManager"), N(u"Rescan"), 0), 1);

    // The maker-level key is the product key's parent.
    EXPECT_TRUE(r->KeyExists(AppRegRoot::CurrentUser, R(u"Software\\Korvane\\Marivo\\")));
    r->WriteString(AppRegRoot::CurrentUser, R(u"Software\\Korvane\\Marivo\\"), N(u"S57IENCFolder"),
                   R(u"/home/skipper/IENC/"), err);
    // A path written in lower case finds the maker-level key.
    EXPECT_EQ(ReadString(AppRegRoot::CurrentUser, u"software\\korvane\\marivo", u"S57IENCFolder", err),
              QStringLiteral("/home/skipper/IENC/"));
    // In a fresh store the product's top folder is the only subkey under the maker-level key.
    EXPECT_EQ(KeyNames(AppRegRoot::CurrentUser, u"Software\\Korvane\\Marivo", err),
              QStringList{QStringLiteral("Ostrel")});

    struct Case { const char *name; int32_t root; int32_t expected; };
    // Root 0 and the unknown root 7 both give InvalidArgument, and the out text must come back
    // empty rather than still holding the earlier path.
    const Case cases[] = {{"the installation root has no path in the user's store", 0, KvErr::InvalidArgument},
                          {"unknown root", 7, KvErr::InvalidArgument}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        r->GetKeyPath(c.root, R(u"X"), err, path.get());
        EXPECT_EQ(err, c.expected);
        EXPECT_EQ(Text(path.get()), QString()) << "the out text is emptied";
    }
    // Writes to an unknown root are refused in the same way as paths for it.
    r->WriteInteger(7, R(u"X"), N(u"Y"), 1, err);
    EXPECT_EQ(err, KvErr::InvalidArgument);
    // The display name record of this store is expected to be empty.
    EXPECT_EQ(r->GetDisplayName()->Length, 0);
}

// Values are read again and again, so whatever sits in front of the file must forget a
// value the moment it changes: under either root, in any spelling of its name.
TEST_F(AppReg, EveryChangeIsReadBackAtOnce) {
    IAppReg *r = GetAppReg();
    // The user-root path of the same key that root 1 calls "Boat".
    const std::u16string full = u"Software\\Korvane\\Marivo\\Ostrel\\Boat";
    struct Case {
        const char *name;
        std::function<void(int32_t &)> change;
        int32_t expected;
    };
    // The expected value is -1 wherever the Integer is gone, or is now text, which the Integer
    // reader answers with its default.
    const Case cases[] = {
        {"rewritten", [&](int32_t &e) { r->WriteInteger(1, R(u"Boat"), N(u"Length"), 9, e); }, 9},
        {"rewritten in another spelling",
         [&](int32_t &e) { r->WriteInteger(1, R(u"BOAT"), N(u"length"), 9, e); }, 9},
        {"rewritten through the user root",
         [&](int32_t &e) { r->WriteInteger(AppRegRoot::CurrentUser, R(full), N(u"Length"), 9, e); },
         9},
        {"rewritten as text", [&](int32_t &e) { r->WriteString(1, R(u"Boat"), N(u"Length"), R(u"9"), e); },
         -1},
        {"value deleted", [&](int32_t &e) { r->DeleteValue(1, R(u"Boat"), N(u"Length"), e); }, -1},
        {"key deleted", [&](int32_t &e) { r->DeleteKey(1, R(u"Boat"), e); }, -1},
        {"key cleared", [&](int32_t &e) { r->ClearKey(1, R(u"Boat"), e); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t err = -1;
        // Every case starts by writing 12.
        r->WriteInteger(1, R(u"Boat"), N(u"Length"), 12, err);
        ASSERT_EQ(err, 0);
        // Reading twice under both roots makes whatever sits in front of the file hold the value
        // before the change is made.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat"), N(u"Length"), -1), 12);
            EXPECT_EQ(r->ReadIntegerDef(AppRegRoot::CurrentUser, R(full), N(u"LENGTH"), -1), 12);
        }
        c.change(err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat"), N(u"Length"), -1), c.expected);
        EXPECT_EQ(r->ReadIntegerDef(AppRegRoot::CurrentUser, R(full), N(u"LENGTH"), -1), c.expected);
        // The key is deleted so the next case starts without it. The result of this cleanup is not
        // checked.
        r->DeleteKey(1, R(u"Boat"), err);
    }
}

// A key that is gone after it was used, deleted here or by another program that then gave its
// number to a key of its own: a value written to the path again lands under the path, in a
// key made anew, never under the number the key had before.
TEST_F(AppReg, ValuesLandUnderTheirPathAfterItsKeyWasDeletedAndItsNumberTaken) {
    IAppReg *r = GetAppReg();
    // Another program on the file: the key's number goes to a new top key "Other".
    auto takeOver = [&](int32_t &e) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(UserFile().toUtf8().constData(), &db), SQLITE_OK);
        // The TEMP table lives only on this connection and holds the chosen Id for the three
        // statements that follow.
        const char *sql =
            "CREATE TEMP TABLE Gone AS SELECT max(Id) AS Id FROM RegKey;"
            "DELETE FROM RegValue WHERE KeyId IN (SELECT Id FROM Gone);"
            "DELETE FROM RegKey WHERE Id IN (SELECT Id FROM Gone);"
            "INSERT INTO RegKey(Id, Parent, Name, Fold) SELECT Id, 0, 'Other', 'other' FROM Gone;";
        // e receives SQLite's result code. SQLITE_OK is 0, so the case's ASSERT_EQ(err, 0) passes
        // when the statements succeed.
        e = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        EXPECT_EQ(e, SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    struct Case {
        const char *name;
        std::function<void(int32_t &)> removeKey;
    };
    const Case cases[] = {
        {"deleted here", [&](int32_t &e) { r->DeleteKey(1, R(u"Boat\\Engine"), e); }},
        {"cleared here", [&](int32_t &e) { r->ClearKey(1, R(u"Boat"), e); }},
        {"taken over by another program", takeOver},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins from a reopened store, and r is fetched again after every Start.
        ASSERT_TRUE(Start());
        r = GetAppReg();
        int32_t err = -1;
        // Removes any "Other" left by an earlier takeover case. Its error is ignored because the
        // key may not exist.
        r->DeleteKey(AppRegRoot::CurrentUser, R(u"Other"), err);
        // The key path made last, so that its deepest key has the highest number.
        r->WriteInteger(1, R(u"Boat\\Engine"), N(u"Power"), 30, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat\\Engine"), N(u"Power"), -1), 30);
        c.removeKey(err);
        ASSERT_EQ(err, 0);
        // Once the key is removed, the value is gone, so the default comes back.
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat\\Engine"), N(u"Power"), -1), -1);
        r->WriteInteger(1, R(u"Boat\\Engine"), N(u"Power"), 31, err);
        ASSERT_EQ(err, 0);
        // As this program sees it, and as the file holds it for the next one.
        for (int opened = 0; opened < 2; ++opened) {
            SCOPED_TRACE(opened ? "opened again" : "at once");
            EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat\\Engine"), N(u"Power"), -1), 31);
            // The value must not have gone to "Other", the key that now has the old number.
            EXPECT_EQ(r->ReadIntegerDef(AppRegRoot::CurrentUser, R(u"Other"), N(u"Power"), -1), -1);
            ASSERT_TRUE(Start());
            r = GetAppReg();
        }
    }
}

TEST_F(AppReg, FailedChangeLeavesTheOldValuesReadable) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    r->WriteInteger(1, R(u"Boat"), N(u"Length"), 12, err);
    ASSERT_EQ(err, 0);
    // Another program makes every change of a value fail inside the transaction, after the
    // keys of the path were made, as a full disk would at the commit.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(UserFile().toUtf8().constData(), &db), SQLITE_OK);
    // The triggers stop every insert, update and delete on RegValue. RegKey is left alone, so the
    // keys of a path can be made before the value step fails.
    const char *refuse =
        "CREATE TRIGGER RefuseInsert BEFORE INSERT ON RegValue BEGIN SELECT RAISE(ABORT, 'no'); END;"
        "CREATE TRIGGER RefuseUpdate BEFORE UPDATE ON RegValue BEGIN SELECT RAISE(ABORT, 'no'); END;"
        "CREATE TRIGGER RefuseDelete BEFORE DELETE ON RegValue BEGIN SELECT RAISE(ABORT, 'no'); END;";
    // The triggers are never dropped. They stay in this test's store for the rest of the test.
    ASSERT_EQ(sqlite3_exec(db, refuse, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    struct Case {
        const char *name;
        std::function<void(int32_t &)> change;
    };
    const Case cases[] = {
        {"rewrite", [&](int32_t &e) { r->WriteInteger(1, R(u"Boat"), N(u"Length"), 9, e); }},
        {"rewrite as text", [&](int32_t &e) { r->WriteString(1, R(u"Boat"), N(u"Length"), R(u"9"), e); }},
        {"new value in a new key",
         [&](int32_t &e) { r->WriteInteger(1, R(u"Boat\\Engine"), N(u"Power"), 30, e); }},
        {"deletion", [&](int32_t &e) { r->DeleteValue(1, R(u"Boat"), N(u"Length"), e); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Before each change, the old value 12 is there and no Engine key exists.
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat"), N(u"Length"), -1), 12);
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat\\Engine"), N(u"Power"), -1), -1);
        c.change(err);
        // Any non-zero error is accepted, because the code depends on how the failure surfaces.
        EXPECT_NE(err, 0);
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat"), N(u"Length"), -1), 12);
        EXPECT_EQ(r->ReadIntegerDef(1, R(u"Boat\\Engine"), N(u"Power"), -1), -1);
        // The keys created earlier in the same failed change must have been undone with it.
        EXPECT_FALSE(r->KeyExists(1, R(u"Boat\\Engine"))) << "the keys made on the way are gone";
    }
}

TEST_F(AppReg, InstallationRootIsReadOnlyAndReadFromItsOwnFile) {
    IAppReg *r = GetAppReg();
    int32_t err = -1;
    // Nothing shipped: an empty root.
    EXPECT_EQ(ReadString(0, u"", u"WaterwayNetworkPath", err), QString());
    EXPECT_EQ(err, KvErr::NotFound);

    // Make an installation file: a store whose top holds the value.
    r->WriteString(AppRegRoot::CurrentUser, R(u""), N(u"WaterwayNetworkPath"),
                   R(u"/usr/share/marivo/network.gpkg"), err);
    ASSERT_EQ(err, 0);
    const QString shipped = UserFile();
    // This user's store becomes the installation file, and the configuration moves to a new
    // folder. Start then opens a new user store and reads root 0 from the old file.
    qputenv("MARIVO_INSTALLATION_SETTINGS", shipped.toLocal8Bit());
    UseConfig(FDir + QStringLiteral("/other-user"));
    ASSERT_TRUE(Start());

    // Name lookup ignores case in the installation root as well.
    EXPECT_EQ(ReadString(0, u"", u"waterwaynetworkpath", err), QStringLiteral("/usr/share/marivo/network.gpkg"));
    EXPECT_EQ(err, 0);
    // Root 1 is the product key of the new user's store, which does not hold this value.
    EXPECT_EQ(ReadString(1, u"", u"WaterwayNetworkPath", err), QString()) << "root 1 is another key";
    EXPECT_EQ(err, KvErr::NotFound);
    struct Case { const char *name; std::function<int32_t()> write; };
    // Every kind of change to root 0 must fail with ReadOnly.
    const Case writes[] = {
        {"write", [&] { int32_t e = 0; r->WriteString(0, R(u""), N(u"WaterwayNetworkPath"), R(u"x"), e); return e; }},
        {"create key", [&] { int32_t e = 0; r->CreateKey(0, R(u"New"), e); return e; }},
        {"delete key", [&] { int32_t e = 0; r->DeleteKey(0, R(u""), e); return e; }},
        {"delete value", [&] { int32_t e = 0; r->DeleteValue(0, R(u""), N(u"WaterwayNetworkPath"), e); return e; }},
        {"clear key", [&] { int32_t e = 0; r->ClearKey(0, R(u""), e); return e; }},
    };
    for (const auto &c : writes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(), KvErr::ReadOnly);
    }
    // After all the refused changes, the shipped value is unchanged.
    EXPECT_EQ(ReadString(0, u"", u"WaterwayNetworkPath", err), QStringLiteral("/usr/share/marivo/network.gpkg"));
}

TEST_F(AppReg, LanguageIsAskedOnceAndStored) {
    // SetUp was the first run: asked once with the system's language preselected.
    EXPECT_EQ(ChoiceCalls, 1);
    EXPECT_GE(ChoicePreselection, KvLang::First);
    EXPECT_LE(ChoicePreselection, KvLang::Last);
    EXPECT_EQ(GetCurrentLanguage(), KvLang::Dutch);

    // Only the in-memory language changes here. Restarting reads Dutch back from the store and
    // does not ask again.
    SetCurrentLanguage(KvLang::English);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ChoiceCalls, 1) << "no question once a language is stored";
    EXPECT_EQ(GetCurrentLanguage(), KvLang::Dutch);

    SetCurrentLanguage(KvLang::German);
    // RegWriteLanguage stores the current language, German. Start then reads German back, even
    // though English was set just before.
    RegWriteLanguage();
    SetCurrentLanguage(KvLang::English);
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetCurrentLanguage(), KvLang::German);

    // Settings erased (the program then writes the language back itself).
    int32_t err = -1;
    // Deletes the stored language from the product key (the empty path), so the next Start must
    // ask again.
    GetAppReg()->DeleteValue(1, R(u""), N(u"Language"), err);
    ASSERT_EQ(err, 0);
    ChoiceAnswer = 0;  // the user cancels the choice
    // A cancelled choice makes Start fail, and the question was asked a second time.
    EXPECT_FALSE(Start());
    EXPECT_EQ(ChoiceCalls, 2);
    ChoiceAnswer = KvLang::Swedish;
    // Nothing is stored yet, so Start asks once more. This time the answer Swedish is taken and
    // becomes current.
    EXPECT_TRUE(Start());
    EXPECT_EQ(GetCurrentLanguage(), KvLang::Swedish);
}

TEST_F(AppReg, UnusableProductSubPathIsRefused) {
    // Refused sub-paths: an empty one, a lone "\", and paths whose ".." lead back up, written with
    // "\" or with "/".
    for (const char16_t *sub : {u"", u"\\", u"Marivo\\..", u"Marivo/../../etc"}) {
        SCOPED_TRACE(QString::fromUtf16(sub).toStdString());
        EXPECT_FALSE(Start(sub));
    }
}

}  // namespace
