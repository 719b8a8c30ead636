/*
 * Keeps a grid of coloured cells and a cursor in memory only. Writing and line ends share one step
 * down that scrolls at the bottom row, so the cursor stays inside the grid between calls. Reading
 * the text back drops the colours.
 */
#include "console/screen.h"

#include <algorithm>

namespace lp::console {

namespace {
void scrollUp(Screen& screen) {
  std::move(screen.cells.begin() + 1, screen.cells.end(), screen.cells.begin());
  screen.cells.back().fill(Cell{' ', screen.color});
}

void nextLine(Screen& screen) {
  ++screen.row;
  if (screen.row == kScreenRows) {
    scrollUp(screen);
    screen.row = kScreenRows - 1;
  }
}
}  // namespace

void screenClear(Screen& screen) {
  for (auto& line : screen.cells) line.fill(Cell{' ', screen.color});
  screen.row = 0;
  screen.col = 0;
}

void screenPut(Screen& screen, unsigned char ch) {
  screen.cells[screen.row][screen.col] = Cell{ch, screen.color};
  // Wraps at once: a character put at column 79 of row 24 scrolls immediately and leaves the
  // cursor at column 0.
  if (++screen.col == kScreenCols) {
    screen.col = 0;
    nextLine(screen);
  }
}

void screenLineEnd(Screen& screen) {
  screen.col = 0;
  nextLine(screen);
}

void screenBackspace(Screen& screen) {
  if (screen.col > 0) {
    --screen.col;
  } else if (screen.row > 0) {
    --screen.row;
    screen.col = kScreenCols - 1;
  } else {
    return;
  }
  screen.cells[screen.row][screen.col] = Cell{' ', screen.color};
}

std::string screenLine(const Screen& screen, int row) {
  std::string line;
  line.reserve(kScreenCols);
  for (const Cell& cell : screen.cells[row]) line.push_back(static_cast<char>(cell.ch));
  return line;
}

std::string screenText(const Screen& screen) {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line = screenLine(screen, row);
    // For an all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole line
    // goes.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace lp::console
