#pragma once
// `lottopick import GAME FILE...`: the draws of published result files added to a history.

#include <span>
#include <string>
#include <string_view>

#include "tools/tool_support.h"

namespace lp::tools {

int runImport(std::span<const std::string> args, ToolStreams io);

// Puts text in the place of the history at path in one step: a whole new file written and
// synced beside it, then renamed over it, links followed, mode and owner kept (a new
// history gets the mode a plain create gives). Gives an errno value, 0 when it worked.
int rewriteHistory(const std::string& path, std::string_view text);

}  // namespace lp::tools
