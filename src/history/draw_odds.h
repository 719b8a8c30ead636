#pragma once
// The chance of each match a ticket can make in one draw, from the hypergeometric law: a
// ticket of k numbers against k numbers drawn from 1 to n, and an extra ball drawn either
// from the numbers left in the same drum (a bonus) or from a drum of its own.

#include <optional>
#include <string>
#include <string_view>

#include "history/draw_shape.h"

namespace lp {

// C(n, k); 0 where k is below 0 or above n.
double choose(int n, int k);

// The chance that a ticket matches exactly `main` of a draw's main numbers and, where
// `extra` says so, the extra ball (true) or not (false); none: either.
double matchChance(const DrawShape& shape, int main, std::optional<bool> extra);

// "6 of 50", "6 of 49 and a bonus drawn from the 43 left", "5 of 45 and a red ball of 1 to 45
// from its own drum".
std::string drawWords(const DrawShape& shape, std::string_view extraWord);

}  // namespace lp
