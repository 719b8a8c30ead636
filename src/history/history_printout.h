#pragma once
// The printed history of one game (game selection item 4).

#include "files/channel.h"
#include "history/games.h"

namespace lp {

// Asks which game to print (there is no way back without printing), opens its history
// file and prints it.
void printHistoryMenu();

// Prints every record of the open history file on the printer, then closes the channel.
void printHistory(TextChannel& channel, Game game);

}  // namespace lp
