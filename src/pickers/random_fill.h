#pragma once

#include "history/games.h"

namespace lp {

void pickWithRandomFill(Game game);

}  // namespace lp
