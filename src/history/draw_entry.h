#pragma once
// Entry of new draws (game menu item 1).

#include "history/games.h"

namespace lp {

void enterDraws(Game game);

}  // namespace lp
