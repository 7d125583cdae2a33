#include "lib/BoxFwd.h"

// Its own header only declares the class; reading a member needs the definition.
int WidthOf(const boxes::TBox &box) { return box.Width; }
