#pragma once
// Screen and keyboard services. Every write goes to the 80x25 model first; the back end
// shows the model (a real terminal, or nothing at all in tests).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/failure.h"

#include "console/screen.h"

namespace lp {

// A key as the keyboard delivers it: a character code, a key without one (its scan code),
// Ctrl-Break, or the end of the input.
struct KeyEvent {
  enum class Kind : std::uint8_t { Code, Extended, Break, End };
  Kind kind = Kind::End;
  int code = 0;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Waits for the next key; returns Break as soon as breakRequest is raised.
  virtual KeyEvent nextKey() = 0;
  // Shows the model after a write operation; false when the device refused it.
  virtual bool present(const console::Screen& screen) = 0;
  // The same writes as a plain stream, for a back end that is not a terminal.
  virtual void streamText(std::string_view) {}
  virtual void streamLineEnd() {}
  virtual void streamBackspace() {}
  virtual void discardTypeAhead() {}
  // Gives the terminal back as it was found; safe to call more than once.
  virtual void restore() {}
};

void setConsoleBackend(ConsoleBackend* backend);
ConsoleBackend* consoleBackend();
console::Screen& screen();

// Raised by Ctrl-Break and by the interrupt-like signals, at any moment.
extern std::atomic<bool> breakRequest;

// The write and read services end with checkIo at the caller's place.
void clearScreen();
void setTextColor(int color);
void writeText(std::string_view text, CodePlace where = CodePlace::current());
void writeLine(std::string_view text = {}, CodePlace where = CodePlace::current());
void writeNumber(int value, CodePlace where = CodePlace::current());
void writeCount(double value, CodePlace where = CodePlace::current());

int readKey();
// One integer typed on the keyboard; the rest of the typed line is discarded.
std::int16_t readNumberLine(CodePlace where = CodePlace::current());
// The first token of one typed line, as typed, whatever it holds; lines without one are
// passed over and the rest of the line is discarded. The caller judges the token.
std::string readTokenLine(CodePlace where = CodePlace::current());

void waitForAnyKey();
void waitForM();

// Writes the stop message text at the cursor even while an error is pending.
void writeStopText(std::string_view text);
// Forgets what a test left behind: screen, pending second code, typed line.
void resetConsole();

}  // namespace lp
