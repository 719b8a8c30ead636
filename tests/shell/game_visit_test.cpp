/*
 * Runs visits to a game in a test folder with typed keys and checks what each leaves on the
 * screen, in the history file and in the folder. A visit refuses twin file names before it makes
 * the lock file, takes the folder lock before it reads the history, and writes the history back
 * when the menu is left with 8. The loaded draws live in the globals drawTable and drawCount,
 * which last from one visit to the next, so several tests use them to tell whether anything was
 * loaded. One test skips the visit and shows the exit report directly.
 */
#include "shell/game_visit.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/failure.h"
#include "files/folder_lock.h"
#include "history/draw_files.h"
#include "history/visit_guard.h"
#include "support/history_folder.h"
#include "support/stop_report.h"

namespace lp {
namespace {

using GameVisit = testing::HistoryFolderTest;

// The folder lock's file is the one thing a visit leaves besides the history.
const std::string kLock = std::string(kLockFileName) + " ";

struct MenuCase {
  Game game;
  int firstItem;  // screen line of item 1
  std::string indent;
  std::string item6;
};

TEST_F(GameVisit, TheMenuStandsUnderTheBannerWithTheGamesLayout) {
  const MenuCase cases[] = {
      {Game::Texas, 8, std::string(25, ' '), "6 - Check for previous patterns"},
      {Game::Canadian, 8, std::string(25, ' '), "6 - Look for patterns"},
      {Game::PowerBall, 10, std::string(15, ' '), "6 - Look for patterns"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(profileOf(c.game).title);
    // An empty file is a valid history with no draws, which is enough to reach the menu.
    putFile(std::string(profileOf(c.game).loadName), "");
    keyboard.type("8");
    gameVisit(c.game);
    // The items follow one another from firstItem, so item 6 is five lines down and 8 is seven;
    // two empty lines then separate them from the prompt.
    EXPECT_EQ(line(c.firstItem - 1), "");
    EXPECT_EQ(line(c.firstItem), c.indent + "1 - Input New Numbers");
    EXPECT_EQ(line(c.firstItem + 5), c.indent + c.item6);
    EXPECT_EQ(line(c.firstItem + 6), c.indent + "7 - HELP!");
    EXPECT_EQ(line(c.firstItem + 7), c.indent + "8 - EXIT");
    EXPECT_EQ(line(c.firstItem + 8), "");
    EXPECT_EQ(line(c.firstItem + 9), "");
    EXPECT_EQ(line(c.firstItem + 10), "                Please Press Number of Choice");
    // screenLine counts rows from 0 while line counts from 1, so the same number names the row
    // below the prompt: for Texas, row 18 above and row 19 here. The full 80 columns are compared,
    // 25 of text and 55 blanks.
    EXPECT_EQ(console::screenLine(screen(), c.firstItem + 10),
              "                Choice - " + std::string(55, ' '));
  }
}

TEST_F(GameVisit, EntersADrawShowsItInTheBannerAndPutsItIntoTheHistoryOnExit) {
  putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
  // The first 1 is the menu choice and not part of a number, so the draw entered is 3, 17, 22, 31,
  // 40, 45. The N then leaves the entry.
  keyboard.type("13\r17\r22\r31\r40\r45\rN");
  keyboard.type("8");
  gameVisit(Game::Texas);
  EXPECT_EQ(line(3), "              Previous numbers drawn - 3  17  22  31  40  45");
  // The old line is rewritten in the same spaced layout as the new one, since the exit writes the
  // whole history and not just the addition.
  EXPECT_EQ(readFile("Lottery.dat"),
            "   1     2     3     4     5     6  \r\n   3    17    22    31    40    45  \r\n");
  EXPECT_EQ(listing(), kLock + "Lottery.dat ");
  EXPECT_TRUE(keyboard.allTyped());
}

TEST_F(GameVisit, OtherKeysRedrawTheMenuAndAVisitWithNoEntryStillNormalizesTheHistory) {
  // Numbers are read across line breaks: the 7 on its own line completes the first draw of seven,
  // and the empty line is passed over. The lower-case name checks that the file is found whatever
  // its letter case.
  putFile("canlot.dat", "1 2 3 4 5 6\n7\n\n8 9 10 11 12 13 14");
  keyboard.type("9");
  keyboard.type("\x1bOP");  // a key with two codes: 0, then 59
  // Esc in a burst of its own, so that it is not joined with the keys after it.
  keyboard.type("\x1b");
  keyboard.type("7");  // help, which returns to the menu after its seven pages
  // One key for each of the seven help pages. None of these letters may reach the menu as a
  // choice.
  keyboard.type("abcdefg");
  keyboard.type("8");
  gameVisit(Game::Canadian);
  EXPECT_TRUE(keyboard.allTyped());
  // The file ends without a line break: the banner shows the draw before the last.
  EXPECT_EQ(line(3), "                 Previous numbers drawn - 1  2  3  4  5  6");
  EXPECT_EQ(line(4), "                 BONUS - 7");
  // The history found as canlot.dat is now Canlot.dat, with no second file left under the old
  // name.
  EXPECT_EQ(listing(), kLock + "Canlot.dat ");
  // Both draws are kept, the last one included, even though the banner passed over it.
  EXPECT_EQ(readFile("Canlot.dat"),
            "   1     2     3     4     5     6     7  \r\n   8     9    10    11    12    13    14 \r\n");
}

TEST_F(GameVisit, AMissingHistoryStopsWithCode2AtTheTopAndSaysHowToStartOne) {
  EXPECT_EQ(stopCode([] { gameVisit(Game::Texas); }), kFileNotFound);
  EXPECT_TRUE(testing::isStopReport(line(1), 2)) << line(1);
  const std::string words = "Lottery.dat is not in this folder. An empty Lottery.dat starts a new history.";
  EXPECT_EQ(line(2), words);
  // Nothing but blanks and line ends may follow the advice, so the stop leaves no menu or prompt
  // below it.
  EXPECT_EQ(screenText().find_first_not_of(" \n", screenText().find(words) + words.size()),
            std::string::npos);
  // The lock file was made before the history was looked for, and no empty history is created on
  // the user's behalf.
  EXPECT_EQ(listing(), kLock);
}

TEST_F(GameVisit, AHistoryBeyondTheLimitIsRefusedAndLeftAsItWas) {
  // One draw over the limit, the smallest history that must be refused.
  const std::string tooLong = repeatedDraws(kDrawLimit + 1);
  putFile("PBALL.dat", tooLong);
  keyboard.type("x");
  gameVisit(Game::PowerBall);
  EXPECT_TRUE(keyboard.allTyped());
  EXPECT_EQ(line(1), "PBALL.dat holds more than 32766 draws, the most this program can keep.");
  EXPECT_EQ(line(2), "It was not loaded and has not been changed.");
  EXPECT_EQ(line(4), "          Press Any Key For Menu");
  EXPECT_EQ(listing(), kLock + "PBALL.dat ");
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of 32767 draws.
  EXPECT_TRUE(readFile("PBALL.dat") == tooLong);
}

TEST_F(GameVisit, RowsAboveTheLoadedOnesKeepWhatAnEarlierVisitLeft) {
  // Three draws of seven numbers fill rows 1 to 3; the Texas history loaded next has one draw of
  // six, so it covers only part of them.
  putFile("CanLot.dat", "1 2 3 4 5 6 7\r\n11 12 13 14 15 16 17\r\n21 22 23 24 25 26 27\r\n");
  putFile("Lottery.dat", "31 32 33 34 35 36\r\n");
  keyboard.type("8");
  gameVisit(Game::Canadian);
  keyboard.type("8");
  gameVisit(Game::Texas);
  // One draw and the empty record after its line break make 2.
  EXPECT_EQ(drawCount, 2);
  EXPECT_EQ(drawTable[1][1], 31);
  EXPECT_EQ(drawTable[1][7], 7);   // a column Texas does not use
  EXPECT_EQ(drawTable[2][1], 0);   // the empty record after the line break
  EXPECT_EQ(drawTable[3][1], 21);  // above drawCount
}

TEST_F(GameVisit, HistoriesHeldByAnotherProgramAreRefusedUnreadAndUnchanged) {
  putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
  FolderLock other;
  // The lock is held by this same process, which is why the messages below are expected to name
  // its own id.
  ASSERT_TRUE(other.tryLock().taken);
  keyboard.type("x");
  // A value no load of this one-draw file would give, so finding it unchanged shows that the
  // refusal came before loading.
  drawCount = 77;
  gameVisit(Game::Texas);
  EXPECT_TRUE(keyboard.allTyped());
  EXPECT_EQ(line(10), "     Another lottopick (process " + std::to_string(::getpid()) +
                          ") is using the histories of this folder.");
  EXPECT_EQ(line(11), "     Nothing has been read or changed.  Finish there first, then choose again.");
  EXPECT_EQ(line(13), "          Press Any Key For Menu");
  EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6\r\n");
  EXPECT_EQ(listing(), kLock + "Lottery.dat ");
  EXPECT_EQ(drawCount, 77) << "nothing loaded";

  // A holder that could not note its process id is named all the same, as the system lists it.
  putFile(std::string(kLockFileName), "");
  keyboard.type("x");
  gameVisit(Game::Texas);
  EXPECT_EQ(line(10), "     Another lottopick (process " + std::to_string(::getpid()) +
                          ") is using the histories of this folder.");
  EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6\r\n");

  other.release();
  keyboard.type("8");
  gameVisit(Game::Texas);
  // With the lock released the same visit goes through, and the rewritten layout shows that it
  // loaded and saved the history.
  EXPECT_EQ(readFile("Lottery.dat"), "   1     2     3     4     5     6  \r\n");
}

TEST_F(GameVisit, ALockFileThatCannotBeUsedStopsBeforeTheHistoryIsRead) {
  struct LockCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*putLock)();
    int code;
    const char* words;
  };
  // The link points at the history itself: a program that followed it would treat Lottery.dat as
  // its lock file, which the check of the file's bytes would reveal.
  const LockCase cases[] = {
      {"a folder", [] { std::filesystem::create_directory(std::string(kLockFileName)); }, kAccessDenied,
       "The lock file .lottopick.lock is not a plain file; remove it, then try again."},
      {"a link", [] { std::filesystem::create_symlink("Lottery.dat", std::string(kLockFileName)); },
       kPathNotFound, "The lock file .lottopick.lock is a link; it must be a plain file here."},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    restartConsole();
    putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
    c.putLock();
    // The two causes have different stop codes, access denied for the folder and path not found
    // for the link.
    EXPECT_EQ(stopCode([] { gameVisit(Game::Texas); }), c.code);
    EXPECT_EQ(wordsUnderStop(c.code), c.words);
    EXPECT_EQ(drawCount, 0) << "nothing loaded";
    EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6\r\n");
  }
}

TEST_F(GameVisit, TwinsOfTheHistoryNameAreRefusedWithAScreenNamingThem) {
  const std::string twins[] = {"CanLot.dat", "Canlot.dat", "CANLOT.DAT"};
  // Each file holds its own name, so the last check can tell a swapped or overwritten file from an
  // untouched one. The three can exist side by side only where file names keep upper and lower
  // case apart.
  for (const std::string& name : twins) putFile(name, name + "\r\n");
  keyboard.type("x");
  gameVisit(Game::Canadian);
  EXPECT_TRUE(keyboard.allTyped());
  EXPECT_EQ(line(10), "     More than one file here is named CanLot.dat, ignoring letter case:");
  // Listed in byte order, capitals first, and not in the order in which they were made.
  EXPECT_EQ(line(11), "          CANLOT.DAT");
  EXPECT_EQ(line(12), "          CanLot.dat");
  EXPECT_EQ(line(13), "          Canlot.dat");
  EXPECT_EQ(line(14), "     Nothing has been read or changed.  Keep one of them and rename or");
  EXPECT_EQ(line(15), "     remove the others, then choose again.");
  EXPECT_EQ(line(17), "          Press Any Key For Menu");
  // No lock file appears in the listing: the twins are refused before the lock is taken.
  EXPECT_EQ(listing(), "CANLOT.DAT CanLot.dat Canlot.dat ");
  for (const std::string& name : twins) EXPECT_EQ(readFile(name), name + "\r\n");
}

TEST_F(GameVisit, TheReportOnAChangedHistoryAgreesWithTheNumberOfDrawsAdded) {
  struct ReportCase {
    ExitOutcome outcome;
    int entered;
    std::string second;
    std::string third;
  };
  // One draw takes "draw" and "was", two take "draws" and "were", and with none entered the report
  // is a line shorter.
  const ReportCase cases[] = {
      {ExitOutcome::AddedToTheirs, 1, "     Its changes are kept, and the 1 draw entered in this visit",
       "     was added at its end."},
      {ExitOutcome::AddedToTheirs, 2, "     Its changes are kept, and the 2 draws entered in this visit",
       "     were added at its end."},
      {ExitOutcome::TheirsKept, 0, "     Its changes are kept; no draws were entered in this visit.", ""},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.entered);
    restartConsole();
    keyboard.type(" ");
    showExitReport(ExitReport{c.outcome, c.entered, "Lottery.dat"});
    EXPECT_TRUE(keyboard.allTyped());
    EXPECT_EQ(line(10), "     Lottery.dat was changed by another program during this visit.");
    EXPECT_EQ(line(11), c.second);
    EXPECT_EQ(line(12), c.third);
  }
}

}  // namespace
}  // namespace lp
