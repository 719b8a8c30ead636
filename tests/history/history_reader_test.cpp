#include "history/history_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/history_text.h"

namespace lp {
namespace {

// The bytes handed over in pieces of the given sizes, the last size repeated.
class PieceBytes final : public HistoryBytes {
 public:
  PieceBytes(std::string_view bytes, std::vector<std::size_t> sizes)
      : bytes_(bytes), sizes_(std::move(sizes)) {}
  std::string_view next() override {
    const std::size_t size = std::min(sizes_[std::min(turn_++, sizes_.size() - 1)], bytes_.size());
    const std::string_view piece = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return piece;
  }

 private:
  std::string_view bytes_;
  std::vector<std::size_t> sizes_;
  std::size_t turn_ = 0;
};

TEST(HistoryReader, TokensCarryTheirLineAndColumn) {
  const HistoryText text = scanHistory("  3 11\r\n$0C x7\n\r\n\r 9", Game::Texas);
  ASSERT_EQ(text.tokens.size(), 5u);
  const std::tuple<const char*, int, bool, int, int> expected[] = {
      {"3", 3, false, 1, 3}, {"11", 11, false, 1, 5}, {"$0C", 12, false, 2, 1},
      {"x7", 0, true, 2, 5}, {"9", 9, false, 5, 2},
  };
  for (std::size_t i = 0; i < text.tokens.size(); ++i) {
    const auto& [tokenText, value, bad, line, column] = expected[i];
    EXPECT_EQ(text.tokens[i].text, tokenText);
    EXPECT_EQ(text.tokens[i].length, std::string(tokenText).size());
    EXPECT_EQ(text.tokens[i].value, value) << tokenText;
    EXPECT_EQ(text.tokens[i].bad, bad) << tokenText;
    EXPECT_EQ(text.tokens[i].line, line) << tokenText;
    EXPECT_EQ(text.tokens[i].column, column) << tokenText;
  }
  EXPECT_TRUE(text.endsRightAfterLastToken);
  EXPECT_EQ(text.lines, 3);
}

TEST(HistoryReader, ALongTokenKeepsTheCharactersThatCountAndItsLength) {
  const std::string digits = std::string(40, '0') + "7";
  const HistoryText text = scanHistory(digits + " 8\r\n", Game::Texas);
  ASSERT_EQ(text.tokens.size(), 2u);
  EXPECT_EQ(text.tokens[0].text, std::string(32, '0'));
  EXPECT_EQ(text.tokens[0].length, digits.size());
  EXPECT_EQ(text.tokens[0].value, 0) << "the number rule looks at 32 characters";
  EXPECT_EQ(text.tokens[1].column, 43);
}

TEST(HistoryReader, RecordsAreCutByCountNotByLine) {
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
      {"\xEF\xBB\xBF"
       "1 2 3 4 5 6\r\n",
       Game::Texas, 1, 0, 1},
  };
  for (const Case& c : cases) {
    const HistoryText text = scanHistory(c.bytes, c.game);
    const HistoryDraws records = historyDraws(text, c.game);
    EXPECT_EQ(records.draws.size(), c.complete) << c.bytes;
    EXPECT_EQ(records.shortValues, c.shortValues) << c.bytes;
    EXPECT_EQ(loadedDrawCount(text), c.loaded) << c.bytes;
    EXPECT_EQ(records.badToken, -1);
    EXPECT_FALSE(records.tooMany);
  }
  const HistoryDraws twoRecords =
      historyDraws(scanHistory("1 2 3 4 5 6\r\n7 8\r\n9 10 11 12\r\n", Game::Texas), Game::Texas);
  ASSERT_EQ(twoRecords.draws.size(), 2u);
  EXPECT_EQ(twoRecords.draws[1], (DrawNumbers{7, 8, 9, 10, 11, 12, 0}));
}

TEST(HistoryReader, NothingCountsAfterABadToken) {
  const HistoryText text = scanHistory("1 2 3 4 5 6\r\n1 2 3 4 5 six\r\n1 2 3 4 5 6\r\n", Game::Texas);
  const HistoryDraws records = historyDraws(text, Game::Texas);
  EXPECT_EQ(records.badToken, 11);
  EXPECT_EQ(records.draws.size(), 1u);
}

TEST(HistoryReader, TheMarkIsSkippedOnlyAsTheFirstThreeBytes) {
  struct Case {
    std::string bytes;
    bool mark;
    bool firstBad;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF"
       "1 2 3 4 5 6\r\n",
       true, false},
      {"\xEF\xBB\xBF", true, false},
      {"1 2 3 4 5 6\r\n", false, false},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "1\r\n",
       true, true},
      {" \xEF\xBB\xBF"
       "1\r\n",
       false, true},
      {"\xEF\xBB"
       "1\r\n",
       false, true},
      {"\xEF\xBB", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // However the pieces fall, the mark is told the same way.
    for (const std::vector<std::size_t>& sizes :
         {std::vector<std::size_t>{1}, {2, 1}, {3}, {1, 100}, {4096}}) {
      PieceBytes pieces(c.bytes, sizes);
      const HistoryText text = scanHistory(pieces, Game::Texas);
      EXPECT_EQ(text.byteOrderMark, c.mark);
      EXPECT_EQ(!text.tokens.empty() && text.tokens[0].bad, c.firstBad);
      if (c.mark && !text.tokens.empty()) {
        EXPECT_EQ(text.tokens[0].column, 1) << "columns start after the mark";
      }
    }
  }
}

TEST(HistoryReader, LineEndsAndTheEndCharacterAcrossPieces) {
  // CR LF, CR and LF each end one line, however the pieces split them.
  const std::string bytes = "1 2\r\n3\n4\r\r5\x1a 9";
  for (std::size_t size = 1; size <= bytes.size(); ++size) {
    PieceBytes pieces(bytes, {size});
    const HistoryText text = scanHistory(pieces, Game::Canadian);
    ASSERT_EQ(text.tokens.size(), 5u) << size;
    EXPECT_EQ(text.tokens[2].line, 2);
    EXPECT_EQ(text.tokens[3].line, 3);
    EXPECT_EQ(text.tokens[4].line, 5);
    EXPECT_EQ(text.endByteLine, 5) << "text after the character 26";
    EXPECT_EQ(text.endByteColumn, 2);
    EXPECT_TRUE(text.endsRightAfterLastToken);
  }
  const HistoryText quiet = scanHistory("1 2\r\n\x1a \r\n", Game::Canadian);
  EXPECT_EQ(quiet.endByteLine, 0) << "only blanks after it";
}

TEST(HistoryReader, StrayBytesAreNotedWithTheirPlaceUpToALimitAndCounted) {
  const std::string withNul("1 2\0 3\x1a 8", 9);
  const HistoryText nul = scanHistory(withNul, Game::Texas);
  ASSERT_EQ(nul.stray.first.size(), 1u);
  EXPECT_EQ(nul.stray.first[0].byte, 0);
  EXPECT_EQ(nul.stray.first[0].column, 4);
  EXPECT_EQ(nul.tokens.size(), 3u);
  EXPECT_EQ(nul.endByteLine, 1);
  EXPECT_EQ(nul.endByteColumn, 7);

  const std::string many = testing::repeated(std::string("\x01\r\n"), 5000) + "1 2 3 4 5 6\r\n";
  const HistoryText text = scanHistory(many, Game::Texas);
  EXPECT_EQ(text.stray.first.size(), kStrayByteLimit);
  EXPECT_EQ(text.stray.count, 5000);
  ASSERT_EQ(text.tokens.size(), 6u);
  EXPECT_EQ(text.tokens[0].line, 5001);
}

TEST(HistoryReader, ReadingStopsWhereTheProgramRefusesTooManyDraws) {
  struct Case {
    const char* name;
    std::string bytes;
    bool pastLimit;
    bool tooMany;
    int badToken;
  };
  const std::string full = testing::repeated(testing::kTexasLine, kDrawLimit);
  const Case cases[] = {
      {"the most it keeps", full, false, false, -1},
      {"the most, then blanks", full + "\r\n \r\n", false, false, -1},
      {"one number more", full + "7\r\n", true, true, -1},
      {"one draw more and a bad token after it", full + testing::kTexasLine + "x\r\n", true, true, -1},
      {"a bad token past the limit", full + "x 1 2\r\n", true, false, kDrawLimit * 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryText text = scanHistory(c.bytes, Game::Texas);
    EXPECT_EQ(text.pastLimit, c.pastLimit);
    EXPECT_LE(text.tokens.size(), static_cast<std::size_t>(kDrawLimit) * 6 + 1) << "nothing read past it";
    const HistoryDraws records = historyDraws(text, Game::Texas);
    EXPECT_EQ(records.tooMany, c.tooMany);
    EXPECT_EQ(records.badToken, c.badToken);
    EXPECT_EQ(records.draws.size(), static_cast<std::size_t>(kDrawLimit));
  }
}

TEST(HistoryReader, TheDrawsReadWithoutTokensAreTheDrawsOfTheTokens) {
  struct Case {
    const char* name;
    std::string bytes;
    Game game;
  };
  const std::string full = testing::repeated(testing::kTexasLine, kDrawLimit);
  const std::string longBad = std::string(40, '9') + "x";
  const Case cases[] = {
      {"empty", "", Game::Texas},
      {"whole draws", "1 2 3 4 5 6\r\n7 8 9 10 11 12\r\n", Game::Texas},
      {"a short last record", "1 2 3 4 5 6 7\r\n1 2\r\n", Game::Canadian},
      {"no line break at the end", "1 2 3 4 5 6", Game::Texas},
      {"a mark, CR alone and LF alone",
       "\xEF\xBB\xBF"
       "1 2\r3\n4 5 6\r\n",
       Game::Texas},
      {"the end character", "1 2 3 4 5 6\r\n7\x1a 8 9 10 11 12\r\n", Game::Texas},
      {"a bad token", "1 2 3 4 5 6\r\n1 2 3\r\n  4 " + longBad + " 6\r\n1 2 3 4 5 6\r\n", Game::Texas},
      {"values wrapped and signed", "$FFFF -3 +4 70000 5 6\r\n", Game::Texas},
      {"the most it keeps", full, Game::Texas},
      {"one draw more", full + testing::kTexasLine, Game::Texas},
      {"a bad token past the limit", full + "x 1 2\r\n", Game::Texas},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryDraws expected = historyDraws(scanHistory(c.bytes, c.game), c.game);
    for (const std::vector<std::size_t>& sizes : {std::vector<std::size_t>{1}, {2, 5}, {65536}}) {
      PieceBytes pieces(c.bytes, sizes);
      const HistoryDraws draws = readHistoryDraws(pieces, c.game, c.bytes.size());
      EXPECT_EQ(draws.width, expected.width);
      EXPECT_EQ(draws.draws, expected.draws);
      EXPECT_EQ(draws.shortValues, expected.shortValues);
      EXPECT_EQ(draws.badToken, expected.badToken);
      EXPECT_EQ(draws.tooMany, expected.tooMany);
      EXPECT_EQ(draws.stop.text, expected.stop.text);
      EXPECT_EQ(draws.stop.line, expected.stop.line);
      EXPECT_EQ(draws.stop.column, expected.stop.column);
    }
  }
}

TEST(HistoryReader, TheTokenThatEndsTheDrawsIsKeptWithItsPlace) {
  const HistoryDraws bad = readHistoryDraws("1 2 3 4 5 6\r\n1 2 3 4\r\n five 6\r\n", Game::Texas);
  EXPECT_EQ(bad.badToken, 10);
  EXPECT_EQ(bad.stop.text, "five");
  EXPECT_EQ(bad.stop.line, 3);
  EXPECT_EQ(bad.stop.column, 2);
  EXPECT_EQ(bad.draws.size(), 1u);

  const HistoryDraws past =
      readHistoryDraws(testing::repeated(testing::kTexasLine, kDrawLimit) + "\r\n  7 x\r\n", Game::Texas);
  EXPECT_TRUE(past.tooMany);
  EXPECT_EQ(past.badToken, -1) << "a bad token after the one past the limit is never reached";
  EXPECT_EQ(past.stop.text, "7");
  EXPECT_EQ(past.stop.line, kDrawLimit + 2);
  EXPECT_EQ(past.stop.column, 3);
}

}  // namespace
}  // namespace lp
