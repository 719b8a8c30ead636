#pragma once
// What every command-line tool shares: its streams, the game named on the command line, the
// game's history file, the `file:line:col: what` message and a small JSON writer.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/quoted_text.h"
#include "history/games.h"
#include "tools/command_line.h"

namespace lp::tools {

// Results go to out, messages to err.
struct ToolStreams {
  std::ostream& out;
  std::ostream& err;
};

// "lottopick NAME: what (try 'lottopick NAME --help')" on err, what as shownText; gives kToolUsage.
int usageError(ToolStreams io, std::string_view tool, std::string_view what);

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

// For a command's --help: the history file of each game in each set of forms.
std::string historyFilesText();

// "file:line:col: what" with the file as shownText, or "file:line: what" when column is 0, or "file: what"
// when line is 0.
std::string problemText(std::string_view file, int line, int column, std::string_view what);

using console::quotedText;

// Text as a JSON string, quotes included: control characters as \u00hh, and a byte that is
// not part of UTF-8 as the text \xHH, as a message shows it, so that a strict reader takes it.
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
  // The shortest text that reads back as the same double (274895.775, not 274895.77499999997);
  // null for an infinity or a NaN, which JSON cannot hold.
  void decimal(double value);
  // A key and its value in one: text, a whole number, a flag or a decimal, by the value's type.
  template <class Value>
  void field(std::string_view name, const Value& value) {
    key(name);
    if constexpr (std::is_same_v<Value, bool>) flag(value);
    else if constexpr (std::is_integral_v<Value>) number(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<Value>) decimal(value);
    else text(value);
  }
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
