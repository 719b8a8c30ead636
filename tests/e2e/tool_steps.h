#pragma once
// Running a command-line tool of the real binary in a session's folder.

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// The numbers of each line of a history.
using Draws = std::vector<std::vector<int>>;
inline Draws drawsOf(const std::string& text) {
  Draws draws;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream numbers(line);
    std::vector<int> draw;
    for (int n; numbers >> n;) draw.push_back(n);
    if (!draw.empty()) draws.push_back(draw);
  }
  return draws;
}

// A run of `lottopick import ARGS` under ptrace, stopped at its stop number `at` (each entry
// to and exit from a system call is a stop), where atStop runs and says whether to kill it
// there; otherwise it goes on to its end. Its output goes to tool.out and tool.err. stops: how many stops the
// run made before the end or the kill, -1 when ptrace is not allowed; exitCode: its exit status, -1 when
// killed.
struct TracedRun {
  int stops = -1;
  int exitCode = -1;
};

inline TracedRun tracedImport(const TerminalSession& session, const std::vector<std::string>& args, int at,
                              const std::function<bool()>& atStop) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(session.directory().c_str()) != 0) _exit(126);
    const int out = ::open("tool.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("tool.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    // The leak check of a sanitizer build stops the world through ptrace, which a traced
    // program cannot; it would turn every end into a failure.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> argv{const_cast<char*>("lottopick"), const_cast<char*>("import")};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    execv(LOTTOPICK_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  TracedRun run{0, -1};
  for (;;) {
    if (run.stops == at && atStop()) {
      kill(child, SIGKILL);
      ptrace(PTRACE_CONT, child, nullptr, nullptr);
      waitpid(child, &status, 0);
      return run;
    }
    if (ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) break;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return run;
    }
    ++run.stops;
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return {};
}

}  // namespace e2e
