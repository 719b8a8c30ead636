#pragma once
// Runs a program in a private 80x25 pseudo-terminal and reads its screen through libvterm.
// Every wait is bounded; the child is killed when the session ends.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

struct VTerm;
struct VTermScreen;

namespace e2e {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr std::chrono::milliseconds kDefaultTimeout{10'000};

// waitExit results that are not exit codes.
inline constexpr int kExitTimedOut = -1;
inline constexpr int kKilledBySignal = 1000;  // plus the signal number

struct Colour {
  enum class Kind { Default, Indexed, Rgb };
  Kind kind = Kind::Default;
  int index = -1;  // palette index when Indexed

  static Colour terminalDefault() { return {}; }
  static Colour indexed(int i) { return {Kind::Indexed, i}; }
  bool operator==(const Colour&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Colour& colour);

struct Position {
  int row = 0;  // from 1
  int col = 0;  // from 1
  bool operator==(const Position&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Position& pos);

// A row that scrolled off the top of the screen, as it was when it left.
struct ScrolledRow {
  std::string text;                // trailing blanks removed
  std::vector<Colour> foreground;  // one per column
};

class TerminalSession {
 public:
  using Predicate = std::function<bool(const TerminalSession&)>;
  // Terminal settings the program changed, as libvterm reports them.
  struct TermProps {
    bool cursorVisible = true;
    bool usedAlternateScreen = false;
  };

  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The session's own working directory; files may be placed before start.
  const std::filesystem::path& directory() const { return dir_; }
  void putFile(const std::string& name, std::string_view bytes) const;
  std::optional<std::string> readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;

  // Runs this session's program in other's folder, as a second window in one folder would;
  // the folder stays other's and is removed with it.
  void shareFolderOf(const TerminalSession& other);
  pid_t pid() const { return pid_; }

  // Run in the child between fork and exec (limits, signal dispositions, user); it may use
  // only calls that are safe after fork.
  void setChildSetup(std::function<void()> setup) { childSetup_ = std::move(setup); }

  // The program start() runs: the one built, unless a test runs a copy of it.
  void setProgram(std::string path) { program_ = std::move(path); }
  const std::string& program() const { return program_; }
  // Starts the program under test, or any other program (path, arguments).
  void start(const std::vector<std::string>& args = {});
  void startProgram(const std::string& program, const std::vector<std::string>& args);

  // Screen contents, rows and columns from 1.
  std::string line(int row) const;         // 80 characters, trailing blanks kept
  std::string trimmedLine(int row) const;  // trailing blanks removed
  std::string screenText() const;          // 25 trimmed lines, each ended by '\n'
  Position cursor() const;
  // The rows that scrolled off the top, oldest first; with the screen, all the program wrote.
  const std::vector<ScrolledRow>& scrolledRows() const { return scrolled_; }
  Colour foreground(int row, int col) const;
  bool bold(int row, int col) const;
  // The bytes as received; for the harness's own checks, a test looks at screens.
  const std::string& rawOutput() const { return raw_; }

  void sendKeys(std::string_view bytes);
  // Changes the terminal's size, as a user dragging the window does; the program is told by
  // SIGWINCH. Rows and columns beyond the new size read as blank.
  void resize(int rows, int columns);
  void signal(int sig) const;

  // A place in the program's output so far, for shownSince and timesShown.
  std::size_t mark() const { return raw_.size(); }
  // Whether the screen came to match at some moment after the mark (having not matched at the
  // mark, or having changed since), for screens that pass too fast to be waited for. The output is replayed
  // into a terminal of its own and the screen is looked at between every two terminal operations, so no way
  // of drawing is assumed.
  bool shownSince(std::size_t from, const Predicate& matches) const;
  // How many times since the mark the screen came to match, having not matched before.
  int timesShown(std::size_t from, const Predicate& matches) const;

  // Whether the cursor is shown, and whether the program ever switched to the alternate screen.
  bool cursorVisible() const { return props_.cursorVisible; }
  bool usedAlternateScreen() const { return props_.usedAlternateScreen; }
  // Whether a program started now would find the terminal as a shell leaves it: the cursor
  // shown, text written in the default colour without bold, and a line that reaches the
  // right edge wrapping onto the next.
  ::testing::AssertionResult leftSane() const;
  // Blanks the screen on this side only, as a terminal that loses its contents on a resize.
  void forgetScreen();

  // Reads output until the screen matches; a failure carries the whole screen.
  ::testing::AssertionResult waitFor(const Predicate& matches,
                                     std::chrono::milliseconds timeout = kDefaultTimeout);
  ::testing::AssertionResult waitFor(std::string_view text,
                                     std::chrono::milliseconds timeout = kDefaultTimeout);
  // Exit code, kKilledBySignal + signal, or kExitTimedOut (after recording a failure).
  int waitExit(std::chrono::milliseconds timeout = kDefaultTimeout);
  bool running() const { return pid_ > 0 && !exited_; }

  // The terminal modes the program left (or has now) on the pseudo-terminal.
  termios modes() const;
  // Changes them behind the program's back, as a shell does when a job is stopped.
  void setModes(const termios& modes) const;

  // The screen with row numbers, for failure messages.
  std::string describe() const;

 private:
  void pump(std::chrono::milliseconds wait);
  void feed(const char* bytes, std::size_t length);
  void reap(bool block);
  friend struct ScreenEvents;

  std::filesystem::path dir_;
  bool ownsDir_ = true;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool eof_ = false;
  int status_ = 0;
  std::string raw_;
  std::vector<ScrolledRow> scrolled_;
  std::function<void()> childSetup_;
  std::string program_ = LOTTOPICK_BINARY;
  TermProps props_;
  friend class ScreenWatch;
};

// Counts, as output arrives, the times the screen came to match (as timesShown), without
// replaying the output from its start at every look.
class ScreenWatch {
 public:
  explicit ScreenWatch(TerminalSession::Predicate matches, std::size_t from = 0);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // Takes in the session's output since the last call.
  int update(const TerminalSession& session);
  int count() const { return count_; }

 private:
  TerminalSession::Predicate matches_;
  std::unique_ptr<TerminalSession> replay_;
  std::size_t from_;
  std::size_t fed_ = 0;
  bool matching_ = false;
  int count_ = 0;
};

}  // namespace e2e
