#pragma once
// The menu of one game visit: banner, eight items, one key.

#include "history/games.h"

namespace lp {

// Runs the chosen items until EXIT.
void gameMenu(Game game);

}  // namespace lp
