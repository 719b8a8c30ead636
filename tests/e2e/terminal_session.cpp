#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Answers the program's terminal queries (cursor position and the like) as a terminal would.
void answerQuery(const char* bytes, std::size_t length, void* user) {
  const int fd = *static_cast<int*>(user);
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

}  // namespace

namespace {
int noteTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* props = static_cast<TerminalSession::TermProps*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) props->cursorVisible = value->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN && value->boolean != 0) props->usedAlternateScreen = true;
  return 1;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const Colour& colour) {
  switch (colour.kind) {
    case Colour::Kind::Default: return out << "default";
    case Colour::Kind::Indexed: return out << "indexed " << colour.index;
    case Colour::Kind::Rgb: return out << "rgb";
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const Position& pos) {
  return out << "(row " << pos.row << ", col " << pos.col << ")";
}

// Keeps each row that scrolls off the top of the screen.
// What libvterm tells of the screen besides its cells: properties, and each row that scrolls
// off the top.
struct ScreenEvents {
  static int noteProp(VTermProp prop, VTermValue* value, void* user) {
    return noteTermProp(prop, value, &static_cast<TerminalSession*>(user)->props_);
  }
  static int pushRow(int cols, const VTermScreenCell* cells, void* user);
};

TerminalSession::TerminalSession() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lottopick-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  dir_ = pattern;

  vt_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, answerQuery, &master_);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = &ScreenEvents::noteProp;
    callbacks.sb_pushline = &ScreenEvents::pushRow;
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

int ScreenEvents::pushRow(int cols, const VTermScreenCell* cells, void* user) {
  ScrolledRow row;
  row.foreground.reserve(static_cast<std::size_t>(cols));
  for (int col = 0; col < cols; ++col) {
    const VTermScreenCell& cell = cells[col];
    if (cell.chars[0] == 0) row.text += ' ';
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      appendUtf8(row.text, cell.chars[i]);
    row.foreground.push_back(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? Colour::terminalDefault()
                             : VTERM_COLOR_IS_INDEXED(&cell.fg)  ? Colour::indexed(cell.fg.indexed.idx)
                                                                 : Colour{Colour::Kind::Rgb, -1});
  }
  row.text = rtrim(std::move(row.text));
  static_cast<TerminalSession*>(user)->scrolled_.push_back(std::move(row));
  return 1;
}

TerminalSession::~TerminalSession() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
  std::error_code ignored;
  if (ownsDir_) std::filesystem::remove_all(dir_, ignored);
}

void TerminalSession::shareFolderOf(const TerminalSession& other) {
  std::error_code ignored;
  if (ownsDir_) std::filesystem::remove_all(dir_, ignored);
  dir_ = other.dir_;
  ownsDir_ = false;
}

void TerminalSession::putFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (dir_ / name).string());
}

std::optional<std::string> TerminalSession::readFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TerminalSession::fileExists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

void TerminalSession::start(const std::vector<std::string>& args) { startProgram(program_, args); }

void TerminalSession::startProgram(const std::string& program, const std::vector<std::string>& args) {
  if (pid_ > 0) throw std::logic_error("session already started");

  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string dir = dir_.string();

  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  const pid_t pid = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "forkpty");
  if (pid == 0) {
    // The test runner's signal setup must not leak into the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGHUP, SIGTSTP}) ::signal(sig, SIG_DFL);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLUMNS");
    ::unsetenv("LINES");
    ::unsetenv("NO_COLOR");  // colours are looked at; a test that wants none sets it
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (childSetup_) childSetup_();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  pid_ = pid;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void TerminalSession::feed(const char* bytes, std::size_t length) {
  raw_.append(bytes, length);
  vterm_input_write(vt_, bytes, length);
}

// A terminal operation starts at an escape or another control character.
std::size_t nextOperation(std::string_view output, std::size_t at) {
  for (++at; at < output.size(); ++at) {
    const auto b = static_cast<unsigned char>(output[at]);
    if (b < 0x20 || b == 0x7f) break;
  }
  return at;
}

ScreenWatch::ScreenWatch(TerminalSession::Predicate matches, std::size_t from)
    : matches_(std::move(matches)), replay_(std::make_unique<TerminalSession>()), from_(from) {}

ScreenWatch::~ScreenWatch() = default;

int ScreenWatch::update(const TerminalSession& session) {
  const std::string_view output = session.raw_;
  if (fed_ < from_) {
    // What came before the mark is the starting screen, not a moment to look at.
    const std::size_t upTo = std::min(from_, output.size());
    replay_->feed(output.data() + fed_, upTo - fed_);
    fed_ = upTo;
    if (fed_ < from_) return count_;
    vterm_screen_flush_damage(replay_->screen_);
    matching_ = matches_(*replay_);
  }
  while (fed_ < output.size()) {
    const std::size_t next = nextOperation(output, fed_);
    replay_->feed(output.data() + fed_, next - fed_);
    fed_ = next;
    vterm_screen_flush_damage(replay_->screen_);
    const bool now = matches_(*replay_);
    if (now && !matching_) ++count_;
    matching_ = now;
  }
  return count_;
}

bool TerminalSession::shownSince(std::size_t from, const Predicate& matches) const {
  return timesShown(from, matches) > 0;
}

int TerminalSession::timesShown(std::size_t from, const Predicate& matches) const {
  ScreenWatch watch(matches, from);
  return watch.update(*this);
}

::testing::AssertionResult TerminalSession::leftSane() const {
  if (!props_.cursorVisible) return ::testing::AssertionFailure() << "the cursor is left hidden";
  TerminalSession probe;
  probe.feed(raw_.data(), raw_.size());
  static constexpr std::string_view kProbe = "\r\n\x1b[25;80Hab";
  probe.feed(kProbe.data(), kProbe.size());
  vterm_screen_flush_damage(probe.screen_);
  if (probe.trimmedLine(kRows) != "b") {
    return ::testing::AssertionFailure() << "a line at the right edge does not wrap; screen:\n"
                                         << probe.describe();
  }
  if (probe.foreground(kRows, 1) != Colour::terminalDefault() || probe.bold(kRows, 1)) {
    return ::testing::AssertionFailure()
           << "text is written in " << probe.foreground(kRows, 1) << (probe.bold(kRows, 1) ? ", bold" : "");
  }
  return ::testing::AssertionSuccess();
}

void TerminalSession::forgetScreen() {
  static constexpr std::string_view kBlank = "\x1b[H\x1b[2J";
  vterm_input_write(vt_, kBlank.data(), kBlank.size());
  vterm_screen_flush_damage(screen_);
}

void TerminalSession::reap(bool block) {
  if (pid_ <= 0 || exited_) return;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    exited_ = true;
    status_ = status;
  }
}

void TerminalSession::pump(std::chrono::milliseconds wait) {
  if (master_ < 0 || eof_) {
    reap(false);
    return;
  }
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
  if (ready > 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) {
        feed(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      // EIO: every holder of the terminal's other side has gone.
      eof_ = true;
      break;
    }
  }
  vterm_screen_flush_damage(screen_);
  reap(false);
}

std::string TerminalSession::line(int row) const {
  std::string out;
  for (int col = 0; col < kColumns; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
    if (cell.chars[0] == 0) {  // never written, or erased
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      appendUtf8(out, cell.chars[i]);
    }
  }
  return out;
}

std::string TerminalSession::trimmedLine(int row) const { return rtrim(line(row)); }

std::string TerminalSession::screenText() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += trimmedLine(row) + '\n';
  return out;
}

Position TerminalSession::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

Colour TerminalSession::foreground(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return Colour::terminalDefault();
  if (VTERM_COLOR_IS_INDEXED(&cell.fg)) return Colour::indexed(cell.fg.indexed.idx);
  return {Colour::Kind::Rgb, -1};
}

bool TerminalSession::bold(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return cell.attrs.bold != 0;
}

void TerminalSession::sendKeys(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pump(std::chrono::milliseconds(10));  // the program is not reading; keep its output moving
      continue;
    }
    if (n <= 0) throw std::system_error(errno, std::generic_category(), "write to terminal");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TerminalSession::resize(int rows, int columns) {
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (master_ >= 0 && ::ioctl(master_, TIOCSWINSZ, &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "TIOCSWINSZ");
  }
}

void TerminalSession::signal(int sig) const {
  if (running()) ::kill(pid_, sig);
}

::testing::AssertionResult TerminalSession::waitFor(const Predicate& matches,
                                                    std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    pump(std::chrono::milliseconds(0));
    if (matches(*this)) return ::testing::AssertionSuccess();
    if (eof_ || (exited_ && master_ < 0)) {
      return ::testing::AssertionFailure() << "the program ended before the screen matched; screen:\n"
                                           << describe();
    }
    if (Clock::now() >= deadline) {
      return ::testing::AssertionFailure()
             << "timed out after " << timeout.count() << " ms waiting for the screen; screen:\n"
             << describe();
    }
    pump(std::chrono::milliseconds(20));
  }
}

::testing::AssertionResult TerminalSession::waitFor(std::string_view text,
                                                    std::chrono::milliseconds timeout) {
  const std::string wanted(text);
  auto result = waitFor(
      [&](const TerminalSession& s) { return s.screenText().find(wanted) != std::string::npos; }, timeout);
  if (!result) return ::testing::AssertionFailure() << "no \"" << wanted << "\": " << result.message();
  return result;
}

int TerminalSession::waitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // Drain the output too, so nothing written just before the end is lost.
  while (!(exited_ && eof_)) {
    if (Clock::now() >= deadline) {
      if (!exited_) {
        ADD_FAILURE() << "the program did not end within " << timeout.count() << " ms; screen:\n"
                      << describe();
        return kExitTimedOut;
      }
      break;
    }
    pump(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return kKilledBySignal + WTERMSIG(status_);
  return kExitTimedOut;
}

void TerminalSession::setModes(const termios& modes) const {
  if (master_ < 0 || ::tcsetattr(master_, TCSANOW, &modes) != 0) {
    throw std::system_error(errno, std::generic_category(), "tcsetattr");
  }
}

termios TerminalSession::modes() const {
  termios t{};
  if (master_ < 0 || ::tcgetattr(master_, &t) != 0) {
    throw std::system_error(errno, std::generic_category(), "tcgetattr");
  }
  return t;
}

std::string TerminalSession::describe() const {
  std::ostringstream out;
  out << "     +" << std::string(kColumns, '-') << "+\n";
  for (int row = 1; row <= kRows; ++row) {
    out << (row < 10 ? "   " : "  ") << row << " |" << line(row) << "|\n";
  }
  out << "     +" << std::string(kColumns, '-') << "+\n";
  out << "cursor " << cursor() << '\n';
  return out.str();
}

}  // namespace e2e
