#include "history/draw_entry.h"

#include <string>
#include <vector>

#include "console/failure.h"
#include "history/draw_files.h"
#include "support/history_folder.h"
#include "support/history_text.h"

namespace lp {
namespace {

using testing::kTexasLine;

class DrawEntry : public testing::HistoryFolderTest {
 protected:
  // Loads the history, types keys into one entry and puts the history back.
  std::string enterInto(Game game, const std::string& history, const std::string& keys) {
    const std::string name(profileOf(game).loadName);
    putFile(name, history);
    EXPECT_TRUE(loadDraws(game));
    keyboard.type(keys);
    enterDraws(game);
    replaceDataFile(game);
    return readFile(std::string(profileOf(game).replaceName)).value_or("(missing)");
  }
};

struct EntryCase {
  const char* name;
  Game game;
  std::string keys;
  std::vector<int> row;  // stored in the row after the loaded draw
  std::string appended;  // to the normalized history
  int firstPrompt;       // screen line of the first prompt
  std::string lastPrompt;
  int question;          // screen line of the question
};

TEST_F(DrawEntry, StoresTheDrawAndAppendsItsLineForEachGame) {
  const EntryCase cases[] = {
      {"Texas", Game::Texas, "3\r17\r22\r31\r40\r45\rN", {3, 17, 22, 31, 40, 45},
       "   3    17    22    31    40    45  \r\n", 6, "         Number 6 was - 45", 15},
      {"Canadian", Game::Canadian, "5\r12\r19\r33\r41\r49\r8\rn", {5, 12, 19, 33, 41, 49, 8},
       "   5    12    19    33    41    49     8  \r\n", 9, "   Bonus Number was - 8", 19},
      {"PowerBall", Game::PowerBall, "1\r2\r3\r44\r45\r17\rN", {1, 2, 3, 44, 45, 17},
       "   1     2     3    44    45    17  \r\n", 9, "        Red Ball was - 17", 18},
      {"zero, negative and out of range", Game::Texas, "0\r-3\r99\r0\r5\r0\rN", {0, -3, 99, 0, 5, 0},
       "   0     -3    99     0     5     0  \r\n", 6, "         Number 6 was - 0", 15},
      {"a second number on the line is dropped", Game::Canadian, "12 34\r\r\r7\r0\r1\r2\r3\r4\rN",
       {12, 7, 0, 1, 2, 3, 4}, "  12     7     0     1     2     3     4  \r\n", 9, "   Bonus Number was - 4", 21},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = profileOf(c.game).recordWidth;
    const std::string oneDraw = width == 7 ? "1 2 3 4 5 6 7\r\n" : "1 2 3 4 5 6\r\n";
    const std::string after = enterInto(c.game, oneDraw, c.keys);
    const std::string loaded = width == 7 ? "   1     2     3     4     5     6     7  \r\n" : kTexasLine;
    EXPECT_EQ(after, loaded + c.appended);
    EXPECT_EQ(drawCount, 3);
    EXPECT_EQ(std::vector<int>(drawTable[2].begin() + 1, drawTable[2].begin() + 1 + width), c.row);
    EXPECT_EQ(line(c.firstPrompt).substr(0, 23), "         Number 1 was -");
    EXPECT_EQ(line(c.question - 4), c.lastPrompt);
    EXPECT_EQ(line(c.question), "Do you have any more numbers to input? (Y OR N)");
    EXPECT_EQ(line(c.question - 1), "");
    std::filesystem::remove(std::string(profileOf(c.game).replaceName));
  }
}

TEST_F(DrawEntry, AnyKeyButNAsksForAnotherDrawUnderABannerThatShowsTheLastOne) {
  const std::string keysAfterDraw[] = {"Y", "y", "\x1b", "\r", " "};
  for (const std::string& key : keysAfterDraw) {
    SCOPED_TRACE(key);
    putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
    ASSERT_TRUE(loadDraws(Game::Texas));
    keyboard.type("3\r17\r22\r31\r40\r45\r" + key);
    EXPECT_EQ(stopCode([] { enterDraws(Game::Texas); }), kBreakExitCode);  // the keys ran out
    EXPECT_EQ(line(3), "              Previous numbers drawn - 3  17  22  31  40  45");
    EXPECT_EQ(line(6).substr(0, 23), "         Number 1 was -");
    EXPECT_EQ(drawCount, 3);
    EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6\r\n");
    restartConsole();
  }
}

TEST_F(DrawEntry, TwoDrawsInOneEntryBothReachTheHistory) {
  const std::string after = enterInto(Game::PowerBall, "", "1\r2\r3\r4\r5\r6\rY10\r20\r30\r40\r45\r9\rN");
  EXPECT_EQ(after, "   1     2     3     4     5     6  \r\n  10    20    30    40    45     9  \r\n");
  EXPECT_EQ(drawCount, 3);
}

TEST_F(DrawEntry, ALetterAtAPromptStopsWithCode106AndTheHistoryStaysAsItWas) {
  putFile("PBALL.dat", "1 2 3 4 5 6\r\n");
  ASSERT_TRUE(loadDraws(Game::PowerBall));
  keyboard.type("7\r8\rx\r");
  EXPECT_EQ(stopCode([] { enterDraws(Game::PowerBall); }), kInvalidNumber);
  EXPECT_EQ(readFile("PBALL.dat"), "1 2 3 4 5 6\r\n");
}

TEST_F(DrawEntry, AShortLastRecordIsContinuedByTheFirstDraw) {
  const std::string after = enterInto(Game::Texas, "1 2 3 4 5 6\r\n7 8 9", "3\r17\r22\r31\r40\r45\rN");
  EXPECT_EQ(after, kTexasLine + "   7     8     9  " + "   3    17    22    31    40    45  \r\n");
  EXPECT_EQ(drawCount, 3);
}

TEST_F(DrawEntry, IsRefusedWhenTheHistoryCouldNotBeReadBack) {
  // One draw fits; the second is refused with nothing stored, and the visit goes on.
  const std::string after = enterInto(Game::Texas, repeatedDraws(kDrawLimit - 1), "3\r17\r22\r31\r40\r45\rY" "x");
  EXPECT_EQ(line(6), "Lottery.dat already holds 32766 draws, the most this program can keep.");
  EXPECT_EQ(line(7), "Nothing more can be input in this visit.");
  EXPECT_EQ(line(9), "          Press Any Key For Menu");
  EXPECT_EQ(drawCount, kTableRows);
  std::string expected;
  for (int i = 1; i < kDrawLimit; ++i) expected += kTexasLine;
  // Compared as a whole, so that a failure does not print 400 kilobytes.
  EXPECT_TRUE(after == expected + "   3    17    22    31    40    45  \r\n") << after.size();
  EXPECT_TRUE(keyboard.allTyped());

  // The full history is read back, and refuses at once.
  ASSERT_TRUE(loadDraws(Game::Texas));
  EXPECT_EQ(drawCount, kTableRows);
  const std::int16_t before = drawTable[kTableRows][1];
  keyboard.type("x");
  enterDraws(Game::Texas);
  EXPECT_EQ(line(6), "Lottery.dat already holds 32766 draws, the most this program can keep.");
  EXPECT_EQ(drawCount, kTableRows);
  EXPECT_EQ(drawTable[kTableRows][1], before);
  replaceDataFile(Game::Texas);
  const std::string again = readFile("Lottery.dat").value_or("");
  // The loader writes the entered draw in its own layout: one blank after 45.
  EXPECT_TRUE(again == expected + "   3    17    22    31    40    45 \r\n") << again.size();
}

}  // namespace
}  // namespace lp
