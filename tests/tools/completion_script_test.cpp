// The completion script follows the rows it is written from: a made-up command's options,
// the kinds of their values and its words, completed by bash itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/history_folder.h"
#include "tools/completion_script.h"

namespace lp::tools {
namespace {

using Words = std::vector<std::string>;

constexpr std::array<OptionRow, 2> kProgramRows{{
    {.name = "--set", .value = "SET"},
    {.name = "--directory", .value = "DIR", .shortName = "-C"},
}};
constexpr std::array<OptionRow, 4> kPickOptions{{
    {.name = "--input", .value = "FILE"},
    {.name = "--mode", .value = "fast|slow"},
    {.name = "--count", .value = "N"},
    {.name = "--quiet"},
}};
constexpr Subcommand kPick{.name = "pick",
                           .summary = "",
                           .words = {.usage = "GAME FILE...", .more = true, .needed = "FILE"},
                           .options = kPickOptions,
                           .about = "",
                           .closing = "",
                           .work = nullptr};
constexpr Subcommand kShell{.name = "shell",
                            .summary = "",
                            .words = {.usage = "x|y", .needed = "SHELL", .noGame = true, .choices = "x y"},
                            .options = {},
                            .about = "",
                            .closing = "",
                            .work = nullptr};
constexpr std::array<const Subcommand*, 2> kRows{&kPick, &kShell};

class CompletionScriptTest : public lp::testing::HistoryFolderTest {
 protected:
  void SetUp() override {
    lp::testing::HistoryFolderTest::SetUp();
    putFile(".script", completionScript("bash", kRows, kProgramRows));
    // The program the script asks for the GAME words: it notes what it was asked.
    putFile(".program", "#!/bin/sh\necho \"$*\" > .asked\nprintf 'alpha\\nbeta\\n'\n");
    ASSERT_EQ(std::system("chmod +x .program && mkdir folder"), 0);
    putFile("file1", "");
  }

  // What bash offers for the last of words.
  Words offered(const Words& words) const {
    std::string line = "COMP_WORDS=(./.program";
    for (const std::string& word : words) line += " '" + word + "'";
    line += "); COMP_CWORD=" + std::to_string(words.size()) + "\n";
    putFile(".complete",
            "source ./.script\n" + line + "_lottopick\nprintf '%s\\n' \"${COMPREPLY[@]}\" > .offered\n");
    EXPECT_EQ(std::system("bash --norc --noprofile .complete"), 0) << line;
    Words reply;
    std::istringstream text(readFile(".offered").value_or(""));
    for (std::string word; std::getline(text, word);)
      if (!word.empty()) reply.push_back(word);
    std::sort(reply.begin(), reply.end());
    return reply;
  }
};

TEST_F(CompletionScriptTest, OffersWhatTheRowsHold) {
  const struct {
    Words line;
    Words expected;
  } cases[] = {
      {{""}, {"pick", "shell"}},
      {{"-"}, {"--directory", "--help", "--set", "-C"}},
      {{"pick", "--"}, {"--count", "--directory", "--help", "--input", "--mode", "--quiet", "--set"}},
      {{"pick", "--mode", ""}, {"fast", "slow"}},
      {{"pick", "--count", ""}, {}},
      {{"pick", "--set", ""}, {"classic", "today"}},
      {{"pick", "--input", "f"}, {"file1", "folder"}},
      {{"pick", "-C", "f"}, {"folder"}},
      {{"pick", ""}, {"alpha", "beta"}},
      {{"pick", "--count", "3", ""}, {"alpha", "beta"}},
      {{"pick", "alpha", "f"}, {"file1", "folder"}},
      {{"shell", ""}, {"x", "y"}},
      {{"shell", "x", ""}, {}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& word : c.line) shown += word + " ";
    EXPECT_EQ(offered(c.line), c.expected) << shown;
  }
}

// The GAME words are the program's answer, asked with the program's options of the line.
TEST_F(CompletionScriptTest, AsksTheProgramWithTheLinesProgramOptions) {
  const struct {
    Words line;
    const char* asked;
  } cases[] = {
      {{"pick", ""}, "completion words\n"},
      {{"--set", "today", "pick", ""}, "--set today completion words\n"},
      {{"pick", "--set=today", "-Cfolder", "--quiet", ""}, "--set=today -Cfolder completion words\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(offered(c.line), (Words{"alpha", "beta"}));
    EXPECT_EQ(readFile(".asked"), c.asked);
  }
}

}  // namespace
}  // namespace lp::tools
