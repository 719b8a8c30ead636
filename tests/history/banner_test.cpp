/*
 * Draws each game's banner on an in-memory screen and compares its text, colours and final cursor
 * position with what is expected. The tests set drawCount by hand instead of loading a history,
 * then call clearScreen and showBanner. The latest draw is the row before drawCount, so a count of
 * 1 means that nothing was drawn yet. Lines count from 1 in line(), but from 0 in row and cells.
 */
#include "history/banner.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "support/memory_console.h"

namespace lp {
namespace {

using Banner = testing::ConsoleTest;

struct BannerCase {
  Game game;
  std::vector<std::string> lines;  // the banner's lines, trailing blanks removed
};

void putDraw(int row, const std::vector<std::int16_t>& values) {
  // Column 0 stays untouched; the first number goes to column 1.
  for (std::size_t i = 0; i < values.size(); ++i) drawTable[row][i + 1] = values[i];
}

TEST_F(Banner, ShowsTheLatestDrawInWhiteAndLeavesLightGrey) {
  const BannerCase cases[] = {
      {Game::Texas,
       {"                                TEXAS LOTTERY", "",
        "              Previous numbers drawn - 3  17  22  31  40  45"}},
      {Game::Canadian,
       {"                                CANADIAN LOTTERY", "",
        "                 Previous numbers drawn - 3  17  22  31  40  45", "                 BONUS - 8", ""}},
      {Game::PowerBall,
       {"                                POWERBALL LOTTERY", "",
        "                      Previous numbers drawn - 3 17 22 31 40", "                      PBALL - 45",
        ""}},
  };
  for (const BannerCase& c : cases) {
    // One row of seven serves all three games: Texas shows the first six, PowerBall takes 45 as
    // its PBALL and leaves 8 unused, and Canadian shows 8 as the bonus.
    putDraw(4, {3, 17, 22, 31, 40, 45, 8});
    putDraw(5, {9, 9, 9, 9, 9, 9, 9});  // row drawCount is not the latest draw
    drawCount = 5;
    clearScreen();
    showBanner(c.game);
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(line(static_cast<int>(i) + 1), c.lines[i]);
    // The cursor rests on the line after the banner: three Texas lines leave it on row 3.
    EXPECT_EQ(screen().row, static_cast<int>(c.lines.size()));
    EXPECT_EQ(screen().col, 0);
    EXPECT_EQ(screen().cells[0][32].color, console::kWhite);
    EXPECT_EQ(screen().cells[2][50].color, console::kWhite);
    writeText("x");
    // The x lands in that cell, so its colour is the one showBanner left for later text.
    EXPECT_EQ(screen().cells[static_cast<std::size_t>(c.lines.size())][0].color, console::kLightGrey);
  }
}

TEST_F(Banner, ShowsTheLabelsAloneBeforeTheFirstDraw) {
  const BannerCase cases[] = {
      {Game::Texas,
       {"                                TEXAS LOTTERY", "", "              Previous numbers drawn -"}},
      {Game::Canadian,
       {"                                CANADIAN LOTTERY", "", "                 Previous numbers drawn -",
        "                 BONUS -", ""}},
      {Game::PowerBall,
       {"                                POWERBALL LOTTERY", "",
        "                      Previous numbers drawn -", "                      PBALL -", ""}},
  };
  for (const BannerCase& c : cases) {
    drawCount = 1;
    clearScreen();
    showBanner(c.game);
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(line(static_cast<int>(i) + 1), c.lines[i]);
    EXPECT_EQ(screen().row, static_cast<int>(c.lines.size()));
  }
}

}  // namespace
}  // namespace lp
