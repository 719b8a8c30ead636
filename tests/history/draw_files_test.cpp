#include "history/draw_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <string>
#include <vector>

#include "console/failure.h"
#include "support/history_folder.h"
#include "support/history_text.h"
#include "support/immutable_file.h"
#include "support/stop_report.h"

namespace lp {
namespace {

using Row = std::vector<int>;

struct LoadCase {
  const char* name;
  Game game;
  std::string bytes;
  int drawCount;
  std::vector<Row> rows;  // rows 1 to drawCount, the game's columns
  std::string work;       // the normalized copy
};

using testing::kTexasLine;

const LoadCase kLoadCases[] = {
    {"one draw, line break",
     Game::Texas,
     "1 2 3 4 5 6\r\n",
     2,
     {{1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}},
     kTexasLine},
    {"one draw, no line break", Game::Texas, "1 2 3 4 5 6", 1, {{1, 2, 3, 4, 5, 6}}, kTexasLine},
    {"empty file", Game::Texas, "", 1, {{0, 0, 0, 0, 0, 0}}, ""},
    {"blanks and line breaks only", Game::PowerBall, " \r\n\r\n", 1, {{0, 0, 0, 0, 0, 0}}, ""},
    {"Canadian line of six numbers",
     Game::Canadian,
     "1 2 3 4 5 6\r\n7 8 9 10 11 12 13\r\n14\r\n",
     3,
     {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {0, 0, 0, 0, 0, 0, 0}},
     "   1     2     3     4     5     6     7  \r\n   8     9    10    11    12    13    14 \r\n"},
    {"twelve Texas numbers on a line",
     Game::Texas,
     "1 2 3 4 5 6 11 12 13 14 15 16\r\n",
     3,
     {{1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16}, {0, 0, 0, 0, 0, 0}},
     kTexasLine + "  11    12    13    14    15    16 \r\n"},
    {"blank lines, tabs and LF-only ends",
     Game::Texas,
     "1\t2 3\n\n4 5\t\t6\n\r\n\n 1 2\t3 4 5 6\n",
     3,
     {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}},
     kTexasLine + kTexasLine},
    {"code 26 ends the data",
     Game::Texas,
     "1 2 3 4 5 6\r\n\x1a"
     "7 8 9 10 11 12\r\n",
     2,
     {{1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}},
     kTexasLine},
    {"45 in the last column",
     Game::Texas,
     "1 2 3 4 5 45\r\n",
     2,
     {{1, 2, 3, 4, 5, 45}, {0, 0, 0, 0, 0, 0}},
     "   1     2     3     4     5    45 \r\n"},
    {"7 in the last column",
     Game::Canadian,
     "10 20 30 40 41 49 7\r\n",
     2,
     {{10, 20, 30, 40, 41, 49, 7}, {0, 0, 0, 0, 0, 0, 0}},
     "  10    20    30    40    41    49     7  \r\n"},
    {"last record of three values",
     Game::Texas,
     "1 2 3 4 5 6\r\n7 8 9",
     2,
     {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 0, 0, 0}},
     kTexasLine + "   7     8     9  "},
    {"last record of three values, line break",
     Game::PowerBall,
     "1 2 3 4 5 6\r\n7 8 9\r\n",
     2,
     {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 0, 0, 0}},
     kTexasLine + "   7     8     9  "},
    {"a 0 inside a record is kept",
     Game::Texas,
     "1 0 3 4 5 6\r\n7 8 9 10 11 12\r\n",
     3,
     {{1, 0, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {0, 0, 0, 0, 0, 0}},
     "   1     0     3     4     5     6  \r\n   7     8     9    10    11    12 \r\n"},
    {"a 0 in the last column ends its line",
     Game::PowerBall,
     "1 2 3 4 5 0\r\n",
     2,
     {{1, 2, 3, 4, 5, 0}, {0, 0, 0, 0, 0, 0}},
     "   1     2     3     4     5     0  \r\n"},
    {"negative, hexadecimal and large values",
     Game::Texas,
     "-5 $10 99 +7 -12 300\r\n",
     2,
     {{-5, 16, 99, 7, -12, 300}, {0, 0, 0, 0, 0, 0}},
     "   -5    16    99     7     -12    300 \r\n"},
    {"a byte-order mark first",
     Game::Canadian,
     "\xEF\xBB\xBF"
     "5 12 19 33 41 49 8\r\n",
     2,
     {{5, 12, 19, 33, 41, 49, 8}, {0, 0, 0, 0, 0, 0, 0}},
     "   5    12    19    33    41    49     8  \r\n"},
    {"a byte-order mark alone", Game::PowerBall, "\xEF\xBB\xBF", 1, {{0, 0, 0, 0, 0, 0}}, ""},
    {"a byte-order mark, then a line break",
     Game::Texas,
     "\xEF\xBB\xBF\r\n1 2 3 4 5 6\r\n",
     2,
     {{1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}},
     kTexasLine},
};

using LoadDraws = testing::HistoryFolderTest;

TEST_F(LoadDraws, CutsRecordsByCountAndWritesTheNormalizedCopy) {
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.name);
    const GameProfile& profile = profileOf(c.game);
    putFile(std::string(profile.loadName), c.bytes);
    ASSERT_TRUE(loadDraws(c.game));
    EXPECT_EQ(drawCount, c.drawCount);
    // The commands read the same bytes alike.
    const HistoryText text = scanHistory(c.bytes, c.game);
    EXPECT_EQ(text.records, drawCount);
    const HistoryDraws records = historyDraws(text, c.game);
    for (std::size_t i = 0; i < records.draws.size(); ++i) {
      const Row& expected = c.rows[i];
      EXPECT_EQ(Row(records.draws[i].begin(), records.draws[i].begin() + profile.recordWidth), expected);
    }
    for (int row = 1; row <= c.drawCount; ++row) {
      const Row& expected = c.rows[static_cast<std::size_t>(row - 1)];
      Row actual(drawTable[row].begin() + 1, drawTable[row].begin() + 1 + profile.recordWidth);
      EXPECT_EQ(actual, expected) << "row " << row;
    }
    replaceDataFile(c.game);
    EXPECT_EQ(readFile(std::string(profile.replaceName)), c.work);
    EXPECT_EQ(listing(), std::string(profile.replaceName) + " ");

    // The normalized copy is its own normal form.
    ASSERT_TRUE(loadDraws(c.game));
    replaceDataFile(c.game);
    EXPECT_EQ(readFile(std::string(profile.replaceName)), c.work);
    std::filesystem::remove(std::string(profile.replaceName));
  }
}

TEST_F(LoadDraws, LeavesBothChannelsOpenDuringTheVisit) {
  putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
  ASSERT_TRUE(loadDraws(Game::Texas));
  EXPECT_EQ(dataFile.mode, ChannelMode::Reading);
  EXPECT_EQ(workFile.mode, ChannelMode::Writing);
  EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6\r\n");
  replaceDataFile(Game::Texas);
  EXPECT_EQ(dataFile.mode, ChannelMode::Closed);
  EXPECT_EQ(workFile.mode, ChannelMode::Closed);
}

TEST_F(LoadDraws, AMissingHistoryStopsWithCode2BeforeTheWorkFileIsTouched) {
  putFile("Dummy", "left over");
  EXPECT_EQ(stopCode([] { loadDraws(Game::PowerBall); }), kFileNotFound);
  EXPECT_EQ(readFile("Dummy"), "left over");
  EXPECT_TRUE(testing::isStopReport(line(1), 2)) << line(1);
  EXPECT_EQ(line(2), "PBALL.dat is not in this folder. An empty PBALL.dat starts a new history.");
  EXPECT_EQ(line(3), "");
}

TEST_F(LoadDraws, ATokenThatIsNotANumberStopsWithCode106) {
  // A byte-order mark counts only as the file's first three bytes.
  const std::string histories[] = {
      "1 2 3 4 5 6 7\r\n8 x9 10\r\n",
      "1 2 3 4 5 6 7\r\n\xEF\xBB\xBF"
      "8 9 10\r\n",
      "\xEF\xBB\xBF\xEF\xBB\xBF"
      "1 2 3 4 5 6 7\r\n",
      " \xEF\xBB\xBF"
      "1 2 3 4 5 6 7\r\n",
      "\xEF\xBB"
      "1 2 3 4 5 6 7\r\n",
  };
  for (const std::string& history : histories) {
    SCOPED_TRACE(history);
    putFile("CanLot.dat", history);
    EXPECT_EQ(stopCode([] { loadDraws(Game::Canadian); }), kInvalidNumber);
    EXPECT_EQ(readFile("CanLot.dat"), history);
    EXPECT_EQ(line(2), "CanLot.dat holds text that is not a number; correct it with an editor.");
    testing::HistoryFolderTest::TearDown();
    testing::HistoryFolderTest::SetUp();
  }
}

TEST_F(LoadDraws, FindsTheHistoryWithoutRegardToLetterCaseAndReplacesItUnderItsOwnName) {
  const std::pair<const char*, const char*> cases[] = {
      {"CanLot.dat", "Canlot.dat"}, {"canlot.DAT", "Canlot.dat"}, {"Canlot.dat", "Canlot.dat"}};
  for (const auto& [onDisk, after] : cases) {
    SCOPED_TRACE(onDisk);
    putFile(onDisk, "1 2 3 4 5 6 7");
    ASSERT_TRUE(loadDraws(Game::Canadian));
    replaceDataFile(Game::Canadian);
    EXPECT_EQ(listing(), std::string(after) + " ");
    EXPECT_EQ(readFile(after), "   1     2     3     4     5     6     7  \r\n");
    std::filesystem::remove(after);
  }
}

// The names the game itself gives its history, each once, the one asked for first: where the
// folder may not be listed, the only names the history can be found by.
TEST(HistorySpellings, EachOfTheGamesOwnNamesOnceTheWantedFirst) {
  const auto& texas = profileOf(GameSet::Classic, Game::Texas);
  const auto& canadian = profileOf(GameSet::Classic, Game::Canadian);
  const auto& powerball = profileOf(GameSet::Today, Game::PowerBall);
  const struct {
    const GameProfile* profile;
    std::string_view first;
    std::vector<std::string_view> names;
  } cases[] = {
      {&texas, texas.loadName, {"Lottery.dat", "lottery.dat"}},
      {&texas, texas.printName, {"lottery.dat", "Lottery.dat"}},
      {&canadian, canadian.loadName, {"CanLot.dat", "Canlot.dat"}},
      {&canadian, canadian.printName, {"Canlot.dat", "CanLot.dat"}},
      {&powerball, powerball.loadName, {"Powerball.dat"}},
  };
  for (const auto& c : cases) EXPECT_EQ(historySpellings(*c.profile, c.first), c.names) << c.first;
}

// A folder that may be listed keeps the match without regard to case, and with it the name
// every message shows.
TEST_F(LoadDraws, AListedFolderOpensTheNameAsked) {
  putFile("Canlot.dat", "1 2 3 4 5 6 7");
  const GameProfile& profile = profileOf(Game::Canadian);
  EXPECT_EQ(historyName(profile, profile.loadName), "CanLot.dat");
  EXPECT_EQ(historyName(profile, "LOTTERY.DAT"), "LOTTERY.DAT");
}

struct LimitCase {
  const char* name;
  std::string bytes;
  bool loads;
  int drawCount;
  bool roomForDraw;
};

TEST_F(LoadDraws, HoldsAsManyDrawsAsTheTableCanCountAndRefusesMore) {
  const std::string full = repeatedDraws(kDrawLimit);
  const LimitCase cases[] = {
      {"one below the limit", repeatedDraws(kDrawLimit - 1), true, kDrawLimit, true},
      {"at the limit", full, true, kTableRows, false},
      {"at the limit, no final line break", repeatedDraws(kDrawLimit, false), true, kDrawLimit, false},
      {"at the limit, blanks after it", full + " \r\n\r\n", true, kTableRows, false},
      {"one draw beyond", repeatedDraws(kDrawLimit + 1), false, 0, false},
      {"one value beyond", full + "7", false, 0, false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    putFile("Lottery.dat", c.bytes);
    if (!c.loads) {
      EXPECT_FALSE(loadDraws(Game::Texas));
      EXPECT_EQ(dataFile.mode, ChannelMode::Closed);
      EXPECT_EQ(workFile.mode, ChannelMode::Closed);
      EXPECT_EQ(listing(), "Lottery.dat ");
      EXPECT_EQ(readFile("Lottery.dat"), c.bytes);
      continue;
    }
    ASSERT_TRUE(loadDraws(Game::Texas));
    EXPECT_EQ(drawCount, c.drawCount);
    EXPECT_EQ(workFileHasRoomForDraw(Game::Texas), c.roomForDraw);
    replaceDataFile(Game::Texas);
    // What was written is read back.
    ASSERT_TRUE(loadDraws(Game::Texas));
    replaceDataFile(Game::Texas);
  }
}

TEST_F(LoadDraws, ALongRealHistoryLoads) {
  const std::string path = std::string(LOTTOPICK_SHARED_DATA) + "/canlot-real.dat";
  const auto bytes = readFile(path);
  if (!bytes) GTEST_SKIP() << "no real Canadian history at " << path;
  putFile("CanLot.dat", *bytes);
  ASSERT_TRUE(loadDraws(Game::Canadian));
  EXPECT_GT(drawCount, 4100);
  EXPECT_TRUE(workFileHasRoomForDraw(Game::Canadian));
  replaceDataFile(Game::Canadian);
  EXPECT_EQ(listing(), "Canlot.dat ");
}

TEST_F(LoadDraws, AReplacementThatFailsStopsWithTheOldHistoryIntactAndTheNewOneKeptAside) {
  putFile("Lottery.dat", "1 2 3 4 5 6");
  if (!testing::setImmutable("Lottery.dat", true))
    GTEST_SKIP() << "the history file cannot be made immutable here";
  ASSERT_TRUE(loadDraws(Game::Texas));
  const int code = stopCode([] { replaceDataFile(Game::Texas); });
  testing::setImmutable("Lottery.dat", false);
  EXPECT_EQ(code, kAccessDenied);
  EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6");
  EXPECT_EQ(readFile("Lottery.new"), kTexasLine);
  EXPECT_FALSE(readFile("Dummy").has_value()) << "the next visit's work file cannot overwrite the draws";
}

// A work file name left linked to the history must not let the copy empty it.
TEST_F(LoadDraws, AWorkFileNameLinkedToTheHistoryLeavesTheHistoryWhole) {
  for (const auto link : {::link, ::symlink}) {
    putFile("Lottery.dat", "1 2 3 4 5 6\r\n7 8 9 10 11 12\r\n");
    ::unlink("Dummy");
    ASSERT_EQ(link("Lottery.dat", "Dummy"), 0);
    ASSERT_TRUE(loadDraws(Game::Texas));
    EXPECT_EQ(drawCount, 3);
    replaceDataFile(Game::Texas);
    EXPECT_EQ(readFile("Lottery.dat"), kTexasLine + "   7     8     9    10    11    12 \r\n");
    EXPECT_EQ(listing(), "Lottery.dat ");
  }
}

// ---- EXIT when the files are no longer the ones the visit loaded

const std::string kEnteredLine = "   3    17    22    31    40    45  \r\n";

void enterTexasDraw() {
  writeEntryText(3);
  writeEntryText(17);
  writeEntryText(22);
  writeEntryText(31);
  writeEntryText(40);
  writeEntryText(45);
  writeLine(workFile);
  drawCount = static_cast<std::int16_t>(drawCount + 1);
}

TEST_F(LoadDraws, AWorkFileThatIsNoLongerTheOneWrittenStopsAndLeavesTheHistory) {
  struct SwapCase {
    const char* name;
    void (*swap)();
    int code;
    const char* words;
  };
  const SwapCase cases[] = {
      {"removed", [] { ::unlink("Dummy"); }, kFileNotFound,
       "The work copy Dummy was removed meanwhile; the history is unchanged."},
      {"replaced by another program's copy",
       [] {
         ::unlink("Dummy");
         std::FILE* other = std::fopen("Dummy", "w");
         std::fputs("   7     8     9    10    11    12 \r\n", other);
         std::fclose(other);
       },
       kAccessDenied, "The work copy Dummy was changed meanwhile; the history is unchanged."},
      {"emptied in place", [] { ASSERT_EQ(::truncate("Dummy", 0), 0); }, kAccessDenied,
       "The work copy Dummy was changed meanwhile; the history is unchanged."},
      {"written over in place with text of the same length",
       [] {
         std::FILE* same = std::fopen("Dummy", "r+");
         std::fputs("   9", same);
         std::fclose(same);
       },
       kAccessDenied, "The work copy Dummy was changed meanwhile; the history is unchanged."},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
    ASSERT_TRUE(loadDraws(Game::Texas));
    enterTexasDraw();
    syncChannel(workFile);
    c.swap();
    EXPECT_EQ(stopCode([] { replaceDataFile(Game::Texas); }), c.code);
    EXPECT_EQ(wordsUnderStop(c.code), c.words);
    EXPECT_EQ(readFile("Lottery.dat"), "1 2 3 4 5 6\r\n");
    resetConsole();
  }
}

TEST_F(LoadDraws, AHistoryChangedDuringTheVisitKeepsTheChangeAndGetsTheNewDrawsAtItsEnd) {
  struct ChangeCase {
    const char* name;
    bool entered;
    ExitOutcome outcome;
    std::string after;
  };
  const std::string theirs = "1 2 3 4 5 6\r\n7 8 9 10 11 12\r\n";
  const ChangeCase cases[] = {
      {"a draw entered", true, ExitOutcome::AddedToTheirs, theirs + kEnteredLine},
      {"nothing entered", false, ExitOutcome::TheirsKept, theirs},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
    ASSERT_TRUE(loadDraws(Game::Texas));
    if (c.entered) enterTexasDraw();
    // An editor saves under another name and renames it over the history.
    putFile("saved", theirs);
    std::filesystem::rename("saved", "Lottery.dat");
    const ExitReport report = replaceDataFile(Game::Texas);
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(report.enteredDraws, c.entered ? 1 : 0);
    EXPECT_EQ(report.historyName, "Lottery.dat");
    EXPECT_EQ(readFile("Lottery.dat"), c.after);
    EXPECT_EQ(listing(), "Lottery.dat ");
  }
}

TEST_F(LoadDraws, AHistoryRemovedDuringTheVisitIsWrittenAgainWithEverything) {
  putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
  ASSERT_TRUE(loadDraws(Game::Texas));
  enterTexasDraw();
  ::unlink("Lottery.dat");
  const ExitReport report = replaceDataFile(Game::Texas);
  EXPECT_EQ(report.outcome, ExitOutcome::WrittenAgain);
  EXPECT_EQ(report.enteredDraws, 1);
  EXPECT_EQ(readFile("Lottery.dat"), kTexasLine + kEnteredLine);
  EXPECT_EQ(listing(), "Lottery.dat ");
}

TEST_F(LoadDraws, AHistoryRenamedInLetterCaseOnlyIsStillTheOneLoaded) {
  putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
  ASSERT_TRUE(loadDraws(Game::Texas));
  enterTexasDraw();
  std::filesystem::rename("Lottery.dat", "LOTTERY.DAT");
  const ExitReport report = replaceDataFile(Game::Texas);
  EXPECT_EQ(report.outcome, ExitOutcome::Replaced);
  EXPECT_EQ(readFile("Lottery.dat"), kTexasLine + kEnteredLine);
  EXPECT_EQ(listing(), "Lottery.dat ");
}

TEST_F(LoadDraws, AWriteProtectedHistoryStopsWith5AndStaysAsItWas) {
  putFile("PBALL.dat", "1 2 3 4 5 6\r\n");
  ::chmod("PBALL.dat", 0444);
  ASSERT_TRUE(loadDraws(Game::PowerBall));
  EXPECT_EQ(stopCode([] { replaceDataFile(Game::PowerBall); }), kAccessDenied);
  EXPECT_EQ(wordsUnderStop(kAccessDenied),
            "New draws in PBALL.new; PBALL.dat is write-protected: unprotect, rename.");
  EXPECT_EQ(readFile("PBALL.dat"), "1 2 3 4 5 6\r\n");
  EXPECT_EQ(readFile("PBALL.new"), kTexasLine);
  EXPECT_FALSE(readFile("Dummy").has_value());
}

TEST_F(LoadDraws, AHistoryThatIsALinkStaysALinkAndItsEndGetsTheDraws) {
  std::filesystem::create_directory("kept");
  putFile("kept/canadian.txt", "1 2 3 4 5 6 7\r\n");
  ::chmod("kept/canadian.txt", 0600);
  std::filesystem::create_symlink("kept/canadian.txt", "canlot.dat");
  ASSERT_TRUE(loadDraws(Game::Canadian));
  const ExitReport report = replaceDataFile(Game::Canadian);
  EXPECT_EQ(report.outcome, ExitOutcome::Replaced);
  // The link takes the game's spelling; it still leads to the same file.
  EXPECT_EQ(listing(), "Canlot.dat kept ");
  EXPECT_EQ(std::filesystem::read_symlink("Canlot.dat"), "kept/canadian.txt");
  EXPECT_EQ(readFile("kept/canadian.txt"), "   1     2     3     4     5     6     7  \r\n");
  struct stat info {};
  ASSERT_EQ(::stat("kept/canadian.txt", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace lp
