#pragma once
// A game's history as the commands find it in the current folder, read by the history's own
// reader in pieces, so that what a command holds is bounded by what the program would load.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/games.h"
#include "history/history_reader.h"
#include "tools/command_line.h"
#include "tools/tool_messages.h"

namespace lp::tools {

// What a command keeps of a history: its draws, or every token with its place besides, for
// a command that judges each one (check, backtest).
enum class HistoryDetail : std::uint8_t { Draws, Tokens };

struct GameHistory {
  std::string path;
  HistoryText text;  // empty unless HistoryDetail::Tokens was asked for
  HistoryDraws records;
};

// How reading a game's history ended.
// Refused: it comes down to another form's history (foreignHistoryOf), and was not opened.
// Unlisted: not there as the game spells it, in a folder that may not be listed to look for
// it in another letter case, so the program cannot tell whether it is there.
enum class HistoryStatus : std::uint8_t { Read, Missing, Unreadable, Refused, Unlisted };

struct HistoryLookup {
  HistoryStatus status = HistoryStatus::Missing;
  GameHistory history;
  std::string reason;  // why it could not be read, or was refused
};

// Missing when no file of the game's name is in the folder (matched ignoring case, as the
// program does); a folder, a pipe or a device of that name is Unreadable, with the reason.
// One that leads to another form's history is Refused before it is opened.
HistoryLookup readGameHistory(Game game, HistoryDetail detail = HistoryDetail::Draws);
// What a reading command says of a Refused history.
std::string refusedText(const HistoryLookup& lookup);

// The game's history for a tool that works on its draws. A history that is missing, cannot be
// read, holds a token that is not a number or more draws than the program keeps, or is
// refused, is reported on err under the tool's name, and `code` says how the tool ends
// (kToolUnreadable, kToolProblems); `history` is then empty.
struct ToolHistory {
  std::optional<GameHistory> history;
  int code = kToolSuccess;
};
ToolHistory historyForTool(Game game, std::string_view tool, ToolStreams io,
                           HistoryDetail detail = HistoryDetail::Draws);

}  // namespace lp::tools
