// The secret formula and the pattern check, driven through a real terminal.

#include <string>
#include <vector>

#include "../support/pattern_report.h"
#include "game_steps.h"
#include "terminal_session.h"

namespace e2e {
namespace {

class PickerSession : public ::testing::Test {
 protected:
  // Starts on a fixed seed with one history file and opens that game's menu.
  ::testing::AssertionResult openGame(const std::string& file, const std::string& history,
                                      const std::string& selectKey, const std::string& seed) {
    s.putFile(file, history);
    if (auto shown =
            startToSelection(s, {"--seed", seed, "--printer", (s.directory() / "printer.out").string()});
        !shown)
      return shown;
    return e2e::openGame(s, selectKey);
  }

  void exitAndQuit() {
    ASSERT_TRUE(exitToSelection(s));
    EXPECT_TRUE(quit(s));
  }

  TerminalSession s;
};

const std::string kCanadianHistory =
    "  22    30    39    15    44     5    41  \r\n"
    "   3    11    19    27    35    43     7  \r\n";

TEST_F(PickerSession, AMatch5SearchShowsItsProgressAndEndsOnARandomPick) {
  ASSERT_TRUE(openGame("CanLot.dat", kCanadianHistory, "1", "10"));
  s.sendKeys("5");
  ASSERT_TRUE(s.waitFor("              CHOICE -"));
  EXPECT_EQ(s.trimmedLine(10), "              1 - Match 5 & generate 6 \"2 minutes maximum\"");
  EXPECT_EQ(s.trimmedLine(11), "              2 - Match 6 & generate 6 \"Up to 2 hours\"");
  const std::size_t mark = s.mark();
  s.sendKeys("x1");
  // From seed 10 the search meets five of 3 11 19 27 35 43 at attempt 81550, after two progress
  // lines; the pick drawn next is 1 18 31 38 39 45.
  ASSERT_TRUE(s.waitFor("Press M to Return To Menu"));
  const auto progressShown = [&](const std::string& count) {
    return s.shownSince(mark, [&](const TerminalSession& t) {
      const std::string text = t.screenText();
      const auto at = text.find(count);
      return at != std::string::npos && text.rfind("Failed to match - ", at) != std::string::npos;
    });
  };
  EXPECT_TRUE(progressShown("3.2767000000E+04"));
  EXPECT_TRUE(progressShown("6.5533000000E+04"));
  EXPECT_FALSE(progressShown("9.8299000000E+04"));
  EXPECT_EQ(s.trimmedLine(1), "                                CANADIAN LOTTERY");
  EXPECT_EQ(s.trimmedLine(7), "                    The six numbers are - 1  18  31  38  39  45");
  s.sendKeys("m");
  ASSERT_TRUE(s.waitFor(kMenuPrompt));
  exitAndQuit();
}

const std::string kPowerBallHistory =
    "   3    14    15    26    35    14  \r\n"
    "   6     7     8     9    10    11  \r\n"
    "  14    15    20    21    22    23  \r\n";

TEST_F(PickerSession, ThePatternCheckShowsTheMostAlikeDrawAndTheNext) {
  ASSERT_TRUE(openGame("PBALL.dat", kPowerBallHistory, "2", "1"));
  s.sendKeys("6");
  // The cursor comes to rest after the prompt, in the same write as its text, which the
  // terminal may receive in two parts: the screen is whole once the cursor is there.
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) {
    return t.screenText().find("PRESS ANY KEY TO RETURN TO MENU") != std::string::npos &&
           t.cursor() == Position{19, 1};
  }));
  const std::vector<std::string>& report = lp::testing::kPowerBallPatternReport;
  for (std::size_t i = 0; i < report.size(); ++i)
    EXPECT_EQ(s.trimmedLine(static_cast<int>(i) + 1),
              report[i].substr(0, report[i].find_last_not_of(' ') + 1))
        << "row " << i + 1;
  s.sendKeys("q");
  ASSERT_TRUE(s.waitFor(kMenuPrompt));
  exitAndQuit();
}

}  // namespace
}  // namespace e2e
