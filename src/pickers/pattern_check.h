#pragma once

#include "history/games.h"

namespace lp {

void patternCheck(Game game);

}  // namespace lp
