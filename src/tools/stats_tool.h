#pragma once
// `lottopick stats GAME [--last N] [--json]` and `lottopick ticket GAME N1 N2 ... [--bonus B] [--json]`.

#include <span>
#include <string>

#include "tools/tool_support.h"

namespace lp::tools {

int runStats(std::span<const std::string> args, ToolStreams io);
int runTicket(std::span<const std::string> args, ToolStreams io);

}  // namespace lp::tools
