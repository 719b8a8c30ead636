#include "console/shown_text.h"

namespace lp::console {

std::string shownText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

std::string quotedText(std::string_view text) {
  std::string quoted = "'";
  quoted += shownText(text.substr(0, 32));
  if (text.size() > 32) quoted += "...";
  quoted += '\'';
  return quoted;
}

}  // namespace lp::console
