#pragma once
// A game's history that comes down to the history of another form (the other set's, or
// another game's), through a link, letter case or a second name of one file: written, it
// would hold one form's draws in the other's file. The visit, the printout and every
// command that reads or writes a history refuse it, before anything is opened.

#include <string>

#include "history/games.h"

namespace lp {

struct ForeignHistory {
  std::string history;                // the game's history as this folder names it
  std::string other;                  // the file it comes down to
  const GameProfile* form = nullptr;  // whose history that is; null when none
};

// The other form's history that game's history comes down to, if any. A name that differs
// only in letter case from the game's own (CanLot.dat, which both sets play) is no other.
ForeignHistory foreignHistoryOf(Game game);

// The refusal in words, naming both files and both forms, without the end of a sentence:
// "Powerball.dat leads to PBALL.dat, the history of powerball 5 of 45 + 1 of 45, not
// 5 of 69 + 1 of 26".
std::string foreignHistoryText(const ForeignHistory& found, Game game);

}  // namespace lp
