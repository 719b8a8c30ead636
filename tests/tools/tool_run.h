#pragma once
// Runs a command-line tool with its output and messages caught.

#include <sstream>
#include <string>
#include <vector>

#include "tools/subcommands.h"

namespace lp::tools::testing {

struct ToolOutcome {
  int code;
  std::string out;
  std::string err;
};

inline ToolOutcome runTool(ToolRun tool, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = tool(args, {out, err});
  return {code, out.str(), err.str()};
}

}  // namespace lp::tools::testing
