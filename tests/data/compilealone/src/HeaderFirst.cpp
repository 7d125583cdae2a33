#include "lib/Sizes.h"
#include "lib/Box.h"

int Sized(const boxes::TBox &box) { return SizeOf(box); }
