#pragma once
// The commands beside the interactive program, `lottopick NAME ARG...`: the list of the rows
// each command's file defines (tools/command_row.h), in the order of `lottopick --help`.

#include <span>
#include <string>
#include <string_view>

#include "tools/command_row.h"

namespace lp::tools {

std::span<const Subcommand* const> subcommands();
const Subcommand* findSubcommand(std::string_view name);

// Lines of "  NAME  summary", aligned, for the program's --help.
std::string subcommandListing();

}  // namespace lp::tools
