#pragma once
// The seven help pages of game menu item 7.

namespace lp {

void showHelp();

}  // namespace lp
