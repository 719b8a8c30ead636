// The pickers through a real terminal: the random pick, the frequency report on a printer
// file, the random fill before the report, and a printer that fails.

#include <termios.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/history_text.h"
#include "../support/seed_stepper.h"
#include "game_steps.h"
#include "session_steps.h"
#include "support/case_name.h"

namespace e2e {
namespace {

using Row = std::vector<int>;
using lp::testing::normalizedHistory;
using lp::testing::SeedStepper;
using lp::testing::typedHistory;

constexpr std::uint32_t kSeed = 4242;
constexpr int kMainColumns = 6;  // columns 1..6 hold main numbers in every game
// The bound itself is left out: the red ball runs from 1 to 44.
constexpr int kRedBallBound = 45;
constexpr int kFillRows = 4000;
const std::string kPrinterFile = "printer.out";
const std::string kRedBallLabel = std::string(20, ' ') + "The Power Ball Number is - ";
const std::string kPrinterOn = "Please have Printer turned on before continuing";
const std::string kPrinterReady = "Press Any Key When Printer Is Ready";
const std::string kReturnPrompt = "          Press Any Key to Return To Menu";
const std::string kFillLine = "It takes a couple of minutes to sort through the data";

// What differs from game to game, so that one test body serves all three. Screen rows and report
// lines count from 1, as a reader would count them; the code takes 1 off where it indexes a
// vector.
struct GameCase {
  const char* name;
  std::string selectKey;
  std::string file;          // as put in before the start
  // The Canadian name changes its capital L on the way, and on a file system that tells case apart
  // the test must read the new name to see what EXIT wrote.
  std::string replacedFile;  // as it is named after EXIT
  int mainCount;             // numbers in a pick and in a choice
  int mainMax;
  int extraColumn;                  // 0: none; counted on its own by the report
  std::vector<Row> draws;           // oldest first
  std::vector<std::string> banner;  // lines from 1, showing the latest of the draws
  int resultRow;
  std::string resultLabel;
  int redBallRow;  // 0: no red ball
  int closingRow;
  std::string closing;
  // True for the Canadian report, whose count lines pad numbers below 10 and add the bonus counts.
  // The fill test also uses it to know whether extra counts can be read at all.
  bool paddedCountLines;
  // Includes the empty line that begins a report, and tells where a second report starts in the
  // same printer file.
  int reportLines;
  int firstChoiceLine;
  std::string firstChoiceLabel;
  std::string fillNotice;
};

// GoogleTest finds this by argument type and names the game in its messages instead of dumping the
// bytes of the struct.
void PrintTo(const GameCase& c, std::ostream* out) { *out << c.name; }

// Each game's draws give its first places distinct counts, so the first choice does not hang
// on the order among equal counts.
const GameCase kGames[] = {
    {.name = "Texas",
     .selectKey = "3",
     .file = "Lottery.dat",
     .replacedFile = "Lottery.dat",
     .mainCount = 6,
     .mainMax = 50,
     .extraColumn = 0,
     .draws = {{3, 17, 22, 31, 40, 45},
               {3, 17, 22, 31, 40, 8},
               {3, 17, 22, 31, 9, 50},
               {3, 17, 22, 11, 12, 13},
               {3, 17, 1, 14, 15, 16},
               {3, 19, 20, 21, 23, 24},
               {3, 17, 22, 31, 40, 45}},
     .banner = {std::string(32, ' ') + "TEXAS LOTTERY", "",
                "              Previous numbers drawn - 3  17  22  31  40  45"},
     .resultRow = 6,
     .resultLabel = std::string(17, ' ') + "The six numbers are - ",
     .redBallRow = 0,
     .closingRow = 10,
     .closing = std::string(26, ' ') + "Hit M to return to menu",
     .paddedCountLines = false,
     .reportLines = 66,
     .firstChoiceLine = 54,
     .firstChoiceLabel = "My first choice of six numbers is - ",
     .fillNotice = "Please be patient.  There are 30,000 numbers to be sorted"},
    // 5 drawn 11 times and 7 nine times, the bonus 8 nine times: the padding on both sides of 10.
    {.name = "Canadian",
     .selectKey = "1",
     .file = "CanLot.dat",
     .replacedFile = "Canlot.dat",
     .mainCount = 6,
     .mainMax = 49,
     .extraColumn = 7,
     .draws = {{5, 7, 12, 19, 33, 41, 8},
               {5, 7, 12, 19, 33, 2, 8},
               {5, 7, 12, 19, 34, 42, 8},
               {5, 7, 12, 20, 35, 43, 8},
               {5, 7, 13, 21, 36, 44, 8},
               {5, 7, 14, 22, 37, 45, 8},
               {5, 7, 15, 23, 38, 46, 8},
               {5, 7, 16, 24, 39, 47, 8},
               {5, 7, 17, 25, 40, 48, 8},
               {5, 18, 26, 27, 28, 29, 6},
               {5, 12, 19, 33, 41, 49, 6}},
     .banner = {std::string(32, ' ') + "CANADIAN LOTTERY", "",
                "                 Previous numbers drawn - 5  12  19  33  41  49",
                "                 BONUS - 6", ""},
     .resultRow = 7,
     .resultLabel = std::string(20, ' ') + "The six numbers are - ",
     .redBallRow = 0,
     .closingRow = 11,
     .closing = std::string(26, ' ') + "Press M to Return To Menu",
     .paddedCountLines = true,
     .reportLines = 66,
     .firstChoiceLine = 53,
     .firstChoiceLabel = "My first choice of six numbers is - ",
     .fillNotice = "Please be patient.  There are 28,000 numbers to be sorted"},
    // 17 comes up only as the red ball, yet makes the first choice.
    {.name = "PowerBall",
     .selectKey = "2",
     .file = "PBALL.dat",
     .replacedFile = "PBALL.dat",
     .mainCount = 5,
     .mainMax = 45,
     .extraColumn = 6,
     .draws = {{1, 2, 3, 44, 45, 17},
               {1, 2, 3, 44, 10, 17},
               {1, 2, 3, 11, 12, 17},
               {1, 2, 13, 14, 15, 7},
               {1, 20, 21, 22, 23, 17},
               {4, 5, 6, 8, 9, 7},
               {1, 2, 3, 44, 45, 17}},
     .banner = {std::string(32, ' ') + "POWERBALL LOTTERY", "",
                "                      Previous numbers drawn - 1 2 3 44 45",
                "                      PBALL - 17", ""},
     .resultRow = 9,
     .resultLabel = std::string(20, ' ') + "The five numbers are - ",
     .redBallRow = 11,
     .closingRow = 14,
     .closing = std::string(26, ' ') + "Press M to Return To Menu",
     .paddedCountLines = false,
     .reportLines = 65,
     .firstChoiceLine = 49,
     .firstChoiceLabel = "My first choice of five numbers is - ",
     .fillNotice = "Please be patient.  There are 30,000 numbers to be sorted"},
};

// For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A whole screen from the given lines; every other line empty.
std::string screenOf(const std::vector<std::pair<int, std::string>>& lines) {
  // Rows are given from 1 up to kRows; a row outside that range would index past the vector.
  // Trailing blanks are cut, so a label or result may end in blanks without spoiling the
  // comparison.
  std::vector<std::string> rows(kRows);
  for (const auto& [row, text] : lines) rows[static_cast<std::size_t>(row - 1)] = trimmed(text);
  std::string screen;
  for (const auto& row : rows) screen += row + '\n';
  return screen;
}

std::string printerPath(const TerminalSession& s) { return (s.directory() / kPrinterFile).string(); }

::testing::AssertionResult enterGame(TerminalSession& s, const GameCase& c,
                                     const std::vector<std::string>& args) {
  // The history goes in before the program starts, with its lines as typed. A failure to reach the
  // selection is returned at once, so the caller's ASSERT_TRUE shows that cause and not a later
  // one.
  s.putFile(c.file, typedHistory(c.draws));
  if (auto shown = startToSelection(s, args); !shown) return shown;
  return openGame(s, c.selectKey);
}

// The pick screen the generator gives next from the stepper's seed.
std::string foreseenPick(const GameCase& c, SeedStepper& stepper) {
  // The stepper is taken by reference and moves on with each call, so calls must follow the picks
  // of the program one for one. Within a pick the set comes first and the red ball second;
  // swapping them would foresee other numbers. The bound passed is one above the highest number,
  // 51 for Texas.
  std::vector<int> set = stepper.uniqueSet(c.mainCount, c.mainMax + 1);
  std::sort(set.begin(), set.end());
  std::vector<std::pair<int, std::string>> lines;
  for (std::size_t i = 0; i < c.banner.size(); ++i) lines.emplace_back(static_cast<int>(i) + 1, c.banner[i]);
  std::string result = c.resultLabel;
  // The two blanks after the last number are cut again by screenOf.
  for (int v : set) result += std::to_string(v) + "  ";
  lines.emplace_back(c.resultRow, result);
  if (c.redBallRow != 0)
    lines.emplace_back(c.redBallRow, kRedBallLabel + std::to_string(stepper.nonZeroBelow(kRedBallBound)));
  lines.emplace_back(c.closingRow, c.closing);
  return screenOf(lines);
}

// The numbers shown after a label on a screen line.
std::vector<int> numbersAfter(const std::string& line, const std::string& label) {
  std::vector<int> numbers;
  // A line without the label gives an empty list, which the callers catch by asserting the size
  // before they use the numbers.
  if (!line.starts_with(label)) return numbers;
  std::istringstream in(line.substr(label.size()));
  for (int v = 0; in >> v;) numbers.push_back(v);
  return numbers;
}

class PickTest : public ::testing::TestWithParam<GameCase> {};

TEST_P(PickTest, ShowsASortedSetOfDifferentNumbersUnderTheBannerUntilM) {
  const GameCase& c = GetParam();
  TerminalSession s;
  ASSERT_TRUE(enterGame(s, c, {"--seed", std::to_string(kSeed)}));
  // The stepper starts from the seed given to the program and is kept for the whole test, so the
  // second pick below is foreseen from the state the first one left.
  SeedStepper stepper{kSeed};
  s.sendKeys("2");
  ASSERT_TRUE(s.waitFor(lineIs(c.closingRow, c.closing)));
  EXPECT_EQ(s.screenText(), foreseenPick(c, stepper));

  const std::vector<int> shown = numbersAfter(s.trimmedLine(c.resultRow), c.resultLabel);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.mainCount)) << s.describe();
  // Looks for a neighbour that is greater than or equal to the next number. Finding none proves
  // both order and difference: 5 9 9 would stop at the pair of nines. With the order proved, the
  // first and last numbers are enough to check the range.
  EXPECT_TRUE(std::adjacent_find(shown.begin(), shown.end(), std::greater_equal<>()) == shown.end())
      << "not ascending and different\n"
      << s.describe();
  EXPECT_GE(shown.front(), 1);
  EXPECT_LE(shown.back(), c.mainMax);
  if (c.redBallRow != 0) {
    const std::vector<int> red = numbersAfter(s.trimmedLine(c.redBallRow), kRedBallLabel);
    ASSERT_EQ(red.size(), 1u) << s.describe();
    EXPECT_TRUE(red[0] >= 1 && red[0] < kRedBallBound) << red[0];
  }

  const std::string result = s.screenText();
  // Taken before the keys that must do nothing, so that a menu drawn by one of them would be
  // counted below.
  const std::size_t mark = s.mark();
  for (const char* key : {"\r", "\x1b", "N", "\x1bOP"}) {
    // Here the timeout is the good outcome: the screen must stay the same for 200 ms after the
    // key.
    s.sendKeys(key);
    // The wait is also the pause that keeps a lone Esc apart from the next key.
    EXPECT_FALSE(s.waitFor([&](const TerminalSession& t) { return t.screenText() != result; },
                           std::chrono::milliseconds(200)))
        << "after key " << ::testing::PrintToString(std::string(key));
  }
  s.sendKeys("M");
  ASSERT_TRUE(s.waitFor(kMenuPrompt));
  // Nothing was drawn between the result and the one menu that M brought.
  EXPECT_EQ(s.timesShown(mark,
                         [](const TerminalSession& t) {
                           return t.screenText().find("8 - EXIT") != std::string::npos;
                         }),
            1);

  // The next pick goes on from where the generator stands.
  s.sendKeys("2");
  ASSERT_TRUE(s.waitFor(lineIs(c.closingRow, c.closing)));
  EXPECT_EQ(s.screenText(), foreseenPick(c, stepper));
  // The small letter this time; the first return used the capital, and both must work.
  s.sendKeys("m");
  ASSERT_TRUE(s.waitFor(kMenuPrompt));
  ASSERT_TRUE(exitToSelection(s));
  // The history was put in as typed and is read back in its normalized form, so this shows that
  // EXIT wrote the file and that the picks added no draw.
  EXPECT_EQ(s.readFile(c.replacedFile), normalizedHistory(c.draws));
  EXPECT_TRUE(quit(s));
}

// Compares two runs of the program with each other and needs no stepper, so it holds whatever the
// generator does. Each pass has a session of its own, which starts the generator afresh.
TEST_P(PickTest, TheSameSeedShowsTheSameScreenRunAfterRun) {
  const GameCase& c = GetParam();
  std::string screens[2];
  for (std::string& screen : screens) {
    TerminalSession s;
    ASSERT_TRUE(enterGame(s, c, {"--seed", "77"}));
    s.sendKeys("2");
    ASSERT_TRUE(s.waitFor(lineIs(c.closingRow, c.closing)));
    screen = s.screenText();
  }
  EXPECT_EQ(screens[0], screens[1]);
}

INSTANTIATE_TEST_SUITE_P(Pickers, PickTest, ::testing::ValuesIn(kGames), lp::testing::CaseName{});

// Both vectors are indexed by the number itself, so they have mainMax + 1 places and place 0 stays
// unused.
struct Counts {
  std::vector<int> main;
  std::vector<int> extra;
};

Counts countDraws(const GameCase& c, const std::vector<Row>& draws) {
  Counts counts{std::vector<int>(static_cast<std::size_t>(c.mainMax) + 1),
                std::vector<int>(static_cast<std::size_t>(c.mainMax) + 1)};
  for (const Row& row : draws) {
    // The two tests on the column are independent. In the PowerBall row 1 2 3 44 45 17 the 17
    // stands in column 6 and is counted in main and in extra; a Canadian bonus stands in column 7
    // and is counted in extra alone.
    for (int column = 1; column <= static_cast<int>(row.size()); ++column) {
      const int v = row[static_cast<std::size_t>(column - 1)];
      // A value outside 1 to mainMax is passed over, which also keeps it from indexing outside the
      // vectors.
      if (v < 1 || v > c.mainMax) continue;
      if (column <= kMainColumns) ++counts.main[static_cast<std::size_t>(v)];
      if (column == c.extraColumn) ++counts.extra[static_cast<std::size_t>(v)];
    }
  }
  return counts;
}

// Brings a number below 10 to two places: 9 becomes a blank and 9, while 11 stays as it is.
std::string padded(int value) {
  std::string text(value < 10 ? 1 : 0, ' ');
  return text += std::to_string(value);
}

// For the Canadian draws and v = 8 this gives "Number -  8 - came up -  0 - times   BONUS -  8 -
// came up -  9 - times": 8 comes up nine times as the bonus and not once among the main numbers.
std::string countLine(const GameCase& c, int v, const Counts& counts) {
  const int mainCount = counts.main[static_cast<std::size_t>(v)];
  std::string line = "Number - ";
  if (!c.paddedCountLines)
    return line += std::to_string(v) + " - came up - " + std::to_string(mainCount) + " - times";
  line += padded(v) + " - came up - " + padded(mainCount) + " - times   BONUS - " + padded(v);
  return line += " - came up - " + padded(counts.extra[static_cast<std::size_t>(v)]) + " - times";
}

// The numbers of the first places, given that the last of them is counted more than the next.
std::string firstChoiceLine(const GameCase& c, const Counts& counts) {
  // Ranks the numbers by main count and takes the first mainCount of them in ascending order. In
  // the PowerBall draws 1 came up 6 times, 2 and 17 five times, 3 four times and 44 three times,
  // while 7 and 45 follow with two, so the choice is 1 2 3 17 44.
  std::vector<int> order(static_cast<std::size_t>(c.mainMax));
  std::iota(order.begin(), order.end(), 1);
  const auto countOf = [&](int v) { return counts.main[static_cast<std::size_t>(v)]; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return countOf(a) > countOf(b); });
  const auto size = static_cast<std::size_t>(c.mainCount);
  // Guards the test data: a tie across the edge of the choice would make the expected line depend
  // on how the program orders equal counts. New draws for a game must keep this gap.
  EXPECT_GT(countOf(order[size - 1]), countOf(order[size])) << "the draws leave the first choice to a tie";
  std::vector<int> chosen(order.begin(), order.begin() + c.mainCount);
  std::sort(chosen.begin(), chosen.end());
  std::string line = c.firstChoiceLabel;
  for (int v : chosen) {
    // Each number has a blank on both sides, so two blanks stand between neighbours and one ends
    // the line.
    line += ' ';
    line += std::to_string(v);
    line += ' ';
  }
  return line;
}

// The printer's lines without their line ends, each of which must be CR LF.
std::vector<std::string> printedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // from stays just behind the last CR LF found, so when the loop ends it equals the size unless
  // bytes are left over. For "ab\r\ncd" it is 4 of 6, and the check below fails.
  for (auto end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", from)) {
    lines.push_back(bytes.substr(from, end - from));
    from = end + 2;
  }
  EXPECT_EQ(from, bytes.size()) << "bytes after the last CR LF";
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_of("\r\n\f"), std::string::npos) << "a stray line end or form feed in " << line;
  return lines;
}

class ReportTest : public ::testing::TestWithParam<GameCase> {};

TEST_P(ReportTest, PrintsTheCountsAndChoicesOfTheHistoryAfterTheKey) {
  const GameCase& c = GetParam();
  TerminalSession s;
  ASSERT_TRUE(enterGame(s, c, {"--printer", printerPath(s)}));
  s.sendKeys("4");
  ASSERT_TRUE(s.waitFor(lineIs(5, kPrinterReady)));
  EXPECT_EQ(s.screenText(), screenOf({{4, kPrinterOn}, {5, kPrinterReady}}));
  // readFile gives an optional, so this asks for two things: the printer file exists already, and
  // it is still empty while the prompt waits.
  EXPECT_EQ(s.readFile(kPrinterFile), "") << "printed before the key";
  s.sendKeys(" ");
  ASSERT_TRUE(s.waitFor(lineIs(10, kReturnPrompt)));
  EXPECT_EQ(s.screenText(), screenOf({{4, kPrinterOn}, {5, kPrinterReady}, {10, kReturnPrompt}}));

  const std::vector<std::string> lines = printedLines(s.readFile(kPrinterFile).value_or(""));
  // An assertion and not an expectation, because the lines are indexed by number from here on.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.reportLines));
  EXPECT_EQ(lines[0], "");
  const Counts counts = countDraws(c, c.draws);
  // The empty first line has index 0, so the line for number v has index v with no correction.
  for (int v = 1; v <= c.mainMax; ++v) EXPECT_EQ(lines[static_cast<std::size_t>(v)], countLine(c, v, counts));
  EXPECT_EQ(lines[static_cast<std::size_t>(c.firstChoiceLine - 1)], firstChoiceLine(c, counts));

  s.sendKeys(" ");
  ASSERT_TRUE(s.waitFor(kMenuPrompt));
  ASSERT_TRUE(exitToSelection(s));
  EXPECT_EQ(s.readFile(c.replacedFile), normalizedHistory(c.draws));
  EXPECT_TRUE(quit(s));
}

INSTANTIATE_TEST_SUITE_P(Pickers, ReportTest, ::testing::ValuesIn(kGames), lp::testing::CaseName{});

// The counts of one report's count lines, which start at its second line.
Counts readCounts(const GameCase& c, const std::vector<std::string>& lines, std::size_t first) {
  // Takes one or two blanks before a number, so it reads padded and plain lines alike. The third
  // group is matched only where the line has a BONUS part.
  static const std::regex countLine(
      R"(Number - {1,2}(\d+) - came up - {1,2}(\d+) - times(?:   BONUS - {1,2}\d+ - came up - {1,2}(\d+) - times)?)");
  // Counting no draws gives vectors of zeros in the right size.
  Counts counts = countDraws(c, {});
  for (int v = 1; v <= c.mainMax; ++v) {
    // first is the index of the report's empty first line: 0 for the first report in the file and
    // reportLines for the second. The caller must have checked that the lines are there.
    const std::string& line = lines[first + static_cast<std::size_t>(v)];
    std::smatch m;
    // A line that does not fit, or that names another number, fails the test and leaves the count
    // of v at 0, while the rest of the report is still read.
    if (!std::regex_match(line, m, countLine) || std::stoi(m[1]) != v) {
      ADD_FAILURE() << "no count line for " << v << ": " << line;
      continue;
    }
    counts.main[static_cast<std::size_t>(v)] = std::stoi(m[2]);
    if (m[3].matched) counts.extra[static_cast<std::size_t>(v)] = std::stoi(m[3]);
  }
  return counts;
}

// Item 3, then item 4 in the same visit; the printer's bytes, and the history checked after EXIT.
void fillThenReport(const GameCase& c, std::string& printed) {
  TerminalSession s;
  ASSERT_TRUE(enterGame(s, c, {"--seed", std::to_string(kSeed), "--printer", printerPath(s)}));
  // The mark must come before the key, or the fill's screen could be gone before the search for it
  // starts.
  const std::size_t mark = s.mark();
  s.sendKeys("3");
  ASSERT_TRUE(s.waitFor(lineIs(5, kPrinterReady)));
  // The fill's lines pass too fast to be waited for.
  EXPECT_TRUE(s.shownSince(mark, [&](const TerminalSession& t) {
    return t.screenText() == screenOf({{1, kFillLine}, {2, c.fillNotice}});
  }));
  // The fill's report stands at its printer prompt already; item 4's comes next.
  for (const char* item : {"", "4"}) {
    // The empty string sends no key on the first pass, since the fill has already led to the
    // prompt.
    s.sendKeys(item);
    ASSERT_TRUE(s.waitFor(lineIs(5, kPrinterReady)));
    s.sendKeys(" ");
    ASSERT_TRUE(s.waitFor(lineIs(10, kReturnPrompt)));
    s.sendKeys(" ");
    ASSERT_TRUE(s.waitFor(kMenuPrompt));
  }
  ASSERT_TRUE(exitToSelection(s));
  // The rows of the fill are for the report alone: after EXIT the file holds just the draws that
  // were put in.
  EXPECT_EQ(s.readFile(c.replacedFile), normalizedHistory(c.draws));
  EXPECT_TRUE(quit(s));
  printed = s.readFile(kPrinterFile).value_or("");
}

class FillTest : public ::testing::TestWithParam<GameCase> {};

TEST_P(FillTest, FillsTo4000RowsAndLeavesOneRandomSetForTheNextReport) {
  const GameCase& c = GetParam();
  std::string printed;
  ASSERT_NO_FATAL_FAILURE(fillThenReport(c, printed));
  const std::vector<std::string> lines = printedLines(printed);
  const auto reportLines = static_cast<std::size_t>(c.reportLines);
  // One report from the fill and one from item 4, in the same file. The size must be right before
  // readCounts indexes into the second.
  ASSERT_EQ(lines.size(), 2 * reportLines);

  const auto total = [](const std::vector<int>& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0);
  };
  const Counts filled = readCounts(c, lines, 0);
  // 6 columns of 4000 rows make 24,000 counts. A lower sum would mean that the fill left rows
  // empty or wrote numbers outside the range.
  EXPECT_EQ(total(filled.main), kMainColumns * kFillRows);
  // Only the Canadian count lines show the extra ball's counts.
  const int shownExtra = c.paddedCountLines ? 1 : 0;
  EXPECT_EQ(total(filled.extra), shownExtra * kFillRows);

  // The second report counts the real draws and one random set: six more main numbers, each
  // at most once, and one more bonus.
  const Counts real = countDraws(c, c.draws);
  const Counts afterwards = readCounts(c, lines, reportLines);
  // The seven Texas draws hold 42 main numbers, so the second report must count 48; the eleven
  // Canadian draws give 66 and then 72, and their bonus counts go from 11 to 12.
  EXPECT_EQ(total(afterwards.main), total(real.main) + kMainColumns);
  EXPECT_EQ(total(afterwards.extra), shownExtra * (total(real.extra) + 1));
  std::vector<int> randomMain;
  int randomExtra = 0;
  for (int v = 1; v <= c.mainMax; ++v) {
    const auto at = static_cast<std::size_t>(v);
    // Collects the numbers whose count differs from that of the real draws. Six such numbers
    // together with a sum that is six higher mean one more for each, so the random set has no
    // number twice.
    if (afterwards.main[at] != real.main[at]) randomMain.push_back(v);
    if (afterwards.extra[at] != real.extra[at]) randomExtra = v;
  }
  EXPECT_EQ(randomMain.size(), static_cast<std::size_t>(kMainColumns));
  if (shownExtra != 0) {
    // The bonus is a seventh number of the set, different from the six.
    EXPECT_EQ(std::find(randomMain.begin(), randomMain.end(), randomExtra), randomMain.end()) << randomExtra;
  }

  std::string again;
  ASSERT_NO_FATAL_FAILURE(fillThenReport(c, again));
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not both printer
  // files in full.
  EXPECT_TRUE(again == printed) << "the same seed printed other bytes";
}

INSTANTIATE_TEST_SUITE_P(Pickers, FillTest, ::testing::ValuesIn(kGames), lp::testing::CaseName{});

// Writes to /dev/full fail for lack of space, which stands for a printer that takes no more. The
// report must end the program with 159, both as its exit status and in the message on the screen.
TEST(PrinterFailureTest, AFullPrinterStopsTheReportWith159AndLeavesTheHistory) {
  const GameCase& c = kGames[2];
  TerminalSession s;
  ASSERT_TRUE(enterGame(s, c, {"--printer", "/dev/full"}));
  s.sendKeys("4");
  ASSERT_TRUE(s.waitFor(lineIs(5, kPrinterReady)));
  s.sendKeys(" ");
  EXPECT_EQ(s.waitExit(), 159);
  EXPECT_TRUE(steps::isStopReport(s.trimmedLine(6), 159)) << s.describe();
  // The stop report goes on the row below the prompt and leaves the prompt readable.
  EXPECT_EQ(s.trimmedLine(5), kPrinterReady);
  // The program stopped without EXIT, so the file must still be as typed and not in the normalized
  // form that the other tests expect.
  EXPECT_EQ(s.readFile(c.file), typedHistory(c.draws));
  // A program that ends in the middle of a report must still give the terminal back with echo and
  // line editing on, or the user's shell would be left unusable.
  const termios modes = s.modes();
  EXPECT_NE(modes.c_lflag & ECHO, 0u) << "echo left off";
  EXPECT_NE(modes.c_lflag & ICANON, 0u) << "line editing left off";
}

}  // namespace
}  // namespace e2e
