#include "lib/BoxFwd.h"

// Only passes the class on by reference, which its declaration allows; its local names match
// names the header of the source before it declares.
const boxes::TBox *Same(const boxes::TBox &box) {
    const int Width = 3;
    (void)Width;
    return &box;
}
