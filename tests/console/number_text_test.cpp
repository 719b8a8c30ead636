#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lp::console {
namespace {

class StringReader final : public CharReader {
 public:
  explicit StringReader(std::string text) : text_(std::move(text)) {}
  int peek() override {
    if (pos_ >= text_.size() || text_[pos_] == 26) return kEndOfData;
    return static_cast<unsigned char>(text_[pos_]);
  }
  void advance() override { ++pos_; }
  std::string rest() const { return text_.substr(pos_); }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

struct TokenCase {
  const char* token;
  bool good;
  int value;
};

TEST(ConvertToken, FollowsTheOneNumberRule) {
  const TokenCase cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+7", true, 7},
      {"-5", true, -5},
      {"$1F", true, 31},
      {"$1f", true, 31},
      {"-$10", true, -16},
      {"65541", true, 5},
      {"32768", true, -32768},
      {"65535", true, -1},
      {"2147483647", true, -1},
      {"$FFFFFFFF", true, -1},
      {"$00000000FFFF", true, -1},
      {"007", true, 7},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"$", false, 0},
      {"12a", false, 0},
      {"abc", false, 0},
      {"1.5", false, 0},
      {"--1", false, 0},
      {"$G", false, 0},
      {"1-", false, 0},
  };
  for (const TokenCase& c : cases) {
    const auto result = convertToken(c.token);
    EXPECT_EQ(result.has_value(), c.good) << c.token;
    if (result && c.good) {
      EXPECT_EQ(*result, c.value) << c.token;
    }
  }
}

// Every short token, numbers and not, reads as the whole rule reads it.
TEST(ConvertToken, ShortTokensReadAsTheWholeRuleReadsThem) {
  const std::string alphabet = "0123456789+-$aF x";
  std::string token;
  for (std::size_t length = 1; length <= 4; ++length) {
    std::vector<std::size_t> at(length, 0);
    for (bool more = true; more;) {
      token.clear();
      for (const std::size_t i : at) token += alphabet[i];
      EXPECT_EQ(convertToken(token), convertAnyToken(token)) << token;
      more = false;
      for (std::size_t i = 0; i < length && !more; ++i) {
        more = ++at[i] < alphabet.size();
        if (!more) at[i] = 0;
      }
    }
  }
}

struct StreamCase {
  const char* text;
  std::vector<int> values;  // read one after another; -1000 marks a bad token
  const char* rest;
};

TEST(ReadNumberFrom, SkipsSeparatorsAndStopsAtTheEndOfData) {
  const StreamCase cases[] = {
      {"  42  ", {42, 0}, ""},
      {"12 34\r\n", {12, 34, 0}, ""},
      {"1\r\n2\n3\t4", {1, 2, 3, 4, 0}, ""},
      {"\x01\x02 9\x1f", {9, 0}, ""},
      {"5\x1a 6", {5, 0, 0}, "\x1a 6"},
      {"", {0, 0}, ""},
      {"7x 8", {-1000, 8}, ""},
      // Only the first 32 characters of a token count; the rest are dropped.
      {"00000000000000000000000000000001999 3", {1, 3}, ""},
      {"000000000000000000000000000000019x", {1}, ""},
      {"1234567890123456789012345678901234567890", {-1000}, ""},
  };
  for (const StreamCase& c : cases) {
    StringReader reader(c.text);
    for (int expected : c.values) {
      const ReadResult result = readNumberFrom(reader);
      if (expected == -1000) {
        EXPECT_TRUE(result.bad) << c.text;
      } else {
        EXPECT_FALSE(result.bad) << c.text;
        EXPECT_EQ(result.value, expected) << c.text;
      }
    }
    EXPECT_EQ(reader.rest(), c.rest) << c.text;
  }
}

TEST(ReadNumberFrom, LeavesTheCharacterThatEndsTheToken) {
  StringReader reader("12\r\nrest");
  EXPECT_EQ(readNumberFrom(reader).value, 12);
  EXPECT_EQ(reader.rest(), "\r\nrest");
}

TEST(ReadNumberFrom, TellsATypedZeroFromTheEndOfTheData) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true}, {" 0 \r\n", true}, {"-0", true}, {"", false}, {" \r\n\t ", false}, {"\x1a 7", false},
  };
  for (const auto& [text, found] : cases) {
    StringReader reader(text);
    const ReadResult result = readNumberFrom(reader);
    EXPECT_EQ(result.value, 0) << text;
    EXPECT_EQ(result.found, found) << text;
  }
}

TEST(SkipLineIn, MovesPastCrAndOneLf) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc\r\nnext", "next"}, {"abc\rnext", "next"},      {"abc\r\n\nnext", "\nnext"},
      {"lf only\nnext", ""},   {"to\x1a end", "\x1a end"}, {"", ""},
  };
  for (const auto& [text, rest] : cases) {
    StringReader reader(text);
    skipLineIn(reader);
    EXPECT_EQ(reader.rest(), rest) << text;
  }
}

TEST(FormatCount, WritesSeventeenCharactersRoundedHalfUp) {
  const std::pair<double, const char*> cases[] = {
      {0, " 0.0000000000E+00"},
      {1, " 1.0000000000E+00"},
      {32767, " 3.2767000000E+04"},
      {65533, " 6.5533000000E+04"},
      {14000000, " 1.4000000000E+07"},
      {99999999999, " 9.9999999999E+10"},
      {100000000005, " 1.0000000001E+11"},
      {999999999995, " 1.0000000000E+12"},
      {-32767, "-3.2767000000E+04"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(formatCount(value), text);
    EXPECT_EQ(formatCount(value).size(), 17u);
  }
}

}  // namespace
}  // namespace lp::console

namespace lp::console {
namespace {

TEST(ParseDecimal, TakesDigitsOnlyTheWholeTextAndStopsAboveTheTop) {
  struct Case {
    const char* text;
    std::uint64_t top;
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {
      {"7", 49, 7},
      {"049", 49, 49},
      {"50", 49, 50},  // above the top: top + 1
      {"99999999999999999999999", 49, 50},
      {"4294967295", 4294967295u, 4294967295u},
      {"4294967296", 4294967295u, 4294967296u},
      {"18446744073709551615", UINT64_MAX, UINT64_MAX},
      {"0", 26, 0},
      {"", 49, std::nullopt},
      {"+7", 49, std::nullopt},
      {"-3", 49, std::nullopt},
      {" 7", 49, std::nullopt},
      {"7 ", 49, std::nullopt},
      {"12a", 49, std::nullopt},
      {"$1F", 49, std::nullopt},
      {"1.5", 49, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDecimal(c.text, c.top), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace lp::console
