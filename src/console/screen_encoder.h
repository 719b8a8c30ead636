#pragma once
// Turns the screen model into the bytes that make a terminal show it, knowing what the
// terminal shows already.

#include <string>

#include "console/screen.h"

namespace lp::console {

// What the terminal is known to show: its cells, its cursor and its colour.
struct TerminalView {
  Screen shown;
  bool known = false;  // false after a resize or a continue: the contents are lost
};

// Appends to out the bytes that make the terminal show screen, cells and cursor, and notes
// the result in view.
void encodePresent(TerminalView& view, const Screen& screen, std::string& out);

}  // namespace lp::console
