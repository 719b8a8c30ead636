/*
 * Puts the run-wide state of the console, printer and history layers back one piece at a time.
 */
#include "shell/program_state.h"

#include <optional>

#include "console/console.h"
#include "console/random.h"
#include "console/test_hooks.h"
#include "files/printer.h"
#include "history/draw_files.h"
#include "history/games.h"

namespace lp {

void resetProgramState() {
  resetConsole();
  randomSeed = 0;
  setFixedSeed(std::nullopt);
  resetPrinter();
  // Clears the rows as well as the count, so no old draw lingers past drawCount.
  for (DrawRow& row : drawTable) row.fill(0);
  drawCount = 0;
  pickSet = PickSet{};
  setGameSet(GameSet::Classic);
  forgetChannel(dataFile);
  forgetChannel(workFile);
  workValueCount = 0;
  visitFiles = VisitFiles{};
}

}  // namespace lp
