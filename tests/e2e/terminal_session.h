#pragma once
// Runs a program in a private 80x25 pseudo-terminal and reads its screen through libvterm.
// Every wait is bounded; the child is killed when the session ends.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

class TerminalSession {
 public:
  using Predicate = std::function<bool(const TerminalSession&)>;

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

  // Starts the program under test, or any other program (path, arguments).
  void start(const std::vector<std::string>& args = {});
  void startProgram(const std::string& program, const std::vector<std::string>& args);

  // Screen contents, rows and columns from 1.
  std::string line(int row) const;         // 80 characters, trailing blanks kept
  std::string trimmedLine(int row) const;  // trailing blanks removed
  std::string screenText() const;          // 25 trimmed lines, each ended by '\n'
  Position cursor() const;
  Colour foreground(int row, int col) const;
  bool bold(int row, int col) const;
  const std::string& rawOutput() const { return raw_; }

  void sendKeys(std::string_view bytes);
  void signal(int sig) const;

  // Whether the screen matched at the end of a frame of the output from byte `from` on, for
  // screens that pass too fast to be waited for. The program ends each frame by showing the
  // cursor again.
  bool shownSince(std::size_t from, const Predicate& matches) const;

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
  std::function<void()> childSetup_;
};

}  // namespace e2e
