#pragma once
// `lottopick import GAME FILE...`: the draws of published result files added to a history.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command_row.h"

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

// A row dated on a day that is not one of its form's draw days.
struct DateNote {
  std::string file;
  int line = 0;
  int date = 0;
};
// The report's lines on the form's draw days the files give no draw on and on the rows dated
// on other days: the first ten of each, then how many more; each line after prefix.
std::string drawDayNotes(const std::vector<int>& lackedDays, const std::vector<DateNote>& offDays,
                         bool oneFile, std::string_view prefix);

extern const Subcommand kImportCommand;

}  // namespace lp::tools
