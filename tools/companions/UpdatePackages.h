// Update packages as the update program applies them: a folder with "package.json" (kind
// "help" or "network", a version "a.b.c.d", every file with its SHA-256 and, optionally, the
// folders of the target that the package replaces whole, "replaces") and the files.
#pragma once

#include "base/files/KvFolderSwap.h"

#include <QString>
#include <QStringList>

struct TUpdatePackage {
    QString Folder;
    QString Kind;
    QString Version;
    QStringList Files;
    QStringList Sha256;
    // Folders of the target (relative) whose old files go: they hold the package's files only.
    QStringList Replaces;
};

// False with a message naming the package and what is wrong for a missing or damaged
// manifest or a file that does not match.
bool ReadUpdatePackage(const QString &folder, TUpdatePackage &out, QString &error);
// "2.3.0.0" < "2.4.0.0"; unreadable parts count as 0.
int CompareVersions(const QString &a, const QString &b);
// The package's files over a copy of target, checked again there, then that copy in
// target's place in one step (KvFolderSwap.h): target holds all of the package or none of
// it. hook hears "before", "file" between two files, and the swap's own steps.
bool ApplyUpdatePackage(const TUpdatePackage &package, const QString &target, QString &error,
                        folderswap::TStepHook hook = nullptr);
