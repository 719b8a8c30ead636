// How the program draws on terminals it meets: one it cannot drive, one too small for the
// screen, a user who asks for no colour, and standard streams that are closed or cannot be
// written.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "game_steps.h"
#include "session_steps.h"
#include "support/case_name.h"
#include "terminal_session.h"

namespace e2e {
namespace {

const std::string kDisclaimerPrompt = "          Press Any Key For Menu";
const std::string kSelectionHeading = "Which Lottery game do you wish to Play? (Choose number beside game)";

bool selectionShown(const TerminalSession& s) {
  return s.trimmedLine(11) == kSelectionHeading && s.cursor() == Position{19, 23};
}

struct TermCase {
  const char* name;
  void (*setup)();
};

void PrintTo(const TermCase& c, std::ostream* out) { *out << c.name; }

class UndrivableTerminalTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(UndrivableTerminalTest, GetsThePlainStreamAndStillTakesKeys) {
  TerminalSession s;
  s.setChildSetup(GetParam().setup);
  s.start();
  ASSERT_TRUE(s.waitFor(kDisclaimerPrompt));
  s.sendKeys(" ");
  // The selection follows the disclaimer in the stream, nothing cleared: the screen holds
  // the end of both.
  ASSERT_TRUE(s.waitFor(kSelectionChoice));
  const std::string text = s.screenText();
  const auto prompt = text.find(kDisclaimerPrompt + "\n");
  const auto heading = text.find(kSelectionHeading + "\n");
  ASSERT_NE(prompt, std::string::npos) << s.describe();
  ASSERT_NE(heading, std::string::npos) << s.describe();
  EXPECT_LT(prompt, heading);
  for (int col = 1; col <= static_cast<int>(kSelectionHeading.size()); ++col) {
    const int row =
        1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(heading), '\n'));
    ASSERT_EQ(s.foreground(row, col), Colour::terminalDefault()) << "column " << col;
  }
  EXPECT_TRUE(quit(s));
  EXPECT_TRUE(s.leftSane());
}

INSTANTIATE_TEST_SUITE_P(Terms, UndrivableTerminalTest,
                         ::testing::Values(TermCase{"Dumb", [] { ::setenv("TERM", "dumb", 1); }},
                                           TermCase{"Unknown", [] { ::setenv("TERM", "unknown", 1); }},
                                           TermCase{"Empty", [] { ::setenv("TERM", "", 1); }},
                                           TermCase{"Unset", [] { ::unsetenv("TERM"); }}),
                         lp::testing::CaseName{});

TEST(TerminalRenderTest, ASmallTerminalShowsItsSizeKeepsTheKeysAndGetsTheScreenBack) {
  TerminalSession s;
  s.putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
  ASSERT_TRUE(startToSelection(s));
  s.resize(20, 60);
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return t.trimmedLine(3) == "now 60 x 20"; }));
  EXPECT_EQ(s.trimmedLine(1), "Terminal too small");
  EXPECT_EQ(s.trimmedLine(2), "needs 80 x 25");
  for (int row = 4; row <= 20; ++row) EXPECT_EQ(s.trimmedLine(row), "") << "row " << row;

  // Still too small: the notice follows the size; a key typed meanwhile waits for the screen.
  s.resize(24, 100);
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return t.trimmedLine(3) == "now 100 x 24"; }));
  const std::size_t typed = s.mark();
  s.sendKeys("3");
  // A change of size after the key: once its notice shows, the program has had the key.
  s.resize(24, 90);
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return t.trimmedLine(3) == "now 90 x 24"; }));
  EXPECT_FALSE(s.shownSince(typed, [](const TerminalSession& t) {
    return t.screenText().find(kMenuPrompt) != std::string::npos;
  })) << "the key was answered unseen";

  s.resize(25, 80);
  ASSERT_TRUE(s.waitFor(kMenuPrompt));
  EXPECT_TRUE(s.shownSince(typed, selectionShown))
      << "the selection was drawn again before its key was taken";
  EXPECT_NE(s.trimmedLine(1).find("TEXAS"), std::string::npos) << "the kept key chose the game\n"
                                                               << s.describe();
  EXPECT_TRUE(exitToSelection(s));
  EXPECT_TRUE(quit(s));
}

TEST(TerminalRenderTest, ASmallTerminalFromTheStartShowsTheNoticeFirst) {
  TerminalSession s;
  s.start();
  s.resize(10, 40);
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return t.trimmedLine(3) == "now 40 x 10"; }));
  const std::size_t typed = s.mark();
  s.sendKeys(" ");
  s.resize(11, 41);
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return t.trimmedLine(3) == "now 41 x 11"; }));
  EXPECT_FALSE(s.shownSince(typed, selectionShown)) << "the key was answered unseen";
  s.resize(30, 120);
  ASSERT_TRUE(s.waitFor(selectionShown)) << "the kept key leads on to the selection";
  EXPECT_TRUE(quit(s));
}

struct ColourCase {
  const char* name;
  void (*setup)();
  bool coloured;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

// The game menu's banner is in colour unless NO_COLOR asks for none; then nothing on the
// screen is.
TEST_P(ColourTest, NoColourLeavesEveryCellInTheTerminalsColour) {
  const ColourCase& c = GetParam();
  TerminalSession s;
  s.putFile("Lottery.dat", "1 2 3 4 5 6\r\n10 20 30 40 45 50\r\n");
  s.setChildSetup(c.setup);
  ASSERT_TRUE(startToSelection(s));
  ASSERT_TRUE(openGame(s, "3"));
  const int banner = static_cast<int>(s.line(3).find_first_not_of(' ')) + 1;
  ASSERT_GT(banner, 0) << s.describe();
  EXPECT_EQ(s.foreground(3, banner) != Colour::terminalDefault(), c.coloured) << s.foreground(3, banner);
  if (!c.coloured) {
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(s.foreground(row, col), Colour::terminalDefault()) << "row " << row << " column " << col;
  }
  ASSERT_TRUE(exitToSelection(s));
  EXPECT_TRUE(quit(s));
  EXPECT_TRUE(s.leftSane());
}

INSTANTIATE_TEST_SUITE_P(NoColour, ColourTest,
                         ::testing::Values(ColourCase{"Set", [] { ::setenv("NO_COLOR", "1", 1); }, false},
                                           ColourCase{"Empty", [] { ::setenv("NO_COLOR", "", 1); }, true},
                                           ColourCase{"Unset", [] { ::unsetenv("NO_COLOR"); }, true}),
                         lp::testing::CaseName{});

struct StreamCase {
  const char* name;
  void (*setup)();  // run in the child before the program starts
  std::string keys;
  int exitCode;
  bool toldOnErrorOutput = false;  // standard error is still the terminal, and the stop is told there
};

const std::string kScreenWords = "The screen could not be written; run lottopick in an open terminal.";

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

const StreamCase kStreamCases[] = {
    // The end of the input: the first wait for a key breaks, as at the end of a pipe.
    {"ClosedInput", [] { ::close(STDIN_FILENO); }, "", 255},
    // Nothing is seen, and everything works.
    {"ClosedOutput", [] { ::close(STDOUT_FILENO); }, " 5 ", 0},
    {"ClosedErrorOutput", [] { ::close(STDERR_FILENO); }, " 5 ", 0},
    {"OutputOnAFullDisk",
     [] {
       const int fd = ::open("/dev/full", O_WRONLY);
       ::dup2(fd, STDOUT_FILENO);
     },
     "", 160, true},
    {"OutputToAPipeWithoutReader",
     [] {
       int ends[2];
       if (::pipe(ends) != 0) ::_exit(126);
       ::close(ends[0]);
       ::dup2(ends[1], STDOUT_FILENO);
     },
     "", 160, true},
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, EndsAsTheStreamsAllow) {
  const StreamCase& c = GetParam();
  TerminalSession s;
  s.setChildSetup(c.setup);
  s.start();
  // Typed ahead at once: a key that comes before its screen waits for it. A program that
  // stops at its first write needs none: a key the terminal took before the program did
  // would be echoed among the words under the report.
  s.sendKeys(c.keys);
  EXPECT_EQ(s.waitExit(), c.exitCode) << s.describe();
  EXPECT_TRUE(s.leftSane());
  if (c.toldOnErrorOutput) {
    EXPECT_NE(s.screenText().find("lottopick: the screen cannot be written: "), std::string::npos)
        << s.describe();
    const int row = steps::stopReportRow(s, c.exitCode);
    ASSERT_NE(row, 0) << s.describe();
    EXPECT_EQ(steps::wordsUnderReport(s, row), kScreenWords) << s.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamTest, ::testing::ValuesIn(kStreamCases), lp::testing::CaseName{});

TEST(TerminalRenderTest, AClosedInputBreaksBelowTheDisclaimer) {
  TerminalSession s;
  s.setChildSetup([] { ::close(STDIN_FILENO); });
  s.start();
  EXPECT_EQ(s.waitExit(), 255);
  EXPECT_EQ(s.trimmedLine(18), kDisclaimerPrompt) << s.describe();
  EXPECT_EQ(s.trimmedLine(19), "^C");
}

}  // namespace
}  // namespace e2e
