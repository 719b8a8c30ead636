#pragma once
// `lottopick update [GAME...]`: the draws the histories lack, fetched from the lotteries' own
// results files and imported.

#include "tools/command_row.h"

namespace lp::tools {

int runUpdate(const CommandCall& call, ToolStreams io);

extern const Subcommand kUpdateCommand;

}  // namespace lp::tools
