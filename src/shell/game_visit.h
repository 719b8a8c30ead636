#pragma once
// A visit to one game: load its history, run its menu, put the history back.

#include "history/games.h"

namespace lp {

void gameVisit(Game game);

}  // namespace lp
