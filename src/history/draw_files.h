#pragma once
// The history files: loading one into the draw table with its normalized work copy, and
// putting the copy in its place at the end of a visit.

#include <cstdint>
#include <string_view>

#include "console/channel.h"
#include "history/games.h"

namespace lp {

extern TextChannel dataFile;  // the history file being read
extern TextChannel workFile;  // its normalized copy, open for writing during a visit

inline constexpr std::string_view kWorkFileName = "Dummy";

// Draws a history file may hold: one row of the table stays for the empty record that
// follows the final line break, so whatever is written can be read back.
inline constexpr int kDrawLimit = kTableRows - 1;

// Values written to the work file in this visit; it says how many records a reload cuts.
extern int workValueCount;

// The loader's text of one value; in the record's last column a line break follows.
void writeFieldText(std::int16_t value, bool lastColumn);
// The entry's text of one typed value; the caller ends the draw's line.
void writeEntryText(std::int16_t value);

// Whether one more draw fits the work file without going beyond kDrawLimit on reload.
bool workFileHasRoomForDraw(Game game);
// At the cursor: "<file name> <holds> <limit> draws, the most this program can keep.",
// the outcome, and a key to go on.
void showDrawLimit(Game game, std::string_view holds, std::string_view outcome);

// Reads the game's history into the table and writes the work copy. False, with both
// channels closed and no work file left, when the history has more draws than kDrawLimit.
bool loadDraws(Game game);
// Closes both channels and puts the work copy in the history file's place in one step.
void replaceDataFile(Game game);

}  // namespace lp
