#pragma once
// A file's token or field in quotes for a message, for the layers that read files from
// outside: the published readers and the commands.

#include <string>
#include <string_view>

namespace lp::console {

// At most 32 characters, escaped as escapedText writes them, so that a damaged file never
// sends control bytes to the terminal.
std::string quotedText(std::string_view text);

}  // namespace lp::console
