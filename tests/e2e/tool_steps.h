#pragma once
// Running a command-line tool of the real binary in a session's folder.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "terminal_session.h"

namespace e2e {

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the binary from the session's folder with standard input empty; args go through the shell.
inline ToolRun runTool(const TerminalSession& session, const std::string& args) {
  const std::string command = "cd '" + session.directory().string() + "' && '" LOTTOPICK_BINARY "' " + args +
                              " < /dev/null > tool.out 2> tool.err";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, session.readFile("tool.out").value_or(""),
          session.readFile("tool.err").value_or("")};
}

}  // namespace e2e
