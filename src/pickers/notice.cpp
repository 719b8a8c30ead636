#include "pickers/notice.h"

#include "console/console.h"
#include "history/games.h"
#include "pickers/picker_text.h"

namespace lp {

void showNotice(std::initializer_list<std::string_view> lines) {
  clearScreen();
  writeEmptyLines(9);
  for (std::string_view text : lines) writeLine(text);
  writeLine();
  writeLine("          Press Any Key to Return to Menu");
  waitForAnyKey();
}

bool hasLatestDraw() { return drawCount >= 2; }

void showNoDrawNotice() {
  showNotice({"          There are no drawings on file yet, so there is nothing to compare."});
}

}  // namespace lp
