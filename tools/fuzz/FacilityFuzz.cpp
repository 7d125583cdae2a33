// libFuzzer entry for the facility record reader of the details panel: the input is read as
// an attached ".xml" record and, when it is read, made into the page. A record is read or
// refused with a reason; the page closes every table it opens and carries no markup of the
// record's.
#include "objectinfo/FacilityPage.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    TFacilityElement root;
    QString error;
    if (!ReadFacilityRecord(buffer, QStringLiteral("record.xml"), root, error)) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    const QString html = FacilityBody(root);
    if (html.count(QStringLiteral("<table>")) != html.count(QStringLiteral("</table>"))) __builtin_trap();
    if (html.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) __builtin_trap();
    return 0;
}
