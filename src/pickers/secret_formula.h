#pragma once

#include "history/games.h"

namespace lp {

void secretFormula(Game game, int referenceRow);

}  // namespace lp
