#pragma once
// Leans on the box's header without including it: fine wherever that header came first.
inline int SizeOf(const boxes::TBox &box) { return box.Width + box.Height; }
