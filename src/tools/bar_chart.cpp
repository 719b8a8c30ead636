#include "tools/bar_chart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace lp::tools {

namespace {
// Eighths of a cell, from one to seven; a whole cell is kFullBlock.
constexpr std::array<std::string_view, 8> kEighths{"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
constexpr std::string_view kFullBlock = "█";
// A row of whole cells, made when the program is compiled, for a bar to be cut from.
constexpr std::size_t kRowCells = 80;
constexpr auto kFullBlocks = [] {
  std::array<char, kRowCells * kFullBlock.size()> row{};
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = kFullBlock[i % kFullBlock.size()];
  return row;
}();
constexpr int kShareWidth = 6;  // "100.0%"

int digits(int value) {
  int n = 1;
  for (int v = std::abs(value); v >= 10; v /= 10) ++n;
  return n + (value < 0 ? 1 : 0);
}

std::string padded(std::string_view text, int width) {
  std::string out(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ');
  return out.append(text);
}

// As printf's "%.1f%%" writes it (to_chars with a precision is defined so), for less than
// printf's cost, since a chart writes one for every number.
std::string shareText(int value, int total) {
  std::array<char, 32> text{};
  const double share = total > 0 ? 100.0 * value / total : 0.0;
  char* end = std::to_chars(text.data(), text.data() + text.size(), share, std::chars_format::fixed, 1).ptr;
  *end++ = '%';
  return {text.data(), end};
}

// The bar's length in units (eighths or whole cells) for `cells` cells at most.
long long barUnits(int value, int largest, int cells, int unitsPerCell) {
  if (value <= 0 || largest <= 0) return 0;
  const long long full = static_cast<long long>(cells) * unitsPerCell;
  return std::max(1LL, (value * full + largest / 2) / largest);
}

std::string bar(long long units, Charset charset) {
  if (charset == Charset::Ascii) return std::string(static_cast<std::size_t>(units), '#');
  std::string out;
  auto cells = static_cast<std::size_t>(units / 8);
  out.reserve((cells + 1) * kFullBlock.size());
  for (; cells > 0; cells -= std::min(cells, kRowCells))
    out.append(kFullBlocks.data(), std::min(cells, kRowCells) * kFullBlock.size());
  return out.append(kEighths[static_cast<std::size_t>(units % 8)]);
}

bool namesUtf8(std::string_view locale) {
  std::string lower;
  for (const char c : locale) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t dot = lower.find('.');
  if (dot == std::string::npos) return false;
  std::string codeset = lower.substr(dot + 1, lower.find('@', dot) - dot - 1);
  std::erase(codeset, '-');
  return codeset == "utf8";
}

std::string_view env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : value;
}
}  // namespace

Charset charsetFor(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
  for (const std::string_view locale : {lcAll, lcCtype, lang})
    if (!locale.empty()) return namesUtf8(locale) ? Charset::Utf8 : Charset::Ascii;
  return Charset::Ascii;
}

Charset charsetFromEnvironment() { return charsetFor(env("LC_ALL"), env("LC_CTYPE"), env("LANG")); }

bool colourWanted(bool isTerminal, const char* noColor, const char* term) {
  // NO_COLOR counts when it is set and not empty, as the convention has it.
  if (!isTerminal || (noColor != nullptr && *noColor != '\0')) return false;
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

int reportWidth(std::optional<int> terminalColumns) {
  constexpr int kWidest = 79;
  if (!terminalColumns || *terminalColumns <= 1) return kWidest;
  return std::min(kWidest, *terminalColumns - 1);
}

std::vector<ChartLine> chartLines(std::span<const ChartBar> bars, int total, int width, Charset charset) {
  int labelWidth = 1;
  int valueWidth = 1;
  int largest = 0;
  for (const ChartBar& b : bars) {
    labelWidth = std::max(labelWidth, digits(b.label));
    valueWidth = std::max(valueWidth, digits(b.value));
    largest = std::max(largest, b.value);
  }
  const int figuresWidth = labelWidth + 1 + valueWidth + 1 + kShareWidth + 1;
  const int cells = std::max(1, width - figuresWidth);
  const int unitsPerCell = charset == Charset::Utf8 ? 8 : 1;
  std::vector<ChartLine> lines;
  lines.reserve(bars.size());
  for (const ChartBar& b : bars) {
    ChartLine line;
    line.figures = padded(std::to_string(b.label), labelWidth) + " " +
                   padded(std::to_string(b.value), valueWidth) + " " +
                   padded(shareText(b.value, total), kShareWidth) + " ";
    line.bar = bar(barUnits(b.value, largest, cells, unitsPerCell), charset);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::size_t textColumns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace lp::tools
