#pragma once
// The history files: loading one into the draw table with its normalized work copy, and
// putting the copy in its place at the end of a visit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/channel.h"
#include "files/file_replace.h"
#include "history/games.h"
#include "history/history_reader.h"

namespace lp {

extern TextChannel dataFile;  // the history file being read
extern TextChannel workFile;  // its normalized copy, open for writing during a visit

inline constexpr std::string_view kWorkFileName = "Dummy";

// Values written to the work file in this visit; it says how many records a reload cuts.
extern int workValueCount;

// The loader's text of one value; in the record's last column a line break follows.
std::string fieldText(std::int16_t value, bool lastColumn);
void writeFieldText(std::int16_t value, bool lastColumn);
// The entry's text of one typed value; endDrawLine ends the draw's line.
void writeEntryText(std::int16_t value);
void endDrawLine(CodePlace where = CodePlace::current());

// Whether one more draw fits the work file without going beyond kDrawLimit on reload.
bool workFileHasRoomForDraw(Game game);
// At the cursor: "<file name> <holds> <limit> draws, the most this program can keep.",
// the outcome, and a key to go on.
void showDrawLimit(Game game, std::string_view holds, std::string_view outcome);

// Reads the game's history into the table and writes the work copy. False, with both
// channels closed and no work file left, when the history has more draws than kDrawLimit.
bool loadDraws(Game game);

// The game's own spellings of its history's name, `first` first and each once: the name it
// loads, the one EXIT gives it and the one the printout opens.
std::vector<std::string_view> historySpellings(const GameProfile& profile, std::string_view first);
// The name to open the game's history by: `preferred`, matched later without regard to case;
// but where the folder may not be listed, so that no name can be matched so, the first of
// the game's own spellings that is there as spelled.
std::string historyName(const GameProfile& profile, std::string_view preferred);
// What a visit loaded, so that EXIT can tell whether the files are still the ones it had.
struct VisitFiles {
  FileIdentity history;           // the history as it was opened
  FileIdentity work;              // the work file as this program created it
  std::int64_t loadedLength = 0;  // bytes of the copy before the first draw entered
  int loadedDraws = 0;            // drawCount after the load
  std::int64_t wholeLength = 0;   // bytes of the copy up to the end of its last whole draw
};
extern VisitFiles visitFiles;

// What EXIT did with the history.
enum class ExitOutcome : std::uint8_t {
  Replaced,       // the work copy took the history's place
  TheirsKept,     // changed by another program and nothing entered: left as it is
  AddedToTheirs,  // changed by another program: the draws entered were added at its end
  WrittenAgain,   // removed by another program: the work copy took its name again
};

struct ExitReport {
  ExitOutcome outcome = ExitOutcome::Replaced;
  int enteredDraws = 0;
  std::string historyName;
};

// Closes both channels and puts the work copy in the history file's place in one step,
// through a link to its end, with the history's mode and owner. A history changed by
// another program during the visit is not overwritten (see ExitOutcome). Stops with the
// history unchanged when the work file is no longer the one written, or the history is
// write-protected.
ExitReport replaceDataFile(Game game);

// When a visit must stop before EXIT (out of memory), puts its copy's whole draws aside as
// EXIT does when it fails (NAME.new) and gives that name; empty when the copy could not be
// kept (it is no longer the one this program wrote, say).
std::string keepDrawsAside(Game game);

// How every command other than EXIT writes a history: text put in the place of the history
// at path in one step (a whole new file made without a name, synced, then renamed over it),
// links followed, mode and owner kept, a new history given the mode a plain create gives;
// only while the history is still the one expected (see replaceWithText). Gives an errno
// value, kChangedMeanwhile, or 0 when it worked. The caller holds the history's locks.
int rewriteHistory(const std::string& path, std::string_view text, const FileIdentity& expected);

}  // namespace lp
