#pragma once
// `lottopick update [GAME...]`: the draws the histories lack, fetched from the lotteries' own
// results files and imported.

#include <span>
#include <string>

#include "tools/tool_support.h"

namespace lp::tools {

int runUpdate(std::span<const std::string> args, ToolStreams io);

}  // namespace lp::tools
