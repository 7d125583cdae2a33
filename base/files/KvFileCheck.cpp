#include "base/files/KvFileCheck.h"

#include "base/kvlib/KvStrings.h"

#include <KvLibNav6/KvErrorCodes.h>
#include <KvLibNav6/KvFiles.h>

#include <unistd.h>

TFileCheck CheckFileForReading(const QString &file, qint64 maxBytes) {
    int32_t err = 0;
    const int fd = FileOpenOutside(StrW(file), maxBytes, nullptr, err);
    if (fd >= 0) ::close(fd);
    switch (err) {
    case KvErr::Ok:
        return TFileCheck::Readable;
    case KvErr::NotFound:
        return TFileCheck::Missing;
    case KvErr::InvalidArgument:
        return TFileCheck::NotAFile;
    case KvErr::OutOfRange:
        return TFileCheck::TooLarge;
    default:
        return TFileCheck::Unreadable;
    }
}
