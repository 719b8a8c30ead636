#pragma once
// Small text helpers shared by the pickers' screens and printer listings.

#include <string>
#include <string_view>

#include "console/channel.h"
#include "console/console.h"

namespace lp {

inline std::string indented(int blanks, std::string_view text) {
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

// Each empty line is its own write, as the listings are checked write by write.
inline void writeEmptyLines(int count, CodePlace where = CodePlace::current()) {
  for (int i = 0; i < count; ++i) writeLine({}, where);
}
inline void writeEmptyLines(TextChannel& channel, int count, CodePlace where = CodePlace::current()) {
  for (int i = 0; i < count; ++i) writeLine(channel, {}, where);
}

}  // namespace lp
