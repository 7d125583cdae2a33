#include "navenv/FolderLooks.h"

#include <QFileInfo>

// A look still under way is left to end on its own: nothing waits for it.
TFolderLooks::~TFolderLooks() = default;

TFolderLooks::TFolder &TFolderLooks::Of(const QString &folder) {
    for (TFolder &f : FFolders)
        if (f.Folder == folder) return f;
    FFolders.push_back(TFolder{folder, TSeen::Unknown, {}, std::make_unique<TFolderJob<TLook>>()});
    return FFolders.back();
}

bool TFolderLooks::TakeIn(TFolder &f, const std::optional<TLook> &look) {
    if (!look) return false;
    f.Last = look->There ? TSeen::There : TSeen::Away;
    f.LastDevice = look->Device;
    return true;
}

void TFolderLooks::Begin(TFolder &f) {
    f.Under->Begin([folder = f.Folder] {
        const bool there = QFileInfo(folder).isDir();
        return TLook{there, there ? FolderDevice(folder) : TFolderDevice{}};
    });
}

TFolderLooks::TSeen TFolderLooks::LookNow(const QString &folder, int timeoutMs, TFolderDevice *device) {
    TFolder &f = Of(folder);
    TakeIn(f, f.Under->Take());
    if (!f.Under->UnderWay()) Begin(f);
    if (device) *device = TFolderDevice{};
    if (!TakeIn(f, f.Under->Wait(timeoutMs))) return TSeen::Unknown;
    if (device) *device = f.LastDevice;
    return f.Last;
}
