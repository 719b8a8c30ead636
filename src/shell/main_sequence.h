#pragma once
// Start-up, the game selection and close-down.

namespace lp {

void showDisclaimer();
int gameSelectionMenu();
void showFarewell();

// The whole program after the console is set up; returns the exit code of a normal end.
int runMainSequence();

}  // namespace lp
