// The extensions dialog on the demo environment: the program's catalogue checked as the
// environment has it, a click on the check box stored on close and read back by the
// environment, an empty list that stores nothing, the name with its update counts, the
// order by name, and the maker's information page with every query value encoded.
#include "online/FrmExtensionManager.h"

#include "tests/navenv/NavEnvFixture.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace {

// The id of the one extension the demo environment lists.
const QString IencService = QStringLiteral("KVIENC_SERVICE_GEN");

class ExtensionManager : public NavEnvFixture {
protected:
    void SetUp() override {
        NavEnvFixture::SetUp();
        if (HasFatalFailure()) return;
        // The environment is built only after the base set-up succeeded; every test uses it.
        Env = Make();
        ASSERT_TRUE(Env);
    }
    void TearDown() override {
        // Puts back the prompter that Answer first replaced, or an empty one if Answer was never
        // called; this happens before Env is destroyed.
        TFormExtensionManager::SetPrompter(std::move(FOldPrompter));
        Env.reset();
        NavEnvFixture::TearDown();
    }
    void Answer(TFormExtensionManager::TPrompter prompter) {
        TFormExtensionManager::TPrompter old = TFormExtensionManager::SetPrompter(std::move(prompter));
        // Only the first replacement keeps what it replaced, so repeated calls in one test still
        // restore the original prompter.
        if (!FOldPrompterSet) {
            FOldPrompter = std::move(old);
            FOldPrompterSet = true;
        }
    }
    // A left click in the middle of a cell, as the user gives it.
    static void ClickCell(TFormExtensionManager &form, int row, int column) {
        const QModelIndex index = form.Model()->index(row, column);
        // visualRect is in viewport coordinates, so the click goes to the viewport at the cell's
        // centre.
        QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, form.ListView->visualRect(index).center());
    }
    // Reads Extension\<id> with a default. Asking with both defaults tells a stored value apart
    // from none: false with default true and true with default false means nothing is stored.
    static bool Stored(const QString &id, bool def) {
        return RegReadBoolDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Extension"), RegName(id), def);
    }

    std::unique_ptr<TMarivoNavEnv> Env;

private:
    TFormExtensionManager::TPrompter FOldPrompter;
    bool FOldPrompterSet = false;
};

}  // namespace

TEST_F(ExtensionManager, TheCheckBoxIsStoredOnCloseAndTheEnvironmentFollowsIt) {
    // With nothing stored, the extension counts as enabled.
    ASSERT_TRUE(Env->IsExtensionEnabled(IencService)) << "nothing stored: on";
    QStringList shown;
    int runs = 0;
    // The prompter runs once for each Execute. Each run clicks the check box and returns Rejected,
    // so the state is stored even when the dialog is rejected.
    Answer([&](TFormExtensionManager &form) {
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Extensions"));
        const auto &rows = form.Model()->Rows();
        EXPECT_EQ(rows.size(), 1u);
        for (const TExtensionRow &r : rows) shown << r.Id;
        const QModelIndex check = form.Model()->index(0, TExtensionListModel::ColEnabled);
        shown << QString::number(check.data(Qt::CheckStateRole).toInt());
        // The screenshot is taken only on the first run.
        if (++runs == 1) shelltest::SaveScreenshot(&form, QStringLiteral("extension-manager"));
        ClickCell(form, 0, TExtensionListModel::ColEnabled);
        return int(QDialog::Rejected);
    });
    TFormExtensionManager::Execute(*Env);
    // The first run shows the box checked; the click unchecks it, and the environment reads False
    // after the close.
    EXPECT_EQ(shown, QStringList({IencService, QString::number(Qt::Checked)}));
    EXPECT_FALSE(Env->IsExtensionEnabled(IencService)) << "unchecked on close: stored False";

    shown.clear();
    // The second run shows the stored unchecked state, and its click stores True again.
    TFormExtensionManager::Execute(*Env);
    EXPECT_EQ(shown, QStringList({IencService, QString::number(Qt::Unchecked)})) << "the stored state is shown";
    EXPECT_TRUE(Env->IsExtensionEnabled(IencService));
    EXPECT_TRUE(Stored(IencService, false)) << "checked on close: True written";
}

TEST_F(ExtensionManager, AnEmptyListStoresNothing) {
    Answer([](TFormExtensionManager &form) {
        // Emptying the rows before the close leaves no value to store: both defaults come back
        // unchanged.
        form.SetRows({});
        EXPECT_EQ(form.Model()->rowCount(), 0);
        return int(QDialog::Rejected);
    });
    TFormExtensionManager::Execute(*Env);
    EXPECT_FALSE(Stored(IencService, false));
    EXPECT_TRUE(Stored(IencService, true));
}

TEST_F(ExtensionManager, RowsAreOrderedByNameAndTheHeaderTurnsTheOrder) {
    // Built directly, without Execute or a prompter.
    TFormExtensionManager form(*Env);
    form.resize(600, 350);
    form.show();
    form.SetRows({{"b", "kb", "beta", -1, -1, true}, {"a", "ka", "Alpha", -1, -1, true}, {"c", "kc", "gamma", 2, 5, false}});
    const auto names = [&] {
        QStringList out;
        for (int r = 0; r < form.Model()->rowCount(); ++r)
            out << form.Model()->index(r, TExtensionListModel::ColName).data().toString();
        return out;
    };
    // The sort ignores case, so "Alpha" comes before "beta"; the third row carries its counts 2 /
    // 5 in its name.
    EXPECT_EQ(names(), QStringList({"Alpha", "beta", "gamma (2 / 5 updates)"})) << "case does not count";
    QHeaderView *header = form.ListView->header();
    // A click 20 px inside the name section's left edge, at half the header's height, reverses the
    // order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(TExtensionListModel::ColName) + 20, header->height() / 2));
    EXPECT_EQ(names(), QStringList({"gamma (2 / 5 updates)", "beta", "Alpha"}));
    EXPECT_EQ(form.Model()->index(0, TExtensionListModel::ColInfo).data().toString(), QStringLiteral("Meer info"));
}

TEST_F(ExtensionManager, NameShowsTheUpdateCountsOnlyWhenThereIsATotal) {
    struct Case {
        int32_t done, total;
        const char *text;
    };
    // Counts are shown only when total is not -1: 3 done with total -1 shows the bare name, while
    // 0 / 0 is shown.
    const Case cases[] = {{-1, -1, "Service"}, {3, -1, "Service"}, {2, 5, "Service (2 / 5 updates)"},
                          {0, 0, "Service (0 / 0 updates)"}};
    for (const Case &c : cases) {
        TExtensionRow row{"id", "key", "Service", c.done, c.total, true};
        EXPECT_EQ(TFormExtensionManager::NameText(row), QString::fromLatin1(c.text)) << c.done << "/" << c.total;
    }
}

TEST_F(ExtensionManager, InfoPageAddressEncodesEveryValue) {
    // Packs 6, 0, 0, 1 into one byte each; the expected ref ends in "6001" for this value.
    const int32_t version = (6 << 24) | (0 << 16) | (0 << 8) | 1;
    const QString site = QStringLiteral("https://www.korvane.example/applinks/redirect.php?url=");
    struct Case {
        const char *key;
        int32_t language;
        const char *title;
        const char *address;  // after the site
    };
    // Spanish falls back to "en". Key and title are percent-encoded: a space becomes %20, &
    // becomes %26 and = becomes %3D.
    const Case cases[] = {
        {"marivoiencservice", KvLang::English, "Marivo Ostrel", "marivoiencservice&lang=en&ref=Marivo%20Ostrel6001"},
        {"marivoiencservice", KvLang::Dutch, "Marivo Ostrel", "marivoiencservice&lang=nl&ref=Marivo%20Ostrel6001"},
        {"marivoiencservice", KvLang::German, "Marivo Ostrel", "marivoiencservice&lang=de&ref=Marivo%20Ostrel6001"},
        {"marivoiencservice", KvLang::Spanish, "Marivo Ostrel", "marivoiencservice&lang=en&ref=Marivo%20Ostrel6001"},
        {"a b&c=d", KvLang::English, "Boat & Co", "a%20b%26c%3Dd&lang=en&ref=Boat%20%26%20Co6001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(TFormExtensionManager::InfoAddress(QString::fromUtf8(c.key), c.language, QString::fromUtf8(c.title),
                                                     version),
                  site + QString::fromLatin1(c.address));
    }
}

TEST_F(ExtensionManager, AClickOnMoreInfoOpensThePageOfTheRow) {
    QStringList opened;
    // Addresses are recorded instead of opened; the previous opener is put back before the checks.
    const auto old = TFormExtensionManager::SetOpener([&](const QString &address) { opened << address; });
    TFormExtensionManager form(*Env);
    form.resize(600, 350);
    form.show();
    ClickCell(form, 0, TExtensionListModel::ColInfo);
    TFormExtensionManager::SetOpener(old);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], TFormExtensionManager::InfoAddress(QStringLiteral("marivoiencservice"), GetCurrentLanguage(),
                                                            ProgInfoGetTitle(), ProgInfoGetVersion()));
    EXPECT_TRUE(opened[0].contains(QStringLiteral("&ref=Marivo%20Ostrel"))) << opened[0].toStdString();
    // The link column is separate from the check box column: the click leaves Enabled true.
    EXPECT_TRUE(form.Model()->Rows()[0].Enabled) << "a click on the link leaves the check box";
}
