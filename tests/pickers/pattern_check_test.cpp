/*
 * Checks the search for the earlier drawing that shares the most numbers with the latest one,
 * first as a bare result and then as the screen built from it. The search tests write rows into
 * the shared draw table and pass the latest row number themselves. The screen tests also set the
 * draw count, queue a key for the closing wait and run the whole check. A recording console keeps
 * the raw output, so blanks at line ends can be compared as well as the visible screen.
 */
#include "pickers/pattern_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/memory_console.h"
#include "support/pattern_report.h"
#include "support/recording_console.h"

namespace lp {
namespace {

// Rows 1 to n of the table, the history loaded as the system writes it: drawCount n + 1,
// row n + 1 all zeros.
void loadRows(const std::vector<std::array<std::int16_t, 7>>& rows) {
  // Columns start at 1, hence the shift by one. Lists shorter than seven values leave zeros at the
  // end, which suits the games without a seventh column.
  int r = 0;
  for (const auto& values : rows) {
    ++r;
    for (std::size_t c = 0; c < values.size(); ++c) drawTable[r][c + 1] = values[c];
  }
  // The table outlives a case, so the row after the latest draw could still hold an older, longer
  // history. The report of a single draw shows this row as the next drawing and needs its zeros.
  drawTable[r + 1] = DrawRow{};
  drawCount = static_cast<std::int16_t>(r + 1);
}

// The last entry of rows is the latest draw, the one the others are scored against.
struct PatternCase {
  const char* name;
  Game game;
  std::vector<std::array<std::int16_t, 7>> rows;
  int bestRow;
  int score;
};

// In the tie case rows 1 and 3 both share 1, 2 and 3 with the latest draw, and row 3 wins as the
// later one. In the bonus case neither bonus may match: row 2 has a bonus 1 and a main number 13
// equal to the latest bonus, yet scores 0. In the red ball case the 10 of row 1 matches both the
// number 10 and the red ball 10, and 20 adds the third point.
TEST(FindPattern, TakesTheLatestEarlierRowOfTheHighestScore) {
  const PatternCase cases[] = {
      {"ties won by the latest row",
       Game::Texas,
       {{1, 2, 3, 30, 31, 32},
        {40, 41, 42, 43, 44, 45},
        {3, 2, 1, 33, 34, 35},
        {1, 40, 20, 21, 22, 23},
        {1, 2, 3, 4, 5, 6}},
       3,
       3},
      {"a higher score earlier beats a later lower one",
       Game::Texas,
       {{1, 2, 3, 4, 30, 31}, {1, 2, 3, 33, 34, 35}, {1, 2, 3, 4, 5, 6}},
       1,
       4},
      {"all scores 0 name drawing R - 1",
       Game::Canadian,
       {{7, 8, 9, 10, 11, 12, 1}, {13, 14, 15, 16, 17, 18, 2}, {1, 2, 3, 4, 5, 6, 7}},
       2,
       0},
      {"the canadian bonus takes no part",
       Game::Canadian,
       {{7, 8, 9, 10, 11, 1, 40}, {13, 14, 15, 16, 17, 18, 1}, {1, 2, 3, 4, 5, 6, 13}},
       1,
       1},
      {"powerball red ball equal to a number counts twice",
       Game::PowerBall,
       {{10, 20, 30, 31, 32, 33}, {34, 35, 36, 37, 38, 39}, {5, 10, 15, 20, 25, 10}},
       1,
       3},
      {"powerball red balls compared with each other",
       Game::PowerBall,
       {{1, 2, 3, 4, 5, 44}, {6, 7, 8, 9, 11, 44}, {12, 13, 14, 15, 16, 44}},
       2,
       1},
      {"repeated values inside the latest draw each count",
       Game::Texas,
       {{9, 1, 2, 3, 4, 5}, {40, 41, 42, 43, 44, 45}, {9, 9, 9, 20, 21, 22}},
       1,
       3},
      {"a single texas draw is scored against itself", Game::Texas, {{1, 2, 3, 4, 5, 6}}, 1, 6},
      {"a single powerball draw is scored against itself", Game::PowerBall, {{1, 2, 3, 4, 5, 6}}, 1, 6},
      {"a single canadian draw is not scored", Game::Canadian, {{1, 2, 3, 4, 5, 6, 7}}, 1, 0},
  };
  for (const PatternCase& c : cases) {
    int r = 0;
    for (const auto& values : c.rows) {
      ++r;
      for (std::size_t col = 0; col < values.size(); ++col) drawTable[r][col + 1] = values[col];
    }
    // The latest row is passed in, so these cases leave the draw count alone.
    const PatternMatch match = findPattern(c.game, r);
    EXPECT_EQ(match.bestRow, c.bestRow) << c.name;
    EXPECT_EQ(match.score, c.score) << c.name;
  }
}

TEST(FindPattern, CoversEveryRowOfTheTable) {
  // One row is left free for the empty record that follows the latest draw.
  const int latest = kTableRows - 1;
  for (int r = 1; r < latest; ++r) drawTable[r] = DrawRow{0, 40, 41, 42, 43, 44, 45, 0};
  // Shares 1 to 5 and scores 5, while the filler rows score 0. It lies near the end, so a search
  // that stopped early would miss it.
  drawTable[kTableRows - 10] = DrawRow{0, 1, 2, 3, 4, 5, 39, 0};
  drawTable[latest] = DrawRow{0, 1, 2, 3, 4, 5, 6, 0};
  drawTable[kTableRows] = DrawRow{};
  const PatternMatch match = findPattern(Game::Texas, latest);
  EXPECT_EQ(match.bestRow, kTableRows - 10);
  EXPECT_EQ(match.score, 5);
  // The latest draw is scored against itself too and gets 6, more than the winner's 5, so it must
  // be kept out of the choice.
  EXPECT_EQ(lastRowScores()[latest], 6);
}

using testing::screenOf;

class PatternCheckScreens : public testing::ConsoleTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the recorder is the backend that stays installed. It is built
    // on the fixture's keyboard and answers with the keys queued there.
    ConsoleTest::SetUp();
    setConsoleBackend(&recorder);
  }

  testing::RecordingConsole recorder{keyboard};
};

// The expected lines keep their trailing blanks because they are compared with the raw stream.
struct ReportCase {
  Game game;
  std::vector<std::array<std::int16_t, 7>> rows;
  std::vector<std::string> screen;
};

// In the Texas case rows 1 and 2 both share 9 and 22, so row 2 is named and the latest draw is
// also the next one. In the Canadian case row 1 shares 8, 19 and 27; its 2 equals only the latest
// bonus and adds nothing.
TEST_F(PatternCheckScreens, ReportLinesOfEachGame) {
  const ReportCase cases[] = {
      {Game::Texas,
       {{4, 9, 17, 22, 38, 50}, {1, 9, 22, 30, 41, 47}, {9, 22, 33, 35, 40, 44}},
       {"                                TEXAS LOTTERY", "",
        "              Previous numbers drawn - 9  22  33  35  40  44  ", "", "",
        "THE LAST TIME 2 OF THESE NUMBERS APPEARED IN A DRAWING", "WAS DURING DRAWING NUMBER - 2.", "",
        "THE NUMBERS ON THAT DRAWING WERE - 1 9 22 30 41 47 ", "",
        "THE NUMBERS ON THE NEXT DRAWING WERE - 9 22 33 35 40 44 ", "", "",
        "                         PRESS ANY KEY TO RETURN TO MENU"}},
      // The bonus takes no part: row 2's bonus 1 equals a number of the latest draw.
      {Game::Canadian,
       {{2, 8, 19, 27, 33, 45, 11}, {5, 6, 7, 10, 12, 13, 1}, {1, 8, 19, 27, 40, 46, 2}},
       {"                                CANADIAN LOTTERY", "",
        "                 Previous numbers drawn - 1  8  19  27  40  46  ", "                 BONUS - 2", "",
        "", "", "THE LAST TIME 3 OF THESE NUMBERS APPEARED IN A DRAWING", "WAS DURING DRAWING NUMBER - 1.",
        "", "THE NUMBERS ON THAT DRAWING WERE - 2 8 19 27 33 45 ", "",
        "THE NUMBERS ON THE NEXT DRAWING WERE - 5 6 7 10 12 13 ", "", "",
        "                          PRESS ANY KEY TO RETURN TO MENU"}},
      {Game::PowerBall,
       {{3, 14, 15, 26, 35, 14}, {6, 7, 8, 9, 10, 11}, {14, 15, 20, 21, 22, 23}},
       testing::kPowerBallPatternReport},
  };
  for (const ReportCase& c : cases) {
    // The screen and the recorded stream are emptied between games, otherwise the second
    // comparison would include the first report.
    resetConsole();
    recorder.stream.clear();
    loadRows(c.rows);
    keyboard.type("\r");
    patternCheck(c.game);
    std::string written;
    for (const std::string& l : c.screen) written += l + '\n';
    EXPECT_EQ(recorder.stream, written);  // blanks at line ends and the last line end included
    EXPECT_EQ(screenText(), screenOf(c.screen));
    EXPECT_TRUE(keyboard.allTyped());
  }
}

TEST_F(PatternCheckScreens, ReportingRMinus1ShowsTheLatestDrawAsTheNext) {
  // Row 2 shares 1, 2 and 3 and row 1 nothing, so the row after the best one is the latest draw
  // itself.
  loadRows({{40, 41, 42, 43, 44, 45}, {1, 2, 3, 30, 31, 32}, {1, 2, 3, 4, 5, 6}});
  keyboard.type("x");
  patternCheck(Game::Texas);
  EXPECT_EQ(line(7), "WAS DURING DRAWING NUMBER - 2.");
  EXPECT_EQ(line(11), "THE NUMBERS ON THE NEXT DRAWING WERE - 1 2 3 4 5 6");
}

// The Canadian score is 0 because a lone Canadian draw is not scored, while the other two games
// match all six columns with themselves. The next drawing is the zeroed row that loadRows puts
// after the history.
TEST_F(PatternCheckScreens, ASingleDrawNamesItselfAndShowsTheRowAfterIt) {
  struct SingleCase {
    Game game;
    int scoreLine;  // the screen line of the score, below the game's banner
    const char* scoreText;
    int nextLine;
  };
  const SingleCase cases[] = {
      {Game::Texas, 6, "THE LAST TIME 6 OF THESE NUMBERS APPEARED IN A DRAWING", 11},
      {Game::Canadian, 8, "THE LAST TIME 0 OF THESE NUMBERS APPEARED IN A DRAWING", 13},
      {Game::PowerBall, 8, "THE LAST TIME 6 OF THESE NUMBERS APPEARED IN A DRAWING", 14},
  };
  for (const SingleCase& c : cases) {
    loadRows({{4, 8, 15, 16, 23, 42, 7}});
    keyboard.type("x");
    patternCheck(c.game);
    EXPECT_EQ(line(c.scoreLine), c.scoreText);
    EXPECT_EQ(line(c.scoreLine + 1), "WAS DURING DRAWING NUMBER - 1.");
    // The fixed text takes 39 characters and four zeros with their blanks 7 more, so 46 characters
    // compare the part alike in all three games.
    EXPECT_EQ(line(c.nextLine).substr(0, 46), "THE NUMBERS ON THE NEXT DRAWING WERE - 0 0 0 0")
        << line(c.nextLine);
  }
}

TEST_F(PatternCheckScreens, WithNoDrawThereIsNothingToCompare) {
  // The count is one above the last drawn row, so 1 means an empty history. The message still
  // waits for a key.
  drawCount = 1;
  keyboard.type("x");
  patternCheck(Game::PowerBall);
  EXPECT_EQ(line(10), "          There are no drawings on file yet, so there is nothing to compare.");
  EXPECT_TRUE(keyboard.allTyped());
}

}  // namespace
}  // namespace lp
