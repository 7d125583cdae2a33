// Checks for folder and file names that come from a service: a name may only ever lead to
// a place below the folder it was meant for, also through symbolic links on the disk.
#pragma once

#include <QString>

// One folder level named by the service: not empty, ".", "..", and without "/", "\" or NUL.
bool SafeFolderComponent(const QString &name);
// A relative name with "/" separators whose every level is a SafeFolderComponent.
bool SafeRelativeName(const QString &name);
// The absolute, clean path with the symbolic links of its existing part resolved.
QString ResolvedPath(const QString &path);
// True when path, resolved, lies strictly below folder, resolved: folder itself is not inside.
bool StaysInside(const QString &folder, const QString &path);
