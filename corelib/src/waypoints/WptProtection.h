// Whether a database refuses changes, set behind its interface: a chart product's database is
// protected by its file; the library's tests protect one in memory to see what a refusal does
// to whoever was changing it. GUI thread only.
#pragma once

#include "kernel/TestApi.h"

class IWptDatabase;

namespace kv::wpt {

KVLIB_TEST_API void WptDatabaseSetProtected(IWptDatabase *database, bool isProtected);

}  // namespace kv::wpt
