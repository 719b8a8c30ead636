// Checks of the terminal harness itself, against small shell scripts.

#include <signal.h>
#include <termios.h>

#include <filesystem>
#include <string>

#include "terminal_session.h"

namespace e2e {
namespace {

// The path is absolute because execv does not search PATH. Many scripts end in "read x", which
// keeps the shell waiting and the terminal open while the test looks.
void runScript(TerminalSession& session, const std::string& script) {
  session.startProgram("/bin/sh", {"-c", script});
}

TEST(TerminalSessionTest, ReadsTextCursorAndColoursOffTheScreen) {
  TerminalSession s;
  runScript(s,
            "printf '\\033[2J\\033[Hplain\\r\\n\\033[37mgrey\\033[97mwhite\\033[0mdflt"
            "\\033[5;10Hend'; read x");
  // "end" is written last, so once it shows, the rest of the screen is there too.
  ASSERT_TRUE(s.waitFor("end"));

  EXPECT_EQ(s.line(1), "plain" + std::string(75, ' '));
  EXPECT_EQ(s.trimmedLine(2), "greywhitedflt");
  EXPECT_EQ(s.trimmedLine(5), "         end");
  // "end" fills columns 10 to 12 of row 5, leaving the cursor in column 13.
  EXPECT_EQ(s.cursor(), (Position{5, 13}));

  struct Case {
    int col;
    Colour expected;
  };
  // The first and last columns of each run: grey takes 1 to 4, white 5 to 9, and the default
  // colour starts at 10. SGR 37 is palette index 7 and SGR 97 its bright form, 15.
  const Case cases[] = {
      {1, Colour::indexed(7)},  {4, Colour::indexed(7)},         {5, Colour::indexed(15)},
      {9, Colour::indexed(15)}, {10, Colour::terminalDefault()},
  };
  for (const auto& c : cases) EXPECT_EQ(s.foreground(2, c.col), c.expected) << "column " << c.col;
  EXPECT_EQ(s.foreground(1, 1), Colour::terminalDefault());

  const std::string screen = s.screenText();
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), kRows);
  EXPECT_NE(s.rawOutput().find("\033[97mwhite"), std::string::npos);
}

TEST(TerminalSessionTest, KeepsTheRowsThatScrollOffTheTop) {
  TerminalSession s;
  runScript(s,
            "i=1; while [ $i -le 30 ]; do printf 'row %d\\r\\n' $i; i=$((i+1)); done; printf "
            "'\\033[31mred\\033[0m\\r\\n'; "
            "i=1; while [ $i -le 24 ]; do printf '\\r\\n'; i=$((i+1)); done; printf end; read x");
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return t.trimmedLine(kRows) == "end"; }));
  const std::vector<ScrolledRow>& rows = s.scrolledRows();
  ASSERT_EQ(rows.size(), 31u + 24u - (kRows - 1));
  EXPECT_EQ(rows[0].text, "row 1");
  EXPECT_EQ(rows[29].text, "row 30");
  EXPECT_EQ(rows[30].text, "red");
  // Checked before indexing: the colours cover the full width although the text is only "red".
  ASSERT_EQ(rows[30].foreground.size(), static_cast<std::size_t>(kColumns));
  EXPECT_EQ(rows[30].foreground[0], Colour::indexed(1));
  // The column just after the three red letters.
  EXPECT_EQ(rows[30].foreground[3], Colour::terminalDefault());
  EXPECT_EQ(rows[0].foreground[0], Colour::terminalDefault());
}

TEST(TerminalSessionTest, FindsAScreenThatPassedBetweenTwoWaits) {
  TerminalSession s;
  runScript(
      s,
      "printf 'menu\\033[?25h'; read x; printf '\\033[2J\\033[Hbrief\\033[?25h\\033[2J\\033[Hlast'; read x");
  ASSERT_TRUE(s.waitFor("menu"));
  // Taken before the key is sent, so that all the program draws in reply lies after it.
  const std::size_t mark = s.rawOutput().size();
  s.sendKeys("\r");
  ASSERT_TRUE(s.waitFor("last"));
  EXPECT_EQ(s.trimmedLine(1), "last");
  const auto showsBrief = [](const TerminalSession& t) { return t.trimmedLine(1) == "brief"; };
  // One printf draws "brief" and clears it, so a wait would be likely to see only "last"; the
  // replay finds it.
  EXPECT_TRUE(s.shownSince(mark, showsBrief));
  EXPECT_TRUE(s.shownSince(0, [](const TerminalSession& t) { return t.trimmedLine(1) == "menu"; }));
  // "menu" is already on the screen at the mark and does not come back after it is cleared, so it
  // is part of the starting state.
  EXPECT_FALSE(s.shownSince(mark, [](const TerminalSession& t) { return t.trimmedLine(1) == "menu"; }));
  // With the mark at the end of the output there is nothing left to replay.
  EXPECT_FALSE(s.shownSince(s.rawOutput().size(), showsBrief));
}

TEST(TerminalSessionTest, SeesAScreenDrawnAndOverwrittenWithinOneWrite) {
  TerminalSession s;
  // No pause and no mark between the screens: each is seen between two terminal operations.
  runScript(
      s,
      "printf 'ready'; read x; printf '\\033[Hbrief\\033[H\\033[2Kgone\\033[H\\033[2Kbrief\\rlast '; read x");
  ASSERT_TRUE(s.waitFor("ready"));
  const std::size_t mark = s.mark();
  s.sendKeys("\r");
  ASSERT_TRUE(s.waitFor("last"));
  const auto showsBrief = [](const TerminalSession& t) { return t.trimmedLine(1) == "brief"; };
  // "brief" replaces "ready", gives way to "gone" and is drawn again, which makes two. The return
  // and "last " then overwrite it, the final space covering the "f".
  EXPECT_EQ(s.timesShown(mark, showsBrief), 2);
  EXPECT_EQ(s.timesShown(mark, [](const TerminalSession& t) { return t.trimmedLine(1) == "gone"; }), 1);
  EXPECT_EQ(s.timesShown(mark, [](const TerminalSession& t) { return t.trimmedLine(1) == "ready"; }), 0)
      << "a screen shown before the mark is not counted again";

  ScreenWatch watch(showsBrief, mark);
  // Kept between calls, the watch goes on from where it stopped, so the second update has no new
  // bytes and the count stays.
  EXPECT_EQ(watch.update(s), 2);
  EXPECT_EQ(watch.update(s), 2) << "output taken in once is not counted again";
}

struct SaneCase {
  const char* name;
  const char* leaves;  // printf text the script ends with
  bool sane;
};

TEST(TerminalSessionTest, TellsATerminalLeftSaneFromOneLeftChanged) {
  // The failing cases each leave one thing changed, so that each check in leftSane is exercised
  // alone; "restored" changes all of them and puts them back.
  const SaneCase cases[] = {
      {"untouched", "done", true},
      {"restored", "\\033[?25l\\033[?7l\\033[31;1mdone\\033[0m\\033[?7h\\033[?25h", true},
      {"cursor hidden", "\\033[?25ldone", false},
      {"no wrap", "\\033[?7ldone", false},
      {"colour", "\\033[31mdone", false},
      {"bold", "\\033[1mdone", false},
  };
  for (const SaneCase& c : cases) {
    TerminalSession s;
    runScript(s, std::string("printf '") + c.leaves + "'");
    // Must come before leftSane: waitExit also drains the output, so the verdict rests on all that
    // the script wrote.
    EXPECT_EQ(s.waitExit(), 0) << c.name;
    EXPECT_EQ(static_cast<bool>(s.leftSane()), c.sane) << c.name;
    EXPECT_EQ(s.trimmedLine(1), "done") << c.name << ": the probe works on a copy";
  }
}

TEST(TerminalSessionTest, NotesTheAlternateScreenAndForgetsItsScreenOnRequest) {
  TerminalSession s;
  runScript(s, "printf 'main'; read x; printf '\\033[?1049halt\\033[?1049l'; read x");
  ASSERT_TRUE(s.waitFor("main"));
  EXPECT_FALSE(s.usedAlternateScreen());
  s.sendKeys("\r");
  // The script leaves the alternate screen in the same printf, so the test waits on the flag,
  // which stays set, and not on the text "alt".
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return t.usedAlternateScreen(); }));
  s.forgetScreen();
  // Each of the 25 blank rows trims to nothing and leaves only its newline.
  EXPECT_EQ(s.screenText(), std::string(kRows, '\n'));
  EXPECT_EQ(s.cursor(), (Position{1, 1}));
}

TEST(TerminalSessionTest, SendsKeysAndReportsExitCodeAndModes) {
  TerminalSession s;
  // stty runs before "ready" is printed, so once that text shows, echo is already off.
  runScript(s, "stty -echo; printf 'ready\\r\\n'; read line; printf 'got:%s\\r\\n' \"$line\"; exit 7");
  ASSERT_TRUE(s.waitFor("ready"));
  ASSERT_TRUE(s.waitFor([](const TerminalSession& t) { return (t.modes().c_lflag & ECHO) == 0; }));
  // The terminal's default input mode turns the return into a newline, which ends the shell's
  // read.
  s.sendKeys("abc\r");
  ASSERT_TRUE(s.waitFor("got:abc"));
  EXPECT_EQ(s.waitExit(), 7);
  EXPECT_FALSE(s.running());
  // The modes stay as the program left them, readable after its end.
  EXPECT_EQ(s.modes().c_lflag & ECHO, 0u);
  // stty cleared echo alone, so line editing is still on.
  EXPECT_NE(s.modes().c_lflag & ICANON, 0u);
  // Nothing was echoed while echo was off: the reply follows the prompt directly.
  EXPECT_EQ(s.trimmedLine(2), "got:abc");
}

TEST(TerminalSessionTest, TellsASignalFromAnExitCode) {
  TerminalSession s;
  // exec puts sleep in the shell's place under the same process number, so the signal reaches
  // sleep itself.
  runScript(s, "printf ready; exec sleep 30");
  ASSERT_TRUE(s.waitFor("ready"));
  s.signal(SIGTERM);
  EXPECT_EQ(s.waitExit(), kKilledBySignal + SIGTERM);
}

TEST(TerminalSessionTest, EndingTheSessionKillsTheProgram) {
  pid_t pid = 0;
  {
    TerminalSession s;
    // $$ is the shell's process number, which sleep keeps after exec.
    runScript(s, "echo $$ > pid; printf ready; exec sleep 30");
    ASSERT_TRUE(s.waitFor("ready"));
    // Read inside the block, because the folder is removed along with the session.
    pid = std::stoi(s.readFile("pid").value_or("0"));
    // A 0 would make the kill below address the test runner's own process group.
    ASSERT_GT(pid, 0);
  }
  // Signal 0 only asks whether the process exists. A zombie still does, so this also needs the
  // destructor to have collected the child.
  EXPECT_NE(::kill(pid, 0), 0) << "process " << pid << " outlived its session";
}

TEST(TerminalSessionTest, TimeoutFailsWithTheScreen) {
  TerminalSession s;
  runScript(s, "printf 'shown text'; exec sleep 30");
  ASSERT_TRUE(s.waitFor("shown text"));
  // The sleep outlasts the wait, so it ends by the timeout and not by the program's end.
  const auto result = s.waitFor("never there", std::chrono::milliseconds(200));
  EXPECT_FALSE(result);
  // The bar is the left border that describe draws, which shows that the message carries the
  // screen.
  EXPECT_NE(std::string(result.message()).find("|shown text"), std::string::npos) << result.message();
}

TEST(TerminalSessionTest, EndOfProgramStopsAWaitEarly) {
  TerminalSession s;
  runScript(s, "printf bye");
  // The long limit would make a wait that missed the program's end plain to see; the word "ended"
  // below tells which failure came back.
  const auto result = s.waitFor("never there", std::chrono::seconds(60));
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("ended"), std::string::npos) << result.message();
  // waitFor can stop at the end of output before the child is collected; waitExit finishes that.
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(TerminalSessionTest, WorksInItsOwnDirectory) {
  // Declared outside the block so that the folder can be looked for after the session is gone.
  std::filesystem::path dir;
  {
    TerminalSession s;
    dir = s.directory();
    s.putFile("in.txt", "from the test\r\n");
    runScript(s, "cat in.txt; printf 'a\\r\\nb' > out.txt; printf done");
    ASSERT_TRUE(s.waitFor("done"));
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_EQ(s.trimmedLine(1), "from the test");
    // The "\r\n" must come back unchanged, which holds because files are read in binary mode.
    EXPECT_EQ(s.readFile("out.txt"), std::optional<std::string>("a\r\nb"));
    EXPECT_TRUE(s.fileExists("in.txt"));
    EXPECT_FALSE(s.readFile("missing").has_value());
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace e2e
