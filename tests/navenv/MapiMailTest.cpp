// The mail hand-off: the argument list xdg-email gets, the checks before it, its exit codes
// as the caller's results with their texts and events, and a missing xdg-email.
#include "navenv/KvMapiMail.h"

#include "TestSupport.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

class MapiMail : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = testsupport::MakeTempDir(QStringLiteral("mail"));
        // SetMailSender hands back the sender it replaces, which is kept in Previous so that
        // TearDown can put it back. The lambda reads ExitCode at the moment of each call, so a
        // test can change the simulated exit status between sends, and no process is ever started.
        Previous = SetMailSender([this](const QString &program, const QStringList &args) {
            Program = program;
            Calls << args;
            return ExitCode;
        });
    }
    void TearDown() override { SetMailSender(Previous); }

    // Writes a five-byte file into the fixture's temporary directory and returns its full path, so
    // attachments exist on disk for the checks that run before the hand-off.
    QString File(const QString &name) {
        const QString path = Dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("track");
        return path;
    }

    QString Dir;
    TMailSender Previous;
    QString Program;
    QList<QStringList> Calls;
    int ExitCode = 0;
};

TEST_F(MapiMail, TheMessageGoesAsOneArgumentListInTheOrderXdgEmailReads) {
    // Dashes, double quotes, apostrophes and spaces in the name check that the path travels as one
    // untouched argument, with no quoting added.
    const QString first = File(QStringLiteral("Hoorn – \"Enkhuizen\" 'day 1'.trk"));
    const QString second = File(QStringLiteral("a.trk"));
    TMAPIMail mail;
    mail.ShowDialog = true;
    mail.Subject = QStringLiteral("Törn über den Großen Belt");
    mail.Body = {QStringLiteral("Grüße"), QString(), QStringLiteral("Jörg")};
    mail.ToList = {QStringLiteral("a@example.org"), QStringLiteral("b@example.org")};
    mail.CcList = {QStringLiteral("c@example.org")};
    mail.BccList = {QStringLiteral("d@example.org"), QStringLiteral("e@example.org")};
    mail.Attachments = {first, second};
    mail.FromAddress = QStringLiteral("skipper@example.org");  // no accounts here: ignored
    EXPECT_EQ(mail.Send(), 0);
    EXPECT_EQ(Program, QStringLiteral("xdg-email"));
    ASSERT_EQ(Calls.size(), 1);
    // The expected order is --utf8, the subject, then the body with each line ending in a newline
    // ("Grüße", "", "Jörg" become "Grüße\n\nJörg\n"). Next come one --cc or --bcc per address and
    // one --attach per file, and the To addresses go last, bare.
    EXPECT_EQ(Calls[0], (QStringList{"--utf8", "--subject", "Törn über den Großen Belt", "--body",
                                     "Grüße\n\nJörg\n", "--cc", "c@example.org", "--bcc", "d@example.org",
                                     "--bcc", "e@example.org", "--attach", first, "--attach", second,
                                     "a@example.org", "b@example.org"}));
    // With no accounts known, the From address cannot be selected and plays no part in the
    // argument list.
    EXPECT_TRUE(mail.Accounts.isEmpty());
    EXPECT_FALSE(mail.SelectAccount(QStringLiteral("skipper@example.org")));
}

TEST_F(MapiMail, AnEmptySubjectAndBodyAreLeftOutAndNoRecipientIsFine) {
    TMAPIMail mail;
    EXPECT_EQ(mail.Send(), 0);
    ASSERT_EQ(Calls.size(), 1);
    // When nothing is set, only --utf8 remains: empty fields add no options, and no recipient is
    // required.
    EXPECT_EQ(Calls[0], QStringList{"--utf8"});
}

TEST_F(MapiMail, ResultsTextsAndEvents) {
    const QString present = File(QStringLiteral("t.trk"));
    const QString unreadable = File(QStringLiteral("locked.trk"));
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    // If the file can still be opened after its read permission is removed, the
    // unreadable-attachment check further down is skipped.
    const bool canRead = QFile(unreadable).open(QIODevice::ReadOnly);  // root reads anyway
    // Exit is what the fake sender returns, Result is what Send must give, Event is the names of
    // the handlers that fired, joined, and Called says whether the sender ran. A missing file
    // yields 11 and a To address starting with '-' yields 14, both before any call. xdg-email
    // exits 1, 2, 3, 4 and 5 become 2, 11, -1, 2 and 12.
    struct Case {
        QStringList Attachments;
        QStringList To;
        int Exit;
        int Result;
        const char *Event;
        bool Called;
    } cases[] = {
        {{present}, {}, 0, 0, "", true},
        {{present, Dir + "/missing.trk"}, {}, 0, 11, "AttachmentNotFound", false},
        {{}, {QStringLiteral("-x@example.org")}, 0, 14, "", false},
        {{present}, {}, 1, 2, "", true},
        {{present}, {}, 2, 11, "AttachmentNotFound", true},
        {{present}, {}, 3, -1, "", true},
        {{present}, {}, 4, 2, "", true},
        {{present}, {}, 5, 12, "AttachmentOpenFailure", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Exit);
        // Cleared for each case so that Called reflects only this Send.
        Calls.clear();
        ExitCode = c.Exit;
        TMAPIMail mail;
        mail.Attachments = c.Attachments;
        mail.ToList = c.To;
        QString fired;
        // Also checks that the handler receives the sending object itself.
        mail.OnAttachmentNotFound = [&fired, &mail](TMAPIMail *s) {
            EXPECT_EQ(s, &mail);
            fired += QStringLiteral("AttachmentNotFound");
        };
        mail.OnAttachmentOpenFailure = [&fired](TMAPIMail *) { fired += QStringLiteral("AttachmentOpenFailure"); };
        mail.OnUserAbort = [&fired](TMAPIMail *) { fired += QStringLiteral("UserAbort"); };
        EXPECT_EQ(mail.Send(), c.Result);
        EXPECT_EQ(fired, QString::fromLatin1(c.Event));
        EXPECT_EQ(!Calls.isEmpty(), c.Called);
        // A text exists exactly when the result is nonzero.
        EXPECT_EQ(TMAPIMail::ErrorText(c.Result).isEmpty(), c.Result == 0);
    }
    if (!canRead) {
        TMAPIMail mail;
        mail.Attachments = {unreadable};
        // A file that exists but cannot be read is reported as 12 by the checks that run before
        // the hand-off.
        EXPECT_EQ(mail.Send(), 12);
    }

    // Every code of the table has a text; the others none.
    for (int code : {1, 2, 3, 5, 9, 10, 11, 12, 14, 15, 18, 21}) EXPECT_FALSE(TMAPIMail::ErrorText(code).isEmpty()) << code;
    for (int code : {0, 4, 6, 7, 8, 13, 16, 17, 19, 20, 22}) EXPECT_TRUE(TMAPIMail::ErrorText(code).isEmpty()) << code;
    EXPECT_EQ(TMAPIMail::ErrorText(-1), QStringLiteral("No mail program is available."));
    EXPECT_EQ(TMAPIMail::ErrorText(11),
              QStringLiteral("The specified attachment was not found. No message was sent."));

    // DoError: the event of the code, True only when one is set.
    TMAPIMail mail;
    QStringList fired;
    // Builds a handler that appends the given name; the names are string literals, so the captured
    // pointer stays valid.
    auto record = [&fired](const char *name) { return [&fired, name](TMAPIMail *) { fired << name; }; };
    mail.OnUserAbort = record("UserAbort");
    mail.OnTooManyFiles = record("TooManyFiles");
    mail.OnTooManyRecipients = record("TooManyRecipients");
    mail.OnAttachmentNotFound = record("AttachmentNotFound");
    mail.OnAttachmentOpenFailure = record("AttachmentOpenFailure");
    mail.OnTextTooLarge = record("TextTooLarge");
    // DoError fires the event matching the code and returns true. Codes 2 and -1 have no event
    // here, so they give false.
    for (int code : {1, 9, 10, 11, 12, 18}) EXPECT_TRUE(mail.DoError(code)) << code;
    EXPECT_FALSE(mail.DoError(2));
    EXPECT_FALSE(mail.DoError(-1));
    EXPECT_EQ(fired, (QStringList{"UserAbort", "TooManyFiles", "TooManyRecipients", "AttachmentNotFound",
                                  "AttachmentOpenFailure", "TextTooLarge"}));
    // With the handler cleared, code 18 gives false: the result depends on a handler being set,
    // not on the code alone.
    mail.OnTextTooLarge = {};
    EXPECT_FALSE(mail.DoError(18));
}

TEST_F(MapiMail, WithoutXdgEmailTheAnswerComesAtOnce) {
    // An empty sender restores the real hand-off, and PATH is pointed at an empty directory so
    // xdg-email cannot be found. The scope guard puts PATH back when the test ends, and TearDown
    // restores the fixture's sender.
    SetMailSender({});  // the real hand-off
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    qputenv("PATH", testsupport::MakeTempDir(QStringLiteral("empty-path")).toLocal8Bit());
    QString error;
    TMailMessage message;
    message.Subject = QStringLiteral("Tracks");
    message.Body = {QStringLiteral("Two tracks")};
    EXPECT_FALSE(SendMailMessage(message, error));
    EXPECT_EQ(error, QStringLiteral("No mail program is available."));
    TMAPIMail mail;
    bool aborted = false;
    mail.OnUserAbort = [&aborted](TMAPIMail *) { aborted = true; };
    // A missing program yields -1 at once, without firing OnUserAbort.
    EXPECT_EQ(mail.Send(), -1);
    EXPECT_FALSE(aborted) << "a missing mail program is no user cancel";
}

}  // namespace
