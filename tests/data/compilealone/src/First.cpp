#include "lib/Box.h"

using namespace boxes;

int boxes::BoxArea(const TBox &box) { return box.Width * box.Height; }
