#include "files/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "console/console.h"
#include "console/failure.h"

namespace lp {

TextChannel printer = channelAbout(SubjectKind::Printer);

namespace {
std::string printerPath;  // empty: "LPT1" in the current directory
pid_t commandPid = -1;
int commandStatus = 0;  // as waitpid gives it, once the command has ended

// The shell's exit codes for a command it could not find or could not run.
constexpr int kShellNotExecutable = 126;
constexpr int kShellNotFound = 127;

bool reapCommand(int options) {
  if (commandPid < 0) return true;
  for (;;) {
    const pid_t done = ::waitpid(commandPid, &commandStatus, options);
    if (done == commandPid) {
      commandPid = -1;
      return true;
    }
    if (done < 0 && errno == EINTR) {
      actOnBreakRequest();
      continue;
    }
    if (done < 0) commandPid = -1;  // not our child any more: nothing to wait for
    return done < 0;
  }
}

bool commandCouldNotRun() {
  if (!WIFEXITED(commandStatus)) return false;
  const int code = WEXITSTATUS(commandStatus);
  return code == kShellNotExecutable || code == kShellNotFound;
}

// The command stopped reading. Its end, waited for a moment, tells a command that never
// started (not ready) from one that ended before the stream did (a write fault).
std::int16_t commandFault(int err) {
  if (err == EPIPE) {
    const timespec step{0, 10'000'000};
    for (int i = 0; i < 100 && !reapCommand(WNOHANG); ++i) ::nanosleep(&step, nullptr);
    if (commandPid < 0 && commandCouldNotRun()) return kDeviceNotReady;
  }
  return kDeviceWriteFault;
}

void failPrinter(std::int16_t code, const std::string& command) {
  recordFailure(code, SubjectKind::Printer, std::string(1, kPrinterCommandMark) + command);
}

// The child's side, between fork and exec: only calls that are safe there.
[[noreturn]] void runCommand(const char* command, int input, int report, bool quietOutput, bool quietErrors) {
  // Its own process group: the keys that break this program do not cut a printout short.
  ::setpgid(0, 0);
  ::dup2(input, STDIN_FILENO);
  // What the command writes would land in the middle of the screen.
  if (quietOutput || quietErrors) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (quietOutput) ::dup2(null, STDOUT_FILENO);
    if (quietErrors) ::dup2(null, STDERR_FILENO);
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &action, nullptr);  // ignored here, which exec would pass on
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  char shell[] = "sh";
  char option[] = "-c";
  char* const argv[] = {shell, option, const_cast<char*>(command), nullptr};
  ::execv("/bin/sh", argv);
  const int err = errno;
  [[maybe_unused]] const ssize_t n = ::write(report, &err, sizeof err);
  ::_exit(kShellNotFound);
}

void startCommand(const std::string& command) {
  // A command that stops reading must fail a write, not end this program.
  ::signal(SIGPIPE, SIG_IGN);
  int stream[2];
  int report[2];
  if (::pipe2(stream, O_CLOEXEC) != 0) return failPrinter(kDeviceNotReady, command);
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(stream[0]);
    ::close(stream[1]);
    return failPrinter(kDeviceNotReady, command);
  }
  const bool quietOutput = ::isatty(STDOUT_FILENO) != 0;
  const bool quietErrors = ::isatty(STDERR_FILENO) != 0;
  const pid_t pid = ::fork();
  if (pid == 0) runCommand(command.c_str(), stream[0], report[1], quietOutput, quietErrors);
  ::close(stream[0]);
  ::close(report[1]);
  int err = 0;
  ssize_t n = -1;
  if (pid > 0) {
    do n = ::read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
  }
  ::close(report[0]);
  if (pid < 0 || n != 0) {
    // No fork, or /bin/sh could not be run: the stream has no reader.
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    ::close(stream[1]);
    return failPrinter(kDeviceNotReady, command);
  }
  ::fcntl(stream[1], F_SETFL, ::fcntl(stream[1], F_GETFL) | O_NONBLOCK);
  commandPid = pid;
  commandStatus = 0;
  attachDevice(printer, std::string(1, kPrinterCommandMark) + command, stream[1], commandFault);
}
}  // namespace

void setPrinterPath(std::string path) { printerPath = std::move(path); }

void openPrinter() {
  if (printerPath.empty()) {
    openDeviceByName(printer, "LPT1");
  } else if (printerPath.front() == kPrinterCommandMark) {
    startCommand(printerPath.substr(1));
  } else {
    openDevice(printer, printerPath);
  }
}

int finishPrinter() {
  if (commandPid < 0) return 0;
  if (printer.fd >= 0) ::close(printer.fd);
  printer.fd = -1;
  printer.mode = ChannelMode::Closed;
  reapCommand(0);
  if (WIFEXITED(commandStatus)) return WEXITSTATUS(commandStatus);
  return WIFSIGNALED(commandStatus) ? 128 + WTERMSIG(commandStatus) : 0;
}

}  // namespace lp
