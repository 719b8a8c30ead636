// Start-up, game selection and close-down, driven through a real terminal.

#include <signal.h>
#include <termios.h>

#include <string>
#include <vector>

#include "session_steps.h"
#include "support/case_name.h"
#include "terminal_session.h"

namespace e2e {
namespace {

// Row 11 of the menu, below the ten blank rows menuScreen() puts first; menuDraws() looks for it
// on that row.
const std::string kMenuHeading = "Which Lottery game do you wish to Play? (Choose number beside game)";
const std::string kDisclaimerPrompt = "          Press Any Key For Menu";
const std::string kFarewellPrompt = "          Press Any Key For BYE-BYE";
// The three-byte sequence a terminal sends for one key press. The cases below expect the program
// to take it as two key codes, so it costs one menu draw more than a letter does.
const std::string kF1 = "\x1bOP";
const std::string kUpArrow = "\x1b[A";

// The whole selection menu, lines with their trailing blanks removed.
std::string menuScreen() {
  // Ten blank rows and the nine entries below fill rows 1 to 19, which puts "CHOICE -" on row 19,
  // where menuShown() expects the cursor.
  std::vector<std::string> lines(10, "");
  lines.insert(lines.end(), {
                                kMenuHeading,
                                "",
                                "             1 - Canadian Lottery (Pick 6 - 1 to 49)",
                                "             2 - PowerBall (Pick 5 - 1 to 45 & Red Ball)",
                                "             3 - Texas Lottery (Pick 6 - 1 to 50)",
                                "             4 - Print out Previous Numbers (Uses Printer)",
                                "             5 - Quit Program",
                                "",
                                "             CHOICE -",
                            });
  // The rows under the choice are part of the comparison too, so stray text there makes the match
  // fail.
  lines.resize(kRows, "");
  std::string text;
  for (const auto& l : lines) text += l + '\n';
  return text;
}

// Compares the whole screen and the cursor, not just the heading, so a half-drawn menu does not
// count as shown. Thirteen blanks and "CHOICE -" end in column 21, the trailing blank takes column
// 22, and the cursor stands in column 23.
bool menuShown(const TerminalSession& s) {
  static const std::string expected = menuScreen();
  // The cursor right after "CHOICE - " also proves its trailing blank.
  return s.screenText() == expected && s.cursor() == Position{19, 23};
}

// The screen is blanked before each draw, so the heading appears once per menu draw.
int menuDraws(const TerminalSession& s) {
  // Looks at the heading's row alone, so a draw counts before its lower rows are there. Tests that
  // go on to send keys therefore ask for menuShown() as well.
  return s.timesShown(0, [](const TerminalSession& t) { return t.trimmedLine(11) == kMenuHeading; });
}

// How a screen line must look: exact text, or the shape of free prose.
enum class Shape { Exact, Prose, Indented25 };
// Rows count from 1 and both ends are included. Only Exact reads the text, which is why the other
// shapes leave it out.
struct LineRule {
  int from;
  int to;
  Shape shape;
  std::string text = {};
};

// Checks the screen as it stands and does not wait, so callers first wait for the prompt or the
// exit. EXPECT rather than ASSERT lets one run report all the rows that are wrong.
void expectLayout(const TerminalSession& s, const std::vector<LineRule>& rules) {
  for (const auto& rule : rules) {
    for (int row = rule.from; row <= rule.to; ++row) {
      const std::string l = s.trimmedLine(row);
      switch (rule.shape) {
        case Shape::Exact: EXPECT_EQ(l, rule.text) << "line " << row << "\n" << s.describe(); break;
        case Shape::Prose:
          EXPECT_TRUE(!l.empty() && l[0] != ' ') << "line " << row << " should be text, not indented\n"
                                                 << s.describe();
          break;
        case Shape::Indented25:
          // Index 25 is column 26: a line that starts after 24 or 26 blanks fails.
          EXPECT_TRUE(l.size() > 25 && l.find_first_not_of(' ') == 25)
              << "line " << row << " should be indented by 25 blanks\n"
              << s.describe();
          break;
      }
    }
  }
}

// The rules cover rows 1 to 25 without a gap, so an extra line anywhere fails. The prompt on row
// 18 is the one startToMenu() waits for.
const std::vector<LineRule> kDisclaimerLayout = {
    {1, 1, Shape::Exact, "While every effort has been made to keep this program from"},
    {2, 9, Shape::Prose},
    {10, 10, Shape::Exact, ""},
    {11, 11, Shape::Exact, "THANK YOU AND ENJOY,"},
    {12, 12, Shape::Exact, ""},
    {13, 13, Shape::Exact, "Brenmoor"},
    {14, 17, Shape::Exact, ""},
    {18, 18, Shape::Exact, kDisclaimerPrompt},
    {19, 25, Shape::Exact, ""},
};

// Again rows 1 to 25 without a gap. The test for quitting applies it twice, before the last key
// and after the exit, to show that ending the program changes nothing on the screen.
const std::vector<LineRule> kFarewellLayout = {
    {1, 1, Shape::Exact, "I hope you win the big one.  If you enjoy this program,"},
    {2, 9, Shape::Prose},
    {10, 11, Shape::Exact, ""},
    {12, 15, Shape::Indented25},
    {16, 16, Shape::Exact, ""},
    {17, 18, Shape::Indented25},
    {19, 20, Shape::Exact, ""},
    {21, 21, Shape::Prose},
    {22, 23, Shape::Exact, ""},
    {24, 24, Shape::Exact, kFarewellPrompt},
    {25, 25, Shape::Exact, ""},
};

// The modes belong to the terminal and outlive the program, so this has a meaning only after
// waitExit(). While the program runs, both flags are expected to be off.
void expectKeyboardModesRestored(const TerminalSession& s) {
  const termios t = s.modes();
  EXPECT_NE(t.c_lflag & ECHO, 0u) << "echo left off";
  EXPECT_NE(t.c_lflag & ICANON, 0u) << "line editing left off";
}

// Drives one session through its stages: start, disclaimer, menu, farewell, exit. The helpers wait
// for a stage's screen before or after sending its key, and hand back the result of the wait so
// that a test can assert on it. GoogleTest builds a new fixture for each test, so no screen or
// file carries over.
class StartupTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, and for the parameterised fixtures derived from this one, so
  // the check covers the tests of this file without being repeated in them.
  void TearDown() override {
    EXPECT_FALSE(s.usedAlternateScreen()) << "the program switched to the alternate screen";
  }

  ::testing::AssertionResult startToMenu(const std::vector<std::string>& args = {}) {
    s.start(args);
    // The failed wait itself is returned, so the caller's ASSERT_TRUE prints its message and no
    // key is sent to a program that never got this far.
    if (auto shown = s.waitFor(lineIs(18, kDisclaimerPrompt)); !shown) return shown;
    s.sendKeys(" ");
    return s.waitFor(menuShown);
  }

  ::testing::AssertionResult quitToFarewell() {
    // Needs the selection menu to be waiting for a key. It stops at the farewell prompt: the
    // program is still running and takes one more key before waitExit() can return.
    s.sendKeys("5");
    return s.waitFor(lineIs(24, kFarewellPrompt));
  }

  TerminalSession s;
};

TEST_F(StartupTest, DisclaimerComesFirstThenTheMenu) {
  s.start();
  ASSERT_TRUE(s.waitFor(lineIs(18, kDisclaimerPrompt)));
  expectLayout(s, kDisclaimerLayout);
  // Taken before the first key is sent, so a menu that flashed by ahead of the disclaimer would be
  // counted.
  EXPECT_EQ(menuDraws(s), 0);

  s.sendKeys("a");
  ASSERT_TRUE(s.waitFor(menuShown));
}

// After the farewell no more menu draws can come, so the count then is exact.
struct MenuKeyCase {
  const char* name;
  std::string disclaimerKey;
  // Empty when the case sends nothing at the menu.
  std::string menuKey;
  // All draws of the session, the first included. F1 at the menu gives 1 for the first draw and 2
  // for its two codes, 3 in all.
  int draws;
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the
// struct's bytes.
void PrintTo(const MenuKeyCase& c, std::ostream* out) { *out << c.name; }

class MenuKeyTest : public StartupTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTest, RedrawsTheMenuOncePerKeyCode) {
  const auto& c = GetParam();
  s.start();
  ASSERT_TRUE(s.waitFor(lineIs(18, kDisclaimerPrompt)));
  s.sendKeys(c.disclaimerKey);
  ASSERT_TRUE(s.waitFor(menuShown));
  // With F1 at the disclaimer the second draw may still be on its way here. The "5" is read after
  // the code that causes it, so the count at the farewell includes it.
  if (!c.menuKey.empty()) {
    s.sendKeys(c.menuKey);
    // A count above the expected one passes this wait on purpose; the exact comparison follows at
    // the farewell.
    ASSERT_TRUE(s.waitFor([&](const TerminalSession& t) { return menuDraws(t) >= c.draws && menuShown(t); }));
  }
  ASSERT_TRUE(quitToFarewell());
  EXPECT_EQ(menuDraws(s), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(MenuKeyCase{"SpaceAtDisclaimer", " ", "", 1},
                      // F1's first code ends the wait; its second (";") is a choice of its own.
                      MenuKeyCase{"F1AtDisclaimer", kF1, "", 2}, MenuKeyCase{"Letter", "a", "x", 2},
                      MenuKeyCase{"Zero", "a", "0", 2}, MenuKeyCase{"Six", "a", "6", 2},
                      MenuKeyCase{"Enter", "a", "\r", 2}, MenuKeyCase{"Escape", "a", "\x1b", 2},
                      MenuKeyCase{"CtrlCIsAnOrdinaryKey", "a", "\x03", 2}, MenuKeyCase{"F1", "a", kF1, 3},
                      MenuKeyCase{"UpArrow", "a", kUpArrow, 3}),
    lp::testing::CaseName{});

TEST_F(StartupTest, QuitShowsFarewellEndsWithZeroAndGivesTheTerminalBack) {
  ASSERT_TRUE(startToMenu());
  // Keys are taken one by one without echo while the program runs.
  const termios running = s.modes();
  EXPECT_EQ(running.c_lflag & ECHO, 0u);
  EXPECT_EQ(running.c_lflag & ICANON, 0u);

  // The mark has to be taken before the key is sent, or an echo that came at once would lie
  // outside the range searched.
  const auto keySentAt = s.mark();
  s.sendKeys("z");
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return menuDraws(t) == 2 && menuShown(t); }));
  // No text of the menu contains a "z", so one on the screen can only be an echo. The earlier
  // screens are searched because the redraw would have wiped it from the last one.
  EXPECT_FALSE(s.shownSince(keySentAt, [](const TerminalSession& t) {
    return t.screenText().find('z') != std::string::npos;
  })) << "the key was echoed";

  ASSERT_TRUE(quitToFarewell());
  expectLayout(s, kFarewellLayout);

  s.sendKeys("q");
  EXPECT_EQ(s.waitExit(), 0);
  // The farewell stays on the screen after the end.
  expectLayout(s, kFarewellLayout);
  expectKeyboardModesRestored(s);
}

// A case uses one of the two ways; an empty string or a 0 means the other is used.
struct BreakCase {
  const char* name;
  std::string keys;  // sent as typed
  int sig;           // or sent as a signal
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class BreakTest : public StartupTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakTest, StopsAtTheMenuWithCaretCAnd255) {
  const auto& c = GetParam();
  ASSERT_TRUE(startToMenu());
  if (!c.keys.empty()) s.sendKeys(c.keys);
  if (c.sig != 0) s.signal(c.sig);

  EXPECT_EQ(s.waitExit(), 255);
  // The "^C" starts in column 23, exactly where the menu left the cursor.
  EXPECT_EQ(s.trimmedLine(19), "             CHOICE - ^C") << s.describe();
  EXPECT_EQ(s.cursor(), (Position{20, 1})) << "\"^C\" is followed by a line end";
  EXPECT_EQ(s.trimmedLine(11), kMenuHeading) << "the screen is not cleared";
  expectKeyboardModesRestored(s);
}

// The interrupt comes as a signal here. Ctrl-C typed at the keyboard does not stop the program;
// MenuKeyTest has it as a plain key.
INSTANTIATE_TEST_SUITE_P(Break, BreakTest,
                         ::testing::Values(BreakCase{"CtrlBackslash", "\x1c", 0},
                                           BreakCase{"Interrupt", "", SIGINT},
                                           BreakCase{"Terminate", "", SIGTERM},
                                           BreakCase{"HangUp", "", SIGHUP}, BreakCase{"Quit", "", SIGQUIT}),
                         lp::testing::CaseName{});

struct PrinterCase {
  const char* name;
  bool printerOption;       // --printer <session dir>/printer.out
  std::string presentFile;  // must keep its earlier contents
  std::string absentFile;
};

void PrintTo(const PrinterCase& c, std::ostream* out) { *out << c.name; }

class PrinterTest : public StartupTest, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(PrinterTest, PrinterIsOpenedAtStartAndKeepsWhatItPrinted) {
  const auto& c = GetParam();
  // A file that is the printer keeps an earlier printout.
  s.putFile(c.presentFile, "old listing\r\n");
  std::vector<std::string> args;
  if (c.printerOption) args = {"--printer", (s.directory() / "printer.out").string()};
  ASSERT_TRUE(startToMenu(args));

  // Read while the program is at the menu, so the printer is already open: opening it must not
  // have emptied the file.
  EXPECT_EQ(s.readFile(c.presentFile), std::optional<std::string>("old listing\r\n"));
  // The other candidate must not appear, which shows that the option replaces the default device
  // and that without it LPT1 is used.
  EXPECT_FALSE(s.fileExists(c.absentFile));
  ASSERT_TRUE(quitToFarewell());
  s.sendKeys(" ");
  EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Printer, PrinterTest,
                         ::testing::Values(PrinterCase{"DefaultDevice", false, "LPT1", "printer.out"},
                                           PrinterCase{"GivenPath", true, "printer.out", "LPT1"}),
                         lp::testing::CaseName{});

TEST_F(StartupTest, AResizeRedrawsTheWholeScreen) {
  ASSERT_TRUE(startToMenu());
  // A terminal may lose what it showed when it changes size; the program cannot tell.
  s.forgetScreen();
  s.signal(SIGWINCH);
  // The cursor's move ends the redraw, so the redraw is whole once it is there.
  EXPECT_TRUE(s.waitFor([](const TerminalSession& t) {
    return t.screenText() == menuScreen() && t.cursor() == Position{19, 23};
  }));
}

TEST_F(StartupTest, AContinueAfterAStopTakesTheKeyboardBack) {
  ASSERT_TRUE(startToMenu());
  termios cooked = s.modes();
  cooked.c_lflag |= ECHO | ICANON;
  s.setModes(cooked);  // what a shell leaves when it stops and resumes a job
  s.signal(SIGCONT);
  // The key must wait for this: in line mode the terminal would echo the "x" and hold it back
  // until a line end.
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return (t.modes().c_lflag & (ECHO | ICANON)) == 0; }));
  s.sendKeys("x");
  ASSERT_TRUE(s.waitFor(menuShown));
  EXPECT_EQ(s.trimmedLine(19), "             CHOICE -") << "the key is not echoed";
  ASSERT_TRUE(quitToFarewell());
  s.sendKeys(" ");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST_F(StartupTest, ACrashGivesTheTerminalBackAndKeepsItsSignal) {
  ASSERT_TRUE(startToMenu());
  s.signal(SIGSEGV);
  const int code = s.waitExit();
  // In a sanitized build the signal reaches the sanitizer's handler, which reports it on the
  // screen and exits; otherwise the default action ends the program.
  if (s.screenText().find("Sanitizer") != std::string::npos) {
    EXPECT_NE(code, 0) << s.describe();
    EXPECT_NE(s.screenText().find("SEGV"), std::string::npos) << s.describe();
  } else {
    // waitExit() gives a death by signal as this base plus the signal's number, so an ordinary
    // exit code does not pass.
    EXPECT_EQ(code, kKilledBySignal + SIGSEGV) << s.describe();
  }
  expectKeyboardModesRestored(s);
  EXPECT_TRUE(s.leftSane());
}

TEST_F(StartupTest, UnopenablePrinterStopsBeforeTheDisclaimer) {
  s.start({"--printer", "/nonexistent-dir/x"});
  EXPECT_EQ(s.waitExit(), 3);

  EXPECT_TRUE(steps::isStopReport(s.trimmedLine(1), 3)) << s.describe();
  EXPECT_EQ(s.trimmedLine(2),
            "The folder of /nonexistent-dir/x is gone or cannot be searched; check the path.");
  // Blank rows from 3 down show that no part of the disclaimer was drawn.
  for (int row = 3; row <= kRows; ++row) EXPECT_EQ(s.trimmedLine(row), "") << "line " << row;
  expectKeyboardModesRestored(s);
}

}  // namespace
}  // namespace e2e
