// The help the stand-in offers: the pages below help/<language>/ of the fixture folder. The
// news answer (account/news.json) lists them for the language asked, each with its size and
// the time the fixture names ("helpPublished"), as the news centre compares them with the
// installed help; "help/file" sends one of them. A language the fixtures have no help of is
// answered with the English help.
#include "ServiceStub.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace servicestub {

namespace {

// A language or a path of the request that stays inside the help's folder.
bool Inside(const QString &relative) {
    if (relative.isEmpty() || QDir::isAbsolutePath(relative)) return false;
    for (const QString &part : relative.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

// A language without help of its own is served the English help, the one the program installs
// for it.
QString LanguageFolder(const QString &fixtureDir, const TStubRequest &request) {
    const QString language = request.Fields.value(QStringLiteral("language")).toString();
    if (!Inside(language) || language.contains(QLatin1Char('/'))) return QString();
    const QString own = QDir(fixtureDir).filePath(QStringLiteral("help/") + language);
    return QFileInfo(own).isDir() ? own : QDir(fixtureDir).filePath(QStringLiteral("help/en"));
}

QJsonArray HelpFiles(const QString &folder, qint64 published) {
    QStringList paths;
    if (!folder.isEmpty())
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            paths << QDir(folder).relativeFilePath(it.next());
    paths.sort();
    QJsonArray files;
    for (const QString &path : paths)
        files.append(QJsonObject{{QStringLiteral("path"), path},
                                 {QStringLiteral("time"), published},
                                 {QStringLiteral("size"), QFileInfo(QDir(folder).filePath(path)).size()}});
    return files;
}

}  // namespace

void RegisterHelpHandlers(TServiceStub &stub, const QString &fixtureDir) {
    QJsonObject news;
    if (QFile file(QDir(fixtureDir).filePath(QStringLiteral("account/news.json"))); file.open(QIODevice::ReadOnly))
        news = QJsonDocument::fromJson(file.readAll()).object();
    const qint64 published = news.take(QStringLiteral("helpPublished")).toInteger();
    if (!news.contains(QStringLiteral("result"))) news.insert(QStringLiteral("result"), 0);
    stub.SetHandler(QStringLiteral("account/news"), [fixtureDir, news, published](const TStubRequest &request) {
        QJsonObject answer = news;
        answer.insert(QStringLiteral("files"), HelpFiles(LanguageFolder(fixtureDir, request), published));
        return TStubReply::Json(answer);
    });
    stub.SetHandler(QStringLiteral("help/file"), [fixtureDir](const TStubRequest &request) {
        const QString folder = LanguageFolder(fixtureDir, request);
        const QString path = request.Fields.value(QStringLiteral("path")).toString();
        const QString missing = QStringLiteral("No such help file: ") + path;
        if (folder.isEmpty() || !Inside(path)) return TStubReply::Failure(404, missing);
        return TStubReply::File(QDir(folder).filePath(path), missing);
    });
}

}  // namespace servicestub
