#include "files/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"

namespace lp {

TextChannel printer = channelAbout(SubjectKind::Printer);

namespace {
std::string printerPath;  // empty: kDefaultPrinterName in the current directory

// The command of the printout under way. The program keeps a reader of the command's pipe
// itself: what the command leaves unread stays countable after it ends, so that a command
// that took only part of a printout is told from one that took it all, whatever the timing.
struct PrintJob {
  pid_t pid = -1;
  int ended = -1;  // readable once the command has ended; -1 where the system has none
  int pipeReader = -1;
  bool reaped = false;
  int status = 0;  // as waitpid gives it, once reaped
};
PrintJob job;

// The shell's exit codes for a command it could not find or could not run.
constexpr int kShellNotExecutable = 126;
constexpr int kShellNotFound = 127;

bool isCommand(const std::string& path) { return !path.empty() && path.front() == kPrinterCommandMark; }

void failPrinter(std::int16_t code) { recordFailure(code, SubjectKind::Printer, printerPath); }

// Waits for the command's end; a break acts meanwhile. A signal ends the poll at once; the
// timeout only bounds a signal that came just before it.
void reapCommand() {
  while (!job.reaped) {
    actOnBreakRequest();
    if (job.ended >= 0) {
      pollfd fd{job.ended, POLLIN, 0};
      if (::poll(&fd, 1, 200) <= 0) continue;
    }
    const pid_t done = ::waitpid(job.pid, &job.status, 0);
    if (done < 0 && errno == EINTR) continue;
    // Not our child any more: nothing to wait for, and nothing to say about its end.
    if (done < 0) job.status = 0;
    job.reaped = true;
  }
  actOnBreakRequest();
}

// What the command's end says of the printout: one the shell could not run is a printer that
// is not ready; one that failed or left part of the printout unread did not take it.
std::int16_t jobFault(int unread) {
  if (WIFEXITED(job.status)) {
    const int code = WEXITSTATUS(job.status);
    if (code == kShellNotExecutable || code == kShellNotFound) return kDeviceNotReady;
    if (code != 0) return kDeviceWriteFault;
  } else if (WIFSIGNALED(job.status)) {
    return kDeviceWriteFault;
  }
  return unread > 0 ? kDeviceWriteFault : 0;
}

// A write that could not go on: the command ended (or, without a reader kept, stopped
// reading) before the printout did.
std::int16_t commandFault(int err) {
  if (job.pid < 0 || err != EPIPE) return kDeviceWriteFault;
  reapCommand();
  const std::int16_t code = jobFault(1);
  return code != 0 ? code : kDeviceWriteFault;
}

void closeJob() {
  if (job.ended >= 0) ::close(job.ended);
  if (job.pipeReader >= 0) ::close(job.pipeReader);
  job = PrintJob{};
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
  // Ignored here, which exec would pass on.
  ::sigaction(SIGPIPE, &action, nullptr);
  ::sigaction(SIGXFSZ, &action, nullptr);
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
  // Without a reader kept, a command that stops reading must fail a write, not end this program.
  ::signal(SIGPIPE, SIG_IGN);
  int stream[2];
  int report[2];
  if (::pipe2(stream, O_CLOEXEC) != 0) return failPrinter(kDeviceNotReady);
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(stream[0]);
    ::close(stream[1]);
    return failPrinter(kDeviceNotReady);
  }
  const bool quietOutput = ::isatty(STDOUT_FILENO) != 0;
  const bool quietErrors = ::isatty(STDERR_FILENO) != 0;
  const pid_t pid = ::fork();
  if (pid == 0) runCommand(command.c_str(), stream[0], report[1], quietOutput, quietErrors);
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
    ::close(stream[0]);
    ::close(stream[1]);
    return failPrinter(kDeviceNotReady);
  }
  job.pid = pid;
  job.ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (job.ended >= 0) {
    job.pipeReader = stream[0];
  } else {
    ::close(stream[0]);  // a command that stops reading then shows as a broken pipe
  }
  ::fcntl(stream[1], F_SETFL, ::fcntl(stream[1], F_GETFL) | O_NONBLOCK);
  attachDevice(printer, printerPath, stream[1], commandFault, job.ended);
}
}  // namespace

void setPrinterPath(std::string path) { printerPath = std::move(path); }

void openPrinter() {
  if (printerPath.empty()) {
    openDeviceByName(printer, kDefaultPrinterName);
  } else if (!isCommand(printerPath)) {
    openDevice(printer, printerPath);
  }
}

void beginPrintout(CodePlace where) {
  if (pendingIoError == 0 && isCommand(printerPath)) startCommand(printerPath.substr(1));
  checkIo(where);
}

void endPrintout(CodePlace where) {
  if (pendingIoError == 0 && job.pid >= 0) {
    // The end of its input tells the command that the printout is whole.
    forgetChannel(printer);
    reapCommand();
    int unread = 0;
    if (job.pipeReader >= 0 && ::ioctl(job.pipeReader, FIONREAD, &unread) != 0) unread = 0;
    const std::int16_t code = jobFault(unread);
    closeJob();
    if (code != 0) failPrinter(code);
  }
  checkIo(where);
}

void resetPrinter() {
  forgetChannel(printer);
  // Its input is closed, so the command ends on its own; it is not waited for.
  if (job.pid >= 0 && !job.reaped) ::waitpid(job.pid, nullptr, WNOHANG);
  closeJob();
  printerPath.clear();
}

}  // namespace lp
