// The files of one Inland ENC chart set below its folder. Sets of one country can lie in one
// another's folder (a set with water "x" and no region holds the folders of the region "x"
// sets) and two sets can share a folder (water "_all" beside the whole country): earlier
// versions installed them so. A set's files are then those below its folder that belong to
// no other set, so that cleaning up or removing one set never takes another's files. GUI
// thread (the sets are the download client's).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class IS57ChartSet;

// Another set's folder, with the set as the service lists it; Set nullptr when the service
// does not list it (nothing in a folder it shares then counts as the first set's).
struct TS57SetPlace {
    QString Folder;
    IS57ChartSet *Set = nullptr;
};

// Relative names ("/" separators) of the files below folder that are the set's own: not
// identityFile at the top, nothing in or below another set's folder or a folder holding an
// identity file of its own, and in a folder another set shares nothing that set lists.
QStringList S57SetOwnFiles(const QString &folder, bool recursive, const std::vector<TS57SetPlace> &others,
                           const QString &identityFile);

// Deletes the set installed in folder, only ever strictly below base (links resolved): the
// whole tree when no other set has anything in it, else the set's own files, its identity
// file unless another set shares the folder, and the folders that are left empty.
void S57DeleteSet(const QString &base, const QString &folder, const std::vector<TS57SetPlace> &others,
                  const QString &identityFile);
