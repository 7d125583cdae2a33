// Kept apart from the other list routines so that only programs which load tracks from the
// store link the library's track reader.
#include "base/settings/KvRegDisplay.h"

#include "base/waypoints/KvWaypoints.h"

#include <KvLibNav6/KvTracks.h>

// A visible track that opens cut short is told at the start, as anywhere it is opened.
void RegReadTracksVisible(const QString &tracksFolder, INavTrackList *visible) {
    RegReadTracksVisible(tracksFolder, visible, [](const QString &file, int32_t &err) {
        return NavTrackCreateFromFile(file, err);
    });
}
