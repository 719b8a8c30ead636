#pragma once
// The printed history of one game (game selection item 4).

namespace lp {

void printHistoryMenu();

}  // namespace lp
