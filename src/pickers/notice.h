#pragma once
// A short message on a screen of its own, for a picker that has nothing to work on.

#include <initializer_list>
#include <string_view>

namespace lp {

// Clears the screen, writes the lines and waits for any key.
void showNotice(std::initializer_list<std::string_view> lines);

// The notice shown in place of a comparison while the history is empty.
void showNoDrawNotice();

}  // namespace lp
