#pragma once
// The one rule by which typed and stored numbers are read, and the count's exponent form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lp::console {

inline constexpr int kEndOfData = -1;
inline constexpr std::size_t kTokenLimit = 32;  // characters of a token that count

// A stream of characters with one character of look-ahead. peek() gives kEndOfData
// at the physical end and at a character with code 26.
class CharReader {
 public:
  virtual ~CharReader() = default;
  virtual int peek() = 0;
  virtual void advance() = 0;
};

// Digits only, and the whole text: its value, or top + 1 for any value above top however long
// the run of digits; nothing for an empty text or any other character (no sign, no blank).
std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t top);

// Converts one token: optional sign, then decimal digits below 2^31 or "$" and hex
// digits within 32 bits; gives the low 16 bits as a signed value, nothing for a bad token.
std::optional<std::int16_t> convertAnyToken(std::string_view token);
// The same, with a history's usual token, one or two decimal digits, taken without a call.
inline std::optional<std::int16_t> convertToken(std::string_view token) {
  const auto digit = [&](std::size_t i) { return static_cast<unsigned char>(token[i]) - unsigned{'0'}; };
  if (token.size() == 2 && digit(0) <= 9 && digit(1) <= 9)
    return static_cast<std::int16_t>(digit(0) * 10 + digit(1));
  if (token.size() == 1 && digit(0) <= 9) return static_cast<std::int16_t>(digit(0));
  return convertAnyToken(token);
}
// The number a token writes, before its low 16 bits are kept; nothing for a bad token.
std::optional<std::int64_t> tokenNumber(std::string_view token);

struct ReadResult {
  std::int16_t value = 0;
  bool bad = false;    // the token was not a number (code 106)
  bool found = false;  // a token was taken; false at the end of the data
};

// A token is a run of bytes above 32: a blank, a control code or the end of the data ends it.
constexpr bool isTokenByte(int c) { return c > 32; }

// Skips separators and copies the next token into out, keeping its first limit characters
// and consuming the rest; gives the length kept, 0 at the end of the data.
std::size_t takeToken(CharReader& reader, char* out, std::size_t limit);

// Skips separators, takes one token (the first 32 characters count) and converts it.
// At the end of the data the value is 0 and nothing fails.
ReadResult readNumberFrom(CharReader& reader);

// Moves past the next CR (and an LF right after it), or to the end of the data.
void skipLineIn(CharReader& reader);

// 17 characters: sign place, one digit, '.', ten digits, 'E', exponent sign, two digits.
std::string formatCount(double value);

}  // namespace lp::console
