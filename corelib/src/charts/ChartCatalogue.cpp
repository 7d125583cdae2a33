/*
 * Reads and writes chart-set manifests and the inland ENC identity, derives stable chart and cell
 * GUIDs, scans the chart folders, and loads and saves the catalogue cache. ScanCharts runs in two
 * passes: it first gathers sets and cells, where a folder with a manifest becomes that set and a
 * folder holding only raster files becomes a plain BSB set, then reads each chart and cell header,
 * reusing a cached header whenever the file signature still matches. The caller passes the
 * RasterCache and S57Cache it gets back to WriteCatalogueCache, and passes what ReadCatalogueCache
 * loads into the next TScanInput. Every write goes through WriteFileAtomically.
 */
#include "charts/ChartCatalogue.h"

#include "KvLibNav6/KvCharts.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "platform/FolderDisk.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

namespace kv::charts {

namespace {

// 2: S-57 bounds across the 180° meridian, updates that could not be applied.
// 3: what an S-57 cell holds that cannot be shown or is out of range.
constexpr int CacheFormat = 3;
// A manifest lists a set's charts in some kilobytes; an identity is a few lines.
constexpr qint64 MaxManifestBytes = 1 << 20;
// An identity file larger than this is refused by OpenRegularFile, and ScanCharts reports it as a
// refused file.
constexpr qint64 MaxIdentityBytes = 64 * 1024;
// The namespace of every version-5 UUID derived below, so changing it changes each derived chart
// and cell GUID.
const QUuid ChartNamespace(0x6d1c7a52, 0x3b0e, 0x4f5a, 0x9a, 0x41, 0x2c, 0x86, 0x0b, 0x55, 0xe3, 0x17);

// The suffix is compared in lower case, so "A.KAP" counts as a raster file while "a.tif.bak" does
// not, because its suffix is "bak".
bool IsRasterFile(const QString &name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    return ext == u"kap" || ext == u"tif" || ext == u"tiff";
}

// Lists only the folder's own files, not its subfolders, as absolute paths sorted by name.
QStringList RasterFilesIn(const QString &folder) {
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name))
        if (IsRasterFile(fi.fileName())) files << fi.absoluteFilePath();
    return files;
}

// Folders are compared as text (removed sets, the subfolder test), so both sides of each
// comparison must pass through here.
QString Canonical(const QString &folder) { return QDir(folder).absolutePath(); }

// A name from a manifest, with "/" separators, or empty when it would leave the set's
// folder (absolute, a drive letter, "..").
QString InsideSet(QString rel) {
    // Backslashes are turned into "/" first, so that "..\x" is caught below as "../x".
    rel.replace(u'\\', u'/');
    // A second character ':' marks a drive letter, so a name such as "C:x" is refused even though
    // Qt may call it relative.
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || rel.startsWith(u'/') ||
        (rel.size() >= 2 && rel.at(1) == u':'))
        return {};
    // cleanPath folds "a/../../b" into "../b", which the next line refuses; "a/.." folds into "."
    // and is refused as well.
    const QString clean = QDir::cleanPath(rel);
    if (clean == u".." || clean.startsWith(u"../") || clean == u".") return {};
    return clean;
}

int32_t PackedVersion(const QString &text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return 0;
    uint32_t v = 0;
    for (const QString &p : parts) {
        bool ok = false;
        const uint32_t n = p.toUInt(&ok);
        if (!ok || n > 255) return 0;
        v = (v << 8) | n;
    }
    return int32_t(v);
}

// The inverse of PackedVersion: the value is reinterpreted as unsigned, so a negative packed value
// still prints its first part as 128..255.
QString VersionText(int32_t packed) {
    const auto v = uint32_t(packed);
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

// Every path read here goes through InsideSet: a legend that would leave the set becomes empty,
// and an info file that would leave it is dropped. Variation members that are absent read as 0.
void ReadChartExtras(const QJsonObject &c, TManifestChart &mc) {
    auto text = [&c](const char *key) { return c.value(QLatin1String(key)).toString(); };
    mc.Legend = InsideSet(text("legend"));
    for (const QJsonValue &v : c.value(QStringLiteral("infoFiles")).toArray()) {
        const QJsonObject f = v.toObject();
        const QString file = InsideSet(f.value(QStringLiteral("file")).toString());
        if (!file.isEmpty()) mc.InfoFiles.push_back({f.value(QStringLiteral("title")).toString(), file});
    }
    mc.Disclaimer = text("disclaimer");
    mc.License = text("license");
    mc.DigitizedBy = text("digitizedBy");
    mc.HeightUnits = text("heightUnits");
    mc.SourceChartName = text("sourceChartName");
    mc.SourceNotice = text("sourceNotice");
    const QJsonValue var = c.value(QStringLiteral("magneticVariation"));
    if (var.isObject()) {
        const QJsonObject o = var.toObject();
        mc.HasVariation = true;
        mc.VariationDeg = o.value(QStringLiteral("degrees")).toDouble();
        mc.VariationAnnualDeg = o.value(QStringLiteral("annualChange")).toDouble();
        mc.VariationDate = o.value(QStringLiteral("date")).toString();
    }
    mc.FormatVersion = PackedVersion(text("formatVersion"));
}

// Writes only the fields that are set, so that ReadChartExtras reads the omitted ones back as the
// same defaults. A FormatVersion of 0 is left out, and so stays "the header's".
QJsonObject ChartToJson(const TManifestChart &c) {
    QJsonObject o{{QStringLiteral("file"), c.File}};
    if (!c.Guid.isEmpty()) o.insert(QStringLiteral("guid"), c.Guid);
    auto put = [&o](const char *key, const QString &value) {
        if (!value.isEmpty()) o.insert(QLatin1String(key), value);
    };
    put("legend", c.Legend);
    if (!c.InfoFiles.empty()) {
        QJsonArray files;
        for (const auto &f : c.InfoFiles)
            files << QJsonObject{{QStringLiteral("title"), f.Title}, {QStringLiteral("file"), f.File}};
        o.insert(QStringLiteral("infoFiles"), files);
    }
    put("disclaimer", c.Disclaimer);
    put("license", c.License);
    put("digitizedBy", c.DigitizedBy);
    put("heightUnits", c.HeightUnits);
    put("sourceChartName", c.SourceChartName);
    put("sourceNotice", c.SourceNotice);
    if (c.HasVariation) {
        QJsonObject v{{QStringLiteral("degrees"), c.VariationDeg},
                      {QStringLiteral("annualChange"), c.VariationAnnualDeg}};
        if (!c.VariationDate.isEmpty()) v.insert(QStringLiteral("date"), c.VariationDate);
        o.insert(QStringLiteral("magneticVariation"), v);
    }
    if (c.FormatVersion != 0) o.insert(QStringLiteral("formatVersion"), VersionText(c.FormatVersion));
    return o;
}

}  // namespace

// out is assigned only on success; on failure it keeps what it held before.
bool ReadManifest(const QString &folder, TManifest &out, QString &error) {
    QFile f;
    // OpenRegularFile refuses a pipe, a device or an over-large file before anything is read, so
    // the read below never waits.
    if (OpenRegularFile(QDir(folder).filePath(QLatin1String(ManifestFileName)), f, MaxManifestBytes, &error) !=
        KvErr::Ok)
        return false;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(MaxManifestBytes), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("The chart set's manifest is damaged: %1.").arg(pe.errorString());
        return false;
    }
    const QJsonObject o = doc.object();
    const QJsonObject product = o.value(QStringLiteral("product")).toObject();
    const QJsonObject set = o.value(QStringLiteral("set")).toObject();
    TManifest m;
    m.Folder = Canonical(folder);
    // Read as a double because QJsonValue::toInt gives 0 for a number above the int range, and a
    // uint32_t product number can be that large.
    m.ProductNumber = uint32_t(product.value(QStringLiteral("number")).toDouble());
    m.ProductCode = product.value(QStringLiteral("code")).toString();
    m.ProductTitle = product.value(QStringLiteral("title")).toString();
    m.SetNumber = set.value(QStringLiteral("number")).toInt();
    m.SetCode = set.value(QStringLiteral("code")).toString();
    m.SetTitle = set.value(QStringLiteral("title")).toString();
    // An absent moduleMask counts as 1, while an explicit 0 makes the whole manifest fail on the
    // check below.
    m.ModuleMask = uint32_t(o.value(QStringLiteral("moduleMask")).toDouble(1));
    m.Edition = o.value(QStringLiteral("edition")).toInt();
    m.OwnInstallation = o.value(QStringLiteral("ownInstallation")).toBool();
    if (m.ProductCode.isEmpty() || m.SetCode.isEmpty() || m.ModuleMask == 0) {
        error = QStringLiteral("The chart set's manifest lacks the product code, the set code or the module mask.");
        return false;
    }
    for (const QJsonValue &v : o.value(QStringLiteral("charts")).toArray()) {
        const QJsonObject c = v.toObject();
        const QString file = c.value(QStringLiteral("file")).toString();
        // Chart files stay inside the set's folder: a manifest cannot point elsewhere.
        if (file.isEmpty() || QDir::isAbsolutePath(file) || QDir::cleanPath(file).startsWith(u".."))
            continue;
        // A chart whose path would leave the set is skipped without an error. The legend and info
        // files of the charts that are kept get a stricter check in ReadChartExtras.
        TManifestChart mc{file, c.value(QStringLiteral("guid")).toString()};
        ReadChartExtras(c, mc);
        m.Charts.push_back(std::move(mc));
    }
    for (const QJsonValue &v : o.value(QStringLiteral("dataFiles")).toArray())
        if (!v.toString().isEmpty()) m.DataFiles << v.toString();
    out = std::move(m);
    return true;
}

// Numbers are written as doubles so that uint32_t values above INT_MAX survive, matching how
// ReadManifest reads them. The file goes to m.Folder, so Folder must be set.
bool WriteManifest(const TManifest &m, QString &error) {
    QJsonArray charts, data;
    for (const auto &c : m.Charts) charts << ChartToJson(c);
    for (const QString &d : m.DataFiles) data << d;
    const QJsonObject o{
        {QStringLiteral("format"), 1},
        {QStringLiteral("product"),
         QJsonObject{{QStringLiteral("number"), double(m.ProductNumber)},
                     {QStringLiteral("code"), m.ProductCode},
                     {QStringLiteral("title"), m.ProductTitle}}},
        {QStringLiteral("set"), QJsonObject{{QStringLiteral("number"), m.SetNumber},
                                            {QStringLiteral("code"), m.SetCode},
                                            {QStringLiteral("title"), m.SetTitle}}},
        {QStringLiteral("moduleMask"), double(m.ModuleMask)},
        {QStringLiteral("edition"), m.Edition},
        {QStringLiteral("ownInstallation"), m.OwnInstallation},
        {QStringLiteral("charts"), charts},
        {QStringLiteral("dataFiles"), data}};
    return WriteFileAtomically(QDir(m.Folder).filePath(QLatin1String(ManifestFileName)),
                               QJsonDocument(o).toJson(), error);
}

// When the JSON cannot be parsed or is not an object, the result has Present false and refused is
// left untouched, so only a file refused as a file is reported.
TIENCIdentity ReadIENCIdentity(const QString &folder, QString *refused) {
    TIENCIdentity id;
    const QString file = QDir(folder).filePath(QLatin1String(IENCIdentityFileName));
    QFile f;
    QString reason;
    if (const int32_t err = OpenRegularFile(file, f, MaxIdentityBytes, &reason); err != KvErr::Ok) {
        // A folder without an identity is the common case, not a problem.
        if (refused && err != KvErr::NotFound) *refused = reason;
        return id;
    }
    const QJsonObject o = QJsonDocument::fromJson(f.read(MaxIdentityBytes)).object();
    if (o.isEmpty()) return id;
    id.Present = true;
    id.Fixed = o.value(QStringLiteral("fixed")).toBool();
    id.CountryCode = o.value(QStringLiteral("country")).toString();
    id.Region = o.value(QStringLiteral("region")).toString();
    id.Water = o.value(QStringLiteral("water")).toString();
    return id;
}

QString DerivedChartGuid(uint32_t productNumber, const QString &setCode, const QString &relFile) {
    // The file name is lower-cased so "A.KAP" and "a.kap" give one GUID. The key, for example
    // "12/NL/a.kap", holds no folder, so moving the charts folder keeps the GUID.
    const QString key = QStringLiteral("%1/%2/%3").arg(productNumber).arg(setCode, relFile.toLower());
    return QUuid::createUuidV5(ChartNamespace, key).toString(QUuid::WithBraces).toUpper();
}

namespace {

// Judged again as the readers judged it: only the file's kind, size and access count, so the
// verdict needs no word of the reader's message.
bool RefusedAsFile(const QString &file, qint64 maxBytes) {
    // A missing file is no refusal: its problem is reported with Refused false.
    const int32_t err = CheckRegularFile(file, maxBytes);
    return err != KvErr::Ok && err != KvErr::NotFound;
}

}  // namespace

// Unlike DerivedChartGuid, the key holds the cell's absolute path, so this GUID changes when the
// cell is moved.
QString DerivedCellGuid(const QString &file) {
    return QUuid::createUuidV5(ChartNamespace, QStringLiteral("S57/") + QFileInfo(file).absoluteFilePath())
        .toString(QUuid::WithBraces)
        .toUpper();
}

TScanResult ScanCharts(const TScanInput &in, const std::function<void(int, int)> &progress) {
    TScanResult r;
    // 1. Find the sets (manifest folders, plain KAP folders) and the S-57 cells.
    std::vector<TManifest> sets;
    QStringList removed;
    // Made canonical so that they compare with the canonical folders in considerSetFolder.
    for (const QString &f : in.RemovedSetFolders) removed << Canonical(f);
    auto considerSetFolder = [&](const QString &folder, bool plainAllowed) {
        const QString canon = Canonical(folder);
        if (removed.contains(canon)) return;
        TManifest m;
        QString error;
        // exists() also holds for a pipe or device under the manifest's name: ReadManifest
        // refuses those without waiting, and the problem names the file.
        const QString manifest = QDir(folder).filePath(QLatin1String(ManifestFileName));
        // A folder with a manifest ends here whether or not the manifest reads, so a damaged
        // manifest never turns its folder into a plain BSB set.
        if (QFileInfo::exists(manifest)) {
            if (ReadManifest(folder, m, error))
                sets.push_back(std::move(m));
            else
                r.Problems.push_back({manifest, error, RefusedAsFile(manifest, MaxManifestBytes)});
            return;
        }
        // Extra set folders are taken only as manifest sets.
        if (!plainAllowed) return;
        // Subfolders of a manifest set belong to that set (legends, extras).
        for (const auto &s : sets)
            if (canon.startsWith(s.Folder + u'/')) return;
        const QStringList files = RasterFilesIn(folder);
        if (files.isEmpty()) return;
        m.Folder = canon;
        m.ProductCode = QString::fromUtf16(ChartProductCode::BSB);
        m.ProductTitle = QStringLiteral("BSB charts");
        // The set code is the folder's path under the charts folder, for example "NL/Wadden". The
        // charts folder itself yields ".", which becomes "BSB".
        m.SetCode = QDir(in.ChartsFolder).relativeFilePath(canon);
        if (m.SetCode == u".") m.SetCode = QStringLiteral("BSB");
        m.SetTitle = QFileInfo(canon).fileName();
        // Plain sets have no GUIDs, so their charts get derived ones.
        for (const QString &file : files) m.Charts.push_back({QDir(canon).relativeFilePath(file), {}});
        sets.push_back(std::move(m));
    };
    if (in.ScanRaster && !in.ChartsFolder.isEmpty() && QFileInfo(in.ChartsFolder).isDir()) {
        // The charts folder goes first and the sorted list follows, so a parent comes before its
        // subfolders. The subfolder test above relies on that order.
        considerSetFolder(in.ChartsFolder, true);
        QDirIterator it(in.ChartsFolder, QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QStringList folders;
        while (it.hasNext()) folders << it.next();
        folders.sort();
        for (const QString &folder : folders) considerSetFolder(folder, true);
    }
    if (in.ScanRaster)
        for (const QString &folder : in.ExtraSetFolders)
            if (QFileInfo(folder).isDir()) considerSetFolder(folder, false);

    QStringList cells;
    for (const TS57FolderSpec &spec : in.S57Folders) {
        if (!QFileInfo(spec.Folder).isDir()) {
            r.Problems.push_back({spec.Folder, QStringLiteral("The S-57 folder does not exist.")});
            continue;
        }
        QString refused;
        // Read here only to report a refused identity file; the identity itself is not used by the
        // scan.
        ReadIENCIdentity(spec.Folder, &refused);
        if (!refused.isEmpty())
            r.Problems.push_back({QDir(spec.Folder).filePath(QLatin1String(IENCIdentityFileName)), refused, true});
        // A pipe, a device or a folder under a cell's name is taken as well, so that the
        // cell's reader refuses it with its reason where a user looks for the cell.
        QDirIterator it(spec.Folder, {QStringLiteral("*.000")}, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
                        spec.WithSubfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        QStringList found;
        while (it.hasNext()) found << QFileInfo(it.next()).absoluteFilePath();
        // Sorted so that the order of cells does not depend on the order the directory lists them
        // in. A cell reached through two overlapping S-57 folders is kept once.
        found.sort();
        if (found.isEmpty())
            r.Problems.push_back({spec.Folder, QStringLiteral("The S-57 folder holds no cells.")});
        for (const QString &c : found)
            if (!cells.contains(c)) cells << c;
    }

    // The progress total counts every chart listed in a set and every cell, whether or not it
    // turns out readable.
    int total = 0;
    for (const auto &m : sets) total += int(m.Charts.size());
    total += int(cells.size());
    int done = 0;
    if (progress) progress(0, total);

    // 2. Read what changed; reuse the rest from the cache.
    for (auto &m : sets) {
        TScannedSet scanned;
        for (auto &c : m.Charts) {
            const QString file = QDir(m.Folder).absoluteFilePath(c.File);
            TRasterHeader h;
            const auto cached = in.RasterCache.constFind(file);
            // A companion refused as a file is no part of the signature: such a chart is read
            // again until the companion is gone.
            if (cached != in.RasterCache.constEnd() && QFileInfo::exists(file) &&
                cached->Signature == FileSignature(file) && cached->RefusedCompanions.isEmpty())
                h = *cached;
            else if (!QFileInfo::exists(file))
                h.FileName = file, h.Message = QStringLiteral("The chart file is missing.");
            else
                h = ReadRasterHeader(file);
            // Missing files get no entry, so they drop out of the next cache.
            if (QFileInfo::exists(file)) r.RasterCache.insert(file, h);
            if (h.Ok)
                scanned.Charts.push_back(h);
            else
                r.Problems.push_back({file, h.Message, RefusedAsFile(file, -1)});
            for (const QString &reason : h.RefusedCompanions) r.Problems.push_back({file, reason, true});
            if (progress) progress(++done, total);
        }
        // Charts that did not load drop out of the set's list; keep the manifest in step.
        std::vector<TManifestChart> kept;
        // Kept in the order of scanned.Charts, which is the manifest order, so Charts and the
        // manifest's list stay parallel.
        for (const auto &h : scanned.Charts)
            for (const auto &c : m.Charts)
                if (QDir(m.Folder).absoluteFilePath(c.File) == h.FileName) kept.push_back(c);
        m.Charts = std::move(kept);
        scanned.Manifest = m;
        r.Sets.push_back(std::move(scanned));
    }
    for (const QString &cell : cells) {
        TS57Header h;
        const auto cached = in.S57Cache.constFind(cell);
        // The signature covers the update files too, so a new or changed update makes the cell be
        // read again.
        if (cached != in.S57Cache.constEnd() &&
            cached->Signature == FileSignature(cell, S57UpdateFiles(cell)))
            h = *cached;
        else
            h = ReadS57Header(cell);
        r.S57Cache.insert(cell, h);
        if (h.Ok)
            r.Cells.push_back(h);
        else
            r.Problems.push_back({cell, h.Message, RefusedAsFile(cell, -1)});
        for (const QString &reason : h.RefusedCompanions) r.Problems.push_back({cell, reason, true});
        // Update and content problems are reported only for cells that loaded; for a failed cell
        // the problem is h.Message.
        if (h.Ok && !h.UpdateProblem.isEmpty()) r.Problems.push_back({cell, h.UpdateProblem});
        if (h.Ok)
            for (const QString &problem : h.ContentProblems) r.Problems.push_back({cell, problem});
        if (progress) progress(++done, total);
    }
    return r;
}

bool ReadCatalogueCache(const QString &file, QHash<QString, TRasterHeader> &raster,
                        QHash<QString, TS57Header> &s57) {
    QFile f(file);
    // False when the file is missing or unreadable. The hashes are filled only after the format
    // check passes.
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    // A cache of another format or a damaged one is simply not used: the charts are read.
    if (o.value(QStringLiteral("format")).toInt() != CacheFormat) return false;
    for (const QJsonValue &v : o.value(QStringLiteral("raster")).toArray()) {
        TRasterHeader h = TRasterHeader::FromJson(v.toObject());
        if (!h.FileName.isEmpty()) raster.insert(h.FileName, h);
    }
    for (const QJsonValue &v : o.value(QStringLiteral("s57")).toArray()) {
        TS57Header h = TS57Header::FromJson(v.toObject());
        if (!h.FileName.isEmpty()) s57.insert(h.FileName, h);
    }
    return true;
}

bool WriteCatalogueCache(const QString &file, const QHash<QString, TRasterHeader> &raster,
                         const QHash<QString, TS57Header> &s57, QString &error) {
    QJsonArray r, s;
    // Cache entries are written in hash order, which is fine because ReadCatalogueCache keys them
    // again by file name.
    for (const auto &h : raster) r << h.ToJson();
    for (const auto &h : s57) s << h.ToJson();
    return WriteFileAtomically(file,
                               QJsonDocument(QJsonObject{{QStringLiteral("format"), CacheFormat},
                                                         {QStringLiteral("raster"), r},
                                                         {QStringLiteral("s57"), s}})
                                   .toJson(QJsonDocument::Compact),
                               error);
}

bool WriteFileAtomically(const QString &file, const QByteArray &data, QString &error) {
    // Never made in the bare mount point a pulled disk leaves.
    if (!OnKnownDisk(file)) {
        error = QStringLiteral("The disk of %1 is not there.").arg(QFileInfo(file).absolutePath());
        return false;
    }
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        error = QStringLiteral("The folder %1 cannot be made.").arg(QFileInfo(file).absolutePath());
        return false;
    }
    // QSaveFile writes to a temporary file and commit() renames it into place; a failed open, a
    // short write or a failed commit leaves the old file as it was.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace kv::charts
