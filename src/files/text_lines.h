#pragma once
// Text helpers for screens and printer listings: blocks of lines and indented text.

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/channel.h"

namespace lp {

inline std::string indented(int blanks, std::string_view text) {
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

// One checked write per line, each at the caller's place: a failure stops with the caller's
// location, and a device sees every line end as it comes.
inline void writeLines(std::span<const std::string_view> lines, CodePlace where = CodePlace::current()) {
  for (std::string_view line : lines) writeLine(line, where);
}
inline void writeEmptyLines(int count, CodePlace where = CodePlace::current()) {
  for (int i = 0; i < count; ++i) writeLine({}, where);
}
inline void writeEmptyLines(TextChannel& channel, int count, CodePlace where = CodePlace::current()) {
  for (int i = 0; i < count; ++i) writeLine(channel, {}, where);
}

}  // namespace lp
