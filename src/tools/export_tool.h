#pragma once
// `lottopick export GAME [--format csv|json]`: the history's complete records on standard output.

#include <span>
#include <string>

#include "tools/tool_support.h"

namespace lp::tools {

int runExport(std::span<const std::string> args, ToolStreams io);

}  // namespace lp::tools
