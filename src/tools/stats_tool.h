#pragma once
// `lottopick stats GAME [--last N] [--test] [--json]`: how often and how lately each number came
// up, or whether they came up equally often.

#include "tools/subcommands.h"

namespace lp::tools {

int runStats(const CommandCall& call, ToolStreams io);

}  // namespace lp::tools
