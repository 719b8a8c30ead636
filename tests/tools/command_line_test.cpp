#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace lp::tools {
namespace {

std::string refuseEmpty(std::string_view given, std::string_view value) {
  return value.empty() ? "option '" + std::string(given) + "' needs something" : std::string();
}

// A program's line: options, then a command and its own words.
constexpr std::array<OptionRow, 4> kProgram{{
    {.name = "--directory", .value = "DIR", .help = "run in DIR", .shortName = "-C", .check = refuseEmpty},
    {.name = "--seed", .value = "N", .help = "start from N\nso that a run can be repeated"},
    kHelpOption,
    {.name = "--version", .help = "show the version and exit"},
}};

TEST(CommandLine, TheFirstWordEndsTheProgramsOptions) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> words;
    std::string directory;  // the value read for --directory, "-" when none
    std::string given;      // how it was written
  };
  const Case cases[] = {
      {{"-C", "d", "check", "--seed", "x"}, {"check", "--seed", "x"}, "d", "-C"},
      {{"-Cd", "check"}, {"check"}, "d", "-C"},
      {{"-C=d"}, {}, "=d", "-C"},
      {{"--directory=d", "export", "--", "-"}, {"export", "--", "-"}, "d", "--directory"},
      {{"--directory", "a", "--directory", "b"}, {}, "b", "--directory"},
      {{"--seed", "-1", "stats"}, {"stats"}, "-", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const ParsedArguments parsed = parseArguments(c.args, kProgram, WordRule::FirstWordEnds);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.words, c.words);
    EXPECT_EQ(parsed.value("--directory").value_or("-"), c.directory);
    if (!c.given.empty()) {
      EXPECT_EQ(parsed.options.back().given, c.given);
    }
  }
  EXPECT_EQ(parseArguments(std::vector<std::string>{"--seed", "-1"}, kProgram).value("--seed"), "-1")
      << "a value may start with a dash";
}

TEST(CommandLine, ErrorsComeInTheOrderOfTheLine) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--directory="}, "option '--directory' needs something"},
      {{"-C", ""}, "option '-C' needs something"},
      {{"-C"}, "option '-C' requires a value"},
      {{"--version=yes"}, "option '--version' takes no value"},
      // The check of a value comes before anything later on the line.
      {{"--directory=", "--colour"}, "option '--directory' needs something"},
      {{"--colour", "--directory="}, "unrecognized option '--colour'"},
      {{"--", "check"}, "unrecognized option '--'"},
      {{"-"}, "unrecognized option '-'"},
      {{"-x=1"}, "unrecognized option '-x=1'"},
      {{"--seed=1", "--x=1"}, "unrecognized option '--x'"},
  };
  for (const auto& [args, error] : cases) {
    const ParsedArguments parsed = parseArguments(args, kProgram, WordRule::FirstWordEnds);
    EXPECT_EQ(parsed.error, error) << args.front();
  }
  const ParsedArguments stopped =
      parseArguments(std::vector<std::string>{"--seed=1", "--x"}, kProgram, WordRule::FirstWordEnds);
  ASSERT_EQ(stopped.options.size(), 1u) << "the options before the error are kept";
  EXPECT_EQ(stopped.options.front().name, "--seed");
}

TEST(CommandLine, TheHelpTableAndTheUsageComeFromTheRows) {
  EXPECT_EQ(optionLabel(kProgram[0]), "-C DIR, --directory DIR");
  EXPECT_EQ(optionLabel(kProgram[1]), "--seed N");
  // Labels share a column three past the longest that fits; a longer one stands alone.
  EXPECT_EQ(optionTable(kProgram),
            "  -C DIR, --directory DIR\n"
            "              run in DIR\n"
            "  --seed N    start from N\n"
            "              so that a run can be repeated\n"
            "  --help      show this help and exit\n"
            "  --version   show the version and exit\n");
  const std::array<OptionRow, 5> many{{{.name = "--newest-first"},
                                       {.name = "--replace"},
                                       {.name = "--skip-bad"},
                                       {.name = "--dry-run"},
                                       {.name = "--json"}}};
  EXPECT_EQ(usageLine("import", "GAME FILE...", many),
            "Usage: lottopick import GAME FILE... [--newest-first] [--replace] [--skip-bad]\n"
            "                        [--dry-run] [--json]\n");
  EXPECT_EQ(usageLine("stats", "GAME", std::span(kProgram).subspan(1, 1)),
            "Usage: lottopick stats GAME [--seed N]\n");
}

TEST(CommandLine, ShownTextLetsNoControlByteThrough) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"results.csv", "results.csv"},
      {"\x1b[2J", "\\x1B[2J"},
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
      {"a\tb\nc\x7f", "a\\x09b\\x0Ac\\x7F"},
      {"\x9b"
       "2J",
       "\\x9B2J"},
      {"caf\xc3\xa9 \xff", "caf\\xC3\\xA9 \\xFF"},
      // A backslash doubled: no name can pass for an escape.
      {"C:\\dir", "C:\\\\dir"},
      {"\\x1B", "\\\\x1B"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(shownText(text), shown) << shown;
}

}  // namespace
}  // namespace lp::tools
