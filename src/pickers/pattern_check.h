#pragma once
// The pattern check: the most recent earlier draw sharing the most numbers with the latest
// draw, shown with the draw that followed it.

#include <array>
#include <cstdint>

#include "history/games.h"

namespace lp {

// For each table row, how many (latest column, row column) pairs of columns 1 to 6 hold
// equal values.
using RowScores = std::array<std::int16_t, kTableRows + 1>;

struct PatternMatch {
  int bestRow;
  int score;
};

// Scores the game's rows against latestRow and picks the latest earlier row of the highest
// score (row 1 when there is no earlier row).
PatternMatch findPattern(Game game, int latestRow);
// The scores the last findPattern gave, read-only; rows past the latest hold 0.
const RowScores& lastRowScores();

// Item 6 of the game menu.
void patternCheck(Game game);

}  // namespace lp
