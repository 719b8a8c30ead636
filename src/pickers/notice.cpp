/*
 * Shows a short message on a cleared screen until a key is pressed; showNoDrawNotice passes its
 * fixed text through showNotice.
 */
#include "pickers/notice.h"

#include "console/console.h"
#include "files/text_lines.h"

namespace lp {

void showNotice(std::initializer_list<std::string_view> lines) {
  clearScreen();
  writeEmptyLines(9);
  writeLines(lines);
  writeLine();
  writeLine("          Press Any Key to Return to Menu");
  waitForAnyKey();
}

void showNoDrawNotice() {
  showNotice({"          There are no drawings on file yet, so there is nothing to compare."});
}

}  // namespace lp
