#pragma once
// The command-line tools beside the interactive program: `lottopick NAME ARG...`.

#include <span>
#include <string>
#include <string_view>

#include "tools/tool_support.h"

namespace lp::tools {

// Runs with the arguments after the tool's name; gives the exit code. Each takes --help.
using ToolRun = int (*)(std::span<const std::string> args, ToolStreams io);

struct Subcommand {
  std::string_view name;
  std::string_view summary;  // one line for `lottopick --help`
  ToolRun run;
};

std::span<const Subcommand> subcommands();
const Subcommand* findSubcommand(std::string_view name);

// Lines of "  NAME  summary", aligned, for the program's --help.
std::string subcommandListing();

}  // namespace lp::tools
