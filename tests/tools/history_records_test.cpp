#include "tools/history_records.h"

#include <gtest/gtest.h>

namespace lp::tools {
namespace {

TEST(HistoryRecords, TokensCarryTheirLineAndColumn) {
  const HistoryText text = scanHistory("  3 11\r\n$0C x7\n\r\n\r 9");
  ASSERT_EQ(text.tokens.size(), 5u);
  const std::tuple<const char*, int, bool, int, int> expected[] = {
      {"3", 3, false, 1, 3}, {"11", 11, false, 1, 5}, {"$0C", 12, false, 2, 1},
      {"x7", 0, true, 2, 5}, {"9", 9, false, 5, 2},
  };
  for (std::size_t i = 0; i < text.tokens.size(); ++i) {
    const auto& [tokenText, value, bad, line, column] = expected[i];
    EXPECT_EQ(text.tokens[i].text, tokenText);
    EXPECT_EQ(text.tokens[i].value, value) << tokenText;
    EXPECT_EQ(text.tokens[i].bad, bad) << tokenText;
    EXPECT_EQ(text.tokens[i].line, line) << tokenText;
    EXPECT_EQ(text.tokens[i].column, column) << tokenText;
  }
  EXPECT_TRUE(text.endsRightAfterLastToken);
  EXPECT_EQ(text.lines, 3);
}

TEST(HistoryRecords, RecordsAreCutByCountNotByLine) {
  struct Case {
    const char* bytes;
    Game game;
    std::size_t complete;
    int shortValues;
    int loaded;  // what the program counts
  };
  const Case cases[] = {
      {"", Game::Texas, 0, 0, 0},
      {"1 2 3 4 5 6\r\n", Game::Texas, 1, 0, 1},
      {"1 2 3 4 5 6", Game::Texas, 1, 0, 0},
      {"1 2 3 4 5 6 ", Game::Texas, 1, 0, 1},
      {"1 2 3 4 5\r\n6 7 8 9 10\r\n", Game::PowerBall, 1, 4, 1},
      {"1 2 3 4 5 6 7 8 9 10 11 12\r\n", Game::Texas, 2, 0, 2},
      {"1 2 3 4 5 6 7 8 9 10 11 12\r\n", Game::Canadian, 1, 5, 1},
      {"1 2 3 4 5 6 7\r\n1 2\x1a 3 4 5 6 7\r\n", Game::Canadian, 1, 2, 1},
  };
  for (const Case& c : cases) {
    const HistoryText text = scanHistory(c.bytes);
    const HistoryDraws records = historyDraws(text, c.game);
    EXPECT_EQ(records.draws.size(), c.complete) << c.bytes;
    EXPECT_EQ(records.shortValues, c.shortValues) << c.bytes;
    EXPECT_EQ(loadedDrawCount(text, c.game), c.loaded) << c.bytes;
    EXPECT_EQ(records.badToken, -1);
  }
  const HistoryDraws twoRecords =
      historyDraws(scanHistory("1 2 3 4 5 6\r\n7 8\r\n9 10 11 12\r\n"), Game::Texas);
  ASSERT_EQ(twoRecords.draws.size(), 2u);
  EXPECT_EQ(twoRecords.draws[1], (DrawNumbers{7, 8, 9, 10, 11, 12, 0}));
}

TEST(HistoryRecords, NothingCountsAfterABadToken) {
  const HistoryText text = scanHistory("1 2 3 4 5 6\r\n1 2 3 4 5 six\r\n1 2 3 4 5 6\r\n");
  const HistoryDraws records = historyDraws(text, Game::Texas);
  EXPECT_EQ(records.badToken, 11);
  EXPECT_EQ(records.draws.size(), 1u);
}

TEST(HistoryRecords, StrayBytesMarksAndTheEndCharacter) {
  const HistoryText marked = scanHistory(
      "\xEF\xBB\xBF"
      "1 2 3 4 5 6\r\n");
  EXPECT_TRUE(marked.byteOrderMark);
  ASSERT_FALSE(marked.tokens.empty());
  EXPECT_TRUE(marked.tokens[0].bad) << "the loader reads the mark as part of the first number";
  EXPECT_FALSE(scanHistory("1 2 3 4 5 6\r\n").byteOrderMark);
  const std::string withNul("1 2\0 3\x1a 8", 10);
  const HistoryText nul = scanHistory(withNul);
  ASSERT_EQ(nul.strayBytes.size(), 1u);
  EXPECT_EQ(nul.strayBytes[0].byte, 0);
  EXPECT_EQ(nul.strayBytes[0].column, 4);
  EXPECT_EQ(nul.tokens.size(), 3u);
  EXPECT_EQ(nul.endMarkLine, 1);
  EXPECT_TRUE(nul.endsRightAfterLastToken);
}

}  // namespace
}  // namespace lp::tools
