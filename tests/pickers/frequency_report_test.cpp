/*
 * Checks the number statistics from the bare tally up to the printed page. Sparse maps of counts
 * are expanded into full tables, which either feed the ordering and the choices directly or stand
 * as the expected result of counting rows placed in the shared draw table. The listing tests
 * rebuild a whole page from such maps and compare it in full with what was printed. The last tests
 * enter through the prompting function, so keys must be queued before the call, and the stop code,
 * screen and print-out are read after it.
 */
#include "pickers/frequency_report.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "files/printer.h"
#include "support/picker_fixture.h"
#include "support/stop_report.h"

namespace lp {
namespace {

using Counts = std::map<int, int>;  // number -> count; numbers left out count 0

// The table starts zeroed, so numbers missing from the map compare as 0. Keys index the table
// directly and must lie within it.
NumberCounts countsOf(const Counts& counts) {
  NumberCounts table{};
  for (const auto& [v, n] : counts) table[v] = n;
  return table;
}

// Places run from 1 to n; place 0 is not looked at. Besides returning the numbers in order, it
// checks that each count moved together with its number, which the returned list alone would not
// show.
std::vector<int> orderOf(const Counts& counts, int n) {
  FrequencyOrder order{};
  orderByCount(countsOf(counts), n, order);
  std::vector<int> numbers;
  for (int p = 1; p <= n; ++p) {
    EXPECT_EQ(order[p].count, counts.contains(order[p].number) ? counts.at(order[p].number) : 0);
    numbers.push_back(order[p].number);
  }
  return numbers;
}

// Both ends are included, and a start above the end gives an empty list.
std::vector<int> range(int from, int to) {
  std::vector<int> numbers;
  for (int v = from; v <= to; ++v) numbers.push_back(v);
  return numbers;
}

std::vector<int> join(const std::vector<std::vector<int>>& parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Equal counts do not keep ascending order. With counts 1, 2, 2, 3 for numbers 1 to 4, exchanging
// a place whenever a later count is larger gives 2 1 3 4, then 4 1 3 2, 4 3 1 2 and 4 3 2 1. A
// stable sort would give 4 2 3 1 and change the printed choices.
TEST(OrderByCount, LeavesTheTieOrderOfItsExchanges) {
  Counts allOnceFiftyTwice;
  for (int v = 1; v <= 49; ++v) allOnceFiftyTwice[v] = 1;
  allOnceFiftyTwice[50] = 2;
  struct Case {
    const char* name;
    Counts counts;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"3 ahead of 2", {{4, 3}, {2, 2}, {3, 2}, {1, 1}}, join({{4, 3, 2, 1}, range(5, 50)})},
      {"only 10, once", {{10, 1}}, join({{10}, range(2, 9), {1}, range(11, 50)})},
      {"all once, 50 twice", allOnceFiftyTwice, join({{50}, range(2, 49), {1}})},
      {"nothing counted", {}, range(1, 50)},
  };
  for (const Case& c : cases) EXPECT_EQ(orderOf(c.counts, 50), c.order) << c.name;
}

// Runs the ordering and the choice together, as the choice reads places of the ordered table. The
// numbers sit from index 1, so the copy skips index 0 and takes mainCount of them.
std::vector<int> choice(Game game, const Counts& counts, int which) {
  FrequencyOrder order{};
  orderByCount(countsOf(counts), profileOf(game).mainMax, order);
  ChoiceNumbers numbers{};
  choiceNumbers(game, order, which, numbers);
  return {numbers.begin() + 1, numbers.begin() + 1 + profileOf(game).mainCount};
}

TEST(ChoiceNumbers, TakesTheGamesPlacesInAscendingOrder) {
  Counts allOnceFiftyTwice;
  for (int v = 1; v <= 49; ++v) allOnceFiftyTwice[v] = 1;
  allOnceFiftyTwice[50] = 2;
  EXPECT_EQ(choice(Game::Texas, {{10, 1}}, 0), (std::vector<int>{2, 3, 4, 5, 6, 10}));
  // The order here is 50, 2 to 49, 1. Places 45 to 50 therefore hold 45 to 49 and 1, and sorting
  // brings the 1 to the front.
  EXPECT_EQ(choice(Game::Texas, allOnceFiftyTwice, 2), (std::vector<int>{1, 45, 46, 47, 48, 49}));
  // Number 1 takes the place that the number drawn most often left.
  EXPECT_EQ(choice(Game::Canadian, {{45, 5}}, 2), (std::vector<int>{1, 43, 44, 46, 47, 48}));
  // 22 moves to place 1 and 1 to place 22, so the middle places 21 to 25 hold 21, 1, 23, 24, 25
  // before sorting.
  EXPECT_EQ(choice(Game::PowerBall, {{22, 1}}, 1), (std::vector<int>{1, 21, 23, 24, 25}));
  EXPECT_EQ(choice(Game::PowerBall, {{22, 1}}, 0), (std::vector<int>{2, 3, 4, 5, 22}));
}

class CountDraws : public testing::PickerTest {
 protected:
  // Both tables are handed to several calls in one test without being cleared here, so the exact
  // comparisons also require countDraws to start from zero each time.
  NumberCounts mainCounts{};
  NumberCounts extraCounts{};
};

// The same two rows are read under three upper limits: 50 counts for Texas alone, and 49 and 46
// drop out for PowerBall. The 0, -3 and 51 count nowhere. The 50 in column 6 of row 1 is also out
// of range as a red ball, so only 44 remains in the PowerBall extra counts.
TEST_F(CountDraws, CountsOnlyValuesInRangeAndTheGamesColumns) {
  setRow(1, {0, -3, 51, 50, 49, 50, 7});
  setRow(2, {1, 1, 46, 45, 45, 44, 45});
  struct Case {
    Game game;
    Counts main;
    Counts extra;
  };
  const Case cases[] = {
      // Column 7 is not a Texas column.
      {Game::Texas, {{50, 2}, {49, 1}, {1, 2}, {46, 1}, {45, 2}, {44, 1}}, {}},
      // The bonus counts in extraCounts only.
      {Game::Canadian, {{49, 1}, {1, 2}, {46, 1}, {45, 2}, {44, 1}}, {{7, 1}, {45, 1}}},
      // The red ball counts in both.
      {Game::PowerBall, {{1, 2}, {45, 2}, {44, 1}}, {{44, 1}}},
  };
  for (const Case& c : cases) {
    countDraws(c.game, 2, mainCounts, extraCounts);
    EXPECT_EQ(mainCounts, countsOf(c.main)) << profileOf(c.game).title;
    EXPECT_EQ(extraCounts, countsOf(c.extra)) << profileOf(c.game).title;
  }
}

TEST_F(CountDraws, CountsRowsOneToRowCountAndNeverBeyondTheTable) {
  for (int r = 1; r <= 5; ++r) setRow(r, {static_cast<std::int16_t>(r)});
  // A mark in the very last row shows that a row count of 40000 is cut to the table's size and
  // still includes that row.
  setRow(kTableRows, {9});
  const std::pair<int, Counts> cases[] = {
      {-4, {}},
      {0, {}},
      {1, {{1, 1}}},
      {3, {{1, 1}, {2, 1}, {3, 1}}},
      {40000, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {9, 1}}},
  };
  for (const auto& [rowCount, expected] : cases) {
    countDraws(Game::Texas, rowCount, mainCounts, extraCounts);
    EXPECT_EQ(mainCounts, countsOf(expected)) << rowCount;
  }
}

// Six and not seven per row, since column 7 is outside the PowerBall columns. The extra count gets
// one per row, from the red ball.
TEST_F(CountDraws, HoldsCountsBeyondSixteenBits) {
  for (int r = 1; r <= kTableRows; ++r) setRow(r, {12, 12, 12, 12, 12, 12, 12});
  countDraws(Game::PowerBall, kTableRows, mainCounts, extraCounts);
  EXPECT_EQ(mainCounts[12], 6 * kTableRows);
  EXPECT_EQ(extraCounts[12], kTableRows);
}

// The count lines as the listing writes them, built here from the expected counts.
std::string plainCountLines(int n, const Counts& main) {
  std::string text;
  for (int v = 1; v <= n; ++v) {
    const int c = main.contains(v) ? main.at(v) : 0;
    text += "Number - " + std::to_string(v) + " - came up - " + std::to_string(c) + " - times\r\n";
  }
  return text;
}

// Pads to two characters; 123 stays three wide, so such a line simply grows longer.
std::string padded(int value) {
  std::string text = std::to_string(value);
  if (value < 10) text.insert(text.begin(), ' ');
  return text;
}

std::string canadianCountLines(const Counts& main, const Counts& bonus) {
  std::string text;
  for (int v = 1; v <= 49; ++v) {
    const int c = main.contains(v) ? main.at(v) : 0;
    const int b = bonus.contains(v) ? bonus.at(v) : 0;
    text += "Number - " + padded(v) + " - came up - " + padded(c) + " - times   BONUS - " + padded(v) +
            " - came up - " + padded(b) + " - times\r\n";
  }
  return text;
}

std::string empties(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "\r\n";
  return text;
}

// Whole listings, each choice given as its numbers with their blanks.
std::string texasListing(const Counts& counts, std::string_view first, std::string_view second,
                         std::string_view third) {
  // Adds up to 66 lines: 1 empty, 50 counts, 2 empty, three choices with 1 empty line between
  // neighbours, and 8 empty.
  return "\r\n" + plainCountLines(50, counts) + empties(2) + "My first choice of six numbers is - " +
         std::string(first) + "\r\n" + empties(1) + "My second choice of six numbers is - " +
         std::string(second) + "\r\n" + empties(1) + "My third choice of six numbers is - " +
         std::string(third) + "\r\n" + empties(8);
}

std::string canadianListing(const Counts& main, const Counts& bonus, std::string_view first,
                            std::string_view second, std::string_view third, std::string_view bonusLines) {
  // One count line fewer than Texas, but three bonus lines with an empty line before them and 5
  // after, which again makes 66.
  return "\r\n" + canadianCountLines(main, bonus) + empties(2) + "My first choice of six numbers is - " +
         std::string(first) + "\r\n" + empties(1) + "My second choice of six numbers is - " +
         std::string(second) + "\r\n" + empties(1) + "My third choice of six numbers is - " +
         std::string(third) + "\r\n" + empties(1) + std::string(bonusLines) + empties(5);
}

// Each choice is followed by its own "PowerBall is - " line.
std::string powerBallListing(const Counts& main, std::string_view first, std::string_view second,
                             std::string_view third) {
  // The choice texts carry the red ball line without its line end. The first line end of each
  // following group closes that line, so three of them leave two empty lines and eight leave
  // seven.
  return "\r\n" + plainCountLines(45, main) + empties(2) + "My first choice of five numbers is - " +
         std::string(first) + empties(3) + "My second choice of five numbers is - " + std::string(second) +
         empties(3) + "My third choice of six numbers is - " + std::string(third) + empties(8);
}

class FrequencyListing : public testing::PickerTest {
 protected:
  // Skips the prompts by tallying and printing directly. The printer is renewed first because a
  // test may take several listings and compares each in full.
  std::string listing(Game game, int rowCount) {
    freshPrinter();
    printReport(game, tallyDraws(game, rowCount));
    return printed();
  }
};

int lineCount(const std::string& text) {
  int lines = 0;
  // Testing i + 1 against the size avoids subtracting from an unsigned zero when the text is
  // empty.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) lines += text.compare(i, 2, "\r\n") == 0;
  return lines;
}

TEST_F(FrequencyListing, NoRowCountedGivesTheChoicesAtTheirPlaces) {
  struct Case {
    Game game;
    int rowCount;
    std::string expected;
    int lines;
  };
  const Case cases[] = {
      {Game::Texas, 0,
       texasListing({}, " 1  2  3  4  5  6 ", " 23  24  25  26  27  28 ", " 45  46  47  48  49  50 "), 66},
      {Game::Canadian, 0,
       canadianListing(
           {}, {}, " 1  2  3  4  5  6 ", " 23  24  25  26  27  28 ", " 43  44  45  46  47  48 ",
           "Most called Bonus # - 1\r\nMedian called Bonus # - 24\r\nLeast called Bonus # - 49\r\n"),
       66},
      {Game::PowerBall, -1,
       powerBallListing({}, " 1  2  3  4  5 \r\nPowerBall is - 1",
                        " 21  22  23  24  25 \r\nPowerBall is - 23",
                        " 41  42  43  44  45 \r\nPowerBall is - 45"),
       65},
  };
  // Row 1 is filled although the row counts are 0 and -1, so a listing that read it anyway would
  // differ.
  setRow(1, {1, 2, 3, 4, 5, 6, 7});
  for (const Case& c : cases) {
    EXPECT_EQ(listing(c.game, c.rowCount), c.expected) << profileOf(c.game).title;
    // Checks the expected text itself, so that a slip in the builders cannot quietly change the
    // page length.
    EXPECT_EQ(lineCount(c.expected), c.lines);
  }
}

TEST_F(FrequencyListing, TexasPrintsTheTieOrderOfItsExchanges) {
  setRow(1, {0, 0, 10, 0, 0, 0});
  EXPECT_EQ(listing(Game::Texas, 1), texasListing({{10, 1}}, " 2  3  4  5  6  10 ",
                                                  " 23  24  25  26  27  28 ", " 45  46  47  48  49  50 "));
}

TEST_F(FrequencyListing, TexasThirdChoiceTakesNumberOneFromTheLastPlace) {
  // 1..50 once each and 50 once more: 51 cells over 9 rows.
  int v = 1;
  // Row 9 gets 49, 50 and 50 in its first three columns, and the value 51 is written as the second
  // 50.
  for (int r = 1; r <= 9; ++r)
    for (int column = 1; column <= 6 && v <= 51; ++column, ++v)
      drawTable[r][column] = static_cast<std::int16_t>(v > 50 ? 50 : v);
  Counts counts;
  for (int n = 1; n <= 49; ++n) counts[n] = 1;
  counts[50] = 2;
  EXPECT_EQ(listing(Game::Texas, 9), texasListing(counts, " 2  3  4  5  6  50 ", " 23  24  25  26  27  28 ",
                                                  " 1  45  46  47  48  49 "));
}

TEST_F(FrequencyListing, CanadianPadsCountsBelowTenAndCountsTheBonusApart) {
  // Main: 5 in 123 rows, 12 in 10, 40 in 9. Bonus: 7 in 123 rows, 15 in 10, 3 in 9.
  for (int r = 1; r <= 142; ++r) {
    drawTable[r][1] = r <= 123 ? 5 : 0;
    drawTable[r][2] = r <= 10 ? 12 : 0;
    drawTable[r][3] = r <= 9 ? 40 : 0;
    // Rows 1 to 123 give 7, rows 124 to 133 give 15 and rows 134 to 142 give 3, which makes 123,
    // 10 and 9 and covers three, two and one digit.
    drawTable[r][7] = static_cast<std::int16_t>(r <= 123 ? 7 : r <= 133 ? 15 : 3);
  }
  // Single lines are searched before the full comparison, so a padding error is reported by the
  // line it hits.
  const std::string text = listing(Game::Canadian, 142);
  for (const char* line : {
           "Number -  5 - came up - 123 - times   BONUS -  5 - came up -  0 - times\r\n",
           "Number - 12 - came up - 10 - times   BONUS - 12 - came up -  0 - times\r\n",
           "Number - 40 - came up -  9 - times   BONUS - 40 - came up -  0 - times\r\n",
           "Number -  7 - came up -  0 - times   BONUS -  7 - came up - 123 - times\r\n",
           "Number - 15 - came up -  0 - times   BONUS - 15 - came up - 10 - times\r\n",
           "Number -  3 - came up -  0 - times   BONUS -  3 - came up -  9 - times\r\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Main order 5, 12, 40, 4, 1, 6; bonus order 7, 15, 3, then unchanged places.
  EXPECT_EQ(text,
            canadianListing(
                {{5, 123}, {12, 10}, {40, 9}}, {{7, 123}, {15, 10}, {3, 9}}, " 1  4  5  6  12  40 ",
                " 23  24  25  26  27  28 ", " 43  44  45  46  47  48 ",
                "Most called Bonus # - 7\r\nMedian called Bonus # - 24\r\nLeast called Bonus # - 49\r\n"));
}

TEST_F(FrequencyListing, PowerBallCountsTheRedBallInBothCounts) {
  // The 9 in column 7 of both rows must stay uncounted, while 7 in column 6 reaches 2 and takes
  // place 1.
  setRow(1, {1, 2, 3, 4, 5, 7, 9});
  setRow(2, {10, 11, 12, 13, 14, 7, 9});
  // Main order 7, 2, 3, 4, 5, 1, ...: number 1, drawn once, misses the first choice.
  Counts main{{7, 2}};
  for (int v : {1, 2, 3, 4, 5, 10, 11, 12, 13, 14}) main[v] = 1;
  EXPECT_EQ(listing(Game::PowerBall, 2), powerBallListing(main, " 2  3  4  5  7 \r\nPowerBall is - 7",
                                                          " 21  22  23  24  25 \r\nPowerBall is - 23",
                                                          " 41  42  43  44  45 \r\nPowerBall is - 45"));
}

class FrequencyReport : public testing::PickerTest {};

TEST_F(FrequencyReport, PromptsForThePrinterAndKeepsThePromptAboveTheClosingLine) {
  setRow(1, {1, 2, 3, 4, 5, 6});
  // One key answers the printer prompt and the other the closing wait.
  keyboard.type("ab");
  EXPECT_EQ(stopCode([] { printFrequencyReport(Game::Texas, 1); }), -1);
  EXPECT_TRUE(keyboard.allTyped());
  EXPECT_EQ(screenText(), std::string("\n\n\nPlease have Printer turned on before continuing\n"
                                      "Press Any Key When Printer Is Ready\n\n\n\n\n"
                                      "          Press Any Key to Return To Menu\n") +
                              std::string(15, '\n'));
  EXPECT_EQ(lineCount(printed()), 66);
}

TEST_F(FrequencyReport, PrintsNothingBeforeThePrinterIsReady) {
  // With no key queued, the wait at the prompt ends the run with 255, before anything is printed.
  keyboard.type("");
  EXPECT_EQ(stopCode([] { printFrequencyReport(Game::Canadian, 1); }), 255);
  EXPECT_EQ(line(5), "Press Any Key When Printer Is Ready");
  EXPECT_EQ(printed(), "");
}

TEST_F(FrequencyReport, AFunctionKeyAtThePrinterPromptAlsoEndsTheClosingWait) {
  // This is the three-byte sequence a terminal sends for F1. It must satisfy both waits although
  // it is one key press.
  keyboard.type("\x1bOP");
  // No key is left for the closing wait: were it to read one, the input would end in a break.
  EXPECT_EQ(stopCode([] { printFrequencyReport(Game::PowerBall, 1); }), -1);
  EXPECT_EQ(line(10), "          Press Any Key to Return To Menu");
  EXPECT_EQ(lineCount(printed()), 65);
}

TEST_F(FrequencyReport, AFailingPrinterStopsTheProgramWithItsDeviceCode) {
  // Writes to this Linux device fail as if the disk were full. The path is set before the printer
  // is opened so that the opening uses it, and one key is enough because the closing wait is not
  // reached.
  setPrinterPath("/dev/full");
  openPrinter();
  keyboard.type("a");
  EXPECT_EQ(stopCode([] { printFrequencyReport(Game::Texas, 1); }), kDeviceOutOfPaper);
  EXPECT_TRUE(testing::isStopReport(line(6), 159)) << line(6);
}

}  // namespace
}  // namespace lp
