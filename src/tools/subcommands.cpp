#include "tools/subcommands.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/check_tool.h"
#include "tools/export_tool.h"
#include "tools/import_tool.h"
#include "tools/odds_tool.h"
#include "tools/stats_tool.h"
#include "tools/ticket_tool.h"
#include "tools/update_tool.h"

namespace lp::tools {

namespace {
// In the order of `lottopick --help`.
constexpr std::array<const Subcommand*, 7> kSubcommands{
    &kCheckCommand,  &kImportCommand, &kExportCommand, &kStatsCommand,
    &kTicketCommand, &kUpdateCommand, &kOddsCommand,
};
}  // namespace

std::span<const Subcommand* const> subcommands() { return kSubcommands; }

const Subcommand* findSubcommand(std::string_view name) {
  const auto found = std::find_if(kSubcommands.begin(), kSubcommands.end(),
                                  [&](const Subcommand* tool) { return tool->name == name; });
  return found == kSubcommands.end() ? nullptr : *found;
}

std::string subcommandListing() {
  std::size_t width = 0;
  for (const Subcommand* tool : kSubcommands) width = std::max(width, tool->name.size());
  std::string listing;
  for (const Subcommand* tool : kSubcommands) {
    listing += "  " + std::string(tool->name) + std::string(width - tool->name.size() + 3, ' ');
    listing += std::string(tool->summary) + "\n";
  }
  return listing;
}

}  // namespace lp::tools
