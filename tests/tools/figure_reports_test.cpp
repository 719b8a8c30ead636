#include "tools/figure_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "history/draw_files.h"

namespace lp::tools {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The longest history there can be, with the same draw every time: counts of 32766.
std::vector<DrawNumbers> widestHistory() {
  return std::vector<DrawNumbers>(kDrawLimit, {1, 2, 3, 4, 5, 6, 7});
}

TEST(FigureReports, TheWidestFiguresFitInBothCharacterSets) {
  const std::vector<DrawNumbers> draws = widestHistory();
  const DrawStats stats = computeDrawStats(profileOf(Game::Canadian), draws);
  for (const Charset charset : {Charset::Ascii, Charset::Utf8}) {
    SCOPED_TRACE(charset == Charset::Utf8 ? "utf-8" : "ascii");
    const std::vector<std::string> lines =
        linesOf(statsText(Game::Canadian, stats, 32766, {charset, false, 79}));
    for (const std::string& line : lines) EXPECT_LE(textColumns(line), 79u) << line;
    const auto chart = std::find(lines.begin(), lines.end(), "Draws each main number came up in");
    ASSERT_LT(chart + 49, lines.end());
    EXPECT_EQ(textColumns(chart[1]), 79u) << "a full bar fills the line";
    EXPECT_EQ(chart[1].rfind(" 1 32766 100.0% ", 0), 0u) << chart[1];
    EXPECT_EQ(chart[7], " 7     0   0.0% ") << "7 is the bonus, no main number";
    const auto bonus = std::find(lines.begin(), lines.end(), "Draws each bonus number came up in");
    ASSERT_LT(bonus + 49, lines.end());
    EXPECT_EQ(bonus[7].rfind(" 7 32766 100.0% ", 0), 0u) << bonus[7];
    const auto odd =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("odd "); });
    ASSERT_NE(odd, lines.end());
    EXPECT_EQ(*odd, "odd                       0      0      0  32766      0      0      0");
    EXPECT_EQ(odd[1], "low (1 to 24)             0      0      0      0      0      0  32766");
  }
}

TEST(FigureReports, NeverDrawnNumbersLeadTheLongestAway) {
  const std::vector<DrawNumbers> draws{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}};
  const DrawStats stats = computeDrawStats(profileOf(Game::Texas), draws);
  const std::vector<std::string> lines = linesOf(statsText(Game::Texas, stats, 5, {}));
  EXPECT_EQ(lines[0], "TEXAS LOTTERY: the latest 2 draws of 5");
  const auto table = std::find(lines.begin(), lines.end(), "Longest away");
  ASSERT_LT(table + 11, lines.end());
  EXPECT_EQ(table[1], "number  last seen  longest gap  count");
  EXPECT_EQ(table[2], "     8      never            2      0");
  EXPECT_EQ(table[10], "    16      never            2      0");
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Draws each bonus number came up in"), lines.end());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "Sum of the main numbers: least 21, greatest 22, mean 21.50"),
      lines.end());
}

TEST(FigureReports, ColourWrapsBarsHeadingsAndMatchesOnly) {
  const std::vector<DrawNumbers> draws{{1, 2, 3, 4, 5, 6}};
  const DrawStats stats = computeDrawStats(profileOf(Game::Texas), draws);
  const std::string coloured = statsText(Game::Texas, stats, 1, {Charset::Ascii, true, 79});
  const std::string plain = statsText(Game::Texas, stats, 1, {Charset::Ascii, false, 79});
  EXPECT_NE(coloured.find(" 1 1 100.0% \x1b[36m#"), std::string::npos);
  EXPECT_NE(coloured.find("\x1b[1mCommonest pairs\x1b[0m\n"), std::string::npos);
  EXPECT_EQ(coloured.find("\x1b[36m\x1b[0m"), std::string::npos) << "an empty bar is not painted";
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  const Ticket ticket{{1, 2, 40, 41, 42, 43}, std::nullopt};
  const std::string matched = ticketText(Game::Texas, ticket, matchTicket(Game::Texas, ticket, draws), draws,
                                         {Charset::Ascii, true, 79});
  EXPECT_NE(matched.find("     1 \x1b[1;32m[ 1]\x1b[0m\x1b[1;32m[ 2]\x1b[0m  3   4   5   6\n"),
            std::string::npos)
      << matched;
}

}  // namespace
}  // namespace lp::tools
