// The online clients without a network: every request ends at once with its error and is
// answered exactly once by its notification, naming the requesting client; getters stay
// empty; the remembered login survives in the settings store.
#include "TestSupport.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavEnv.h>
#include <KvLibNav6/KvWebServices.h>

#include "online/WebServicesTransport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frees library objects through ObjectDelete rather than delete, so Owned can hold any interface
// pointer the library returned.
struct NavDeleter {
    void operator()(NavObject *o) const { ObjectDelete(o); }
};
template <class T>
using Owned = std::unique_ptr<T, NavDeleter>;

// The record points into the string without copying. For a literal argument the temporary lives
// only until the end of the full expression, so it is valid only within that call.
TStrWRec R(const std::u16string &s) {
    return {int32_t(s.size()), s.c_str()};
}

// Copies Length UTF-16 units, so the text need not end with a zero.
QString Text(IStrW *s) {
    const TStrWRec *r = s->GetRec();
    return QString::fromUtf16(r->Text, r->Length);
}

// Posted answers may themselves post further events; five rounds deliver chains up to that depth.
void FlushPosted() {
    for (int i = 0; i < 5; ++i) QCoreApplication::sendPostedEvents();
}

// Keeps a copy of every notification from the dispatcher, in arrival order.
struct TRecorder {
    std::vector<TNavNotification> Got;
    static void Proc(void *data, TNavNotification *n) {
        static_cast<TRecorder *>(data)->Got.push_back(*n);
    }
};

// Stands in for the language choice at start-up: English, not cancelled.
void PickEnglish(int32_t *language, bool *cancelled) {
    *language = KvLang::English;
    *cancelled = false;
}

class WebServices : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so TearDown can put it back; the settings store is then opened under a temporary
        // configuration folder.
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        FConfigDir = testsupport::MakeTempDir(QStringLiteral("webservices")) + "/config";
        OpenStore(FConfigDir);
        FEnv.reset(NavEnvCreate());
        // The recorder subscribes before the clients are created, so no notification is missed.
        Disp()->Subscribe(TRecorder::Proc, &FAnswers);
        FAccount.reset(MRCChartCheckCreate(Disp(), R(u"Ostrel"), 0x06000000));
        FUserData.reset(UserDataAPICreate(Disp(), FAccount.get()));
        FIENC.reset(S57ChartCheckCreate(Disp(), R(u""), 0x01000000));
    }
    void TearDown() override {
        // Answers still posted are delivered while the fixture and its recorder exist.
        FlushPosted();
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        qunsetenv("MARIVO_INSTALLATION_SETTINGS");
    }

    // Opens the settings store of a configuration folder, as a program start does.
    static void OpenStore(const QString &configDir) {
        qputenv("XDG_CONFIG_HOME", configDir.toLocal8Bit());
        qputenv("MARIVO_INSTALLATION_SETTINGS", QByteArray());
        const TGUID product;
        // ASSERT is allowed because this helper returns void; a failed start stops the test.
        ASSERT_TRUE(InitApplication(239, 0, &product, R(u"Marivo\\Ostrel"), 21, 3, 2024, 2024,
                                    3, 21, PickEnglish, nullptr, nullptr, nullptr, R(u"Test"), 9));
    }

    INavMessageDispatcher *Disp() { return FEnv->GetDispatcher(); }

    QString StoredLogin(IMRCChartCheck *check, bool &remembered) {
        // Starts as "previous" so a call that clears the text can be told apart from one that
        // leaves it alone.
        Owned<IStrW> email(StrWCreate(u"previous", 8));
        remembered = check->GetStoredLogin(email.get());
        return Text(email.get());
    }

    QByteArray FOldConfig;
    QString FConfigDir;
    Owned<INavEnv> FEnv;
    TRecorder FAnswers;
    Owned<IMRCChartCheck> FAccount;
    Owned<IUserDataAPI> FUserData;
    Owned<IS57ChartCheck> FIENC;
};

}  // namespace

TEST_F(WebServices, EveryRequestEndsAtOnceAndIsAnsweredOnceNamingItsClient) {
    Owned<IMRCRequestList> list(FAccount->NewRequestList());
    Owned<IMRCRequestItem> item(FAccount->NewRequestItem());
    item->SetProductNumber(17);
    item->SetModuleMask(2);
    list->Add(item.get());
    FIENC->GetSelectionList()->Clear();

    struct Case {
        const char *name;
        std::function<void(int32_t &err)> request;
        NavObject *client;
        int32_t code;
        // Every case is checked both for the code given back at once and for the client's last
        // result after the answer.
        int32_t err;  // what the call reports at once; also the client's last result
    };
    const std::u16string empty;
    const Case cases[] = {
        {"news", [&](int32_t &e) { FAccount->FetchNews(R(u"nl"), 0, e); }, FAccount.get(),
         NavNotify::AccountRequestDone, KvErr::NetworkFailed},
        {"login with text", [&](int32_t &e) { FAccount->SetLogin(R(u"skipper@example.org;x"), false, e); },
         FAccount.get(), NavNotify::AccountRequestDone, KvErr::NetworkFailed},
        {"chart-set downloads", [&](int32_t &e) { FAccount->RequestDownload(list.get(), e); },
         FAccount.get(), NavNotify::AccountRequestDone, KvErr::NetworkFailed},
        {"removal report", [&](int32_t &e) { FAccount->ReportRemoval(list.get(), e); },
         FAccount.get(), NavNotify::AccountRequestDone, KvErr::NetworkFailed},
        {"empty download request", [&](int32_t &e) { FAccount->RequestDownload(nullptr, e); },
         FAccount.get(), NavNotify::AccountRequestDone, KvErr::InvalidArgument},
        {"file download without a record", [&](int32_t &e) {
             FAccount->StartFileDownload(nullptr, 0, R(u"/tmp/"), R(u"a.kap"), e);
         }, FAccount.get(), NavNotify::AccountRequestDone, KvErr::InvalidArgument},
        {"user data", [&](int32_t &e) { FUserData->RequestUserData(e); }, FUserData.get(),
         NavNotify::UserDataRequestDone, KvErr::NetworkFailed},
        {"ship upload", [&](int32_t &e) { FUserData->UploadShip(R(u"Zeemeeuw"), 9.5f, 3.2f, 2.5f, 1.1f, e); },
         FUserData.get(), NavNotify::UserDataRequestDone, KvErr::NetworkFailed},
        {"ship upload without a name", [&](int32_t &e) { FUserData->UploadShip(R(u"  "), 9.5f, 3.2f, 2.5f, 1.1f, e); },
         FUserData.get(), NavNotify::UserDataRequestDone, KvErr::InvalidArgument},
        {"ship removal", [&](int32_t &e) { FUserData->DeleteShip(R(u"Zeemeeuw"), e); },
         FUserData.get(), NavNotify::UserDataRequestDone, KvErr::NetworkFailed},
        {"report", [&](int32_t &e) {
             FUserData->SendReport(R(u"Marivo v6"), R(u""), R(u"Bridge"), R(u"Closed"), R(u""),
                                   R(u""), R(u"52N 5E"), R(u""), R(u""), false, e);
         }, FUserData.get(), NavNotify::UserDataRequestDone, KvErr::NetworkFailed},
        {"report with a missing screenshot", [&](int32_t &e) {
             FUserData->SendReport(R(u"Marivo v6"), R(u""), R(u"Bridge"), R(u"Closed"), R(u""),
                                   R(u"/nonexistent/shot.png"), R(u""), R(u""), R(u""), false, e);
         }, FUserData.get(), NavNotify::UserDataRequestDone, KvErr::NotFound},
        {"chart-set list", [&](int32_t &e) { FIENC->RequestChartSetList(e); }, FIENC.get(),
         NavNotify::IENCStepDone, KvErr::NetworkFailed},
        {"one chart set", [&](int32_t &e) { FIENC->RequestChartSet(R(u"NL"), R(u"1"), R(u"Maas"), e); },
         FIENC.get(), NavNotify::IENCStepDone, KvErr::NetworkFailed},
        {"common file", [&](int32_t &e) { FIENC->DownloadCommonFile(R(u"/tmp/ienc/"), e); },
         FIENC.get(), NavNotify::IENCStepDone, KvErr::NetworkFailed},
        {"set file without a set", [&](int32_t &e) { FIENC->DownloadChartSetFile(nullptr, 0, R(u"/tmp/"), e); },
         FIENC.get(), NavNotify::IENCStepDone, KvErr::InvalidArgument},
        {"empty selection", [&](int32_t &e) { FIENC->RequestChartSets(FIENC->GetSelectionList(), e); },
         FIENC.get(), NavNotify::IENCStepDone, KvErr::InvalidArgument},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover answers from earlier cases are delivered and discarded before this case starts.
        FlushPosted();
        FAnswers.Got.clear();
        int32_t err = -1;
        c.request(err);
        EXPECT_EQ(err, c.err);
        // Nothing may arrive during the call itself; answers come only by posting.
        EXPECT_TRUE(FAnswers.Got.empty()) << "the answer is posted, not delivered inside the call";
        FlushPosted();
        ASSERT_EQ(FAnswers.Got.size(), 1u) << "exactly one answer";
        EXPECT_EQ(FAnswers.Got[0].Code, c.code);
        // P1 carries the requesting client's address, so a subscriber can tell which client is
        // answered.
        EXPECT_EQ(FAnswers.Got[0].P1, reinterpret_cast<intptr_t>(c.client));
        // Reads the last result of whichever of the three clients made the request.
        const int32_t last = c.client == FAccount.get() ? FAccount->GetLastResult()
                             : c.client == FUserData.get() ? FUserData->GetLastResult()
                                                          : FIENC->GetLastResult();
        EXPECT_EQ(last, c.err);
    }
    // After all requests have ended, the account client is idle again.
    EXPECT_FALSE(FAccount->IsBusy());
}

TEST_F(WebServices, AnswersNameTheirOwnClientAmongSeveral) {
    Owned<IMRCChartCheck> other(MRCChartCheckCreate(Disp(), R(u"Ostrel"), 0x06000000));
    int32_t err = 0;
    other->FetchNews(R(u"en"), 0, err);
    FAccount->FetchNews(R(u"en"), 0, err);
    // Both answers arrive in the order the requests were made, each naming its own client.
    FlushPosted();
    ASSERT_EQ(FAnswers.Got.size(), 2u);
    EXPECT_EQ(FAnswers.Got[0].P1, reinterpret_cast<intptr_t>(other.get()));
    EXPECT_EQ(FAnswers.Got[1].P1, reinterpret_cast<intptr_t>(FAccount.get()));
}

TEST_F(WebServices, GettersGiveNothingWithoutAnAnswer) {
    EXPECT_EQ(FAccount->GetNewsCount(), 0);
    EXPECT_EQ(FAccount->GetNews(0), nullptr);
    EXPECT_EQ(FAccount->GetRemoteFileCount(), 0);
    EXPECT_EQ(FAccount->GetVersionCount(), 0);
    EXPECT_EQ(FAccount->GetAvailableChartSetCount(), 0);
    EXPECT_EQ(FAccount->GetDownloadCount(), 0);
    EXPECT_EQ(FAccount->FindChartSetRecord(1, 1), nullptr);
    EXPECT_FALSE(FAccount->HasNewerEditions());
    int32_t err = -1, state = -1;
    // No known remote file gives false while the error stays Ok; absence is not an error.
    EXPECT_FALSE(FAccount->HasRemoteFile(R(u"Manual/en/index.html"), err));
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_FALSE(FAccount->GetNewEditionState(1, 2, state));

    // Preset name and non-zero sizes show that GetShip on an empty list writes an empty name and
    // zeroes all four numbers (a sum of 0).
    Owned<IStrW> name(StrWCreate(u"previous", 8));
    float length = 1, beam = 1, height = 1, draught = 1;
    FUserData->GetShip(0, name.get(), length, beam, height, draught);
    EXPECT_EQ(Text(name.get()), QString());
    EXPECT_EQ(length + beam + height + draught, 0.0f);
    EXPECT_EQ(FUserData->GetShipCount(), 0);

    // Preset 5s show that the failing call still sets both outputs to 0.
    int32_t time = 5;
    int64_t size = 5;
    EXPECT_FALSE(FIENC->GetCommonFileInfo(name.get(), time, size));
    EXPECT_EQ(Text(name.get()), QString());
    EXPECT_EQ(time, 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(FIENC->FindChartSet(R(u"NL"), R(u"1"), R(u"Maas")), nullptr);
    EXPECT_EQ(FIENC->GetChartSetCount(), 0);
    FlushPosted();
    // None of the getters above may produce a notification.
    EXPECT_TRUE(FAnswers.Got.empty()) << "getters ask the service nothing";
}

TEST_F(WebServices, RequestListsHoldReferencesOnly) {
    Owned<IMRCRequestList> list(FAccount->NewRequestList());
    Owned<IMRCRequestItem> a(FAccount->NewRequestItem()), b(FAccount->NewRequestItem());
    list->Add(a.get());
    // A null item is ignored, so the count is 2, not 3.
    list->Add(nullptr);
    list->Add(b.get());
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(1), b.get());
    EXPECT_EQ(list->GetItem(2), nullptr);
    // Deleting index 0 moves b to the front; deleting index 5 is out of range and changes nothing.
    list->Delete(0);
    EXPECT_EQ(list->GetItem(0), b.get());
    list->Delete(5);
    // Cleared before the items are freed at the end of the scope, so the list never refers to a
    // freed item.
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(WebServices, RememberedLoginSurvivesInTheSettingsStore) {
    bool remembered = true;
    EXPECT_EQ(StoredLogin(FAccount.get(), remembered), QString());
    EXPECT_FALSE(remembered);

    // As the program's login wrapper does it: address, password, then log in with the
    // login just set.
    int32_t err = -1;
    // Address and password are stored with "remember" on, without contacting the service.
    FAccount->SetLoginEmail(R(u"skipper@example.org"), true, err);
    EXPECT_EQ(err, KvErr::Ok);
    FAccount->SetLoginPassword(R(u"se;cret"), true, err);
    EXPECT_EQ(err, KvErr::Ok);
    FlushPosted();
    EXPECT_TRUE(FAnswers.Got.empty()) << "setting the parts asks the service nothing";
    // An empty login text uses the parts just set; with no network the call fails with
    // NetworkFailed and is still answered once.
    FAccount->SetLogin(R(u""), true, err);
    EXPECT_EQ(err, KvErr::NetworkFailed);
    FlushPosted();
    EXPECT_EQ(FAnswers.Got.size(), 1u);

    // A later run: a new client, and the store opened again from its file.
    FAccount.reset();
    OpenStore(FConfigDir);
    Owned<IMRCChartCheck> later(MRCChartCheckCreate(Disp(), R(u"Ostrel"), 0x06000000));
    EXPECT_EQ(StoredLogin(later.get(), remembered), QStringLiteral("skipper@example.org"));
    EXPECT_TRUE(remembered);
    Owned<IStrW> password(StrWCreate(nullptr, 0));
    // Reads the stored password straight from the product settings, bypassing the client.
    GetAppReg()->ReadStringDef(AppRegRoot::Product, R(u"Online\\Account"),
                               ValueName(R(u"Password")), R(u""), password.get());
    EXPECT_EQ(Text(password.get()), QStringLiteral("se;cret")) << "a ';' stays in the password";

    // The remembered login serves an empty login text.
    FAnswers.Got.clear();
    // Unlike the refused empty login in the test further down, the remembered address is used
    // here, so the call gets as far as the network.
    later->SetLogin(R(u""), true, err);
    EXPECT_EQ(err, KvErr::NetworkFailed) << "not refused for a missing address";

    // Unticking "remember me" forgets it, for this client and the next.
    later->SetLoginEmail(R(u"skipper@example.org"), false, err);
    EXPECT_EQ(err, KvErr::Ok);
    EXPECT_EQ(StoredLogin(later.get(), remembered), QString());
    EXPECT_FALSE(remembered);
    Owned<IMRCChartCheck> third(MRCChartCheckCreate(Disp(), R(u"Ostrel"), 0x06000000));
    EXPECT_FALSE(third->GetStoredLogin(nullptr));
}

TEST_F(WebServices, JoinedLoginTextSplitsAtTheFirstSemicolon) {
    struct Case {
        const char *name;
        std::u16string text;
        const char *email;
        const char *password;
    };
    const Case cases[] = {
        {"plain", u"a@b.nl;pw", "a@b.nl", "pw"},
        {"semicolons in the password", u"a@b.nl;p;w;", "a@b.nl", "p;w;"},
        {"no password", u"a@b.nl", "a@b.nl", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t err = 0;
        // Only the stored parts are checked; the call's error code is not.
        FAccount->SetLogin(R(c.text), true, err);
        bool remembered = false;
        EXPECT_EQ(StoredLogin(FAccount.get(), remembered), QString::fromUtf8(c.email));
        Owned<IStrW> password(StrWCreate(nullptr, 0));
        GetAppReg()->ReadStringDef(AppRegRoot::Product, R(u"Online\\Account"),
                                   ValueName(R(u"Password")), R(u""), password.get());
        EXPECT_EQ(Text(password.get()), QString::fromUtf8(c.password));
    }
}

TEST_F(WebServices, LoginWithoutAnyAddressIsRefusedButStillAnswered) {
    int32_t err = 0;
    // With nothing remembered and no address in the text, the call is refused with InvalidArgument
    // yet still posts its answer.
    FAccount->SetLogin(R(u""), false, err);
    EXPECT_EQ(err, KvErr::InvalidArgument);
    FlushPosted();
    ASSERT_EQ(FAnswers.Got.size(), 1u);
    EXPECT_EQ(FAnswers.Got[0].Code, NavNotify::AccountRequestDone);
}

// The answer of a client freed while its request ran still comes, naming no client: P1 is 0,
// never the freed client's address.
TEST_F(WebServices, AnAnswerOutlivingItsClientIsHarmless) {
    int32_t err = 0;
    // The address is taken before the client is freed, so the answer can be checked against it
    // afterwards.
    const intptr_t id = reinterpret_cast<intptr_t>(FIENC.get());
    FIENC->RequestChartSetList(err);
    // The client is freed while its answer is still posted but not yet delivered.
    FIENC.reset();
    FlushPosted();
    ASSERT_EQ(FAnswers.Got.size(), 1u);
    EXPECT_NE(FAnswers.Got[0].P1, id) << "the answer names no client that ended";
    EXPECT_EQ(FAnswers.Got[0].P1, 0);
}

namespace {

// A service that answers every request with one document.
class TAnsweringTransport final : public kv::IWebTransport {
public:
    explicit TAnsweringTransport(QByteArray body) : FBody(std::move(body)) {}
    // Calls done at once from inside Start with status 200 and the fixed body; progress is never
    // reported.
    void Start(const kv::TWebRequest &, TProgress, TDone done) override {
        kv::TWebAnswer answer;
        answer.HttpStatus = 200;
        answer.Body = FBody;
        done(answer);
    }

private:
    QByteArray FBody;
};

}  // namespace

// Sizes and times of the Inland ENC list that no whole number of their kind holds are
// unknown (0; a set's own size and date then come from its files), never converted.
TEST_F(WebServices, IENCNumbersBeyondTheirRangeAreNeverConverted) {
    struct Case {
        const char *value;
        int64_t read;  // every size and time of the answer
    };
    // 4096 fits; the others are too large or too small, negative, fractional, a string, or whole
    // numbers that a double cannot hold exactly (2^53+1) or an int64 cannot hold (1e19).
    const Case cases[] = {{"4096", 4096},  {"1e300", 0}, {"-1e300", 0},           {"-5", 0},
                          {"12.5", 0},     {"\"7\"", 0}, {"9007199254740993", 0}, {"1e19", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray v(c.value);
        // The same value is put into every date and size of the set, its file and the common file.
        kv::SetWebTransport(std::make_shared<TAnsweringTransport>(
            R"({"result": 0, "chartsets": [{"country": "NL", "region": "R", "water": "W", "date": )" + v +
            R"(, "size": )" + v + R"(, "archive": )" + v + R"(, "files": [{"name": "ENC_ROOT/A/A.000", "date": )" + v +
            R"(, "size": )" + v + R"(}]}], "common": {"name": "c.txt", "date": )" + v + R"(, "size": )" + v + "}}"));
        int32_t err = 0;
        FIENC->RequestChartSetList(err);
        FlushPosted();
        // The answer is accepted as a whole; only the fields that cannot be read are zero.
        ASSERT_EQ(FIENC->GetLastResult(), 0);
        ASSERT_EQ(FIENC->GetChartSetCount(), 1);
        IS57ChartSet *set = FIENC->GetChartSet(0);
        ASSERT_EQ(set->GetFileCount(), 1);
        EXPECT_EQ(set->GetFile(0)->GetSize(), c.read);
        EXPECT_EQ(set->GetFile(0)->GetDate(), c.read);
        EXPECT_EQ(set->GetSize(), c.read);
        EXPECT_EQ(set->GetDate(), c.read);
        Owned<IStrW> name(StrWCreate(u"", 0));
        int32_t time = -1;
        int64_t size = -1;
        EXPECT_TRUE(FIENC->GetCommonFileInfo(name.get(), time, size));
        EXPECT_EQ(size, c.read);
        EXPECT_EQ(time, c.read);
    }
    kv::SetWebTransport(nullptr);
}
