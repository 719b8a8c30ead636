#pragma once

#include "history/games.h"

namespace lp {

void randomPick(Game game);

}  // namespace lp
