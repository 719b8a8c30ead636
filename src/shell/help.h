#pragma once
// The seven help pages of game menu item 7.

namespace lp {

// Shows the pages in order, one key each, and leaves the screen cleared.
void showHelp();

}  // namespace lp
