/*
 * Feeds made-up command lines to parseOptions and compares the option values, error text and
 * command words that come back. Each call of parse builds its own argument list, so no case
 * depends on another. Bad lines before a command must give an exact message, while those after a
 * command's name must leave the error empty. The last test measures the lines of usageText
 * instead.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace lp {
namespace {

// Puts a program name at index 0, where argv holds it, so the cases list only what follows. No
// null pointer ends the array, so the count alone bounds it.
ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "lottopick");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, BindTheSeedAndThePrinter) {
  const ParsedOptions parsed = parse({"--seed", "4294967295", "--printer=out.prn"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.seed, 4294967295u);
  EXPECT_EQ(parsed.options.printerPath, "out.prn");
  EXPECT_EQ(parse({"--seed=0"}).options.seed, 0u);
  EXPECT_EQ(parse({"--printer", "|lpr -l"}).options.printerPath, "|lpr -l");
  // An absent seed must differ from the seed 0 accepted above, hence the optional.
  EXPECT_FALSE(parse({}).options.seed.has_value());
}

TEST(Options, BadCommandLinesGiveOneLine) {
  // The first seed is one past the largest 32-bit value, 4294967295, which the test above accepts.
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

// -C and --games among a command's words are the program's, as before its name; the later of
// two wins. The command keeps every word, and a bad line is left for it to word.
TEST(Options, TheProgramsOptionsAmongACommandsWords) {
  struct Case {
    std::vector<const char*> args;
    std::string directory;
    std::optional<std::string> games;
  };
  // With -C a before the command and -Cb after it, the directory ends as b. Words after -- set
  // nothing, so games stays empty there. In the last two rows the faulty tail leaves the earlier
  // today standing.
  const Case cases[] = {
      {{"odds", "powerball", "--games", "today"}, "", "today"},
      {{"odds", "--games=today", "powerball"}, "", "today"},
      {{"--games", "today", "odds", "powerball", "--games", "classic"}, "", "classic"},
      {{"--games", "today", "odds", "powerball"}, "", "today"},
      {{"-C", "a", "export", "texas", "-Cb"}, "b", std::nullopt},
      {{"export", "texas", "--directory", "c", "--games", "Today"}, "c", "Today"},
      {{"import", "texas", "--", "--games", "today"}, "", std::nullopt},
      {{"--games", "today", "odds", "powerball", "--games", "bad", "--bogus"}, "", "today"},
      {{"--games", "today", "odds", "--games"}, "", "today"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parse(c.args);
    // Labels a failure with the case's last word; back() needs at least one argument.
    const std::string line = c.args.back();
    EXPECT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.options.directory, c.directory) << line;
    EXPECT_EQ(parsed.options.games, c.games) << line;
  }
  // Here --games is read by the program yet stays in commandArgs, in its place.
  const ParsedOptions parsed = parse({"odds", "powerball", "--games", "today", "--json"});
  EXPECT_EQ(parsed.options.command, "odds");
  EXPECT_EQ(parsed.options.commandArgs,
            (std::vector<std::string>{"powerball", "--games", "today", "--json"}));
}

// The program's --help, its list of commands included, fits an 80-column terminal.
TEST(Options, TheHelpFitsEightyColumns) {
  std::istringstream lines(usageText());
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    EXPECT_LE(line.size(), 79u) << "help line " << lineNumber << ": " << line;
  }
  // Empty help would pass the loop unchecked, with lineNumber still 0.
  EXPECT_GT(lineNumber, 10);
}
}  // namespace
}  // namespace lp
