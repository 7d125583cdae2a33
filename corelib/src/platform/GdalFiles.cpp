#include "platform/GdalFiles.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "kernel/GdalDrivers.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cpl_vsi.h>
#include <gdal_priv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// GDAL hands the hooks a name without the prefix, the absolute path's first "/" included.
constexpr char Prefix[] = "/vsimarivo/";

thread_local TGdalOpenScope *GCurrent = nullptr;

// GDAL reads a raster's ".aux.xml" (the statistics and keys it keeps beside the file) whole
// and parses it as one document, at several times its size in memory: kilobytes for any
// chart. Beyond this bound it is refused wherever GDAL opens it, and the chart is read
// without it.
constexpr qint64 MaxAuxXmlBytes = 4 * 1024 * 1024;

bool IsAuxXml(const QByteArray &native) {
    return native.toLower().endsWith(".aux.xml");
}

QByteArray NativeOf(const char *name) {
    return QByteArray("/") + name;
}

FILE *Stream(void *handle) {
    return static_cast<FILE *>(handle);
}

}  // namespace

struct TGdalFileHooks {
    static int Stat(void *, const char *name, VSIStatBufL *st, int) {
        // A look at the name, which never waits whatever stands there.
        return ::stat64(NativeOf(name).constData(), st);
    }

    static void *Open(void *, const char *name, const char *access) {
        // GDAL writes beside a file it reads (an ".aux.xml" of computed statistics): never
        // into the user's folders.
        if (!access || std::strpbrk(access, "wa+")) {
            errno = EACCES;
            return nullptr;
        }
        const QByteArray native = NativeOf(name);
        const QString path = QFile::decodeName(native);
        TGdalOpenScope *scope = GCurrent;
        const bool companion = scope && native != scope->FFile;
        qint64 maxBytes = companion ? scope->FCompanionMaxBytes : -1;
        if (IsAuxXml(native)) maxBytes = maxBytes < 0 ? MaxAuxXmlBytes : qMin(maxBytes, MaxAuxXmlBytes);
        int32_t err = KvErr::Ok;
        QString reason;
        const int fd = companion ? OpenFilledDescriptor(path, maxBytes, err, &reason)
                                 : OpenRegularDescriptor(path, maxBytes, err, &reason);
        if (fd < 0) {
            if (scope && err != KvErr::NotFound) {
                bool known = false;
                for (const TGdalRefusal &r : scope->FRefusals) known = known || r.File == path;
                if (!known) scope->FRefusals.push_back({path, err, reason});
            }
            errno = err == KvErr::NotFound ? ENOENT : EACCES;
            return nullptr;
        }
        FILE *f = ::fdopen(fd, "rb");
        if (!f) ::close(fd);
        return f;
    }

    static vsi_l_offset Tell(void *f) { return vsi_l_offset(::ftello(Stream(f))); }
    static int Seek(void *f, vsi_l_offset offset, int whence) { return ::fseeko(Stream(f), off_t(offset), whence); }
    static size_t Read(void *f, void *buffer, size_t size, size_t count) {
        return ::fread(buffer, size, count, Stream(f));
    }
    static int Eof(void *f) { return ::feof(Stream(f)); }
    static int Close(void *f) { return ::fclose(Stream(f)); }
};

namespace {

void InstallHooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        VSIFilesystemPluginCallbacksStruct *hooks = VSIAllocFilesystemPluginCallbacksStruct();
        hooks->stat = &TGdalFileHooks::Stat;
        hooks->open = &TGdalFileHooks::Open;
        hooks->tell = &TGdalFileHooks::Tell;
        hooks->seek = &TGdalFileHooks::Seek;
        hooks->read = &TGdalFileHooks::Read;
        hooks->eof = &TGdalFileHooks::Eof;
        hooks->close = &TGdalFileHooks::Close;
        // No listing of folders: GDAL then asks for each companion by name, and every one it
        // asks for passes the hooks above.
        VSIInstallPluginHandler(Prefix, hooks);
        VSIFreeFilesystemPluginCallbacksStruct(hooks);
    });
}

}  // namespace

TGdalOpenScope::TGdalOpenScope(const QString &file, qint64 companionMaxBytes)
    : FFile(QFile::encodeName(QFileInfo(file).absoluteFilePath())), FCompanionMaxBytes(companionMaxBytes),
      FOuter(GCurrent) {
    GCurrent = this;
}

TGdalOpenScope::~TGdalOpenScope() {
    GCurrent = FOuter;
}

QByteArray GdalPath(const QString &file) {
    InstallHooks();
    // The prefix ends in "/" and the absolute path begins with one: one of them goes.
    return QByteArray(Prefix).chopped(1) + QFile::encodeName(QFileInfo(file).absoluteFilePath());
}

QString GdalText(const char *message) {
    QString text = QString::fromUtf8(message ? message : "");
    return text.replace(QLatin1String(Prefix), QStringLiteral("/"));
}

GDALDataset *OpenGdalDataset(const QString &file, unsigned flags, const char *const *drivers,
                             const char *const *options) {
    EnsureGdal();
    const QByteArray path = GdalPath(file);
    return GDALDataset::FromHandle(GDALOpenEx(path.constData(), flags, drivers, options, nullptr));
}

}  // namespace kv
