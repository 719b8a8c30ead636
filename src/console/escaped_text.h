#pragma once
// The one way a byte a terminal must not be sent is written out: \xHH, upper-case hex.

#include <string>
#include <string_view>

namespace lp::console {

// "1B", "FF": the byte's two hex digits, upper case.
std::string hexDigits(unsigned char byte);

// Text as a message shows it: printable ASCII kept, a backslash as \\ so that an escape
// cannot be forged, and every other byte as \xHH, UTF-8 too, since a terminal's own
// character set is not known.
std::string escapedText(std::string_view text);

}  // namespace lp::console
