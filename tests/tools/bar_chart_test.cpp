#include "tools/bar_chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lp::tools {
namespace {

struct LocaleCase {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  Charset expected;
};

TEST(BarChart, TheLocaleNamesTheCharacterSet) {
  const LocaleCase cases[] = {
      {"", "", "en_US.UTF-8", Charset::Utf8},
      {"", "", "C.utf8", Charset::Utf8},
      {"", "", "de_DE.utf-8@euro", Charset::Utf8},
      {"", "", "en_US.ISO-8859-1", Charset::Ascii},
      {"", "", "C", Charset::Ascii},
      {"", "", "", Charset::Ascii},
      {"C", "", "en_US.UTF-8", Charset::Ascii},      // LC_ALL wins
      {"", "POSIX", "en_US.UTF-8", Charset::Ascii},  // then LC_CTYPE
      {"", "en_GB.UTF-8", "C", Charset::Utf8},
      {"fr_FR.UTF-8", "C", "C", Charset::Utf8},
      {"", "", "utf8", Charset::Ascii},  // no codeset after a dot
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcCtype + "|" + c.lang);
    EXPECT_EQ(charsetFor(c.lcAll, c.lcCtype, c.lang), c.expected);
  }
}

struct ColourCase {
  bool terminal;
  const char* noColor;
  const char* term;
  bool expected;
};

TEST(BarChart, ColourOnlyOnATerminalWithoutNoColor) {
  const ColourCase cases[] = {
      {true, nullptr, "xterm-256color", true},
      {false, nullptr, "xterm-256color", false},
      {true, "", "xterm", true},
      {true, "1", "xterm", false},
      {true, nullptr, "dumb", false},
      {true, nullptr, nullptr, false},
      {true, nullptr, "", false},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(colourWanted(c.terminal, c.noColor, c.term), c.expected);
  }
}

TEST(BarChart, ReportsTakeAtMost79ColumnsAndNoMoreThanANarrowTerminalHas) {
  const std::pair<std::optional<int>, int> cases[] = {
      {std::nullopt, 79}, {80, 79}, {200, 79}, {60, 59}, {30, 29}, {1, 79}, {0, 79},
  };
  for (const auto& [columns, width] : cases) EXPECT_EQ(reportWidth(columns), width) << columns.value_or(-1);
}

// The widest figures a history can give: 50 numbers, a count of 32766 in 32766 draws.
std::vector<ChartBar> widestBars() {
  std::vector<ChartBar> bars;
  for (int n = 1; n <= 50; ++n) bars.push_back({n, n == 50 ? 32766 : n * 600});
  bars[0].value = 0;
  return bars;
}

struct CharsetCase {
  Charset charset;
  int unitsPerCell;
};
constexpr CharsetCase kCharsets[] = {{Charset::Ascii, 1}, {Charset::Utf8, 8}};

// Units of a bar: '#' counts one, a full block eight, a partial block its eighths.
int units(const std::string& bar) {
  static const std::vector<std::string> kPartials{"▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};
  int n = 0;
  for (std::size_t at = 0; at < bar.size();) {
    if (bar[at] == '#') {
      ++n;
      ++at;
      continue;
    }
    std::size_t i = 0;
    while (i < kPartials.size() && bar.compare(at, kPartials[i].size(), kPartials[i]) != 0) ++i;
    if (i == kPartials.size()) {
      ADD_FAILURE() << "not a bar character at " << at << " of " << bar;
      return -1;
    }
    n += static_cast<int>(i) + 1;
    at += kPartials[i].size();
  }
  return n;
}

TEST(BarChart, TheWidestFiguresFitTheWidthInBothCharacterSets) {
  const std::vector<ChartBar> bars = widestBars();
  for (const CharsetCase c : kCharsets) {
    SCOPED_TRACE(c.unitsPerCell);
    const std::vector<ChartLine> lines = chartLines(bars, 32766, 79, c.charset);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[49].figures, "50 32766 100.0% ");
    EXPECT_EQ(lines[0].figures, " 1     0   0.0% ");
    EXPECT_EQ(lines[8].figures, " 9  5400  16.5% ");
    for (const ChartLine& line : lines) {
      EXPECT_EQ(line.figures.size(), lines[49].figures.size()) << "figures line up";
      EXPECT_LE(textColumns(line.figures + line.bar), 79u) << line.figures;
    }
    EXPECT_EQ(textColumns(lines[49].figures + lines[49].bar), 79u) << "the longest bar fills the line";
    EXPECT_EQ(units(lines[49].bar), 63 * c.unitsPerCell);
    EXPECT_EQ(lines[0].bar, "") << "a count of 0 has no bar";
  }
}

TEST(BarChart, BarsAreInProportionToTheEighth) {
  // 63 cells for the bar; a half of the largest is 31.5 cells, a 1 in 32766 is not empty.
  const std::vector<ChartBar> bars{{10, 32766}, {11, 16383}, {12, 1}, {13, 8191}};
  const std::vector<ChartLine> utf8 = chartLines(bars, 32766, 79, Charset::Utf8);
  EXPECT_EQ(units(utf8[1].bar), 252);
  EXPECT_EQ(utf8[1].bar.substr(utf8[1].bar.size() - 3), "▌");
  EXPECT_EQ(units(utf8[2].bar), 1);
  EXPECT_EQ(utf8[2].bar, "▏");
  EXPECT_EQ(units(utf8[3].bar), 126);  // 125.99...
  const std::vector<ChartLine> ascii = chartLines(bars, 32766, 79, Charset::Ascii);
  EXPECT_EQ(ascii[1].bar, std::string(32, '#'));  // 31.5 rounds up
  EXPECT_EQ(ascii[2].bar, "#");
  EXPECT_EQ(ascii[3].bar, std::string(16, '#'));
}

TEST(BarChart, ABarWiderThanAScreenIsWholeCellsAndItsEighth) {
  // 300 columns leave 289 cells: the largest fills them, its half is 144.5 cells.
  const std::vector<ChartBar> bars{{1, 2}, {2, 1}};
  const std::vector<ChartLine> lines = chartLines(bars, 2, 300, Charset::Utf8);
  EXPECT_EQ(units(lines[0].bar), 289 * 8);
  EXPECT_EQ(lines[0].bar.size(), 289 * std::string("█").size());
  EXPECT_EQ(units(lines[1].bar), 1156);
  EXPECT_EQ(lines[1].bar.substr(lines[1].bar.size() - 3), "▌");
}

TEST(BarChart, NarrowFiguresLeaveMoreRoomForTheBar) {
  const std::vector<ChartBar> bars{{1, 3}, {2, 6}};
  const std::vector<ChartLine> lines = chartLines(bars, 6, 40, Charset::Ascii);
  EXPECT_EQ(lines[0].figures, "1 3  50.0% ");
  EXPECT_EQ(lines[1].figures + lines[1].bar, "2 6 100.0% " + std::string(29, '#'));
  EXPECT_EQ(lines[0].bar, std::string(15, '#'));  // 14.5 rounds up
}

// Each share reads as printf's "%.1f" writes it, the halves that fall either way included.
TEST(BarChart, SharesAreWrittenAsPrintfWritesThem) {
  for (const int total : {1, 7, 8, 16, 40, 80, 400, 1999, 2000, 4256, 32766}) {
    std::vector<ChartBar> bars;
    for (int value = 0; value <= total; value += 1 + total / 500) bars.push_back({1, value});
    const std::vector<ChartLine> lines = chartLines(bars, total, 79, Charset::Ascii);
    for (std::size_t i = 0; i < bars.size(); ++i) {
      char share[32];
      std::snprintf(share, sizeof share, "%5.1f%% ", 100.0 * bars[i].value / total);
      ASSERT_TRUE(lines[i].figures.ends_with(share))
          << bars[i].value << " of " << total << ": " << lines[i].figures;
    }
  }
}

TEST(BarChart, NoDrawsGiveNoBarsAndNoShares) {
  const std::vector<ChartBar> bars{{1, 0}, {2, 0}};
  for (const ChartLine& line : chartLines(bars, 0, 79, Charset::Utf8)) {
    EXPECT_EQ(line.bar, "");
    EXPECT_NE(line.figures.find("0.0%"), std::string::npos);
  }
}

TEST(BarChart, ColumnsCountCharactersNotBytes) {
  EXPECT_EQ(textColumns("ab"), 2u);
  EXPECT_EQ(textColumns("█▏"), 2u);
  EXPECT_EQ(textColumns(""), 0u);
}

}  // namespace
}  // namespace lp::tools
