#pragma once

#include "history/games.h"

namespace lp {

inline constexpr int kFillLastRow = 4000;

// Writes a set of recordWidth different random numbers into each row from drawCount to
// kFillLastRow; gives the last row the report is to count. A longer history gets no
// random row and is counted up to its latest draw.
int fillRandomRows(Game game);

void pickWithRandomFill(Game game);

}  // namespace lp
