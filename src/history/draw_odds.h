#pragma once
// The chance of each match a ticket can make in one draw, from the hypergeometric law: a
// ticket of k numbers against k numbers drawn from 1 to n, and an extra ball drawn either
// from the numbers left in the same drum (a bonus) or from a drum of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/games.h"

namespace lp {

enum class ExtraDrum : std::uint8_t {
  None,      // no extra ball
  SameDrum,  // drawn from the numbers left; a ticket matches it with one of its other numbers
  OwnDrum,   // drawn from 1 to extraTop apart; a ticket has a ball of its own for it
};

struct DrawShape {
  int count = 0;  // main numbers drawn, as many as a ticket holds
  int top = 0;    // drawn from 1 to top
  ExtraDrum extra = ExtraDrum::None;
  int extraTop = 0;  // the own drum's top
};

DrawShape drawShapeOf(const GameProfile& profile);

// C(n, k); 0 where k is below 0 or above n.
double choose(int n, int k);

// The chance that a ticket matches exactly `main` of a draw's main numbers and, where
// `extra` says so, the extra ball (true) or not (false); none: either.
double matchChance(const DrawShape& shape, int main, std::optional<bool> extra);

// "6 of 50", "6 of 49 and a bonus drawn from the 43 left", "5 of 45 and a red ball of 1 to 45
// from its own drum".
std::string drawWords(const DrawShape& shape, std::string_view extraWord);

}  // namespace lp
