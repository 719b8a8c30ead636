#include "console/keys.h"

#include <array>
#include <string_view>

namespace lp::console {

namespace {
constexpr int kEsc = 27;
constexpr int kSequenceLimit = 32;  // longer sequences are read to their end and dropped

// Scan codes of one key: plain, with Shift, with Ctrl, with Alt.
struct ScanCodes {
  int plain, shift, ctrl, alt;
};

enum NamedKey { kUp, kDown, kRight, kLeft, kHome, kEnd, kCenter, kPgUp, kPgDn, kIns, kDel, kF1 };

// One row of the table per group of keys.
// clang-format off
constexpr std::array<ScanCodes, kF1 + 12> kScanCodes{{
    {72, 72, 141, 152}, {80, 80, 145, 160}, {77, 77, 116, 157}, {75, 75, 115, 155},
    {71, 71, 119, 151}, {79, 79, 117, 159}, {76, 76, 143, 76},  {73, 73, 132, 153},
    {81, 81, 118, 161}, {82, 82, 146, 162}, {83, 83, 147, 163},
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
}};
// clang-format on

int keyForFinal(int final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'E': return kCenter;
    case 'P': return kF1;
    case 'Q': return kF1 + 1;
    case 'R': return kF1 + 2;
    case 'S': return kF1 + 3;
    default: return -1;
  }
}

// The numbers of one key share a line.
// clang-format off
int keyForTilde(int number) {
  switch (number) {
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return kF1 + (number - 11);
    case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + (number - 17);
    case 23: return kF1 + 10;
    case 24: return kF1 + 11;
    default: return -1;
  }
}
// clang-format on

// The xterm modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
int scanCode(int key, int modifier) {
  const ScanCodes& codes = kScanCodes[static_cast<std::size_t>(key)];
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 2) return codes.alt;
  if (bits & 4) return codes.ctrl;
  if (bits & 1) return codes.shift;
  return codes.plain;
}

// Alt with a character key: the scan code of that key.
int altScanCode(int c) {
  constexpr std::string_view kRows[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  constexpr int kRowStart[] = {16, 30, 43};
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  for (std::size_t row = 0; row < 3; ++row) {
    if (const auto pos = kRows[row].find(static_cast<char>(c)); pos != std::string_view::npos)
      return kRowStart[row] + static_cast<int>(pos);
  }
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  // Backspace and Delete share a line.
  // clang-format off
  switch (c) {
    case '0': return 129;
    case '-': return 130;
    case '=': return 131;
    case 8: case 127: return 14;
    case 13: return 28;
    default: return -1;
  }
  // clang-format on
}

KeyEvent code(int c) { return {KeyEvent::Kind::Code, c}; }
KeyEvent extended(int scan) { return {KeyEvent::Kind::Extended, scan}; }
}  // namespace

int KeyDecoder::read(ByteSource& source, int timeoutMs) {
  if (pushedBack_ != kNoByte) {
    const int b = pushedBack_;
    pushedBack_ = kNoByte;
    return b;
  }
  return source.nextByte(timeoutMs);
}

KeyEvent KeyDecoder::next(ByteSource& source) {
  for (;;) {
    const int b = read(source, -1);
    if (b == kInputEnd) return {KeyEvent::Kind::End, 0};
    if (b == kInterrupt || b == kCtrlBackslash) return {KeyEvent::Kind::Break, 0};
    if (b == kNoByte) continue;
    if (b == 127) return code(8);
    if (b >= 0xC0) {
      // One UTF-8 character: its code when it has one below 256.
      const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      int value = b & (0x3F >> (length - 1));
      for (int i = 1; i < length; ++i) {
        const int next = read(source, kEscapeWaitMs);
        if (next < 0x80 || next > 0xBF) {
          if (next != kNoByte) pushedBack_ = next;
          return code('?');
        }
        value = (value << 6) | (next & 0x3F);
      }
      return code(value < 256 ? value : '?');
    }
    if (b != kEsc) return code(b);

    const int second = read(source, kEscapeWaitMs);
    if (second == kNoByte) return code(kEsc);
    if (second < 0) {
      pushedBack_ = second;
      return code(kEsc);
    }
    if (second != '[' && second != 'O') {
      const int scan = altScanCode(second);
      if (scan >= 0) return extended(scan);
      pushedBack_ = second;
      return code(kEsc);
    }
    // A control sequence: parameters, then one final byte.
    int params[2] = {0, 0};
    int paramCount = 0;
    bool linuxFunctionKey = false;
    int length = 0;
    int final = kNoByte;
    bool paused = false;
    for (;;) {
      const int c = read(source, kEscapeWaitMs);
      if (c == kNoByte) {
        paused = true;
        break;
      }
      if (c < 0 || c == kEsc) {  // an Esc inside a sequence starts a new key
        pushedBack_ = c;
        break;
      }
      if (++length > kSequenceLimit && (c < 0x40 || c > 0x7E)) continue;
      if (c >= '0' && c <= '9') {
        if (paramCount == 0) paramCount = 1;
        if (paramCount <= 2 && params[paramCount - 1] < 1000)
          params[paramCount - 1] = params[paramCount - 1] * 10 + (c - '0');
      } else if (c == ';') {
        paramCount = paramCount == 0 ? 2 : paramCount + 1;
      } else if (c == '[' && length == 1 && second == '[') {
        linuxFunctionKey = true;
      } else if (c >= 0x40 && c <= 0x7E) {
        final = c;
        break;
      }
    }
    if (final == kNoByte) {
      if (length == 0 && paused) return extended(altScanCode(second == '[' ? '[' : 'o'));
      continue;  // an unfinished sequence is dropped
    }
    if (length > kSequenceLimit) continue;
    if (linuxFunctionKey) {
      if (final >= 'A' && final <= 'E') return extended(scanCode(kF1 + (final - 'A'), 1));
      continue;
    }
    if (final == 'Z' && second == '[') return extended(15);  // Shift-Tab
    const int modifier = paramCount >= 2 ? params[1] : (second == 'O' && paramCount == 1 ? params[0] : 1);
    int key = -1;
    if (final == '~' && second == '[') key = keyForTilde(params[0]);
    else if (final != '~') key = keyForFinal(final);
    if (key >= 0) return extended(scanCode(key, modifier));
    // Sequences that are no key (mouse, focus, replies) are passed over.
  }
}

}  // namespace lp::console
