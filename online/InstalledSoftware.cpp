/*
 * Records each installation in the application registry, one string value per product number and
 * module mask under a single key, holding the folder the files went to; the check reads that value
 * back and then looks at the folder itself on disk.
 */
#include "online/InstalledSoftware.h"

#include "base/registry/KvRegistry.h"

#include <KvLibNav6/KvAppReg.h>

#include <QDir>

namespace {

const QString InstalledKey = QStringLiteral("Updates\\InstalledSoftware");

QString ValueNameOf(uint32_t productNumber, uint32_t moduleMask) {
    // Product 12 with module mask 3 gives the value name "P12M3".
    return QStringLiteral("P%1M%2").arg(productNumber).arg(moduleMask);
}

}  // namespace

void NoteSoftwareInstalled(uint32_t productNumber, uint32_t moduleMask, const QString &folder) {
    int32_t err = 0;
    RegWriteString(GetAppReg(), AppRegRoot::Product, InstalledKey, RegName(ValueNameOf(productNumber, moduleMask)),
                   folder, err);
}

bool IsSoftwareInstalled(uint32_t productNumber, uint32_t moduleMask) {
    QString folder;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, InstalledKey, RegName(ValueNameOf(productNumber, moduleMask)),
                     QString(), folder);
    return !folder.isEmpty() && QDir(folder).exists() &&
           !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
