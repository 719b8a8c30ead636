#pragma once
// A history file's text as the program's loader reads it: tokens by the loader's number
// rule, each with its line and column, and the records cut from them by count, not by line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/games.h"
#include "tools/tool_support.h"

namespace lp::tools {

struct HistoryToken {
  std::string text;  // as written; the loader looks at its first 32 characters
  std::int16_t value = 0;
  bool bad = false;  // not a number: the loader stops there with code 106
  int line = 1;      // from 1; CR LF, CR and LF each end a line
  int column = 1;    // from 1, in bytes
};

// A byte the loader takes without complaint but that no history should hold.
struct StrayByte {
  unsigned char byte = 0;
  int line = 1;
  int column = 1;
};

struct HistoryText {
  std::vector<HistoryToken> tokens;   // up to the end of the data
  std::vector<StrayByte> strayBytes;  // control bytes other than blanks and line ends
  // Whether the data ends right after the last token, with no line break: the loader then
  // takes the record before the last one as the latest draw.
  bool endsRightAfterLastToken = false;
  bool byteOrderMark = false;  // the loader reads it as part of the first token
  int endMarkLine = 0;         // line of a character 26 with text after it, 0 when none
  int lines = 0;               // lines holding anything
};

// Reads the bytes as the loader does, stopping at the end of the data (a character 26).
HistoryText scanHistory(std::string_view bytes);

// The numbers of one draw, in the order of the record; columns past the record's width are 0.
using DrawNumbers = std::array<int, kColumns>;

struct HistoryDraws {
  int width = 0;                   // numbers per record, from the game's profile
  std::vector<DrawNumbers> draws;  // the complete records, oldest first
  int shortValues = 0;             // numbers of a last record that is not complete
  // The first token that is not a number; the loader stops there. Nothing after it counts.
  int badToken = -1;  // its index in the tokens; -1 when every token is a number
};

// The complete records of a scanned history (up to its first bad token).
HistoryDraws historyDraws(const HistoryText& text, Game game);

// The draws the program itself counts after loading (its drawCount - 1): a complete last
// record that the data ends right after is not one of them.
int loadedDrawCount(const HistoryText& text, Game game);

// A game's history as found in the current folder, read and cut into records.
struct GameHistory {
  std::string path;
  HistoryText text;
  HistoryDraws records;
};

// How reading a game's history ended.
enum class HistoryStatus : std::uint8_t { Read, Missing, Unreadable };

struct HistoryLookup {
  HistoryStatus status = HistoryStatus::Missing;
  GameHistory history;
  std::string reason;  // why it could not be read
};

HistoryLookup readGameHistory(Game game);

// The game's history for a tool that works on its draws. A history that is missing, cannot be
// read or holds a token that is not a number is reported on err under the tool's name, and
// `code` says how the tool ends (kToolUnreadable, kToolProblems); `history` is then empty.
struct ToolHistory {
  std::optional<GameHistory> history;
  int code = kToolSuccess;
};
ToolHistory historyForTool(Game game, std::string_view tool, ToolStreams io);

}  // namespace lp::tools
