/*
 * Runs the news centre's two-stage check against INewsAccount and turns what it finds into page
 * items. Start resets every result and asks for news. Step routes the account's answers: NewsStep
 * compares help files and program versions, and ChartStep weighs the chart updates against the
 * automatic-update threshold. Problems collect as HTML list entries in FProblems. Items then lays
 * out the status items in a fixed order, numbered 0 to 5 and 9, followed by the news messages.
 * Settings must be filled before Start, because both steps and Items read it.
 */
#include "online/FrmNewsCenterCheck.h"

#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvLanguage.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWebServices.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

namespace {

const TLanguageStrings TextProblemTitle = {"Problem checking news", "Probleem bij controleren nieuws",
                                           "Problem beim Prüfen der Neuigkeiten", "", "", "", "", ""};
const TLanguageStrings TextProblemIntro = {"Checking for news the following problems were found:",
                                           "Bij het controleren op nieuws zijn de volgende problemen gevonden:",
                                           "Beim Prüfen der Neuigkeiten wurden folgende Probleme gefunden:", "", "",
                                           "", "", ""};
const TLanguageStrings TextHelpError = {"Error checking for updates for help files. Error code: ",
                                        "Fout bij controleren op updates voor de helpbestanden. Foutcode: ",
                                        "Fehler beim Prüfen auf Updates der Hilfedateien. Fehlercode: ", "", "", "",
                                        "", ""};
const TLanguageStrings TextChartError = {"Error checking for updates for your charts. Error code: ",
                                         "Fout bij controleren op updates voor uw kaarten. Foutcode: ",
                                         "Fehler beim Prüfen auf Updates Ihrer Karten. Fehlercode: ", "", "", "", "",
                                         ""};
const TLanguageStrings TextLoginError = {
    "Error checking for updates for your charts. The e-mail address and/or password you entered are incorrect.",
    "Fout bij controleren op updates voor uw kaarten. Het ingevoerde e-mailadres en/of wachtwoord is onjuist.",
    "Fehler beim Prüfen auf Updates Ihrer Karten. Die eingegebene E-Mail-Adresse und/oder das Passwort sind falsch.",
    "", "", "", "", ""};
const TLanguageStrings TextProgramTitle = {"Program update available", "Programma-update beschikbaar",
                                           "Programm-Update verfügbar", "", "", "", "", ""};
const TLanguageStrings TextMRCTitle = {"Update available for MRC Manager", "Update beschikbaar voor MRC Manager",
                                       "Update für MRC Manager verfügbar", "", "", "", "", ""};
const TLanguageStrings TextNewVersion = {"An new version (%1) of %2 is available to download.",
                                         "Er is een nieuwe versie (%1) van %2 beschikbaar om te downloaden.",
                                         "Eine neue Version (%1) von %2 steht zum Herunterladen bereit.", "", "", "",
                                         "", ""};
const TLanguageStrings TextPurchaseTitle = {"Recently purchased charts available to install",
                                            "Recent gekochte kaarten beschikbaar om te installeren",
                                            "Kürzlich gekaufte Karten zur Installation verfügbar", "", "", "", "", ""};
const TLanguageStrings TextPurchaseOne = {
    "There is a chart set available for installation that you have purchased recently.",
    "Er is een recent gekochte kaartset beschikbaar om te installeren.",
    "Ein kürzlich gekaufter Kartensatz steht zur Installation bereit.", "", "", "", "", ""};
const TLanguageStrings TextPurchaseMany = {
    "There are %1 chart sets available to install that you have purchased recently.",
    "Er zijn %1 recent gekochte kaartsets beschikbaar om te installeren.",
    "%1 kürzlich gekaufte Kartensätze stehen zur Installation bereit.", "", "", "", "", ""};
const TLanguageStrings TextChartTitle = {"Chart update(s) available", "Kaartupdate(s) beschikbaar",
                                         "Karten-Update(s) verfügbar", "", "", "", "", ""};
const TLanguageStrings TextChartCount = {"Updates for %1 charts are ready to download.",
                                         "Updates voor %1 kaarten staan klaar om te downloaden.",
                                         "Updates für %1 Karten stehen zum Herunterladen bereit.", "", "", "", "", ""};
const TLanguageStrings TextChartAuto = {
    "Charts are automatically updated if the total size of the update is smaller than %1, this value can be changed "
    "%2.",
    "Kaarten worden automatisch bijgewerkt als de totale grootte van de update kleiner is dan %1, deze waarde kunt u "
    "%2 wijzigen.",
    "Karten werden automatisch aktualisiert, wenn das Update kleiner als %1 ist; dieser Wert kann %2 geändert werden.",
    "", "", "", "", ""};
const TLanguageStrings TextHere = {"here", "hier", "hier", "", "", "", "", ""};
const TLanguageStrings TextNewest = {"Newest update", "Nieuwste update", "Neuestes Update", "", "", "", "", ""};
const TLanguageStrings TextUpdates = {"updates", "updates", "Updates", "", "", "", "", ""};
const TLanguageStrings TextEditionsTitle = {"Newer edition(s) available for some of your chartsets.",
                                            "Nieuwere editie(s) beschikbaar voor sommige van uw kaartsets.",
                                            "Neuere Ausgabe(n) für einige Ihrer Kartensätze verfügbar.", "", "", "",
                                            "", ""};
const TLanguageStrings TextEditions = {
    "There are newer editions available to purchase for some of the chartsets you have installed. Go to the chart "
    "manager to check.",
    "Voor sommige van uw geïnstalleerde kaartsets zijn nieuwere edities te koop. Kijk in het kaartbeheer.",
    "Für einige Ihrer installierten Kartensätze sind neuere Ausgaben erhältlich. Sehen Sie in der Kartenverwaltung "
    "nach.",
    "", "", "", "", ""};
const TLanguageStrings TextHelpTitle = {"Help function update available", "Update voor de helpfunctie beschikbaar",
                                        "Update der Hilfefunktion verfügbar", "", "", "", "", ""};
const TLanguageStrings TextHelp = {"There are updates available for the help function in Marivo.",
                                   "Er zijn updates beschikbaar voor de helpfunctie van Marivo.",
                                   "Für die Hilfefunktion von Marivo sind Updates verfügbar.", "", "", "", "", ""};

// The account's result code for a rejected e-mail address or password. ChartStep reports it with
// its own text and sets FLoginFailed, which gives the problem item its UserUpdate link.
constexpr int LoginRejected = 4;

// Converts Unix seconds to a day count with a fraction, at 86400 seconds a day, offset so that
// second 0 lands on 25569.0. For example, 129600 seconds gives 25569 + 1.5 = 25570.5. AddChartItem
// inverts the same formula.
TDateTime FromUnix(int64_t seconds) {
    return double(seconds) / 86400.0 + 25569.0;
}

// An item of the page: most have no extra part and no size.
TNewsItem NewsItem(int32_t number, bool message, int32_t linkKind, const QString &title, const QString &content,
                   const QString &extra = QString(), int64_t size = 0) {
    return TNewsItem{number, message, linkKind, title, content, extra, size};
}

}  // namespace

QString NewsHelpFolder(const QString &dataFolder, int32_t language) {
    // Without a data folder the result is empty rather than a relative "Help/..." path; otherwise
    // it always ends in "/", as in "<data>/Help/<language>/".
    if (dataFolder.isEmpty()) return QString();
    // The folder the help update writes for the language, and only that: the other
    // languages' folders beside it are no part of what the services list for it.
    return QDir(dataFolder).filePath(QStringLiteral("Help/") + UpdateProgramHelpLanguage(language)) +
           QLatin1Char('/');
}

// Every finding of a previous cycle is cleared first, so a restarted check never mixes old and new
// results. FNewVersion and FNewChartManagerVersion keep their old values, but they are only read
// while their flags are set.
void TNewsCheck::Start(bool waitForCharts) {
    FWaitForCharts = waitForCharts;
    FChecking = true;
    FProblems.clear();
    FLoginFailed = FProgramUpdate = FChartManagerUpdate = FChartUpdates = FNewerEditions = false;
    FHelpCount = 0;
    FHelpSize = 0;
    FNews.clear();
    FPurchases.clear();
    FUpdates.clear();
    FAccount.SetNewsPending(true);
    // Stage 1 makes Step accept only the News answer. NewsStep drops the stage to 0, which then
    // accepts only the Charts answer.
    FStage = 1;
    // A non-zero code means the request never started. The failure is listed with the help error
    // text, because the news request is also the one that brings the help file list.
    if (const int32_t err = FAccount.FetchNews(Settings.LanguageId)) {
        // No answer will come: the check ends here with what it knows.
        AddProblem(LanguageText(TextHelpError) + QString::number(err));
        FAccount.SetNewsPending(false);
        FStage = 0;
        FChecking = false;
    }
}

// An answer of another kind, or any answer while no check runs, returns false and changes nothing.
// For example, with FStage 1 a Charts answer is ignored.
bool TNewsCheck::Step(int32_t kind) {
    if (!FChecking || kind != (FStage == 1 ? MRCRequestKind::News : MRCRequestKind::Charts)) return false;
    if (FStage == 1) {
        const bool answered = NewsStep();
        // A failed news fetch has no chart step to wait for.
        if (!answered) FChecking = false;
        // With waitForCharts false, the page is built right after the news. FChecking then stays
        // true, so a later Charts answer still runs ChartStep and asks for a second page. With
        // waitForCharts true, a successful news step returns false and the page waits for the
        // chart answer.
        return !answered || !FWaitForCharts;
    }
    // Only reached with FStage 0 and a Charts answer; the cycle ends whatever ChartStep found.
    ChartStep();
    FChecking = false;
    return true;
}

bool TNewsCheck::NewsStep() {
    const int32_t result = FAccount.LastResult();
    if (result == 0) {
        // Help files, versions and news all come only from a successful answer, so a failed one
        // leaves FHelpCount at 0 and every version flag false.
        CompareHelpFiles();
        CompareVersions();
        FNews = FAccount.News();
    } else {
        AddProblem(LanguageText(TextHelpError) + QString::number(result));
    }
    // Stage 0 is set on failure too; Step then clears FChecking, so no Charts answer is accepted
    // afterwards.
    FStage = 0;
    FAccount.SetNewsPending(false);
    return result == 0;
}

void TNewsCheck::ChartStep() {
    const int32_t result = FAccount.LastResult();
    // A rejected login leaves the purchases, the updates and the newer-edition flag empty, as
    // Start left them.
    if (result == LoginRejected) {
        FLoginFailed = true;
        AddProblem(LanguageText(TextLoginError));
        return;
    }
    if (result != 0) {
        AddProblem(LanguageText(TextChartError) + QString::number(result));
        return;
    }
    FPurchases = FAccount.Purchases();
    FNewerEditions = FAccount.HasNewerEditions();
    FUpdates.clear();
    int64_t total = 0;
    for (const TNewsChartUpdate &u : FAccount.ChartUpdates()) {
        // Only kinds 1 and 2 count as chart updates; other kinds neither enter FUpdates nor add to
        // the total.
        if (u.Kind != 1 && u.Kind != 2) continue;
        FUpdates << u;
        total += u.Size;
    }
    FChartUpdates = false;
    if (FUpdates.isEmpty()) return;
    // 64 bits: thresholds of 2048 MB and more overflow 32.
    if (total < int64_t(Settings.ThresholdMB) * 1048576) {
        FAccount.StartAutoUpdate();
        FUpdates.clear();
        return;
    }
    // Set only for a batch at or above the threshold; Items then adds the chart item, and
    // UpdateAllEnabled counts it.
    FChartUpdates = true;
}

void TNewsCheck::AddProblem(const QString &problem) {
    // The problem text is HTML-encoded because Items places FProblems inside a <ul> of the HTML
    // page, one <li> per problem.
    FProblems += QStringLiteral("<li>") + HTMLEncode(problem) + QStringLiteral("</li>");
}

void TNewsCheck::CompareHelpFiles() {
    if (Settings.HelpFolder.isEmpty()) return;
    // Without the folder every listed file is missing, so each is an update.
    const QDir folder(Settings.HelpFolder);
    for (const TNewsRemoteFile &remote : FAccount.RemoteFiles()) {
        const QFileInfo local(folder.filePath(remote.Path));
        bool current = false;
        if (local.isFile()) {
            const TDateTime localUtc = FromUnix(local.lastModified().toUTC().toSecsSinceEpoch());
            // A file is current only when its listed time is no later than the local modification
            // time and the sizes match. A listed time of 1000 against a local 1005 with equal
            // sizes is current; a listed 1006 is an update. The 1e-9 day allowance, well under a
            // second, absorbs rounding in the double conversion.
            current = FromUnix(remote.Time) <= localUtc + 1e-9 && remote.Size == local.size();
        }
        if (current) continue;
        // Each outdated or absent listed file adds one to the count and its listed size to the
        // download size.
        ++FHelpCount;
        FHelpSize += remote.Size;
    }
    if (!folder.exists()) return;
    // Local files the service does not list also add to the count, but not to the size.
    // relativeFilePath yields "/" separators, matching the listed paths.
    for (QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relative = folder.relativeFilePath(it.next());
        if (!FAccount.HasRemoteFile(relative)) ++FHelpCount;
    }
}

void TNewsCheck::CompareVersions() {
    for (const TNewsVersion &v : FAccount.Versions()) {
        if (v.GUID == Settings.ProgramGUID) {
            // Versions are compared as unsigned 32-bit values, so a version with the top bit set
            // ranks above every version without it. When several entries match, each newer one
            // overwrites FNewVersion, so the last newer entry in the list wins.
            if (uint32_t(v.Version) > uint32_t(Settings.ProgramVersion)) {
                FProgramUpdate = true;
                FNewVersion = v.Version;
            }
        } else if (v.GUID == Settings.ChartManagerGUID && uint32_t(v.Version) > uint32_t(Settings.ChartManagerVersion)) {
            FChartManagerUpdate = true;
            FNewChartManagerVersion = v.Version;
        }
    }
}

void TNewsCheck::AddPurchaseItem(QList<TNewsItem> &items) const {
    int count = 0;
    for (const TNewsPurchase &p : FPurchases)
        if (!p.Installed && Settings.Now - p.PurchaseDate < 7) ++count;
    if (count == 0) return;
    // Item 3 has no link. A single purchase gets its own sentence; more than one gets the count
    // inserted.
    items << NewsItem(3, false, NewsLinkKind::None, LanguageText(TextPurchaseTitle),
                       count == 1 ? LanguageText(TextPurchaseOne) : LanguageText(TextPurchaseMany).arg(count));
}

void TNewsCheck::AddChartItem(QList<TNewsItem> &items) const {
    struct TProduct {
        QString Name;
        TDateTime Newest = 0;
        int Count = 0;
    };
    // QMap iterates by product number, so order keeps the products in the order their first update
    // came from the account.
    QList<int32_t> order;
    QMap<int32_t, TProduct> products;
    int total = 0;
    for (const TNewsChartUpdate &u : FUpdates) {
        const QString title = FAccount.InstalledProductTitle(u.ProductNumber);
        // Updates of products with no installed title are left out of the item and its total. If
        // all are left out, no chart item is shown even though ChartUpdates() is true.
        if (title.isEmpty()) continue;
        if (!products.contains(u.ProductNumber)) order << u.ProductNumber;
        TProduct &p = products[u.ProductNumber];
        p.Name = title;
        ++p.Count;
        p.Newest = std::max(p.Newest, FromUnix(u.FileTime));
        ++total;
    }
    if (total == 0) return;
    // The threshold sentence wraps the localised word for "here" in an anchor with href
    // autoupdatesize.
    const QString content = LanguageText(TextChartCount).arg(total) + QStringLiteral("<br />") +
                            LanguageText(TextChartAuto)
                                .arg(QString::number(Settings.ThresholdMB) + QStringLiteral(" MB"),
                                     QStringLiteral("<a href=\"autoupdatesize\">") + LanguageText(TextHere) +
                                         QStringLiteral("</a>"));
    QString extra = QStringLiteral("<ul>");
    for (int32_t n : order) {
        const TProduct &p = products[n];
        // The newest time goes back from days to seconds by inverting FromUnix and is shown as its
        // UTC date in ISO form (yyyy-MM-dd). The product name is HTML-encoded.
        extra += QStringLiteral("<li>") + HTMLEncode(p.Name) + QStringLiteral(" (%1 ").arg(p.Count) +
                 LanguageText(TextUpdates) + QStringLiteral(")<br />") + LanguageText(TextNewest) +
                 QStringLiteral(": ") + QDateTime::fromSecsSinceEpoch(qint64((p.Newest - 25569.0) * 86400.0), Qt::UTC)
                                             .date()
                                             .toString(Qt::ISODate) +
                 QStringLiteral("</li>");
    }
    // Item 4 carries the product list as its extra part and links to the chart update.
    items << NewsItem(4, false, NewsLinkKind::ChartUpdate, LanguageText(TextChartTitle), content,
                       extra + QStringLiteral("</ul>"));
}

QList<TNewsItem> TNewsCheck::Items(const TNewsReadSet &read, bool &attention) const {
    QList<TNewsItem> items;
    // The problem item, number 0, comes first. After a rejected login it links to the user update;
    // otherwise it has no link.
    if (!FProblems.isEmpty())
        items << NewsItem(0, false, FLoginFailed ? NewsLinkKind::UserUpdate : NewsLinkKind::None,
                           LanguageText(TextProblemTitle),
                           LanguageText(TextProblemIntro) + QStringLiteral("<ul>") + FProblems + QStringLiteral("</ul>"));
    if (FProgramUpdate)
        items << NewsItem(1, false, NewsLinkKind::ProgramUpdate, LanguageText(TextProgramTitle),
                           LanguageText(TextNewVersion).arg(VersionToStr(FNewVersion, 4), HTMLEncode(Settings.ProgramTitle)));
    if (FChartManagerUpdate)
        items << NewsItem(2, false, NewsLinkKind::MRCManagerUpdate, LanguageText(TextMRCTitle),
                           LanguageText(TextNewVersion).arg(VersionToStr(FNewChartManagerVersion, 4), QStringLiteral("MRC Manager")));
    AddPurchaseItem(items);
    if (FChartUpdates) AddChartItem(items);
    if (FNewerEditions)
        items << NewsItem(5, false, NewsLinkKind::None, LanguageText(TextEditionsTitle), LanguageText(TextEditions));
    if (FHelpCount > 0)
        items << NewsItem(9, false, NewsLinkKind::HelpUpdate, LanguageText(TextHelpTitle), LanguageText(TextHelp),
                           QString(), FHelpSize);
    // Any status item sets attention, whatever has been read. News messages set it only when
    // unread; they keep their own numbers and follow all status items.
    attention = !items.isEmpty();
    for (const TNewsMessage &m : FNews) {
        items << NewsItem(m.Number, true, NewsLinkKind::None, m.Title, m.Text);
        if (!read.Contains(m.Number)) attention = true;
    }
    return items;
}
