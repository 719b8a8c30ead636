#pragma once
// The game's title and latest draw at the top of most game screens.

#include "history/games.h"

namespace lp {

// Draws at the cursor (callers clear the screen first); leaves light grey selected and the
// cursor at the start of the line after the banner.
void showBanner(Game game);

}  // namespace lp
