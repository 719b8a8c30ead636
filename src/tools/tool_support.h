#pragma once
// What every command-line tool shares: its streams and exit codes, its arguments, the game
// named on the command line, the game's history file, the `file:line:col: what` message
// and a small JSON writer.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/games.h"

namespace lp::tools {

// Results go to out, messages to err.
struct ToolStreams {
  std::ostream& out;
  std::ostream& err;
};

inline constexpr int kToolSuccess = 0;
inline constexpr int kToolProblems = 1;    // problems found, or the tool refused
inline constexpr int kToolUnreadable = 2;  // a file could not be read
inline constexpr int kToolUsage = 64;      // a bad command line

// A tool's command line: --name and --name=VALUE options, then words. "--" ends the options.
struct ToolOption {
  std::string_view name;  // with its dashes: "--format"
  bool takesValue = false;
};

struct ToolArguments {
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> options;  // name, value ("" without one)
  std::string error;                                         // one line; empty when the command line is good

  bool has(std::string_view name) const;
  std::optional<std::string> value(std::string_view name) const;  // the last one given
};

// --help is always known.
ToolArguments parseToolArguments(std::span<const std::string> args, std::span<const ToolOption> known);

// "lottopick NAME: what (try 'lottopick NAME --help')" on err; gives kToolUsage.
int usageError(ToolStreams io, std::string_view tool, std::string_view what);

// Whether text is lowerName in some letter case (ASCII only, as the names are).
bool sameIgnoringCase(std::string_view text, std::string_view lowerName);
// "canadian", "powerball" or "texas" in any letter case.
std::optional<Game> parseGameName(std::string_view text);
std::string_view gameName(Game game);  // the lower-case name above
// "canadian, powerball or texas", for messages.
std::string gameNameList();

// The name of the game's bonus or red ball in tables and data ("bonus", "red_ball"); empty
// when the game has none.
std::string_view extraColumnName(Game game);
// "bonus" or "red ball"; empty for a game without an extra ball.
std::string_view extraBallName(Game game);

// Names of a draw's numbers in exported tables: n1, n2, ... then "bonus" or "red_ball".
std::vector<std::string> drawColumnNames(Game game);

// The game's history in the current folder, matched ignoring case as the program does;
// nothing when no plain file of that name is there.
std::optional<std::string> findHistoryFile(Game game);

// The whole content of a file; nothing, with the system's reason, when it cannot be read.
struct FileContent {
  std::optional<std::string> bytes;
  std::string reason;
};
FileContent readWholeFile(const std::string& path);

// "file:line:col: what", or "file:line: what" when column is 0, or "file: what" when line is 0.
std::string problemText(std::string_view file, int line, int column, std::string_view what);

// A file's token or field in quotes for a message: at most 32 characters, any byte that
// is not printable ASCII as \xHH, so that a damaged file never sends control bytes to
// the terminal.
std::string quotedText(std::string_view text);

// Text as a JSON string, quotes included.
std::string jsonString(std::string_view text);

// Writes one JSON value piece by piece, with commas and nesting kept for the caller.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  void beginArray();
  void endArray();
  void beginObject();
  void endObject();
  void key(std::string_view name);
  void text(std::string_view text);
  void number(long long value);
  void flag(bool value);
  void null();
  void decimal(double value);  // the shortest text that reads back as the same value
  // Starts a new line before the next item, its comma kept on the line before.
  void breakLine();

 private:
  void separate();
  std::ostream& out_;
  std::vector<bool> hasItem_;  // per open array or object: whether an item was written
  bool afterKey_ = false;
  bool separated_ = false;  // the next item's comma is already written
};

}  // namespace lp::tools
