#include "tools/subcommands.h"

#include <algorithm>

#include "tools/check_tool.h"
#include "tools/export_tool.h"
#include "tools/import_tool.h"
#include "tools/stats_tool.h"
#include "tools/update_tool.h"

namespace lp::tools {

namespace {
// One line per tool.
constexpr Subcommand kSubcommands[] = {
    {"check", "report every problem of the histories, with its line and column", runCheck},
    {"import", "add the draws of published result files to a game's history", runImport},
    {"export", "write a game's history to standard output as CSV or JSON", runExport},
    {"stats", "how often and how lately each number came up, as a chart or JSON", runStats},
    {"ticket", "how one ticket would have done in every draw of a history", runTicket},
    {"update", "fetch the lotteries' results files and add the draws the histories lack", runUpdate},
};
}  // namespace

std::span<const Subcommand> subcommands() { return kSubcommands; }

const Subcommand* findSubcommand(std::string_view name) {
  const auto found = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                  [&](const Subcommand& tool) { return tool.name == name; });
  return found == std::end(kSubcommands) ? nullptr : found;
}

std::string subcommandListing() {
  std::size_t width = 0;
  for (const Subcommand& tool : kSubcommands) width = std::max(width, tool.name.size());
  std::string listing;
  for (const Subcommand& tool : kSubcommands) {
    listing += "  " + std::string(tool.name) + std::string(width - tool.name.size() + 3, ' ');
    listing += std::string(tool.summary) + "\n";
  }
  return listing;
}

}  // namespace lp::tools
