#include "console/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace lp::console {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t top) {
  if (text.empty()) return std::nullopt;
  const std::uint64_t above = top == UINT64_MAX ? top : top + 1;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    value = value > (above - digit) / 10 ? above : std::min(value * 10 + digit, above);
  }
  return value;
}

std::optional<std::int64_t> tokenNumber(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  std::uint64_t value = 0;
  if (!token.empty() && token.front() == '$') {
    token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    for (char c : token) {
      const int digit = hexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFull) return std::nullopt;
    }
  } else {
    constexpr std::uint64_t kTop = (1ull << 31) - 1;  // the decimal digits stay below 2^31
    if (token.empty()) return std::nullopt;
    // Every history number goes through here: one pass, given up at the first fault.
    for (char c : token) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (value > kTop) return std::nullopt;
    }
  }
  const auto number = static_cast<std::int64_t>(value);
  return negative ? -number : number;
}

std::optional<std::int16_t> convertAnyToken(std::string_view token) {
  const std::optional<std::int64_t> number = tokenNumber(token);
  if (!number) return std::nullopt;
  // The 32-bit two's complement of a negative number, then its low 16 bits.
  const auto bits = static_cast<std::uint64_t>(*number) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
}

std::size_t takeToken(CharReader& reader, char* out, std::size_t limit) {
  int c = reader.peek();
  while (c != kEndOfData && !isTokenByte(c)) {
    reader.advance();
    c = reader.peek();
  }
  std::size_t length = 0;
  while (isTokenByte(c)) {
    if (length < limit) out[length++] = static_cast<char>(c);
    reader.advance();
    c = reader.peek();
  }
  return length;
}

ReadResult readNumberFrom(CharReader& reader) {
  char token[kTokenLimit];
  const std::size_t length = takeToken(reader, token, kTokenLimit);
  if (length == 0) return {};
  const auto value = convertToken(std::string_view(token, length));
  if (!value) return {0, true, true};
  return {*value, false, true};
}

void skipLineIn(CharReader& reader) {
  for (int c = reader.peek(); c != kEndOfData; c = reader.peek()) {
    reader.advance();
    if (c == '\r') {
      if (reader.peek() == '\n') reader.advance();
      return;
    }
  }
}

std::string formatCount(double value) {
  char text[40];
  const double magnitude = std::fabs(value);
  // Whole counts are rounded half up in integer arithmetic, exactly.
  if (magnitude == std::floor(magnitude) && magnitude < 1e18) {
    auto digits = static_cast<std::uint64_t>(magnitude);
    int exponent = 0;
    for (std::uint64_t v = digits; v >= 10; v /= 10) ++exponent;
    if (exponent > 10) {
      std::uint64_t divisor = 1;
      for (int i = 10; i < exponent; ++i) divisor *= 10;
      digits = (digits + divisor / 2) / divisor;
      if (digits >= 100000000000ull) {
        digits /= 10;
        ++exponent;
      }
    } else {
      for (int i = exponent; i < 10; ++i) digits *= 10;
    }
    std::snprintf(text, sizeof text, "%c%d.%010lluE%c%02d", value < 0 ? '-' : ' ',
                  static_cast<int>(digits / 10000000000ull),
                  static_cast<unsigned long long>(digits % 10000000000ull), '+', exponent);
    return text;
  }
  std::snprintf(text, sizeof text, "%.10E", magnitude);
  std::string result = text;
  result.insert(result.begin(), value < 0 ? '-' : ' ');
  return result;
}

}  // namespace lp::console
