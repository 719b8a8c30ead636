/*
 * Types keys into enterDraws and checks the prompts and refusals on the screen, the row stored in
 * drawTable and the line that reaches the history. A visit has a fixed order: loadDraws reads the
 * history and writes its normalized copy to the work file, enterDraws adds to that copy, and
 * replaceDataFile puts it in the history's place. The stages share drawTable and drawCount. A test
 * that stops before the last stage therefore finds the history file as it was.
 */
#include "history/draw_entry.h"

#include <algorithm>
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
    // An ASSERT cannot stand here: it returns without a value, and this method returns a string.
    EXPECT_TRUE(loadDraws(game));
    keyboard.type(keys);
    enterDraws(game);
    replaceDataFile(game);
    // The result is read under replaceName, which can differ from loadName in letter case. A
    // missing file becomes "(missing)", which matches no expected history.
    return readFile(std::string(profileOf(game).replaceName)).value_or("(missing)");
  }
};

struct EntryCase {
  const char* name;
  Game game;
  std::string keys;
  std::vector<int> row;  // stored in the row after the loaded draw
  // Each value takes six characters: 3 is three blanks, the digit and two blanks, while 45 has two
  // blanks on each side. The last column keeps both trailing blanks too.
  std::string appended;  // to the normalized history
  int firstPrompt;       // screen line of the first prompt
  std::string lastPrompt;
  int question;  // screen line of the question
};

TEST_F(DrawEntry, StoresTheDrawAndAppendsItsLineForEachGame) {
  const EntryCase cases[] = {
      {"Texas",
       Game::Texas,
       "3\r17\r22\r31\r40\r45\rN",
       {3, 17, 22, 31, 40, 45},
       "   3    17    22    31    40    45  \r\n",
       6,
       "         Number 6 was - 45",
       15},
      {"Canadian",
       Game::Canadian,
       "5\r12\r19\r33\r41\r49\r8\rn",
       {5, 12, 19, 33, 41, 49, 8},
       "   5    12    19    33    41    49     8  \r\n",
       9,
       "   Bonus Number was - 8",
       19},
      {"PowerBall",
       Game::PowerBall,
       "1\r2\r3\r44\r45\r17\rN",
       {1, 2, 3, 44, 45, 17},
       "   1     2     3    44    45    17  \r\n",
       9,
       "        Red Ball was - 17",
       18},
      {"leading zeros, and a red ball equal to a white ball",
       Game::PowerBall,
       "007\r2\r3\r44\r45\r44\rN",
       {7, 2, 3, 44, 45, 44},
       "   7     2     3    44    45    44  \r\n",
       9,
       "        Red Ball was - 44",
       18},
      {"the top of each range",
       Game::Canadian,
       "49\r1\r2\r3\r4\r5\r48\rN",
       {49, 1, 2, 3, 4, 5, 48},
       "  49     1     2     3     4     5    48  \r\n",
       9,
       "   Bonus Number was - 48",
       19},
      {"a second number on the line is dropped",
       Game::Canadian,
       "12 34\r\r\r7\r9\r1\r2\r3\r4\rN",
       {12, 7, 9, 1, 2, 3, 4},
       "  12     7     9     1     2     3     4  \r\n",
       9,
       "   Bonus Number was - 4",
       21},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = profileOf(c.game).recordWidth;
    // The final line break matters: it moves drawCount on to 2, so the entry fills row 2 and
    // leaves the count at 3.
    const std::string oneDraw = width == 7 ? "1 2 3 4 5 6 7\r\n" : "1 2 3 4 5 6\r\n";
    const std::string after = enterInto(c.game, oneDraw, c.keys);
    // kTexasLine serves PowerBall as well, since both games have six columns and the same layout.
    const std::string loaded = width == 7 ? "   1     2     3     4     5     6     7  \r\n" : kTexasLine;
    EXPECT_EQ(after, loaded + c.appended);
    EXPECT_EQ(drawCount, 3);
    EXPECT_EQ(std::vector<int>(drawTable[2].begin() + 1, drawTable[2].begin() + 1 + width), c.row);
    EXPECT_EQ(line(c.firstPrompt).substr(0, 23), "         Number 1 was -");
    EXPECT_EQ(line(c.question - 4), c.lastPrompt);
    EXPECT_EQ(line(c.question), "Do you have any more numbers to input? (Y OR N)");
    EXPECT_EQ(line(c.question - 1), "");
    // Where the two names differ in letter case, the file put back would otherwise lie beside the
    // one the next case creates.
    std::filesystem::remove(std::string(profileOf(c.game).replaceName));
  }
}

TEST_F(DrawEntry, AnyKeyButNAsksForAnotherDrawUnderABannerThatShowsTheLastOne) {
  const std::string keysAfterDraw[] = {"Y", "y", "\x1b", "\r", " "};
  for (const std::string& key : keysAfterDraw) {
    SCOPED_TRACE(key);
    putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
    ASSERT_TRUE(loadDraws(Game::Texas));
    // The last key is a single keystroke, not a line. With "\r" the Enter itself is the answer,
    // and it still asks for another draw.
    keyboard.type("3\r17\r22\r31\r40\r45\r" + key);
    EXPECT_EQ(stopCode([] { enterDraws(Game::Texas); }), kBreakExitCode);  // the keys ran out
    EXPECT_EQ(line(3), "              Previous numbers drawn - 3  17  22  31  40  45");
    EXPECT_EQ(line(6).substr(0, 23), "         Number 1 was -");
    EXPECT_EQ(drawCount, 3);
    // The draw is already counted in memory, but replaceDataFile never ran, so the file still has
    // its original, unnormalized text.
    EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6\r\n");
    restartConsole();
  }
}

TEST_F(DrawEntry, TwoDrawsInOneEntryBothReachTheHistory) {
  // The Y takes no Enter, so the 10 right after it is read as the second draw's first number. An
  // empty history starts with drawCount 1, and two draws bring it to 3.
  const std::string after = enterInto(Game::PowerBall, "", "1\r2\r3\r4\r5\r6\rY10\r20\r30\r40\r45\r9\rN");
  EXPECT_EQ(after, "   1     2     3     4     5     6  \r\n  10    20    30    40    45     9  \r\n");
  EXPECT_EQ(drawCount, 3);
}

TEST_F(DrawEntry, ABreakAfterARefusalEndsTheVisitAndTheHistoryStaysAsItWas) {
  putFile("PBALL.dat", "1 2 3 4 5 6\r\n");
  ASSERT_TRUE(loadDraws(Game::PowerBall));
  keyboard.type("7\r8\rx\r");  // the keys run out at the prompt asked again, as Ctrl-Break
  EXPECT_EQ(stopCode([] { enterDraws(Game::PowerBall); }), kBreakExitCode);
  EXPECT_EQ(line(12), "\"x\" is not a whole number; type a number from 1 to 45.");
  EXPECT_EQ(line(13), "         Number 3 was - ^C");
  EXPECT_EQ(readFile("PBALL.dat"), "1 2 3 4 5 6\r\n");
}

// One refused line at some prompt of a draw, then the rest of the draw.
struct RefusalCase {
  const char* name;
  Game game;
  // The number of Enters in it tells how many prompts come before the refused one.
  std::string before;   // the accepted lines typed before the refused one
  std::string refused;  // the line refused, Enter follows
  std::string refusal;  // the line that answers it
  // Its first value answers the repeated prompt, so it belongs to the same slot as the refused
  // line.
  std::string after;    // the rest of the draw, each value ended by Enter
  std::vector<int> row;
};

// Entry is stricter than the loader, which takes $10 as 16 and +7 as 7. The value 65541 is 65536 +
// 5 and would pass as 5 if it were cut to 16 bits. A Canadian bonus may not repeat a main number,
// while a red ball may equal a white one.
TEST_F(DrawEntry, RefusesWhatIsNoNumberOfTheSlotAndAsksTheSamePromptAgain) {
  const std::string texas = "from 1 to 50.";
  const RefusalCase cases[] = {
      {"a letter",
       Game::Texas,
       "",
       "x",
       "\"x\" is not a whole number; type a number from 1 to 50.",
       "3\r17\r22\r31\r40\r45\r",
       {3, 17, 22, 31, 40, 45}},
      {"beyond 16 bits",
       Game::Texas,
       "3\r",
       "65541",
       "65541 is out of range; type a number " + texas,
       "5\r22\r31\r40\r45\r",
       {3, 5, 22, 31, 40, 45}},
      {"hexadecimal",
       Game::Texas,
       "3\r17\r",
       "$1F",
       "\"$1F\" is not a whole number; type a number " + texas,
       "31\r22\r40\r45\r",
       {3, 17, 31, 22, 40, 45}},
      {"a sign",
       Game::Texas,
       "",
       "+7",
       "\"+7\" is not a whole number; type a number " + texas,
       "7\r17\r22\r31\r40\r45\r",
       {7, 17, 22, 31, 40, 45}},
      {"a negative number",
       Game::Texas,
       "",
       "-3 4",
       "\"-3\" is not a whole number; type a number " + texas,
       "3\r17\r22\r31\r40\r45\r",
       {3, 17, 22, 31, 40, 45}},
      {"digits and a letter",
       Game::Texas,
       "",
       "12a",
       "\"12a\" is not a whole number; type a number " + texas,
       "12\r17\r22\r31\r40\r45\r",
       {12, 17, 22, 31, 40, 45}},
      {"zero",
       Game::Texas,
       "",
       "0",
       "0 is out of range; type a number " + texas,
       "1\r17\r22\r31\r40\r45\r",
       {1, 17, 22, 31, 40, 45}},
      {"ninety-nine",
       Game::Texas,
       "3\r17\r22\r31\r40\r",
       "99",
       "99 is out of range; type a number " + texas,
       "50\r",
       {3, 17, 22, 31, 40, 50}},
      {"a long run of digits",
       Game::Texas,
       "",
       std::string(40, '7'),
       "777777777777... is out of range; type a number " + texas,
       "7\r17\r22\r31\r40\r45\r",
       {7, 17, 22, 31, 40, 45}},
      {"a repeat",
       Game::Texas,
       "3\r17\r",
       "17 34",
       "17 is number 2 of this draw already; type another number " + texas,
       "34\r22\r31\r40\r",
       {3, 17, 34, 22, 31, 40}},
      {"Canadian 50",
       Game::Canadian,
       "",
       "50",
       "50 is out of range; type a number from 1 to 49.",
       "49\r1\r2\r3\r4\r5\r6\r",
       {49, 1, 2, 3, 4, 5, 6}},
      {"Canadian repeat of the first",
       Game::Canadian,
       "5\r12\r19\r33\r41\r",
       "5",
       "5 is number 1 of this draw already; type another number from 1 to 49.",
       "49\r8\r",
       {5, 12, 19, 33, 41, 49, 8}},
      {"bonus zero",
       Game::Canadian,
       "5\r12\r19\r33\r41\r49\r",
       "0",
       "0 is out of range; type a bonus number from 1 to 49.",
       "8\r",
       {5, 12, 19, 33, 41, 49, 8}},
      {"bonus 50",
       Game::Canadian,
       "5\r12\r19\r33\r41\r49\r",
       "50",
       "50 is out of range; type a bonus number from 1 to 49.",
       "1\r",
       {5, 12, 19, 33, 41, 49, 1}},
      {"bonus equal to a main number",
       Game::Canadian,
       "5\r12\r19\r33\r41\r49\r",
       "12",
       "12 is number 2 of this draw already; type another bonus number from 1 to 49.",
       "8\r",
       {5, 12, 19, 33, 41, 49, 8}},
      {"PowerBall 46",
       Game::PowerBall,
       "1\r2\r",
       "46",
       "46 is out of range; type a number from 1 to 45.",
       "45\r3\r4\r9\r",
       {1, 2, 45, 3, 4, 9}},
      {"PowerBall repeat",
       Game::PowerBall,
       "1\r2\r3\r4\r",
       "3",
       "3 is number 3 of this draw already; type another number from 1 to 45.",
       "5\r3\r",
       {1, 2, 3, 4, 5, 3}},
      {"red ball 46",
       Game::PowerBall,
       "1\r2\r3\r4\r5\r",
       "46",
       "46 is out of range; type a red ball from 1 to 45.",
       "45\r",
       {1, 2, 3, 4, 5, 45}},
      {"red ball a letter",
       Game::PowerBall,
       "1\r2\r3\r4\r5\r",
       "R",
       "\"R\" is not a whole number; type a red ball from 1 to 45.",
       "5\r",
       {1, 2, 3, 4, 5, 5}},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GameProfile& profile = profileOf(c.game);
    const bool sevenColumns = profile.recordWidth == 7;
    putFile(std::string(profile.loadName), sevenColumns ? "1 2 3 4 5 6 7\r\n" : "1 2 3 4 5 6\r\n");
    ASSERT_TRUE(loadDraws(c.game));
    // The N answers the question after the draw, so it has no Enter.
    keyboard.type(c.before + c.refused + "\r" + c.after + "N");
    enterDraws(c.game);

    // Prompts start lower for the other two games, whose banners are two lines taller than the
    // Texas one.
    const int firstPrompt = c.game == Game::Texas ? 6 : 9;
    // Each accepted line moves the next prompt down by one. In the case "a repeat", before is
    // "3\r17\r", so the refused line is on 6 + 2 = 8, its refusal on 9 and the repeated prompt on
    // 10.
    const int at = firstPrompt + static_cast<int>(std::count(c.before.begin(), c.before.end(), '\r'));
    const std::string refusedLine = line(at);
    // The prompt is cut from the screen, up to and including the first " - ", so that one check
    // fits numbers, bonus and red ball alike.
    const std::string prompt = refusedLine.substr(0, refusedLine.find(" - ") + 3);
    // The screen keeps the whole typed line, such as "17 34", although the refusal speaks of its
    // first word alone.
    EXPECT_EQ(refusedLine, prompt + c.refused);
    EXPECT_EQ(line(at + 1), c.refusal);
    EXPECT_EQ(line(at + 2), prompt + c.after.substr(0, c.after.find('\r')));
    EXPECT_EQ(drawCount, 3);
    EXPECT_EQ(std::vector<int>(drawTable[2].begin() + 1, drawTable[2].begin() + 1 + profile.recordWidth),
              c.row);
    // A key left over would mean that a prompt was skipped or that the visit ended too early.
    EXPECT_TRUE(keyboard.allTyped());
    replaceDataFile(c.game);
    std::string appended;
    // This rebuilds the entry layout of six characters per value: 7 gets three blanks before it,
    // 45 gets two, and both get two after.
    for (int value : c.row) appended += (value < 10 ? "   " : "  ") + std::to_string(value) + "  ";
    const std::string loaded = sevenColumns ? "   1     2     3     4     5     6     7  \r\n" : kTexasLine;
    EXPECT_EQ(readFile(std::string(profile.replaceName)), loaded + appended + "\r\n");
    // gtest calls SetUp before the test and TearDown after it, so tearing down first and setting
    // up second keeps the calls in pairs while each case gets a new fixture.
    testing::HistoryFolderTest::TearDown();
    testing::HistoryFolderTest::SetUp();
  }
}

TEST_F(DrawEntry, AShortLastRecordIsContinuedByTheFirstDraw) {
  // The three values of the short record have no line break after them in the work file, so the
  // entered draw follows on the same line. Records are cut by count: read again, this line would
  // begin with the record 7 8 9 3 17 22.
  const std::string after = enterInto(Game::Texas, "1 2 3 4 5 6\r\n7 8 9", "3\r17\r22\r31\r40\r45\rN");
  EXPECT_EQ(after, kTexasLine + "   7     8     9  " + "   3    17    22    31    40    45  \r\n");
  EXPECT_EQ(drawCount, 3);
}

TEST_F(DrawEntry, IsRefusedWhenTheHistoryCouldNotBeReadBack) {
  // One draw fits; the second is refused with nothing stored, and the visit goes on.
  const std::string after = enterInto(Game::Texas, repeatedDraws(kDrawLimit - 1),
                                      "3\r17\r22\r31\r40\r45\rY"
                                      "x");
  // The message takes the line on which the first prompt would have stood; the Y before it was
  // still accepted.
  EXPECT_EQ(line(6), "Lottery.dat already holds 32766 draws, the most this program can keep.");
  EXPECT_EQ(line(7), "Nothing more can be input in this visit.");
  EXPECT_EQ(line(9), "          Press Any Key For Menu");
  // 32766 draws fill the history, and drawCount is one more because it stands on the row after the
  // last draw: 32767, the largest value of a 16-bit signed integer.
  EXPECT_EQ(drawCount, kTableRows);
  std::string expected;
  // The loop starts at 1, so it adds kDrawLimit - 1 lines, one for each loaded draw; the entered
  // one follows separately.
  for (int i = 1; i < kDrawLimit; ++i) expected += kTexasLine;
  // Compared as a whole, so that a failure does not print 400 kilobytes.
  EXPECT_TRUE(after == expected + "   3    17    22    31    40    45  \r\n") << after.size();
  EXPECT_TRUE(keyboard.allTyped());

  // The full history is read back, and refuses at once.
  ASSERT_TRUE(loadDraws(Game::Texas));
  EXPECT_EQ(drawCount, kTableRows);
  // An entry is stored in row drawCount, which is now the table's last row. Comparing its first
  // number before and after shows that the refusal came before anything was stored.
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
