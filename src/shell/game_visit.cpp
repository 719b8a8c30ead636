#include "shell/game_visit.h"

namespace lp {

void gameVisit(Game) {}  // not built yet: leads back to the game selection

}  // namespace lp
