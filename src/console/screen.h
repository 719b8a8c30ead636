#pragma once
// The 80 by 25 text screen as the program sees it: cells, colours and a cursor.

#include <array>
#include <cstdint>
#include <string>

namespace lp::console {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
// The colour the terminal showed before the program changed anything.
inline constexpr std::uint8_t kDefaultColor = 0xFF;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kWhite = 15;

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t color = kDefaultColor;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<std::array<Cell, kScreenCols>, kScreenRows> cells{};
  int row = 0;  // cursor, counted from 0
  int col = 0;
  std::uint8_t color = kDefaultColor;
};

void screenClear(Screen& screen);
// Writes one character at the cursor; the right edge wraps, the bottom scrolls.
void screenPut(Screen& screen, unsigned char ch);
void screenLineEnd(Screen& screen);
// Moves the cursor back one cell (to the end of the line above at a line start) and blanks it.
void screenBackspace(Screen& screen);

// One line of exactly 80 characters, rows counted from 0.
std::string screenLine(const Screen& screen, int row);
// The 25 lines, trailing blanks removed, each followed by '\n'.
std::string screenText(const Screen& screen);

}  // namespace lp::console
