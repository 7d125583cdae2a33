#include "lib/Box.h"

// Relies on the source before it opening the namespace.
int Area(const TBox &box) { return BoxArea(box); }
