#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace lp {

namespace {
// Plain data for the signal handlers, which may only use async-signal-safe calls.
termios savedModes{};
termios rawModes{};
volatile sig_atomic_t modesSaved = 0;
volatile sig_atomic_t redrawNeeded = 0;
volatile sig_atomic_t outputIsTty = 0;
int wakePipe[2] = {-1, -1};

constexpr char kRestoreSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h";

void restoreAsyncSafe() {
  if (outputIsTty) {
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, kRestoreSequence, sizeof kRestoreSequence - 1);
  }
  if (modesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void onInterrupt(int) {
  const int saved = errno;
  breakRequest.store(true);
  if (wakePipe[1] >= 0) {
    [[maybe_unused]] ssize_t n = ::write(wakePipe[1], "x", 1);
  }
  errno = saved;
}

// After a resize, or a stop and continue, the terminal's contents and modes are unknown.
void onTerminalChanged(int sig) {
  if (sig == SIGCONT && modesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &rawModes);
  redrawNeeded = 1;
}

void onCrash(int sig) {
  restoreAsyncSafe();
  signal(sig, SIG_DFL);
  raise(sig);
}

void installSignals() {
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onInterrupt;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
  action.sa_handler = onTerminalChanged;
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGWINCH, SIGCONT}) sigaction(sig, &action, nullptr);
  action.sa_handler = onCrash;
  action.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

bool writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TerminalBackend::TerminalBackend()
    : inputIsTerminal_(isatty(STDIN_FILENO) != 0), outputIsTerminal_(isatty(STDOUT_FILENO) != 0) {
  outputIsTty = outputIsTerminal_ ? 1 : 0;
  if (inputIsTerminal_ && tcgetattr(STDIN_FILENO, &savedModes) == 0) {
    modesSaved = 1;
    termios raw = savedModes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_lflag |= ISIG;  // Ctrl-\ stays a signal, so a break is seen even mid-computation
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_cc[VINTR] = _POSIX_VDISABLE;  // Ctrl-C is the ordinary key 3
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl-Z is the ordinary key 26
    raw.c_cc[VQUIT] = 0x1c;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawModes = raw;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  installSignals();
  if (outputIsTerminal_) writeAll(STDOUT_FILENO, "\x1b[?7l", 5);  // the model wraps, not the terminal
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::restore() {
  restoreAsyncSafe();
  modesSaved = 0;
  outputIsTty = 0;
}

int TerminalBackend::nextByte(int timeoutMs) {
  for (;;) {
    if (breakRequest.load()) return console::kInterrupt;
    if (inputPos_ < inputLength_) {
      const unsigned char b = input_[inputPos_++];
      // A pipe's line ends are the Enter key.
      return (!inputIsTerminal_ && b == '\n') ? '\r' : b;
    }
    if (inputEnded_) return console::kInputEnd;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int ready = poll(fds, wakePipe[0] >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      if (redrawNeeded && lastScreen_ != nullptr) present(*lastScreen_);
      continue;
    }
    if (ready == 0) return console::kNoByte;
    if (ready < 0) {
      inputEnded_ = true;
      continue;
    }
    if (fds[1].revents != 0) {
      char drain[16];
      while (::read(wakePipe[0], drain, sizeof drain) > 0) {
      }
      continue;
    }
    const ssize_t n = ::read(STDIN_FILENO, input_, sizeof input_);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      inputEnded_ = true;
      continue;
    }
    inputLength_ = static_cast<int>(n);
    inputPos_ = 0;
  }
}

KeyEvent TerminalBackend::nextKey() {
  if (breakRequest.load()) return {KeyEvent::Kind::Break, 0};
  return decoder_.next(*this);
}

bool TerminalBackend::present(const console::Screen& screen) {
  lastScreen_ = &screen;
  if (!outputIsTerminal_) return true;
  if (redrawNeeded) {
    redrawNeeded = 0;
    view_.known = false;
  }
  // One write per present, from a buffer kept between presents.
  out_.clear();
  console::encodePresent(view_, screen, out_);
  return writeAll(STDOUT_FILENO, out_.data(), out_.size());
}

void TerminalBackend::streamText(std::string_view text) {
  if (!outputIsTerminal_) writeAll(STDOUT_FILENO, text.data(), text.size());
}

void TerminalBackend::streamLineEnd() {
  if (!outputIsTerminal_) writeAll(STDOUT_FILENO, "\n", 1);
}

void TerminalBackend::streamBackspace() {
  if (!outputIsTerminal_) writeAll(STDOUT_FILENO, "\b \b", 3);
}

void TerminalBackend::discardTypeAhead() {
  if (inputIsTerminal_) tcflush(STDIN_FILENO, TCIFLUSH);
  inputPos_ = inputLength_ = 0;
}

}  // namespace lp
