#pragma once
// Whether text is what a terminal shows as it is: printable ASCII and line ends only.

#include <algorithm>
#include <string_view>

namespace lp::testing {

inline bool plainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\n' || (byte >= 32 && byte < 127);
  });
}

}  // namespace lp::testing
