#pragma once
// `lottopick stats GAME [--last N] [--test] [--json]`: how often and how lately each number came
// up, or whether they came up equally often.

#include "tools/command_row.h"

namespace lp::tools {

int runStats(const CommandCall& call, ToolStreams io);

extern const Subcommand kStatsCommand;

}  // namespace lp::tools
