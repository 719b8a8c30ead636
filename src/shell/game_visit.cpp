#include "shell/game_visit.h"

#include "console/console.h"
#include "history/draw_files.h"
#include "shell/game_menu.h"

namespace lp {

void gameVisit(Game game) {
  if (!loadDraws(game)) {
    clearScreen();
    showDrawLimit(game, "holds more than", "It was not loaded and has not been changed.");
    return;
  }
  gameMenu(game);
  replaceDataFile(game);
}

}  // namespace lp
