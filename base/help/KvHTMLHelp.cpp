/*
 * Finds the installed HTML help for the current language, maps numeric help contexts to topic
 * pages, and shows them. A context goes to the context handler when one is set; otherwise it
 * becomes a page through the language folder and that folder's context map, which is read once and
 * cached. The page then goes to the page callback, or to a help window of its own made on first
 * use and reused after that. A single helper lives behind GetHTMLHelper and is freed by
 * FreeHTMLHelper or, once registered, when the application object ends.
 */
#include "base/help/KvHTMLHelp.h"

#include "base/forms/KvForms.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/texts/KvLanguage.h"
#include "base/web/KvWBContainer.h"

#include <KvLibNav6/KvLanguage.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QVBoxLayout>
#include <memory>

namespace {

// The help window's title, chosen by LanguageText for the current language.
const TLanguageStrings TextHelp = {"Help",  "Help",  "Hilfe", "Aide",
                                   "Ayuda", "Guida", "Hjælp", "Hjälp"};

// The one helper of the program, made lazily; null before the first GetHTMLHelper call and after
// FreeHTMLHelper.
std::unique_ptr<THTMLHelper> &Instance() {
    static std::unique_ptr<THTMLHelper> helper;
    return helper;
}

// A folder counts as holding help only when it has an index.html file.
bool HasPages(const QString &folder) {
    return QFileInfo(folder + QStringLiteral("/index.html")).isFile();
}

}  // namespace

THTMLHelper::THTMLHelper() = default;

THTMLHelper::~THTMLHelper() {
    CloseAll();
}

void THTMLHelper::SetHelpRoot(const QString &root) {
    FRoot = root;
    // Cached maps are keyed by folder path under the old root, so they are dropped with it.
    FMaps.clear();
}

QString THTMLHelper::HelpRoot() const {
    // A root set by SetHelpRoot wins, even when no such folder exists.
    if (!FRoot.isEmpty()) return FRoot;
    // The help lies with the program's other data: in the build's program folder, or in the
    // shared data folder of an installed program. Programs run from a checkout without them
    // (tests, tools) find it in the build or in the sources.
    const QString own = QDir::cleanPath(ProgInfoGetProgDir() + QStringLiteral("/help"));
    if (QFileInfo(own).isDir()) return own;
    const QString app = QCoreApplication::applicationDirPath();
    // Candidates are tried in order relative to the executable's folder; the first existing folder
    // wins, and none gives an empty root.
    for (const char *relative : {"/help", "/../share/marivo/help", "/../bin/help", "/data/help",
                                 "/../data/help", "/../../data/help"}) {
        const QString candidate = QDir::cleanPath(app + QLatin1String(relative));
        if (QFileInfo(candidate).isDir()) return candidate;
    }
    return {};
}

QString THTMLHelper::LanguageFolder() {
    const QString root = HelpRoot();
    if (root.isEmpty()) return {};
    // The folder is named by the current language's id; without pages there, English is used, and
    // without English pages too, no folder.
    const QString own = root + '/' + LanguageToLanguageIDA(GetCurrentLanguage());
    if (HasPages(own)) return own;
    const QString english = root + QStringLiteral("/en");
    return HasPages(english) ? english : QString();
}

std::map<int32_t, int32_t> ReadHelpContextMap(const QString &fileName) {
    std::map<int32_t, int32_t> map;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return map;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(';'));
        // A line needs exactly three fields, as in "1200; 35; x", which maps context 1200 to topic
        // 35; "1200;;" maps it to -1 (no topic). A file that cannot be opened gives an empty map.
        if (parts.size() != 3) continue;
        bool okContext = false, okTopic = false;
        const int32_t context = parts[0].trimmed().toInt(&okContext);
        const QString topicText = parts[1].trimmed();
        const int32_t topic = topicText.isEmpty() ? -1 : topicText.toInt(&okTopic);
        // A damaged line is skipped; the first line of a context wins.
        if (!okContext || (!topicText.isEmpty() && !okTopic)) continue;
        // emplace leaves an existing entry as it is, which is what keeps a context's first line.
        map.emplace(context, topic);
    }
    return map;
}

QString HelpTopicPage(const QString &folder, int32_t topic) {
    if (topic >= 0) {
        // Topic 35 looks for "35.html" in the folder; a negative topic or a missing page falls
        // back to index.html.
        const QString page = folder + QStringLiteral("/%1.html").arg(topic);
        if (QFileInfo(page).isFile()) return page;
    }
    return folder + QStringLiteral("/index.html");
}

const std::map<int32_t, int32_t> &THTMLHelper::Map(const QString &folder) {
    auto found = FMaps.find(folder);
    if (found != FMaps.end()) return found->second;
    // A folder without a context file caches an empty map, so the file is not looked for again
    // until SetHelpRoot.
    return FMaps[folder] = ReadHelpContextMap(folder + QStringLiteral("/MarivoContext.inc"));
}

QString THTMLHelper::PageForContext(int32_t context) {
    const QString folder = LanguageFolder();
    if (folder.isEmpty()) return {};
    const auto &map = Map(folder);
    const auto it = map.find(context);
    // A context missing from the map passes -1 and opens index.html.
    return HelpTopicPage(folder, it == map.end() ? -1 : it->second);
}

void THTMLHelper::HelpContext(int32_t context) {
    // A handler set here takes over the whole path: no folder lookup or page is made.
    if (FContextHandler)
        FContextHandler(context);
    else
        ShowContext(context);
}

void THTMLHelper::ShowContext(int32_t context) {
    const QString page = PageForContext(context);
    if (page.isEmpty()) return;  // no help installed: the help manager says so before
    if (FShowPage)
        FShowPage(page);
    else
        ShowInOwnWindow(page);
}

void THTMLHelper::ShowInOwnWindow(const QString &file) {
    QWidget *window = nullptr;
    // Reuses the last entry that still holds a window; a new one is made only when none does.
    for (const auto &w : FWindows)
        if (w) window = w;
    if (!window) {
        window = new QWidget(nullptr, Qt::Window);
        // Closing the help window deletes it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new TWBContainer(window);
        view->setObjectName(QStringLiteral("HelpView"));
        view->BlockRefreshKey = true;
        view->SetShow3DBorder(false);
        view->UseCustomCtxMenu = true;
        layout->addWidget(view);
        window->resize(800, 600);
        FWindows.emplace_back(window);
    }
    window->setWindowTitle(LanguageText(TextHelp));
    if (auto *view = window->findChild<TWBContainer *>(QStringLiteral("HelpView")))
        view->NavigateFile(file);
    // Done before showing, so a modal dialog that is up owns the help window and does not block
    // it.
    StackOverModalDialog(window);
    window->show();
    window->raise();
}

void THTMLHelper::CloseAll() {
    // Deletes each live help window, then empties the list.
    for (auto &w : FWindows)
        if (w) delete w.data();
    FWindows.clear();
}

THTMLHelper &GetHTMLHelper() {
    auto &helper = Instance();
    if (!helper) {
        helper = std::make_unique<THTMLHelper>();
        // Windows must go before the application object does.
        static bool registered = false;
        // The post routine is registered at most once, and only if an application object exists; a
        // helper made before it has none until it is freed and made again.
        if (!registered && QCoreApplication::instance()) {
            registered = true;
            // Qt runs post routines as the application object is destroyed, so the help windows go
            // before it.
            qAddPostRoutine(&FreeHTMLHelper);
        }
    }
    return *helper;
}

// Reports only whether the helper exists; it never makes one.
bool HTMLHelperCreated() {
    return Instance() != nullptr;
}

void FreeHTMLHelper() {
    // Destroying the helper closes all its windows through its destructor.
    Instance().reset();
}
