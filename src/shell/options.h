#pragma once
// The command line: options that bind the program to its platform, then an optional
// command's name and its arguments. A bad one ends the program with tools::kToolUsage.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lp {

struct Options {
  std::optional<std::uint32_t> seed;
  std::string printerPath;  // empty: "LPT1" in the current directory
  std::string directory;    // -C DIR: the folder to run in; empty: the current one
  bool help = false;
  bool version = false;
  std::string command;                   // a tool's name; empty: the menus
  std::vector<std::string> commandArgs;  // the words after the tool's name
};

struct ParsedOptions {
  Options options;
  std::string error;  // one line for standard error; empty when the command line is good
};

ParsedOptions parseOptions(int argc, const char* const* argv);

std::string usageText();
std::string versionText();

}  // namespace lp
