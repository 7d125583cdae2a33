// The marina-guide entries a point-of-interest database carries besides its points of
// interest. All calls on the GUI thread.
#pragma once

#include "KvMarinaGuide.h"

// Entries owned by the database, valid until its next Open; 0 and nullptr for another
// object or an index out of range.
KVLIB_API int32_t GeoAddsDatabaseGetMarinaCount(IGeoAddsDatabase *db);
KVLIB_API IMarinaGuideEntry *GeoAddsDatabaseGetMarina(IGeoAddsDatabase *db, int32_t index);
