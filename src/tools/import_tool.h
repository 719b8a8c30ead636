#pragma once
// `lottopick import GAME FILE...`: the draws of published result files added to a history.

#include <span>
#include <string>
#include <string_view>

#include "tools/subcommands.h"

namespace lp::tools {

int runImport(const CommandCall& call, ToolStreams io);

// A results file already read, such as one fetched from a lottery; name is what messages call it.
struct ImportSource {
  std::string name;
  std::string bytes;
};
// The import of sources into GAME's history as `lottopick import GAME FILE... --json` does it
// for files: the same JSON report and the same exit status.
int importSources(Game game, bool dryRun, std::span<const ImportSource> sources, ToolStreams io);

}  // namespace lp::tools
