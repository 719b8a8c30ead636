#include "console/quoted_text.h"

#include "console/escaped_text.h"

namespace lp::console {

std::string quotedText(std::string_view text) {
  std::string quoted = "'";
  quoted += escapedText(text.substr(0, 32));
  if (text.size() > 32) quoted += "...";
  quoted += '\'';
  return quoted;
}

}  // namespace lp::console
