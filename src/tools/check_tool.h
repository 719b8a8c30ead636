#pragma once
// `lottopick check [GAME...]`: every problem of the histories, one line each.

#include <span>
#include <string>
#include <vector>

#include "tools/command_row.h"
#include "tools/game_history.h"
#include "tools/tool_messages.h"

namespace lp::tools {

struct HistoryProblem {
  int line = 0;    // from 1
  int column = 0;  // from 1
  std::string what;
};

// The problems of one game's history, in the order of the file.
std::vector<HistoryProblem> historyProblems(const HistoryText& text, Game game);

int runCheck(const CommandCall& call, ToolStreams io);

extern const Subcommand kCheckCommand;

}  // namespace lp::tools
