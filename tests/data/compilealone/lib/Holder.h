#pragma once
#include "lib/BoxFwd.h"

// Hands out a box it only declares.
struct THolder {
    boxes::TBox *Box() const;
};
