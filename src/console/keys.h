#pragma once
// Turns the bytes a terminal sends into PC key codes: a character code, or 0 followed
// by the scan code for keys without one.

#include <cstdint>

namespace lp {

// A key as the keyboard delivers it: a character code, a key without one (its scan code),
// Ctrl-Break, or the end of the input.
struct KeyEvent {
  enum class Kind : std::uint8_t { Code, Extended, Break, End };
  Kind kind = Kind::End;
  int code = 0;
};

}  // namespace lp

namespace lp::console {

inline constexpr int kNoByte = -1;     // nothing arrived within the wait
inline constexpr int kInputEnd = -2;   // the input has ended
inline constexpr int kInterrupt = -3;  // breakRequest was raised while waiting

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte; waits at most timeoutMs (forever when negative).
  virtual int nextByte(int timeoutMs) = 0;
};

inline constexpr int kEscapeWaitMs = 40;  // how long a lone Esc waits for the rest of a sequence
inline constexpr int kCtrlBackslash = 0x1c;

class KeyDecoder {
 public:
  KeyEvent next(ByteSource& source);

 private:
  int read(ByteSource& source, int timeoutMs);
  int pushedBack_ = kNoByte;
};

}  // namespace lp::console
