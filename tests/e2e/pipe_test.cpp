// The program with standard input and output that are not a terminal: keys come byte by
// byte from the pipe, the end of the input is Ctrl-Break, and no escape sequence is written.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "terminal_session.h"

namespace e2e {
namespace {

struct PipeRun {
  int exitCode;
  std::string output;
};

PipeRun runWithPipes(const TerminalSession& session, const std::string& keys, const std::string& args = "") {
  const auto& dir = session.directory();
  session.putFile("keys.in", keys);
  const std::string command =
      "cd '" + dir.string() + "' && '" LOTTOPICK_BINARY "' " + args + " < keys.in > screen.out 2> errors.out";
  const int status =
      std::system(command.c_str());  // NOLINT(cert-env33-c): the shell's redirections are the test
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, session.readFile("screen.out").value_or("")};
}

TEST(Pipes, KeysComeFromStandardInputAndTheOutputIsPlainText) {
  TerminalSession session;
  // A key for the disclaimer, an invalid choice, Quit, and a key for the farewell.
  const PipeRun run = runWithPipes(session, " x5 ");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  EXPECT_NE(run.output.find("THANK YOU AND ENJOY,\n"), std::string::npos);
  EXPECT_NE(run.output.find("             CHOICE - "), std::string::npos);
  EXPECT_NE(run.output.find("          Press Any Key For BYE-BYE\n"), std::string::npos);
}

TEST(Pipes, TheEndOfTheInputActsAsCtrlBreak) {
  TerminalSession session;
  const PipeRun run = runWithPipes(session, " ");
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_NE(run.output.find("             CHOICE - ^C\n"), std::string::npos);
}

TEST(Pipes, ABadCommandLineSaysSoOnStandardError) {
  TerminalSession session;
  const PipeRun run = runWithPipes(session, "", "--seed banana");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(session.readFile("errors.out").value_or(""),
            "lottopick: invalid seed 'banana': expected a whole number from 0 to 4294967295 (try 'lottopick "
            "--help')\n");
  EXPECT_EQ(run.output, "");
  EXPECT_FALSE(session.fileExists("LPT1")) << "nothing was started";
}

TEST(Pipes, HelpAndVersionFollowTheUsualConventions) {
  TerminalSession session;
  const PipeRun help = runWithPipes(session, "", "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("Usage: lottopick [OPTION]...\n", 0), 0u);
  const PipeRun version = runWithPipes(session, "", "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "lottopick " LOTTOPICK_VERSION "\n");
}

}  // namespace
}  // namespace e2e
