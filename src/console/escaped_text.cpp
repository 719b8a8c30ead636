#include "console/escaped_text.h"

namespace lp::console {

std::string hexDigits(unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 15]};
}

std::string escapedText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') shown += "\\\\";
    else if (byte >= 32 && byte < 127) shown += c;
    else shown += "\\x" + hexDigits(byte);
  }
  return shown;
}

}  // namespace lp::console
