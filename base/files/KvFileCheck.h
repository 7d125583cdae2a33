// Whether an outside file would be read, judged before a byte of it is read by the core
// library's one open of outside files: a folder may hold a file of gigabytes, or a pipe or
// device under a file's name, and a plain open of a pipe waits for a writer that may never
// come. Any thread.
#pragma once

#include <QString>
#include <QtGlobal>

enum class TFileCheck {
    Readable,    // a regular file (links followed) within the size asked
    Missing,     // nothing of that name (or a folder on the way is missing)
    NotAFile,    // a pipe, device, socket or folder: never to be opened for reading
    TooLarge,    // larger than the size asked
    Unreadable,  // stat itself failed (no permission on a folder on the way)
};

// Opened without waiting (a device not at all) and closed again: for readers that hand the
// name on to a reader of their own. maxBytes < 0 takes any size.
TFileCheck CheckFileForReading(const QString &file, qint64 maxBytes);
