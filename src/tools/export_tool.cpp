#include "tools/export_tool.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "tools/history_records.h"

namespace lp::tools {

namespace {
constexpr std::string_view kHelp =
    "Usage: lottopick export GAME [--format csv|json]\n"
    "Write GAME's history (canadian, powerball or texas) to standard output, oldest\n"
    "draw first, numbered from 1: as CSV with a header line (the default), or as a\n"
    "JSON array of objects. The draws are the history's complete records, cut by\n"
    "count as the program reads them; a short last record is left out (lottopick\n"
    "check reports it).\n"
    "\n"
    "  --format csv|json   the form of the output (in any letter case)\n"
    "  --help              show this help and exit\n"
    "\n"
    "Exit status: 0 when the history was written, 1 when it holds a token that is\n"
    "not a number, 2 when it is missing or cannot be read, 64 for a bad command\n"
    "line.\n";

constexpr std::array<ToolOption, 1> kOptions{{{"--format", true}}};

enum class ExportFormat { Csv, Json };
constexpr std::array<std::pair<std::string_view, ExportFormat>, 2> kFormats{
    {{"csv", ExportFormat::Csv}, {"json", ExportFormat::Json}}};

// In any letter case, as the game names are.
std::optional<ExportFormat> parseFormatName(std::string_view text) {
  for (const auto& [name, format] : kFormats)
    if (sameIgnoringCase(text, name)) return format;
  return std::nullopt;
}

void writeCsv(std::ostream& out, const HistoryDraws& records, const std::vector<std::string>& columns) {
  out << "draw";
  for (const std::string& column : columns) out << ',' << column;
  out << '\n';
  int number = 0;
  for (const DrawNumbers& draw : records.draws) {
    out << ++number;
    for (int column = 0; column < records.width; ++column)
      out << ',' << draw[static_cast<std::size_t>(column)];
    out << '\n';
  }
}

void writeJson(std::ostream& out, const HistoryDraws& records, const std::vector<std::string>& columns) {
  JsonWriter json(out);
  json.beginArray();
  long long number = 0;
  for (const DrawNumbers& draw : records.draws) {
    json.breakLine();
    json.beginObject();
    json.key("draw");
    json.number(++number);
    for (std::size_t column = 0; column < columns.size(); ++column) {
      json.key(columns[column]);
      json.number(draw[column]);
    }
    json.endObject();
  }
  if (!records.draws.empty()) out << '\n';
  json.endArray();
  out << '\n';
}
}  // namespace

int runExport(std::span<const std::string> args, ToolStreams io) {
  const ToolArguments parsed = parseToolArguments(args, kOptions);
  if (!parsed.error.empty()) return usageError(io, "export", parsed.error);
  if (parsed.has("--help")) {
    io.out << kHelp;
    return kToolSuccess;
  }
  if (parsed.words.size() != 1)
    return usageError(io, "export", parsed.words.empty() ? "a GAME is needed" : "only one GAME is taken");
  const std::optional<Game> game = parseGameName(parsed.words[0]);
  if (!game)
    return usageError(io, "export", "unknown game '" + parsed.words[0] + "': expected " + gameNameList());
  const std::string format = parsed.value("--format").value_or("csv");
  const std::optional<ExportFormat> form = parseFormatName(format);
  if (!form) return usageError(io, "export", "unknown format '" + format + "': expected csv or json");

  const ToolHistory found = historyForTool(*game, "export", io);
  if (!found.history) return found.code;
  const GameHistory& history = *found.history;
  const std::vector<std::string> columns = drawColumnNames(*game);
  if (*form == ExportFormat::Json) writeJson(io.out, history.records, columns);
  else writeCsv(io.out, history.records, columns);
  return kToolSuccess;
}

}  // namespace lp::tools
