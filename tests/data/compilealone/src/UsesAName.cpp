// Names a function only the header of the source before it declares.
int Doubled(const boxes::TBox &box) { return 2 * boxes::BoxArea(box); }
