#pragma once
// The command line: options that bind the program to its platform.

#include <cstdint>
#include <optional>
#include <string>

namespace lp {

struct Options {
  std::optional<std::uint32_t> seed;
  std::string printerPath;  // empty: "LPT1" in the current directory
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // one line for standard error; empty when the command line is good
};

ParsedOptions parseOptions(int argc, const char* const* argv);

inline constexpr int kUsageExitCode = 64;  // no stop of the running program uses it

std::string usageText();
std::string versionText();

}  // namespace lp
