#include "lib/Holder.h"

// Reads a member through what a function of its header returns, naming no class itself.
int HeldWidth(const THolder &holder) { return holder.Box()->Width; }
