// The account and user-data clients against the services stand-in: the login with its
// chart-set offer, saved ships, download records and file downloads, every answer naming
// its request kind; and a broken service: a download that is cut, too short, too long, late
// or refused leaves no file under its final name and an older one as it was.
#include "ServiceStubProcess.h"
#include "TestSupport.h"
#include "online/WebServicesTransport.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWebServices.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>
#include <vector>

namespace {

struct NavDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T>
using Owned = std::unique_ptr<T, NavDeleter>;

// Wraps a UTF-16 string as a length-and-pointer record without copying it, so the string must
// outlive the call that receives the record; a temporary such as R(u"Ostrel") lasts to the end of
// its full expression, which covers that call.
TStrWRec R(const std::u16string &s) {
    return {int32_t(s.size()), s.c_str()};
}

std::u16string U(const QString &s) {
    return s.toStdU16String();
}

// A null record gives an empty QString rather than a dereference.
QString Text(const TStrWRec *r) {
    return r ? QString::fromUtf16(r->Text, r->Length) : QString();
}

// The password holds '&', '=', a space and a non-ASCII letter, characters that form and URL
// encodings must escape; the first test logs in with its upper-cased form to show the comparison
// keeps letter case.
const QString Email = QStringLiteral("zeiler@example.nl");
const QString Password = QStringLiteral("a&b = é");

// Keeps a copy of every notification the dispatcher delivers, in arrival order, so a wait can
// count the answers of one code before and after a request.
struct TRecorder {
    std::vector<TNavNotification> Got;
    static void Proc(void *data, TNavNotification *n) {
        static_cast<TRecorder *>(data)->Got.push_back(*n);
    }
    int Count(int32_t code) const {
        int n = 0;
        for (const auto &g : Got) n += g.Code == code;
        return n;
    }
};

class AccountService : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FStore.Opened());
        qputenv("MARIVO_STUB_FILES", MARIVO_TESTDATA_DIR_STR "/charts/bsb");
        ASSERT_TRUE(FStub.Start());
        FEnv.reset(NavEnvCreate());
        // A loaded machine may keep the stand-in from sending for seconds: only a service that
        // stops answering is given up soon.
        kv::SetWebTransport(kv::MakeHttpTransport(FStub.BaseUrl(), 120000));
        // Subscribed before the clients exist, so no answer of theirs can arrive unrecorded.
        FEnv->GetDispatcher()->Subscribe(TRecorder::Proc, &FAnswers);
        FAccount.reset(MRCChartCheckCreate(FEnv->GetDispatcher(), R(u"Ostrel"), 0x06000000));
        FUserData.reset(UserDataAPICreate(FEnv->GetDispatcher(), FAccount.get()));
        FFolder = testsupport::MakeTempDir(QStringLiteral("accountservice"));
    }
    void TearDown() override {
        FEnv->GetDispatcher()->Unsubscribe(TRecorder::Proc, &FAnswers);
        kv::SetWebTransport(nullptr);
        qunsetenv("MARIVO_STUB_FILES");
    }

    // Waits for the next answer of code and returns it.
    TNavNotification Wait(int32_t code) {
        // Counting first means only an answer arriving after this point ends the wait; the newest
        // of that code is then found by scanning from the back. On a time-out the EXPECT fails and
        // an older answer, or an empty notification, is returned.
        const int before = FAnswers.Count(code);
        EXPECT_TRUE(QTest::qWaitFor([&] { return FAnswers.Count(code) > before; }, testsupport::PatientWaitMs));
        for (auto it = FAnswers.Got.rbegin(); it != FAnswers.Got.rend(); ++it)
            if (it->Code == code) return *it;
        return {};
    }

    int32_t Login(const QString &email, const QString &password) {
        // The account takes address and password as one text joined by ';'.
        const std::u16string text = U(email + QLatin1Char(';') + password);
        // Starting at -1 shows that the call itself wrote Ok.
        int32_t err = -1;
        FAccount->SetLogin(R(text), false, err);
        EXPECT_EQ(err, KvErr::Ok);
        const TNavNotification n = Wait(NavNotify::AccountRequestDone);
        EXPECT_EQ(n.P2, MRCRequestKind::Login);
        // The outcome comes from the account's last result, not from err, which only reports
        // whether the request could be started.
        return FAccount->GetLastResult();
    }

    // Builds one request item per offered set, copying its product number, module mask and
    // category. The items stay in a vector so they outlive RequestDownload's use of the list; the
    // list and items are freed on return. Gives the record whose folder is "HarbourGuide", or
    // nullptr.
    IMRCChartSetRecord *RequestRecords() {
        Owned<IMRCRequestList> list(FAccount->NewRequestList());
        std::vector<Owned<IMRCRequestItem>> items;
        for (int32_t i = 0; i < FAccount->GetAvailableChartSetCount(); ++i) {
            IMRCAvailableChartSet *a = FAccount->GetAvailableChartSet(i);
            items.emplace_back(FAccount->NewRequestItem());
            items.back()->SetProductNumber(a->GetProductNumber());
            items.back()->SetModuleMask(a->GetModuleMask());
            items.back()->SetCategory(a->GetCategory());
            list->Add(items.back().get());
        }
        int32_t err = -1;
        FAccount->RequestDownload(list.get(), err);
        EXPECT_EQ(Wait(NavNotify::AccountRequestDone).P2, MRCRequestKind::Records);
        for (int32_t i = 0; i < FAccount->GetDownloadCount(); ++i)
            if (Text(FAccount->GetDownload(i)->GetFolderName()) == QLatin1String("HarbourGuide"))
                return FAccount->GetDownload(i);
        return nullptr;
    }

    // Downloads the record's first file under name into the folder; the answer's result.
    int32_t Download(IMRCChartSetRecord *record, const QString &name) {
        // The folder is passed with a trailing '/', and the name is relative below it.
        const std::u16string folder = U(FFolder + QLatin1Char('/')), file = U(name);
        int32_t err = -1;
        FAccount->StartFileDownload(record, 0, R(folder), R(file), err);
        // This waits even when the call refused, so a refused download must still deliver an
        // AccountRequestDone of kind File for the test to pass.
        const TNavNotification n = Wait(NavNotify::AccountRequestDone);
        EXPECT_EQ(n.P2, MRCRequestKind::File);
        // A refusal at the call wins, so the file-name test can expect KvErr::InvalidArgument
        // while the service cases compare with MRCResult.
        return err != KvErr::Ok ? err : FAccount->GetLastResult();
    }

    // Members are destroyed in reverse order: the user-data client before the account it was made
    // over, both before the environment whose dispatcher they use, and the settings store last.
    testsupport::TPrivateSettingsStore FStore{QStringLiteral("accountservice")};
    testsupport::TServiceStubProcess FStub;
    Owned<INavEnv> FEnv;
    TRecorder FAnswers;
    Owned<IMRCChartCheck> FAccount;
    Owned<IUserDataAPI> FUserData;
    QString FFolder;
};

}  // namespace

TEST_F(AccountService, LoginGivesTheOfferAndTheSavedShipsOnlyWithTheRightPassword) {
    // A wrong password must leave the offer empty, and the user-data request then fails the same
    // way.
    EXPECT_EQ(Login(Email, QStringLiteral("A&B = É")), MRCResult::LoginFailed)
        << "the password is compared with its letter case";
    EXPECT_EQ(FAccount->GetAvailableChartSetCount(), 0);
    int32_t err = -1;
    FUserData->RequestUserData(err);
    Wait(NavNotify::UserDataRequestDone);
    EXPECT_EQ(FUserData->GetLastResult(), MRCResult::LoginFailed);

    EXPECT_EQ(Login(Email.toUpper(), Password), MRCResult::Ok) << "the address ignores letter case";
    ASSERT_EQ(FAccount->GetAvailableChartSetCount(), 5);
    IMRCAvailableChartSet *nz = FAccount->GetAvailableChartSet(3);
    EXPECT_EQ(Text(nz->GetItemName()), QStringLiteral("New Zealand approaches"));
    EXPECT_EQ(Text(nz->GetName()), QStringLiteral("Demo charts"));
    EXPECT_EQ(nz->GetCategory(), MRCCategory::Charts);
    EXPECT_EQ(nz->GetModuleMask(), 2u);
    EXPECT_EQ(nz->GetSize(), QFileInfo(QStringLiteral(MARIVO_TESTDATA_DIR_STR "/charts/bsb/NZ61401.KAP")).size());
    EXPECT_EQ(FAccount->GetAvailableChartSet(1)->GetCategory(), MRCCategory::Companion);
    // Looking up product 5001 with module mask 2 must return the very same object as index 3.
    EXPECT_EQ(FAccount->FindAvailableChartSet(5001, 2), nz);

    FUserData->RequestUserData(err);
    Wait(NavNotify::UserDataRequestDone);
    ASSERT_EQ(FUserData->GetShipCount(), 2);
    // Starts empty; GetShip writes the name into it.
    Owned<IStrW> name(StrWCreate(nullptr, 0));
    float length = 0, beam = 0, height = 0, draught = 0;
    FUserData->GetShip(1, name.get(), length, beam, height, draught);
    EXPECT_EQ(Text(name->GetRec()), QStringLiteral("Albatros"));
    EXPECT_FLOAT_EQ(height, 14.0f);

    FUserData->UploadShip(R(u"Stern"), 8.0f, 2.9f, 2.0f, 0.9f, err);
    Wait(NavNotify::UserDataRequestDone);
    EXPECT_EQ(FUserData->GetShipCount(), 3);
    FUserData->DeleteShip(R(u"Zeemeeuw"), err);
    Wait(NavNotify::UserDataRequestDone);
    // Adding Stern and deleting Zeemeeuw leaves two ships, and Albatros moves from index 1 to
    // index 0.
    ASSERT_EQ(FUserData->GetShipCount(), 2);
    FUserData->GetShip(0, name.get(), length, beam, height, draught);
    EXPECT_EQ(Text(name->GetRec()), QStringLiteral("Albatros"));

    // The remembered login refreshes the offer as a request of its own kind.
    FAccount->SetLogin(R(u""), false, err);
    EXPECT_EQ(Wait(NavNotify::AccountRequestDone).P2, MRCRequestKind::Charts);
}

TEST_F(AccountService, RecordsAndADownloadThatReplacesItsFileOnlyWhenComplete) {
    ASSERT_EQ(Login(Email, Password), MRCResult::Ok);
    IMRCChartSetRecord *addon = RequestRecords();
    ASSERT_NE(addon, nullptr);
    EXPECT_EQ(FAccount->GetDownloadCount(), 5);
    EXPECT_TRUE(addon->IsRequested());
    EXPECT_TRUE(addon->IsAddonFile(0));
    EXPECT_EQ(addon->GetFileTime(0), 1700000000);
    EXPECT_EQ(FAccount->FindChartSetRecord(8001, 1), addon);

    const QString target = FFolder + QStringLiteral("/guide/harbours.txt");
    // Cleared so the loop below sees only this download's notifications.
    FAnswers.Got.clear();
    ASSERT_EQ(Download(addon, QStringLiteral("guide/harbours.txt")), MRCResult::Ok);
    EXPECT_EQ(QFileInfo(target).size(), addon->GetFileSize(0));
    // No ".part" file may remain beside the target after a completed download.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    for (const auto &n : FAnswers.Got) {
        if (n.Code == NavNotify::DownloadProgress) {
            EXPECT_EQ(n.P2, MRCRequestKind::File);
        }
    }

    // A broken service: each answer below fails, and the file of the good download stays.
    struct Case {
        const char *name;
        QJsonObject reply;
    };
    const QString path = QStringLiteral("account/download");
    // Short sends fewer bytes than the record's size and long sends more. The closed case
    // announces 4000 bytes but sends six, hang never answers, and the last answers status 500.
    const Case cases[] = {
        {"shorter than its record", {{"path", path}, {"text", "short"}}},
        {"longer than its record", {{"path", path}, {"text", QString(200, QLatin1Char('x'))}}},
        {"connection closed mid-file", {{"path", path}, {"text", "Marivo"}, {"declaredLength", 4000}}},
        {"no answer at all", {{"path", path}, {"hang", true}}},
        {"server error", {{"path", path}, {"status", 500}, {"text", "broken"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FStub.ScriptReply(c.reply));
        // Only the hang case gets a 1500 ms limit, so it ends by time-out quickly; the next case
        // restores the long limit.
        kv::SetWebTransport(kv::MakeHttpTransport(FStub.BaseUrl(), c.reply.contains("hang") ? 1500 : 120000));
        EXPECT_NE(Download(addon, QStringLiteral("guide/harbours.txt")), MRCResult::Ok);
        // The target still has the size of the good download made before the loop.
        EXPECT_EQ(QFileInfo(target).size(), addon->GetFileSize(0)) << "the older file stays";
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    }
}

TEST_F(AccountService, FileNamesThatLeaveTheFolderAreRefused) {
    ASSERT_EQ(Login(Email, Password), MRCResult::Ok);
    IMRCChartSetRecord *addon = RequestRecords();
    ASSERT_NE(addon, nullptr);
    // Parent references, absolute paths, backslashes, doubled or dot segments and escape through
    // ".." must all be refused at the call.
    for (const char *name : {"../x", "/etc/x", "a\\b", "a//b", "", "./x", "a/../../x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Download(addon, QString::fromUtf8(name)), KvErr::InvalidArgument);
    }
    // The folder stays empty, so a refused name creates no subfolder either.
    EXPECT_EQ(QDir(FFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // Checks the parent folder, where "../x" would have landed.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(FFolder).path() + QStringLiteral("/x")));
}

TEST_F(AccountService, AGarbledLoginAnswerIsAnError) {
    // A status of 200 with a body that is not the expected answer must still count as a failure.
    ASSERT_TRUE(FStub.ScriptText(QStringLiteral("account/login"), 200, QStringLiteral("<html>oops")));
    EXPECT_NE(Login(Email, Password), MRCResult::Ok);
    EXPECT_EQ(FAccount->GetAvailableChartSetCount(), 0);
}

// The edition state of an installed set comes from the account's offer: an offered edition
// above the installed one is the user's to install; a newer one published beyond what the
// offer holds must be ordered; a set the account does not know as installed, or that it does
// not offer, has nothing to say. "Newer editions to purchase" follows the second.
TEST_F(AccountService, TheEditionStateOfAnInstalledSetComesFromTheOffer) {
    // The offered edition sits in the offer row, the newest published one beside it, and the
    // installed one in the record; known decides whether the login answer carries that record.
    struct Case {
        const char *name;
        int offered, newest, installed;
        bool known, answered;
        int32_t state;
    };
    // Offered 5 over installed 4 gives Installable. Offered 4 equal to installed but newest 6
    // gives ToOrder. All three at 4 gives 0. With no record the call returns false and still
    // writes 0 over the -1 set below.
    for (const Case &c : {Case{"a newer edition offered", 5, 5, 4, true, true, MRCEditionState::Installable},
                          Case{"a newer edition beyond the offer", 4, 6, 4, true, true, MRCEditionState::ToOrder},
                          Case{"the newest installed", 4, 4, 4, true, true, 0},
                          Case{"not known as installed", 5, 6, 4, false, false, 0}}) {
        SCOPED_TRACE(c.name);
        const QJsonObject row{{"item", "Vecht"}, {"product", "Demo charts"}, {"productNumber", 5001}, {"modules", 1},
                              {"category", 1}, {"group", 1}, {"edition", c.offered}, {"newestEdition", c.newest}};
        const QJsonObject record{{"name", "Vecht"}, {"productName", "Demo charts"}, {"folder", "Vecht"},
                                 {"productFolder", "DemoCharts"}, {"productNumber", 5001}, {"modules", 1},
                                 {"edition", c.installed}, {"files", QJsonArray()}};
        // Each case scripts the login answer anew and logs in again, so the state reflects only
        // that case's offer.
        ASSERT_TRUE(FStub.Script(QStringLiteral("account/login"), 200,
                                 {{"result", 0},
                                  {"chartsets", QJsonArray{row}},
                                  {"records", c.known ? QJsonArray{record} : QJsonArray()}}));
        int32_t err = -1;
        FAccount->SetLogin(R(U(Email + QLatin1Char(';') + Password)), false, err);
        Wait(NavNotify::AccountRequestDone);
        ASSERT_EQ(FAccount->GetLastResult(), MRCResult::Ok);
        int32_t state = -1;
        EXPECT_EQ(FAccount->GetNewEditionState(5001, 1, state), c.answered);
        EXPECT_EQ(state, c.state);
        // The offer row has modules 1, so the same product with module mask 2 has no state.
        EXPECT_FALSE(FAccount->GetNewEditionState(5001, 2, state)) << "another set of the product";
        EXPECT_EQ(FAccount->HasNewerEditions(), c.state == MRCEditionState::ToOrder);
    }
}
