/*
 * Runs the history listing and its menu against files in a temporary folder and compares the exact
 * bytes that reach the printer, which is itself a file there. A listing needs an open printer and
 * a channel opened for reading; printHistory then reads the records, prints them sorted and closes
 * the channel. The menu tests type their keys ahead, let printHistoryMenu find the game's file in
 * the current directory and check the screen as well. Runs that end in a stop go through stopCode,
 * which gives the code to compare.
 */
#include "history/history_printout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

#include "console/failure.h"
#include "files/printer.h"
#include "support/history_text.h"
#include "support/memory_console.h"
#include "support/print_menu_screen.h"
#include "support/stop_report.h"
#include "support/temp_folder.h"

namespace lp {
namespace {

// The printer goes to a file in a fresh folder, which is also the current directory.
class Printout : public testing::ConsoleTest {
 protected:
  void SetUp() override {
    testing::ConsoleTest::SetUp();
    // The printer appends to a file that is there: each start begins on an empty one.
    std::filesystem::remove(folder.path() / "printer.out");
    setPrinterPath((folder.path() / "printer.out").string());
    // openPrinter takes no argument and works with the path set just before, so the order of these
    // two calls matters.
    openPrinter();
  }
  // A listing that stops midway, as on a bad number, may not reach the point where printHistory
  // closes the channel, so the channel is dropped here before the console is taken down.
  void TearDown() override {
    forgetChannel(channel);
    testing::ConsoleTest::TearDown();
  }
  std::string printed() const { return folder.read("printer.out"); }

  // Files written here outlast restartConsole, which lets a test write its histories once and
  // start the console several times. Being declared before the channel, the folder is also
  // destroyed after it.
  testing::TempFolder folder;
  TextChannel channel;
};

using testing::repeated;

// The listing of n records that all hold 1 to 6, as Texas prints them.
std::string texasListing(int n) {
  std::string all;
  for (int i = 1; i <= n; ++i) {
    all += "Drawing Number " + std::to_string(i) + " -   1   2   3   4   5   6 \r\n";
    // The gap belongs to the sixtieth record of each group, so it follows records 60, 120 and so
    // on, while 59 records print without one.
    if (i % 60 == 0) all += repeated("\r\n", 5);
  }
  return all;
}

// One history file, byte for byte, and the exact listing it must give; the name appears in the
// failure message.
struct GoldenCase {
  const char* name;
  Game game;
  std::string file;
  std::string printed;
};

// Numbers are taken one after another across line ends until the record is full, and then the rest
// of that line is skipped. Numbers that the file no longer has count as 0, so an empty file still
// prints one record of zeros, and so does an empty line after the last record. Padding goes by
// value and not by text width: a value below 10 gets two blanks before it and a larger one gets
// one, so -3 and 100 both stand wider than their neighbours.
TEST_F(Printout, PrintsEachRecordSortedWithItsLabel) {
  const GoldenCase cases[] = {
      {"texas record", Game::Texas, "50 5 41 12 34 23\r\n",
       "Drawing Number 1 -   5  12  23  34  41  50 \r\n"},
      {"signed sort and wide values", Game::Texas, "7 -3 100 10 9 0\r\n",
       "Drawing Number 1 -   -3   0   7   9  10  100 \r\n"},
      {"texas empty file", Game::Texas, "", "Drawing Number 1 -   0   0   0   0   0   0 \r\n"},
      {"a byte-order mark first", Game::Texas,
       "\xEF\xBB\xBF"
       "50 5 41 12 34 23\r\n",
       "Drawing Number 1 -   5  12  23  34  41  50 \r\n"},
      {"canadian empty file", Game::Canadian, "",
       "Drawing Number 1 -   0   0   0   0   0   0     Bonus Number - 0\r\n"},
      {"powerball empty file", Game::PowerBall, "",
       "Drawing Number 1 -   0   0   0   0   0     PowerBall - 0\r\n"},
      {"file ending in an empty line", Game::Texas, "1 2 3 4 5 6\r\n\r\n",
       "Drawing Number 1 -   1   2   3   4   5   6 \r\nDrawing Number 2 -   0   0   0   0   0   0 \r\n"},
      {"blanks after the last line end", Game::PowerBall, "45 3 22 10 1 17\r\n  ",
       "Drawing Number 1 -   1   3  10  22  45     PowerBall - 17\r\n"
       "Drawing Number 2 -   0   0   0   0   0     PowerBall - 0\r\n"},
      {"no line end after the last record", Game::Texas, "1 2 3 4 5 6", texasListing(1)},
      {"canadian bonus taken from the next line, its rest skipped", Game::Canadian,
       "5 49 19 33 41 12\r\n8 1 2 3 4 5 6\r\n10 20 30 40 45 49 7\r\n",
       "Drawing Number 1 -   5  12  19  33  41  49     Bonus Number - 8\r\n"
       "Drawing Number 2 -  10  20  30  40  45  49     Bonus Number - 7\r\n"},
      {"a record over two lines", Game::Canadian, "9 8 7\r\n6 5 4 3\r\n",
       "Drawing Number 1 -   4   5   6   7   8   9     Bonus Number - 3\r\n"},
      {"59 records", Game::Texas, repeated("1 2 3 4 5 6\r\n", 59), texasListing(59)},
      {"61 records", Game::Texas, repeated("1 2 3 4 5 6\r\n", 61), texasListing(61)},
  };
  for (const GoldenCase& c : cases) {
    restartConsole();  // the printer file starts empty again
    folder.write("history.dat", c.file);
    openForReading(channel, "history.dat");
    printHistory(channel, c.game);
    EXPECT_EQ(printed(), c.printed) << c.name;
    // The caller opens the channel but printHistory closes it, which lets the next row open the
    // same channel again.
    EXPECT_EQ(channel.mode, ChannelMode::Closed) << c.name;
  }
}

TEST_F(Printout, SixtyOneRecordsHaveFiveEmptyLinesAfterTheSixtieth) {
  folder.write("history.dat", repeated("1 2 3 4 5 6\r\n", 61));
  openForReading(channel, "history.dat");
  printHistory(channel, Game::Texas);
  const std::string listing = printed();
  const std::string fiftyNinth = "Drawing Number 59 -   1   2   3   4   5   6 \r\n";
  const std::string sixtieth = "Drawing Number 60 -   1   2   3   4   5   6 \r\n";
  const std::string last = "Drawing Number 61 -   1   2   3   4   5   6 \r\n";
  // The sixtieth line brings its own line end, so the five further ones are exactly the five empty
  // lines.
  EXPECT_NE(listing.find(fiftyNinth + sixtieth + "\r\n\r\n\r\n\r\n\r\n" + last), std::string::npos);
  // The first doubled line end must start at the last two bytes of the sixtieth line, hence the
  // size less 2; an earlier gap would give a smaller position.
  EXPECT_EQ(listing.find("\r\n\r\n"), listing.find(sixtieth) + sixtieth.size() - 2);  // the only gap
  // Nothing follows the last record: from its start to the end of the listing there is just its
  // own length.
  EXPECT_EQ(listing.size() - listing.rfind(last), last.size());
}

// One record more than a signed 16-bit counter can hold, which would go on from 32767 to -32768.
TEST_F(Printout, NumbersRecordsBeyond32767WithoutWrapping) {
  folder.write("history.dat", repeated("1 2 3 4 5 6\r\n", 32768));
  openForReading(channel, "history.dat");
  printHistory(channel, Game::Texas);
  const std::string listing = printed();
  EXPECT_EQ(listing, texasListing(32768));
  EXPECT_EQ(listing.find("-32768"), std::string::npos);
}

// Every line of a real history: numbered in turn, main values ascending, a gap after each 60.
TEST_F(Printout, RealHistoriesPrintOneSortedLinePerDraw) {
  const std::filesystem::path shared = LOTTOPICK_SHARED_DATA;
  // Skipping also leaves the test, so a machine without the shared histories reports it as
  // skipped, not failed.
  if (!std::filesystem::is_directory(shared)) GTEST_SKIP() << "no shared draw histories at " << shared;
  const std::tuple<const char*, Game, int> histories[] = {{"texas-real.dat", Game::Texas, 801},
                                                          {"canlot-real.dat", Game::Canadian, 4256},
                                                          {"pball-real.dat", Game::PowerBall, 578}};
  for (const auto& [name, game, draws] : histories) {
    restartConsole();  // the printer file starts empty again
    openForReading(channel, (shared / name).string());
    printHistory(channel, game);
    std::istringstream listing(printed());
    int number = 0;
    int emptyLines = 0;
    for (std::string text; std::getline(listing, text);) {
      // getline cuts at the line feed and leaves the carriage return in the text, so an empty line
      // arrives as a single carriage return.
      ASSERT_TRUE(text.ends_with("\r")) << name;
      if (text == "\r") {
        ++emptyLines;
        continue;
      }
      ++number;
      const std::string head = "Drawing Number " + std::to_string(number) + " - ";
      ASSERT_TRUE(text.starts_with(head)) << name << ": " << text;
      std::istringstream values(text.substr(head.size()));
      int previous = 0;
      // Reading stops after the main numbers, before the label of the extra ball. The comparison
      // is strict and starts from 0, so a zero, a negative value or a repeat fails as well as a
      // wrong order.
      for (int column = 1, value = 0; column <= profileOf(game).mainCount && values >> value; ++column) {
        EXPECT_LT(previous, value) << name << ": " << text;
        previous = value;
      }
    }
    EXPECT_EQ(number, draws) << name;
    // The division comes first and drops the remainder: 801 draws have 13 full groups of 60 and so
    // 65 empty lines, 578 draws have 9 groups and 45.
    EXPECT_EQ(emptyLines, draws / 60 * 5) << name;
  }
}

TEST_F(Printout, ATokenThatIsNotANumberStopsTheListingWith106) {
  folder.write("history.dat", "1 2 3 4 5 6\r\n7 x 9\r\n");
  openForReading(channel, "history.dat");
  EXPECT_EQ(stopCode([&] { printHistory(channel, Game::Texas); }), kInvalidNumber);
  // The heading goes out before the record's numbers are read, but the values wait until the
  // record is whole and sorted. The 7 in front of the bad token is therefore not printed.
  EXPECT_EQ(printed(), texasListing(1) + "Drawing Number 2 - ");
}

TEST_F(Printout, AFailingPrinterStopsWithTheDeviceCode) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  setPrinterPath("/dev/full");
  // SetUp has already opened the printer on the ordinary file, so it is opened again for the new
  // path. /dev/full accepts the open and refuses the writes, and the error must show while
  // printHistory runs, not at some later close.
  openPrinter();
  folder.write("history.dat", "1 2 3 4 5 6\r\n");
  openForReading(channel, "history.dat");
  EXPECT_EQ(stopCode([&] { printHistory(channel, Game::Texas); }), kDeviceOutOfPaper);
}

const std::string& kMenuScreen = testing::kPrintMenuScreen;

TEST_F(Printout, TheMenuWaitsOnTheLineBelowItsPrompt) {
  EXPECT_EQ(stopCode([] { printHistoryMenu(); }), kBreakExitCode);  // no key typed
  EXPECT_EQ(screenText().substr(0, std::string(kMenuScreen).size()), kMenuScreen);
  // cells counts rows from 0 while line counts from 1, so this is the prompt's own row and the
  // break below stands on the next one.
  EXPECT_EQ(screen().cells[5][27].ch, ' ');
  EXPECT_EQ(line(7), "^C");  // the break shows where the cursor waited
}

TEST_F(Printout, TheMenuKeysNameTexasCanadianPowerBall) {
  folder.write("Lottery.dat", "50 5 41 12 34 23\r\n");
  folder.write("CanLot.dat", "1 2 3 4 5 6 7\r\n");
  folder.write("PBALL.dat", "1 2 3 4 5 6\r\n");
  const std::pair<const char*, const char*> cases[] = {
      {"1", "Drawing Number 1 -   5  12  23  34  41  50 \r\n"},
      {"2", "Drawing Number 1 -   1   2   3   4   5   6     Bonus Number - 7\r\n"},
      {"3", "Drawing Number 1 -   1   2   3   4   5     PowerBall - 6\r\n"},
  };
  for (const auto& [key, listing] : cases) {
    // A fresh start empties the printer file, so each comparison sees the listing of one key
    // alone. The menu returns by itself after a listing, without a break.
    restartConsole();
    keyboard.type(key);
    printHistoryMenu();
    EXPECT_EQ(printed(), listing) << key;
    EXPECT_EQ(screenText().substr(0, std::string(kMenuScreen).size()), kMenuScreen) << key;  // stays up
  }
}

TEST_F(Printout, OtherKeysRedrawTheMenuAndNoneLeadsBack) {
  folder.write("Lottery.dat", "50 5 41 12 34 23\r\n");
  keyboard.type("4x0\r");
  keyboard.type("\x1b");    // a lone Esc
  keyboard.type("\x1bOP");  // F1: two codes, 0 and 59
  EXPECT_EQ(stopCode([] { printHistoryMenu(); }), kBreakExitCode);
  // Each key was taken as a choice and turned down; the break comes when the keyboard has nothing
  // left.
  EXPECT_TRUE(keyboard.allTyped());
  EXPECT_EQ(printed(), "");
  // The screen holds the menu once, however often it was redrawn, then the break and 18 empty
  // lines.
  EXPECT_EQ(screenText(), std::string(kMenuScreen) + "^C\n" + std::string(18, '\n'));
}

TEST_F(Printout, AMissingFileStopsWith002BelowThePrompt) {
  keyboard.type("2");
  EXPECT_EQ(stopCode([] { printHistoryMenu(); }), kFileNotFound);
  // The prompt still ends at its dash, so the chosen key is not echoed, and the stop report starts
  // on the line below.
  EXPECT_EQ(line(6), "                  Choice -");
  EXPECT_TRUE(testing::isStopReport(line(7), 2)) << line(7);
  EXPECT_EQ(printed(), "");
}

// This needs a file system that tells letter case apart, since otherwise the second write would
// replace the first file.
TEST_F(Printout, TwoFilesOfOneNameInDifferentLettersAreRefusedWithAScreenNamingThem) {
  folder.write("lottery.dat", "1 2 3 4 5 6\r\n");
  folder.write("LOTTERY.DAT", "7 8 9 10 11 12\r\n");
  // The 1 chooses Texas and the x is the key that leaves the notice, after which the menu returns
  // without a stop.
  keyboard.type("1x");
  printHistoryMenu();
  EXPECT_TRUE(keyboard.allTyped());
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(line(10), "     More than one file here is named lottery.dat, ignoring letter case:");
  EXPECT_EQ(line(11), "          LOTTERY.DAT");
  EXPECT_EQ(line(12), "          lottery.dat");
  EXPECT_EQ(line(16), "          Press Any Key For Menu");
  EXPECT_EQ(folder.listing(), "LOTTERY.DAT lottery.dat printer.out ");
}

}  // namespace
}  // namespace lp
