#pragma once
// `lottopick stats GAME [--last N] [--json]`: how often and how lately each number came up.

#include "tools/subcommands.h"

namespace lp::tools {

int runStats(const CommandCall& call, ToolStreams io);

}  // namespace lp::tools
