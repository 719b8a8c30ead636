#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell/options.h"
#include "tools/subcommands.h"

namespace lp {
namespace {

std::string manualPage() {
  std::ifstream in(LOTTOPICK_MANUAL_PAGE);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The options --help lists: each on a line of its own that starts with blanks and a dash.
std::vector<std::string> helpOptions(const std::string& help) {
  std::vector<std::string> options;
  const std::regex option(R"(^ +(-[A-Za-z]|--[a-z][a-z-]*)\b)");
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::smatch found;
    if (std::regex_search(line, found, option)) options.push_back(found[1]);
  }
  return options;
}

// How an option stands in the page's source: every dash escaped.
std::string inRoff(const std::string& option) {
  std::string escaped;
  for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  return escaped;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
  const std::string page = manualPage();
  ASSERT_FALSE(page.empty()) << "no page at " << LOTTOPICK_MANUAL_PAGE;
  const std::vector<std::string> options = helpOptions(usageText());
  ASSERT_GE(options.size(), 4u) << usageText();
  for (const std::string& option : options) {
    // Under an option heading: a .TP followed by the option in bold.
    const std::regex heading("\\.TP\n\\.BI? \"?" +
                             std::regex_replace(inRoff(option), std::regex(R"(\\)"), R"(\\)") + "[ \"\n]");
    EXPECT_TRUE(std::regex_search(page, heading)) << option << " has no heading in the page";
  }
}

TEST(ManualPage, DescribesEveryCommandOfTheHelp) {
  const std::string page = manualPage();
  for (const tools::Subcommand* row : tools::subcommands()) {
    const tools::Subcommand& tool = *row;
    // Under a heading of COMMANDS: a .TP followed by the command's name in bold.
    const std::regex heading("\\.TP\n\\.B[IR]? \"?" + std::string(tool.name) + "[ \"\n]");
    EXPECT_TRUE(std::regex_search(page, heading)) << tool.name << " has no heading in the page";
    // Its heading shows how it is called: with a GAME, or with its own words.
    std::string words = "GAME";
    if (tool.words.noGame) {
      words.clear();
      for (const char c : tool.words.usage) words += std::string(std::strchr("|.[]()*+?", c) ? "\\" : "") + c;
    }
    const std::regex called("\\.TP\n\\.B[IR]? \"?" + std::string(tool.name) + "[ \"][^\n]*" + words);
    EXPECT_TRUE(std::regex_search(page, called)) << tool.name << "'s heading does not show its arguments";
    EXPECT_NE(usageText().find("\n  " + std::string(tool.name) + " "), std::string::npos) << tool.name;
  }
}

TEST(ManualPage, CarriesTheProgramVersion) {
  const std::string page = manualPage();
  const std::regex title(R"re(^\.TH LOTTOPICK 6 [0-9-]+ "lottopick ([^"]+)" "Games"$)re",
                         std::regex::multiline);
  std::smatch found;
  ASSERT_TRUE(std::regex_search(page, found, title)) << page.substr(0, 200);
  EXPECT_EQ(found[1], LOTTOPICK_VERSION);
  EXPECT_EQ(versionText(), "lottopick " + found[1].str() + "\n");
}

TEST(ManualPage, ShowsThePrinterCommand) {
  const std::string page = manualPage();
  EXPECT_NE(page.find(R"(\-\-printer \(aq|lpr \-l\(aq)"), std::string::npos);
  EXPECT_NE(usageText().find("--printer '|COMMAND'"), std::string::npos) << usageText();
}

TEST(ManualPage, NamesTheVariablesThatChangeTheScreen) {
  const std::string page = manualPage();
  const std::size_t section = page.find(".SH ENVIRONMENT\n");
  ASSERT_NE(section, std::string::npos) << "no ENVIRONMENT section";
  const std::string environment = page.substr(section, page.find(".SH ", section + 1) - section);
  for (const char* name : {".B TERM\n", ".B dumb\n", ".BR unknown ,\n", "unset, empty", ".B NO_COLOR\n"}) {
    EXPECT_NE(environment.find(name), std::string::npos) << name << " is not in:\n" << environment;
  }
}

}  // namespace
}  // namespace lp
