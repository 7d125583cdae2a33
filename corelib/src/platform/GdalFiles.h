// The one way GDAL opens files for the library. A GDAL driver opens more than the file it is
// named: the S-57 driver reads a cell's update files (".001", ".002" … beside it, or in
// numbered folders beside its own), the GeoTIFF driver looks for ".aux.xml", world files,
// overviews and masks. Any of them may be a pipe under a file's name, on which GDAL's own
// open waits for ever. So GDAL is handed names under a prefix of the library's own, and every
// file it opens under it, the named one and each of its companions, is opened through the one
// open of outside files (platform/RegularFile.h): read-only, never waiting, judged on what was
// opened, so no name can be given to a pipe between the judgement and the read. A write is
// refused. Any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <vector>

class GDALDataset;

namespace kv {

// A file GDAL tried to open under a scope and the one open refused (a name that is not there
// is GDAL looking, not a refusal, and is not kept).
struct TGdalRefusal {
    QString File;
    int32_t Error = 0;  // as OpenRegularDescriptor's err
    QString Reason;     // RegularFileReason, naming the file
};

// The rule for the files GDAL opens on this thread while the scope lives: the named file as
// any outside file (a regular file of any size), and every other file (its companions) as a
// file that must hold data throughout (OpenFilledDescriptor) of at most companionMaxBytes.
// Opens outside any scope (a tile read later) are judged as outside files. A raster's
// ".aux.xml", which GDAL reads whole, has a bound of its own (a few megabytes) in or out of a
// scope. Scopes nest; the innermost rules.
class TGdalOpenScope {
public:
    TGdalOpenScope(const QString &file, qint64 companionMaxBytes);
    ~TGdalOpenScope();
    TGdalOpenScope(const TGdalOpenScope &) = delete;
    TGdalOpenScope &operator=(const TGdalOpenScope &) = delete;

    // In the order GDAL tried them.
    const std::vector<TGdalRefusal> &Refusals() const { return FRefusals; }

private:
    friend struct TGdalFileHooks;
    QByteArray FFile;  // native, absolute
    qint64 FCompanionMaxBytes;
    std::vector<TGdalRefusal> FRefusals;
    TGdalOpenScope *FOuter;
};

// The name to hand GDAL for file (made absolute). Installs the prefix on first use.
QByteArray GdalPath(const QString &file);
// GDAL's message with the names it was handed given back as the user knows them.
QString GdalText(const char *message);

// The one GDAL open of a file: GDALOpenEx (flags, drivers and open options as there, each list
// ending in nullptr or itself nullptr) on GdalPath(file). Ours to close; nullptr on failure,
// GDAL's message then in its error handler.
GDALDataset *OpenGdalDataset(const QString &file, unsigned flags, const char *const *drivers,
                             const char *const *options);

}  // namespace kv
