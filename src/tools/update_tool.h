#pragma once
// `lottopick update [GAME...]`: the draws the histories lack, fetched from the lotteries' own
// results files and imported.

#include "tools/subcommands.h"

namespace lp::tools {

int runUpdate(const CommandCall& call, ToolStreams io);

}  // namespace lp::tools
