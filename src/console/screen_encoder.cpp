#include "console/screen_encoder.h"

namespace lp::console {

namespace {
void appendColor(std::string& out, std::uint8_t color) {
  if (color == kDefaultColor) out += "\x1b[39m";
  else if (color >= 8) out += "\x1b[" + std::to_string(90 + (color - 8)) + "m";
  else out += "\x1b[" + std::to_string(30 + color) + "m";
}

// Screen cells hold single-byte codes; codes from 128 are shown as their Latin-1 character.
void appendChar(std::string& out, unsigned char ch) {
  if (ch < 32 || ch == 127) out += ' ';
  else if (ch < 128) out += static_cast<char>(ch);
  else {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}
}  // namespace

void encodePresent(TerminalView& view, const Screen& screen, std::string& out) {
  Screen& shown = view.shown;
  out += "\x1b[?25l";
  std::uint8_t color = kDefaultColor;
  out += "\x1b[0m";
  if (!view.known) {
    out += "\x1b[H\x1b[2J";
    shown = Screen{};
    view.known = true;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    int col = 0;
    while (col < kScreenCols) {
      if (screen.cells[row][col] == shown.cells[row][col]) {
        ++col;
        continue;
      }
      out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
      while (col < kScreenCols && !(screen.cells[row][col] == shown.cells[row][col])) {
        const Cell& cell = screen.cells[row][col];
        if (cell.color != color) {
          appendColor(out, cell.color);
          color = cell.color;
        }
        appendChar(out, cell.ch);
        shown.cells[row][col] = cell;
        ++col;
      }
    }
  }
  if (color != kDefaultColor) out += "\x1b[39m";
  out += "\x1b[" + std::to_string(screen.row + 1) + ";" + std::to_string(screen.col + 1) + "H\x1b[?25h";
}

}  // namespace lp::console
