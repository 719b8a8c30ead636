#pragma once
// A horizontal bar chart as lines of text: one bar per number, with the number, its count
// and the count's share beside it; the longest bar fills what the width leaves.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lp::tools {

enum class Charset : std::uint8_t { Ascii, Utf8 };

// The character set of the locale the environment names: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty decides; UTF-8 when its codeset is UTF-8 (any spelling).
Charset charsetFor(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);
Charset charsetFromEnvironment();

// Colour only on a terminal, and never with NO_COLOR set (and not empty) or a dumb terminal.
bool colourWanted(bool isTerminal, const char* noColor, const char* term);

// Columns a report may take: 79 of an 80-column terminal (the last stays free, so that no
// terminal wraps early); a narrower terminal, when standard output is one, one less than it has.
int reportWidth(std::optional<int> terminalColumns);

struct ChartBar {
  int label = 0;
  int value = 0;
};

// One line of the chart: the figures, then the bar (kept apart so that it can be coloured).
struct ChartLine {
  std::string figures;
  std::string bar;
};

// `total` is what the shares are of (the draws); a bar that is not 0 is never empty.
std::vector<ChartLine> chartLines(std::span<const ChartBar> bars, int total, int width, Charset charset);

// Columns a line of UTF-8 text takes (one per character).
std::size_t textColumns(std::string_view text);

}  // namespace lp::tools
