#pragma once
// `lottopick import GAME FILE...`: the draws of published result files added to a history.

#include <span>
#include <string>
#include <string_view>

#include "tools/tool_support.h"

namespace lp::tools {

int runImport(std::span<const std::string> args, ToolStreams io);

// A results file already read, such as one fetched from a lottery; name is what messages call it.
struct ImportSource {
  std::string name;
  std::string bytes;
};
// The import of sources as `lottopick import ARGS` does it for files: args are the GAME and the
// options; the same report, JSON included, and the same exit status.
int importSources(std::span<const std::string> args, std::span<const ImportSource> sources, ToolStreams io);

// Puts text in the place of the history at path in one step: a whole new file written and
// synced beside it, then renamed over it, links followed, mode and owner kept (a new
// history gets the mode a plain create gives). Gives an errno value, 0 when it worked.
int rewriteHistory(const std::string& path, std::string_view text);

}  // namespace lp::tools
