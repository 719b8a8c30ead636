#pragma once
// `lottopick export GAME [--format csv|json]`: the history's complete records on standard output.

#include "tools/subcommands.h"

namespace lp::tools {

int runExport(const CommandCall& call, ToolStreams io);

}  // namespace lp::tools
