#pragma once
// The print menu as it stands at the top of the screen, for the unit and the end-to-end tests.

#include <string>

namespace lp::testing {

inline const std::string kPrintMenuScreen =
    "                  Which Lottery numbers do you wish to print?\n"
    "                  1 - Texas Lottery\n"
    "                  2 - Canadian Lottery\n"
    "                  3 - Powerball Lottery\n"
    "\n"
    "                  Choice -\n";

}  // namespace lp::testing
