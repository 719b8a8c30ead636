#pragma once
// Runs a command-line tool with its output and messages caught.

#include <gtest/gtest.h>

#include <algorithm>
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

// The command whose work this is, run from its command line as main runs it.
inline ToolOutcome runTool(ToolRun tool, const std::vector<std::string>& args) {
  const std::span<const Subcommand* const> rows = subcommands();
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const Subcommand* s) { return s->work == tool; });
  if (row == rows.end()) {
    ADD_FAILURE() << "no command does this work";
    return {-1, "", ""};
  }
  std::ostringstream out, err;
  const int code = (*row)->run(args, {out, err});
  return {code, out.str(), err.str()};
}

}  // namespace lp::tools::testing
