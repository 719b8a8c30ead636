#pragma once

#include "history/games.h"

namespace lp {

// Fills pickSet slots 1..n with n different numbers from 1 to m - 1, in the order drawn.
void drawUniqueSet(int n, int m);
// Puts pickSet slots 1..n in ascending order.
void sortSlots(int n);

void randomPick(Game game);

}  // namespace lp
