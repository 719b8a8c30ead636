#pragma once
// `lottopick export GAME [--format csv|json]`: the history's complete records on standard output.

#include "tools/command_row.h"

namespace lp::tools {

int runExport(const CommandCall& call, ToolStreams io);

extern const Subcommand kExportCommand;

}  // namespace lp::tools
