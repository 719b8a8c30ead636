#include "pickers/frequency_report.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "files/printer.h"
#include "files/text_lines.h"

namespace lp {

namespace {
constexpr int kMainColumns = 6;  // columns 1..6 count as main numbers in every game

struct ReportLayout {
  bool paddedCountLines;            // blanks before small values, the bonus count on the same line
  std::array<int, 3> choicePlaces;  // first place of each choice
  std::array<std::string_view, 3> choiceLabels;
  std::array<int, 3> emptyAfterChoice;
  bool extraAfterEachChoice;                    // otherwise the extra-ball lines follow all choices
  std::array<std::string_view, 3> extraLabels;  // empty: the game has no extra-ball lines
  std::array<int, 3> extraPlaces;
  int closingEmptyLines;
};

constexpr std::array<std::string_view, 3> kSixNumberLabels{"My first choice of six numbers is - ",
                                                           "My second choice of six numbers is - ",
                                                           "My third choice of six numbers is - "};

constexpr PerGame<ReportLayout> kLayouts{
    .texas = {false, {1, 23, 45}, kSixNumberLabels, {1, 1, 0}, false, {}, {}, 8},
    // Place 49 is in no choice, and the median bonus is place 24: the listing has always
    // been printed that way.
    .canadian = {true,
                 {1, 23, 43},
                 kSixNumberLabels,
                 {1, 1, 1},
                 false,
                 {"Most called Bonus # - ", "Median called Bonus # - ", "Least called Bonus # - "},
                 {1, 24, 49},
                 5},
    // The third label says "six" although five numbers follow.
    .powerBall = {false,
                  {1, 21, 41},
                  {"My first choice of five numbers is - ", "My second choice of five numbers is - ",
                   "My third choice of six numbers is - "},
                  {2, 2, 0},
                  true,
                  {"PowerBall is - ", "PowerBall is - ", "PowerBall is - "},
                  {1, 23, 45},
                  7},
};

const ReportLayout& layoutOf(Game game) { return kLayouts[game]; }

void count(std::int16_t value, int n, NumberCounts& counts) {
  if (value >= 1 && value <= n) ++counts[value];
}

// A blank in front of a value below 10 keeps the columns in line up to 99.
void writePadded(int value) {
  if (value < 10) writeText(printer, " ");
  writeNumber(printer, value);
}

void writeCountLine(const ReportLayout& layout, int v, const FrequencyTally& tally) {
  writeText(printer, "Number - ");
  if (!layout.paddedCountLines) {
    writeNumber(printer, v);
    writeText(printer, " - came up - ");
    writeNumber(printer, tally.mainCounts[v]);
    writeLine(printer, " - times");
    return;
  }
  writePadded(v);
  writeText(printer, " - came up - ");
  writePadded(tally.mainCounts[v]);
  writeText(printer, " - times   ");
  writeText(printer, "BONUS - ");
  writePadded(v);
  writeText(printer, " - came up - ");
  writePadded(tally.extraCounts[v]);
  writeLine(printer, " - times");
}

void writeChoiceLine(Game game, const FrequencyTally& tally, int choice) {
  ChoiceNumbers numbers{};
  choiceNumbers(game, tally.mainOrder, choice, numbers);
  writeText(printer, layoutOf(game).choiceLabels[choice]);
  for (int i = 1; i <= profileOf(game).mainCount; ++i) {
    writeText(printer, " ");
    writeNumber(printer, numbers[i]);
    writeText(printer, " ");
  }
  writeLine(printer);
}

void writeExtraLine(const ReportLayout& layout, const FrequencyTally& tally, int line) {
  writeText(printer, layout.extraLabels[line]);
  writeNumber(printer, tally.extraOrder[layout.extraPlaces[line]].number);
  writeLine(printer);
}
}  // namespace

void countDraws(Game game, int rowCount, NumberCounts& mainCounts, NumberCounts& extraCounts) {
  const GameProfile& profile = profileOf(game);
  mainCounts.fill(0);
  extraCounts.fill(0);
  const int lastRow = std::min(rowCount, kTableRows);
  for (int r = 1; r <= lastRow; ++r) {
    const DrawRow& row = drawTable[r];
    for (int column = 1; column <= kMainColumns; ++column) count(row[column], profile.mainMax, mainCounts);
    // The PowerBall red ball sits in column 6 and so is counted in both.
    if (profile.extraColumn != 0) count(row[profile.extraColumn], profile.mainMax, extraCounts);
  }
}

void orderByCount(const NumberCounts& counts, int n, FrequencyOrder& order) {
  for (int v = 1; v <= n; ++v) order[v] = {static_cast<std::int16_t>(v), counts[v]};
  // Equal counts are never exchanged directly; the tie order is what these exchanges leave.
  for (int p = 1; p <= n; ++p)
    for (int q = p + 1; q <= n; ++q)
      if (order[q].count > order[p].count) std::swap(order[p], order[q]);
}

FrequencyTally tallyDraws(Game game, int rowCount) {
  const int n = profileOf(game).mainMax;
  FrequencyTally tally;
  countDraws(game, rowCount, tally.mainCounts, tally.extraCounts);
  orderByCount(tally.mainCounts, n, tally.mainOrder);
  orderByCount(tally.extraCounts, n, tally.extraOrder);
  return tally;
}

void choiceNumbers(Game game, const FrequencyOrder& order, int choice, ChoiceNumbers& numbers) {
  const int size = profileOf(game).mainCount;
  const int first = layoutOf(game).choicePlaces[choice];
  for (int i = 1; i <= size; ++i) numbers[i] = order[first + i - 1].number;
  std::sort(numbers.begin() + 1, numbers.begin() + 1 + size);
}

void printReport(Game game, const FrequencyTally& tally) {
  const ReportLayout& layout = layoutOf(game);
  const bool hasExtraLines = !layout.extraLabels[0].empty();
  writeEmptyLines(printer, 1);
  for (int v = 1; v <= profileOf(game).mainMax; ++v) writeCountLine(layout, v, tally);
  writeEmptyLines(printer, 2);
  for (int choice = 0; choice < 3; ++choice) {
    writeChoiceLine(game, tally, choice);
    if (hasExtraLines && layout.extraAfterEachChoice) writeExtraLine(layout, tally, choice);
    writeEmptyLines(printer, layout.emptyAfterChoice[choice]);
  }
  if (hasExtraLines && !layout.extraAfterEachChoice)
    for (int line = 0; line < 3; ++line) writeExtraLine(layout, tally, line);
  writeEmptyLines(printer, layout.closingEmptyLines);
}

void printFrequencyReport(Game game, int rowCount) {
  // Counting ends before the screen is cleared.
  const FrequencyTally tally = tallyDraws(game, rowCount);
  clearScreen();
  writeEmptyLines(3);
  writeLine("Please have Printer turned on before continuing");
  writeLine("Press Any Key When Printer Is Ready");
  waitForAnyKey();
  beginPrintout();
  printReport(game, tally);
  endPrintout();
  // The printer prompt stays on the screen above the closing one.
  writeEmptyLines(4);
  writeLine(indented(10, "Press Any Key to Return To Menu"));
  waitForAnyKey();
}

}  // namespace lp
