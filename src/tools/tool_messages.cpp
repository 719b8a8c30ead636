#include "tools/tool_messages.h"

#include <string>

#include "tools/command_line.h"

namespace lp::tools {

int usageError(ToolStreams io, std::string_view tool, std::string_view what) {
  io.err << "lottopick " << tool << ": " << shownText(what) << " (try 'lottopick " << tool << " --help')\n";
  return kToolUsage;
}

std::string countText(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string problemText(std::string_view file, int line, int column, std::string_view what) {
  std::string text = shownText(file);
  if (line > 0) text.append(":").append(std::to_string(line));
  if (line > 0 && column > 0) text.append(":").append(std::to_string(column));
  text += ": ";
  text += what;
  return text;
}

}  // namespace lp::tools
