#pragma once
// History text that unit and end-to-end tests share: the Texas draw 1 to 6 as the
// normalized copy writes it, and text repeated to make long files.

#include <string>

namespace lp::testing {

inline const std::string kTexasLine = "   1     2     3     4     5     6  \r\n";

inline std::string repeated(const std::string& piece, int count) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace lp::testing
