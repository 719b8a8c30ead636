#pragma once
// Text from outside the program (a command line, a file's name, a file's token or field) as
// a message shows it, so that no such text sends control bytes to a terminal.

#include <string>
#include <string_view>

namespace lp::console {

// Any byte that is not printable ASCII as \xHH.
std::string shownText(std::string_view text);

// A file's token or field in quotes for a message: at most 32 characters, as shownText.
std::string quotedText(std::string_view text);

}  // namespace lp::console
