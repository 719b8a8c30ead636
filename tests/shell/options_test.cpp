/*
 * Passes command lines to parseOptions() and compares the values or the exact error text that come
 * back. A small helper puts the program name in front, so the cases list arguments only. The last
 * test measures the width of the help text instead.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace lp {
namespace {

ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "lottopick");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, BindTheSeedAndThePrinter) {
  const ParsedOptions parsed = parse({"--seed", "4294967295", "--printer=out.prn"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.seed, 4294967295u);
  EXPECT_EQ(parsed.options.printerPath, "out.prn");
  // Zero is a real seed, distinct from the unset one checked below.
  EXPECT_EQ(parse({"--seed=0"}).options.seed, 0u);
  EXPECT_EQ(parse({"--printer", "|lpr -l"}).options.printerPath, "|lpr -l");
  EXPECT_FALSE(parse({}).options.seed.has_value());
}

TEST(Options, BadCommandLinesGiveOneLine) {
  // 4294967296 is one past the largest 32-bit unsigned value, so it must be refused rather than
  // wrap to 0. An absent value and an empty one after = have their own rows.
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--seed", "4294967296"}, "invalid seed '4294967296': expected a whole number from 0 to 4294967295"},
      {{"--seed", "-1"}, "invalid seed '-1': expected a whole number from 0 to 4294967295"},
      {{"--seed", "12x"}, "invalid seed '12x': expected a whole number from 0 to 4294967295"},
      {{"--seed"}, "option '--seed' requires a value"},
      {{"--printer="}, "option '--printer' requires a path"},
      {{"--printer", "|"}, "option '--printer' requires a command after '|'"},
      {{"--colour"}, "unrecognized option '--colour'"},
      {{"extra"}, "unknown command 'extra'"},
      {{"-C"}, "option '-C' requires a value"},
      {{"--directory="}, "option '--directory' requires a directory"},
      {{"--help=yes"}, "option '--help' takes no value"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(parse(args).error, error);
}

// The program's --help, its list of commands included, fits an 80-column terminal.
TEST(Options, TheHelpFitsEightyColumns) {
  std::istringstream lines(usageText());
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    EXPECT_LE(line.size(), 79u) << "help line " << lineNumber << ": " << line;
  }
  // Without this an empty help text would pass, since the loop would check nothing.
  EXPECT_GT(lineNumber, 10);
}
}  // namespace
}  // namespace lp
