#pragma once

#include "history/games.h"

namespace lp {

void printFrequencyReport(Game game, int rowCount);

}  // namespace lp
