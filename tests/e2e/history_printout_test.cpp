// The history printout of the game selection, driven through a real terminal.

#include <string>

#include "../support/print_menu_screen.h"
#include "other_user.h"
#include "session_steps.h"
#include "support/case_name.h"
#include "terminal_session.h"

namespace e2e {
namespace {

const std::string& kPrintMenu = lp::testing::kPrintMenuScreen;

bool printMenuShown(const TerminalSession& s) {
  // The prompt ends its line: the cursor waits at the start of line 7.
  return s.screenText().starts_with(kPrintMenu + "\n") && s.cursor() == Position{7, 1};
}

bool selectionShown(const TerminalSession& s) {
  return s.trimmedLine(11).starts_with("Which Lottery game do you wish to Play?") &&
         s.cursor() == Position{19, 23};
}

// The screen is blanked before every draw of the menu, so its heading appears once per draw.
int printMenuDraws(const TerminalSession& s) {
  // Static, because the lambda below captures nothing and could not use an ordinary local.
  static const std::string heading = kPrintMenu.substr(0, kPrintMenu.find('\n'));
  return s.timesShown(0, [](const TerminalSession& t) { return t.trimmedLine(1) == heading; });
}

// Put the history files in the session folder first, then call startToPrintMenu(), which starts
// the program there.
class PrintoutTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult startToPrintMenu() {
    s.start({"--printer", (s.directory() / "printer.out").string()});
    // Each failed wait is returned at once, so the caller's ASSERT_TRUE reports the step that was
    // missed.
    if (auto shown = s.waitFor("Press Any Key For Menu"); !shown) return shown;
    s.sendKeys(" ");
    if (auto shown = s.waitFor(selectionShown); !shown) return shown;
    s.sendKeys("4");
    return s.waitFor(printMenuShown);
  }
  // The placeholder keeps a missing file apart from an empty one: comparing with "" passes only if
  // the file exists and nothing was printed.
  std::string printed() const { return s.readFile("printer.out").value_or("<no printer file>"); }

  TerminalSession s;
};

struct GameCase {
  const char* name;
  std::string key;
  std::string printed;
};

// GoogleTest finds this by argument lookup and names the case in its messages instead of dumping
// the bytes of the struct.
void PrintTo(const GameCase& c, std::ostream* out) { *out << c.name; }

class PrintGameTest : public PrintoutTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(PrintGameTest, PrintsTheChosenHistoryAndReturnsToTheSelection) {
  const GameCase& c = GetParam();
  // The draws are unsorted on purpose: 50 5 41 12 34 23 has to come out as 5 12 23 34 41 50.
  s.putFile("Lottery.dat", "50 5 41 12 34 23\r\n1 2 3 4 5 6\r\n");
  // Numbers are read across line ends: the 8 that opens the second line is the seventh number of
  // draw 1, its bonus. The six left over make no whole draw, so one draw is printed.
  s.putFile("CanLot.dat", "5 49 19 33 41 12\r\n8 1 2 3 4 5 6\r\n");
  // The sixth number, 17, is printed apart as the PowerBall; only the five before it are sorted.
  s.putFile("PBALL.dat", "45 3 22 10 1 17\r\n");
  ASSERT_TRUE(startToPrintMenu());
  s.sendKeys(c.key);
  ASSERT_TRUE(s.waitFor(selectionShown));
  EXPECT_EQ(printed(), c.printed);
  s.sendKeys("5");
  ASSERT_TRUE(s.waitFor("Press Any Key For BYE-BYE"));
  s.sendKeys(" ");
  EXPECT_EQ(s.waitExit(), 0);
  // Compared again after the exit, since leaving the program must add nothing to the printer file.
  EXPECT_EQ(printed(), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Games, PrintGameTest,
    ::testing::Values(
        GameCase{"Texas", "1",
                 "Drawing Number 1 -   5  12  23  34  41  50 \r\n"
                 "Drawing Number 2 -   1   2   3   4   5   6 \r\n"},
        GameCase{"Canadian", "2", "Drawing Number 1 -   5  12  19  33  41  49     Bonus Number - 8\r\n"},
        GameCase{"PowerBall", "3", "Drawing Number 1 -   1   3  10  22  45     PowerBall - 17\r\n"}),
    lp::testing::CaseName{});

TEST_F(PrintoutTest, OtherKeysRedrawTheMenuAndNeverLeadBack) {
  s.putFile("Lottery.dat", "50 5 41 12 34 23\r\n");
  ASSERT_TRUE(startToPrintMenu());
  int draws = printMenuDraws(s);
  for (const std::string key : {"x", "4", "\x1b", "0", "\r"}) {
    s.sendKeys(key);
    ++draws;
    // The menu is already on the screen when the key is sent, so printMenuShown alone would be
    // true at once. The higher draw count proves that this key was handled.
    ASSERT_TRUE(s.waitFor([&](const TerminalSession& t) {
      return printMenuDraws(t) >= draws && printMenuShown(t);
    })) << "after key "
        << static_cast<int>(key[0]);
  }
  EXPECT_EQ(printed(), "");
  s.sendKeys("1");
  ASSERT_TRUE(s.waitFor(selectionShown));
  // The waits above accept extra draws; this exact count does not, so each of the five keys drew
  // the menu once and "1" did not draw it again.
  EXPECT_EQ(printMenuDraws(s), draws);
  EXPECT_EQ(printed(), "Drawing Number 1 -   5  12  23  34  41  50 \r\n");
}

TEST_F(PrintoutTest, AMissingFileStopsWith002BelowThePrompt) {
  s.putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
  ASSERT_TRUE(startToPrintMenu());
  s.sendKeys("3");
  // Waiting for the exit first means the screen lines below are read in their final state.
  EXPECT_EQ(s.waitExit(), 2);
  EXPECT_TRUE(s.screenText().starts_with(kPrintMenu));
  EXPECT_TRUE(steps::isStopReport(s.trimmedLine(7), 2)) << s.describe();
  EXPECT_EQ(s.trimmedLine(8), "pball.dat is not in this folder. An empty pball.dat starts a new history.");
  EXPECT_EQ(printed(), "");
}

// Without read permission the folder cannot be listed, so the program finds a history only
// as the game spells it (lottery.dat for the print of the Texas one, Lottery.dat for its
// visit), and must not say that one in another letter case is absent.
TEST_F(PrintoutTest, AFolderThatCannotBeListedIsSaidToBeSoNotThatTheHistoryIsAbsent) {
  s.putFile("LOTTERY.DAT", "1 2 3 4 5 6\r\n");
  if (geteuid() == 0) {
    const auto nobody = findNobody();
    if (!nobody) GTEST_SKIP() << "run as root, and there is no user nobody to run the program as";
    if (const std::string why = runAsUser(s, *nobody); !why.empty())
      GTEST_SKIP() << "run as root, and " << why;
  }
  // The printer file made first, while the folder may still be written.
  s.putFile("printer.out", "");
  std::filesystem::permissions(s.directory() / "printer.out", std::filesystem::perms(0666));
  std::filesystem::permissions(s.directory(), std::filesystem::perms(0333));
  const bool started = startToPrintMenu();
  if (started) s.sendKeys("1");
  const int code = started ? s.waitExit() : -1;
  std::filesystem::permissions(s.directory(), std::filesystem::perms(0755));
  ASSERT_TRUE(started);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(steps::isStopReport(s.trimmedLine(7), 2)) << s.describe();
  EXPECT_EQ(s.trimmedLine(8),
            "lottery.dat is not here so spelled, and this folder may not be listed to look.");
  EXPECT_EQ(s.readFile("LOTTERY.DAT"), "1 2 3 4 5 6\r\n");
}

}  // namespace
}  // namespace e2e
