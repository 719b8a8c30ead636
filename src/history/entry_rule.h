#pragma once
// The rule a typed value of a new draw must meet before it is stored.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "history/games.h"

namespace lp {

struct EntryVerdict {
  std::int16_t value = 0;  // the number, when accepted
  std::string refusal;     // empty when accepted; else what was wrong and what is wanted, one line
};

// Judges the token typed for a column (1 to recordWidth) of a draw; earlier holds the values
// already accepted for columns 1 to column - 1.
EntryVerdict judgeEntry(Game game, int column, std::span<const std::int16_t> earlier, std::string_view token);

}  // namespace lp
