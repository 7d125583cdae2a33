// Program information from the build configuration, and version side files.
#include "kernel/KvInternal.h"
#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvLib.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

int32_t Pack(int major, int minor, int release, int build) {
    return int32_t((uint32_t(major & 0xFF) << 24) | (uint32_t(minor & 0xFF) << 16) |
                   (uint32_t(release & 0xFF) << 8) | uint32_t(build & 0xFF));
}

TGUID GuidFromText(const QString &text) {
    const QUuid u(text);
    TGUID g;
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    for (int i = 0; i < 8; ++i) g.D4[i] = u.data4[i];
    return g;
}

// The environment override wins; without an application object the folder comes from the link
// target of /proc/self/exe, with the last path part cut off. The result always ends with '/'.
QString ProgramFolder() {
    // An override lets an installed program keep its data beside a moved binary.
    const QString forced = qEnvironmentVariable("MARIVO_PROG_DIR");
    QString dir = !forced.isEmpty() ? forced
                  : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                 : QFileInfo(QStringLiteral("/proc/self/exe"))
                                                       .symLinkTarget()
                                                       .section('/', 0, -2);
    // An installed program finds its data in the shared data folder of its prefix; a
    // program in a build finds it beside itself.
    if (forced.isEmpty()) {
        // The installed data folder is used only if it exists as a folder; a forced folder is
        // never redirected.
        const QString installed = QDir::cleanPath(dir + QStringLiteral("/" MARIVO_INSTALLED_DATA));
        if (QFileInfo(installed).isDir()) dir = installed;
    }
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

class TProgInfo final : public IProgInfo {
public:
    // The folder is worked out again on each call, so a change of the override is seen at once.
    const TStrWRec *GetProgDir() override { return FDir.Set(ProgramFolder()); }
    TDateTime GetVersionDate() override {
        const QDate d = QDate::fromString(QStringLiteral(MARIVO_VERSION_DATE), Qt::ISODate);
        // The whole-day count from the day the code names, with no time of day.
        return double(QDate(1899, 12, 30).daysTo(d));
    }
    const TGUID *GetProductGUID() override {
        // A static local, so the text is parsed once, on the first call.
        static const TGUID guid = GuidFromText(QStringLiteral(MARIVO_PRODUCT_GUID));
        return &guid;
    }
    const TStrWRec *GetTitle() override { return FTitle.Set(QStringLiteral(MARIVO_TITLE)); }
    const int32_t *GetVersion() override {
        static const int32_t version = Pack(MARIVO_VERSION_MAJOR, MARIVO_VERSION_MINOR,
                                            MARIVO_VERSION_PATCH, MARIVO_VERSION_TWEAK);
        return &version;
    }
    bool GetVerbose() override { return false; }

private:
    kv::TOwnedText FDir;
    kv::TOwnedText FTitle;
};

}  // namespace

// One instance for the whole run of the program.
IProgInfo *GetProgInfo() {
    static TProgInfo info;
    return &info;
}

void VersionInfoGetProgNameAndVersion(const TStrWRec &file, IStrW *nameOut,
                                      int32_t &packedVersion, int32_t &err) {
    // Linux executables carry no version resource, so a companion program ships a side
    // file "<program>.version" with the lines "Name=…" and "Version=a.b.c.d".
    packedVersion = 0;
    // Outputs are cleared first, so each failure leaves version 0 and an empty name.
    kv::SetStrW(nameOut, QString());
    QFile side(kv::ToQString(file) + QStringLiteral(".version"));
    if (!side.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err = KvErr::NotFound;
        return;
    }
    QString name;
    bool versionFound = false;
    while (!side.atEnd()) {
        const QString line = QString::fromUtf8(side.readLine()).trimmed();
        // A line without '=' gives the whole line as key and an empty value.
        const QString key = line.section('=', 0, 0).trimmed();
        const QString value = line.section('=', 1).trimmed();
        if (key.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) {
            name = value;
        } else if (key.compare(QStringLiteral("Version"), Qt::CaseInsensitive) == 0) {
            // "1.2" gives parts 1 and 2, so n is 1,2,0,0 and the result is 0x01020000. More than
            // four parts, or any part outside 0..255, is a format error. A later Version line
            // replaces an earlier one.
            const QStringList parts = value.split('.');
            int n[4] = {0, 0, 0, 0};
            bool ok = !parts.isEmpty() && parts.size() <= 4;
            for (int i = 0; ok && i < parts.size(); ++i) {
                n[i] = parts[i].toInt(&ok);
                ok = ok && n[i] >= 0 && n[i] <= 255;
            }
            if (!ok) {
                err = KvErr::BadFormat;
                return;
            }
            packedVersion = Pack(n[0], n[1], n[2], n[3]);
            versionFound = true;
        }
    }
    // The Name line is optional, but a Version line is required.
    if (!versionFound) {
        err = KvErr::BadFormat;
        return;
    }
    kv::SetStrW(nameOut, name);
    err = KvErr::Ok;
}
