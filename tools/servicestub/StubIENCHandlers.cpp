// The Inland ENC service of the stand-in, published the way the national download sites
// publish it: one zip per chart set holding "ENC_ROOT/<cell>/<cell>.000" with its updates,
// built at start from the shared S-57 test charts (charts/s57 below the test data folder).
//   NL "Zeeland", "Westerschelde": US4MD81M with .001 to .003;
//   DE without region and water (a complete country): the four S-58 cells;
//   XX (no country of the service area): one cell; AT "Donau": no files;
//   a common file "Common/ienc-catalogue.txt".
// Paths: "ienc/list", "ienc/chartset", "ienc/chartsets" (the list's entries of the sets
// asked), "ienc/archive" (a set's zip), "ienc/commonfile".
// Two more paths let a test change the service while it runs:
//   "ienc/stub-newer" {"file"}: the file gets a date one day later (its set a new archive);
//   "ienc/stub-misbehave" {"mode"}: how the next answers go wrong, until mode "" again:
//     "cut" (the archive ends mid-body), "crc" (a member's bytes changed), "dotdot",
//     "absolute", "symlink" (an extra member "../../x", "/etc/passwd", a link out),
//     "size" (a member longer than listed), "larger" (more bytes than the list announced),
//     "hang" (the archive never comes), "list500" (the list fails with status 500),
//     "endless" (an archive without end), "flood" (256 MB where the list announced the
//     archive's size, without a length);
//     or an extra NL set with the NL files whose region and water cannot be folder names:
//     "name-dot" (".", "."), "name-dotdot" ("..", ".."), "name-water-dotdot" ("", ".."),
//     "name-slash" ("a/b", "Maas"), "name-empty" ("", "": the whole country, a sound name),
//     and "name-link" ("Linked", "Maas"), a sound name for a test that links its folder away;
//     or "collide": NL sets whose folders meet the others', each with a cell of its own:
//     water "Zeeland" without region (AA400001) around the region "Zeeland" sets, water
//     "_all" (AA400002) beside the whole country (AA400004), and region "Zeeland" with water
//     "_all" (AA400002) beside the region alone (AA400006).
//   With {"reverse": true} the list names the sets in the opposite order.
#include "ServiceStub.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace servicestub {

namespace {

// 2023-11-14, the date every file has until a test dates one newer.
constexpr qint64 BaseDate = 1700000000;

struct TIENCFile {
    QString Name;  // relative, "/" separators
    QByteArray Data;
    qint64 Date = BaseDate;
};

struct TIENCSet {
    QString Country, Region, Water;
    std::vector<TIENCFile> Files;
    QByteArray Archive;
};

// The bytes a written in-memory archive holds.
QByteArray SourceBytes(zip_source_t *source) {
    if (zip_source_open(source) != 0) return {};
    QByteArray bytes;
    if (zip_source_seek(source, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(source);
        if (size > 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
            bytes.resize(qsizetype(size));
            if (zip_source_read(source, bytes.data(), zip_uint64_t(size)) != size) bytes.clear();
        }
    }
    zip_source_close(source);
    return bytes;
}

// A zip of the files (stored, so that a test can find and change a member's bytes), plus
// what a misbehaving site adds. It is written in memory: the stand-in is ended by a signal,
// which would leave a folder of its own behind.
QByteArray BuildZip(const TIENCSet &set, const QString &mode) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *archive = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *z = archive ? zip_open_from_source(archive, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!z) {
        if (archive) zip_source_free(archive);
        return {};
    }
    // Its bytes are read once zip_close has written them, past the zip's end.
    zip_source_keep(archive);
    std::vector<QByteArray> keep;  // libzip reads the buffers at zip_close
    auto add = [&](const QString &name, QByteArray data, mode_t type) {
        keep.push_back(std::move(data));
        zip_source_t *src = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t index = zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            return;
        }
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(type | 0644) << 16);
    };
    keep.reserve(set.Files.size() + 2);
    for (const TIENCFile &f : set.Files) {
        QByteArray data = f.Data;
        if (mode == u"size" && &f == &set.Files.front()) data += QByteArray(100, 'x');
        add(f.Name, data, S_IFREG);
    }
    if (mode == u"dotdot") add(QStringLiteral("../../x"), "outside", S_IFREG);
    if (mode == u"absolute") add(QStringLiteral("/etc/passwd"), "root::0:0::/:/bin/sh\n", S_IFREG);
    if (mode == u"symlink") add(QStringLiteral("ENC_ROOT/link"), "../../../../../etc", S_IFLNK);
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(archive);
        return {};
    }
    QByteArray bytes = SourceBytes(archive);
    zip_source_free(archive);
    if (mode == u"crc" && !set.Files.empty()) {
        // The first member's bytes follow its name in the local header.
        const qsizetype at = bytes.indexOf(set.Files.front().Data.left(64));
        if (at >= 0) bytes[at + 10] = char(bytes[at + 10] ^ 0x5A);
    }
    return bytes;
}

QJsonObject Describe(const TIENCSet &set) {
    QJsonArray files;
    qint64 size = 0, date = 0;
    for (const TIENCFile &f : set.Files) {
        files.append(QJsonObject{{QStringLiteral("name"), f.Name},
                                 {QStringLiteral("size"), double(f.Data.size())},
                                 {QStringLiteral("date"), double(f.Date)}});
        size += f.Data.size();
        date = qMax(date, f.Date);
    }
    return {{QStringLiteral("country"), set.Country}, {QStringLiteral("region"), set.Region},
            {QStringLiteral("water"), set.Water},     {QStringLiteral("date"), double(date)},
            {QStringLiteral("size"), double(size)},   {QStringLiteral("archive"), double(set.Archive.size())},
            {QStringLiteral("files"), files}};
}

// Files of one cell folder of the test charts: the cell and its updates.
void AddCell(TIENCSet &set, const QString &folder) {
    const QString cell = QFileInfo(folder).fileName();
    const QStringList names = QDir(folder).entryList({cell + QStringLiteral(".0*")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            set.Files.push_back({QStringLiteral("ENC_ROOT/") + cell + u'/' + name, f.readAll()});
    }
}

// The extra set of a "name-…" mode.
bool BadNameSet(const QString &mode, QString &region, QString &water) {
    static const struct {
        const char *Mode, *Region, *Water;
    } names[] = {{"name-dot", ".", "."},          {"name-dotdot", "..", ".."}, {"name-water-dotdot", "", ".."},
                 {"name-slash", "a/b", "Maas"}, {"name-empty", "", ""}, {"name-link", "Linked", "Maas"}};
    for (const auto &n : names)
        if (mode == QLatin1String(n.Mode)) {
            region = QString::fromLatin1(n.Region);
            water = QString::fromLatin1(n.Water);
            return true;
        }
    return false;
}

struct TIENCState {
    std::vector<TIENCSet> Sets;
    size_t ServiceSets = 0;  // the sets before any a mode adds
    std::vector<TIENCSet> Colliding;
    TIENCFile Common;
    QString Mode;
    bool Reverse = false;

    void Load(const QString &testData) {
        const QString s57 = QDir(testData).filePath(QStringLiteral("charts/s57"));
        TIENCSet nl{QStringLiteral("NL"), QStringLiteral("Zeeland"), QStringLiteral("Westerschelde"), {}, {}};
        AddCell(nl, QDir(s57).filePath(QStringLiteral("US4MD81M")));
        TIENCSet de{QStringLiteral("DE"), QString(), QString(), {}, {}};
        for (const char *cell : {"AA400001", "AA400002", "AA400004", "AA400006"})
            AddCell(de, QDir(s57).filePath(QStringLiteral("s58/") + QLatin1String(cell)));
        TIENCSet xx{QStringLiteral("XX"), QStringLiteral("Nowhere"), QString(), {}, {}};
        AddCell(xx, QDir(s57).filePath(QStringLiteral("s58/AA400001")));
        TIENCSet at{QStringLiteral("AT"), QStringLiteral("Donau"), QString(), {}, {}};
        Sets = {nl, de, xx, at};
        ServiceSets = Sets.size();
        static const struct {
            const char *Region, *Water, *Cell;
        } colliding[] = {{"", "Zeeland", "AA400001"}, {"", "_all", "AA400002"}, {"", "", "AA400004"},
                         {"Zeeland", "_all", "AA400002"}, {"Zeeland", "", "AA400006"}};
        for (const auto &c : colliding) {
            TIENCSet set{QStringLiteral("NL"), QString::fromLatin1(c.Region), QString::fromLatin1(c.Water), {}, {}};
            AddCell(set, QDir(s57).filePath(QStringLiteral("s58/") + QLatin1String(c.Cell)));
            Colliding.push_back(set);
        }
        Common = {QStringLiteral("Common/ienc-catalogue.txt"),
                  "Inland ENC chart sets of the service stand-in.\n", BaseDate};
        Rebuild();
    }

    void Rebuild() {
        for (TIENCSet &set : Sets) set.Archive = set.Files.empty() ? QByteArray() : BuildZip(set, Mode);
    }

    const TIENCSet *Find(const QJsonObject &fields, const QString &suffix) const {
        if (!fields.contains(QStringLiteral("country") + suffix)) return nullptr;
        for (const TIENCSet &set : Sets)
            if (set.Country == fields.value(QStringLiteral("country") + suffix).toString() &&
                set.Region == fields.value(QStringLiteral("region") + suffix).toString() &&
                set.Water == fields.value(QStringLiteral("water") + suffix).toString())
                return &set;
        return nullptr;
    }

    TStubReply List() const {
        if (Mode == u"list500") return TStubReply::Failure(500, QStringLiteral("Internal error"));
        QJsonArray sets;
        for (const TIENCSet &set : Sets) {
            if (Reverse)
                sets.prepend(Describe(set));
            else
                sets.append(Describe(set));
        }
        return TStubReply::Json({{QStringLiteral("result"), 0},
                                 {QStringLiteral("chartsets"), sets},
                                 {QStringLiteral("common"),
                                  QJsonObject{{QStringLiteral("name"), Common.Name},
                                              {QStringLiteral("size"), double(Common.Data.size())},
                                              {QStringLiteral("date"), double(Common.Date)}}}});
    }

    TStubReply SetsAsked(const TStubRequest &request) const {
        QJsonArray sets;
        if (const TIENCSet *one = Find(request.Fields, QString())) sets.append(Describe(*one));
        for (int i = 0; const TIENCSet *set = Find(request.Fields, QString::number(i)); ++i)
            sets.append(Describe(*set));
        return TStubReply::Json({{QStringLiteral("result"), 0}, {QStringLiteral("chartsets"), sets}});
    }

    TStubReply Archive(const TStubRequest &request) const {
        const TIENCSet *set = Find(request.Fields, QString());
        if (!set || set->Archive.isEmpty()) return TStubReply::Failure(404, QStringLiteral("No such chart set"));
        TStubReply reply;
        reply.ContentType = "application/zip";
        reply.FileName = set->Country + QStringLiteral(".zip");
        reply.Body = set->Archive;
        if (Mode == u"cut") {
            reply.DeclaredLength = reply.Body.size();
            reply.Body.truncate(reply.Body.size() / 2);
        } else if (Mode == u"larger") {
            reply.Body += QByteArray(4096, '\0');
        } else if (Mode == u"hang") {
            reply.Hang = true;
        } else if (Mode == u"endless" || Mode == u"flood") {
            TStubReply flood = TStubReply::Flood(reply.Body.left(64), Mode == u"endless" ? -1 : 256 << 20, -1,
                                                 reply.ContentType);
            return flood;
        }
        return reply;
    }

    TStubReply CommonFile() const {
        TStubReply reply;
        reply.ContentType = "text/plain";
        reply.FileName = QFileInfo(Common.Name).fileName();
        reply.Body = Common.Data;
        return reply;
    }

    TStubReply Newer(const TStubRequest &request) {
        const QString name = request.Fields.value(QStringLiteral("file")).toString();
        for (TIENCSet &set : Sets)
            for (TIENCFile &f : set.Files)
                if (f.Name == name) {
                    f.Date += 86400;
                    set.Archive = BuildZip(set, Mode);
                    return TStubReply::Json({{QStringLiteral("result"), 0}});
                }
        return TStubReply::Failure(404, QStringLiteral("No such file: ") + name);
    }

    TStubReply Misbehave(const TStubRequest &request) {
        Mode = request.Fields.value(QStringLiteral("mode")).toString();
        Reverse = request.Fields.value(QStringLiteral("reverse")).toBool();
        Sets.resize(ServiceSets);
        TIENCSet bad = Sets.front();
        if (BadNameSet(Mode, bad.Region, bad.Water)) Sets.push_back(bad);
        if (Mode == u"collide") Sets.insert(Sets.end(), Colliding.begin(), Colliding.end());
        Rebuild();
        return TStubReply::Json({{QStringLiteral("result"), 0}});
    }
};

}  // namespace

void RegisterIENCHandlers(TServiceStub &stub, const QString &testDataDir) {
    auto state = std::make_shared<TIENCState>();
    state->Load(testDataDir);
    stub.SetHandler(QStringLiteral("ienc/list"), [state](const TStubRequest &) { return state->List(); });
    stub.SetHandler(QStringLiteral("ienc/chartset"), [state](const TStubRequest &r) { return state->SetsAsked(r); });
    stub.SetHandler(QStringLiteral("ienc/chartsets"), [state](const TStubRequest &r) { return state->SetsAsked(r); });
    stub.SetHandler(QStringLiteral("ienc/archive"), [state](const TStubRequest &r) { return state->Archive(r); });
    stub.SetHandler(QStringLiteral("ienc/commonfile"), [state](const TStubRequest &) { return state->CommonFile(); });
    stub.SetHandler(QStringLiteral("ienc/stub-newer"), [state](const TStubRequest &r) { return state->Newer(r); });
    stub.SetHandler(QStringLiteral("ienc/stub-misbehave"), [state](const TStubRequest &r) { return state->Misbehave(r); });
}

}  // namespace servicestub
