#pragma once
// History text that unit and end-to-end tests share: the Texas draw 1 to 6 as the
// normalized copy writes it, and text repeated to make long files.

#include <string>
#include <vector>

namespace lp::testing {

inline const std::string kTexasLine = "   1     2     3     4     5     6  \r\n";

inline std::string repeated(const std::string& piece, int count) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// The history as a user might type it: one blank between values, LF line ends.
inline std::string typedHistory(const std::vector<std::vector<int>>& draws) {
  std::string text;
  for (const std::vector<int>& row : draws) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += ' ';
      text += std::to_string(row[i]);
    }
    text += '\n';
  }
  return text;
}

// The history as a visit writes it back: each value in four columns and two blanks, but one
// blank after a last value of two digits; CR LF.
inline std::string normalizedHistory(const std::vector<std::vector<int>>& draws) {
  std::string text;
  for (const std::vector<int>& row : draws) {
    for (int v : row) {
      const std::string digits = std::to_string(v);
      text += std::string(4 - digits.size(), ' ') + digits + "  ";
    }
    if (row.back() >= 10) text.pop_back();
    text += "\r\n";
  }
  return text;
}

}  // namespace lp::testing
