#pragma once
// What a command writes besides its results: its streams, the usage error and the
// `file:line:col: what` message, with a file's bytes shown safely.

#include <ostream>
#include <string>
#include <string_view>

#include "console/quoted_text.h"

namespace lp::tools {

// Results go to out, messages to err.
struct ToolStreams {
  std::ostream& out;
  std::ostream& err;
};

// "lottopick NAME: what (try 'lottopick NAME --help')" on err, what as shownText; gives kToolUsage.
int usageError(ToolStreams io, std::string_view tool, std::string_view what);

// "file:line:col: what" with the file as shownText, or "file:line: what" when column is 0, or "file: what"
// when line is 0.
std::string problemText(std::string_view file, int line, int column, std::string_view what);

using console::quotedText;

// "1 row", "2 rows": the count and the word for it.
std::string countText(std::size_t count, std::string_view one, std::string_view many);

}  // namespace lp::tools
