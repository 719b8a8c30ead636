/*
 * Runs showHelp() on the in-memory console and compares the screen rows it leaves with the
 * expected text. The number of typed keys decides how many pages turn before the input ends, and
 * that end comes back as the break exit code. One test walks a table of page layouts; the others
 * check the file names, the exact number of keys used and a key that counts twice.
 */
#include "shell/help.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "support/memory_console.h"

namespace lp {
namespace {

using Help = testing::ConsoleTest;

const std::string kPrompt = "          Press Any Key To Continue";

// lineCount doubles as the prompt's row. With 14 and 1, the prompt is on row 14, row 13 is blank,
// row 12 has text, ^C is on row 15 and rows 16 to 25 are blank.
struct PageCase {
  int lineCount;                                        // the prompt included
  int emptyLines;                                       // right before the prompt
  std::vector<std::pair<int, std::string>> fixedLines;  // line number, exact text
};

const PageCase kPages[] = {
    {14,
     1,
     {{1, "Welcome to help.  I will give a brief explanation of each"},
      {3, ""},
      {4, "1- Input New Numbers - This is to be used after each lottery"}}},
    {13, 2, {{1, "2 - Pick 6 Numbers Using Random Generator - This option is"}}},
    {12,
     1,
     {{1, "3 - Pick 6 Using Prior Data and Random Numbers - This option"},
      {10, "This option need a printer"}}},
    {9, 2, {{1, "4 - Pick 6 Using only Prior Data - This option is the same"}}},
    {15, 2, {{1, "5 - Pick 6 Using Secret Formula - This option takes a little"}}},
    {15, 2, {{1, "6 - Check for patterns - This option compares the latest"}}},
    {15,
     4,
     {{1, "7 - Help - Gets you here."},
      {2, ""},
      {3, ""},
      {5, ""},
      {6, ""},
      {8, ""},
      {9, ""},
      {10, "                             GOOD LUCK!"}}},
};

TEST_F(Help, EachPageHasItsLinesAndEndsWithThePrompt) {
  for (int page = 0; page < 7; ++page) {
    const PageCase& c = kPages[page];
    restartConsole();
    // Page 0 gets an empty burst, so its input ends at once.
    keyboard.type(std::string(static_cast<std::size_t>(page), 'k'));  // one key per page before it
    // The keys run out while the page waits: that is a break, shown below the prompt.
    EXPECT_EQ(stopCode([] { showHelp(); }), kBreakExitCode) << "page " << page + 1;
    EXPECT_EQ(line(c.lineCount), kPrompt) << "page " << page + 1;
    EXPECT_EQ(line(c.lineCount + 1), "^C") << "page " << page + 1;
    for (int empty = 1; empty <= c.emptyLines; ++empty)
      EXPECT_EQ(line(c.lineCount - empty), "") << "page " << page + 1 << " line " << c.lineCount - empty;
    // Makes emptyLines an exact count: one more blank row than listed would fail here.
    EXPECT_NE(line(c.lineCount - c.emptyLines - 1), "") << "page " << page + 1;
    for (const auto& [number, text] : c.fixedLines)
      EXPECT_EQ(line(number), text) << "page " << page + 1 << " line " << number;
    for (int after = c.lineCount + 2; after <= 25; ++after) EXPECT_EQ(line(after), "") << "page " << page + 1;
  }
}

TEST_F(Help, TheFirstPageNamesTheDataFiles) {
  EXPECT_EQ(stopCode([] { showHelp(); }), kBreakExitCode);
  const std::string page = screenText();
  const std::pair<std::string, int> names[] = {{"lottery.dat", 2}, {"PBall.DAT", 1}, {"CANLOT.DAT", 1}};
  for (const auto& [name, times] : names) {
    int found = 0;
    for (auto at = page.find(name); at != std::string::npos; at = page.find(name, at + 1)) ++found;
    EXPECT_EQ(found, times) << name;
  }
}

TEST_F(Help, SevenKeysLeadThroughAndLeaveTheScreenCleared) {
  // Seven keys pass seven pages; z must stay unread, which shows that help takes no key beyond
  // them.
  keyboard.type("1234567z");
  showHelp();
  EXPECT_EQ(readKey(), 'z');
  EXPECT_EQ(screenText(), std::string(25, '\n'));
}

TEST_F(Help, SixKeysLeaveTheLastPageWaiting) {
  keyboard.type("123456");
  EXPECT_EQ(stopCode([] { showHelp(); }), kBreakExitCode);
  EXPECT_EQ(line(1), "7 - Help - Gets you here.");
}

TEST_F(Help, ATwoCodeKeyTurnsTwoPages) {
  // Three bytes in one burst decode to one key. Page 3 means two turns: a single code would leave
  // page 2, three loose bytes page 4.
  keyboard.type("\x1bOP");  // F1
  EXPECT_EQ(stopCode([] { showHelp(); }), kBreakExitCode);
  EXPECT_EQ(line(1), "3 - Pick 6 Using Prior Data and Random Numbers - This option");
}

}  // namespace
}  // namespace lp
