#pragma once
// `lottopick import GAME FILE...`: the draws of published result files added to a history.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command_row.h"
#include "tools/import_plan.h"

namespace lp::tools {

int runImport(const CommandCall& call, ToolStreams io);

// A results file already read, such as one fetched from a lottery; name is what messages call it.
struct ImportSource {
  std::string name;
  std::string bytes;
};
// What a file was read as.
struct FileRead {
  std::string name;
  std::string shape;
  std::string sheet;  // the workbook's sheet taken; empty for other files
  published::DateOrder dateOrder = published::DateOrder::None;
  std::string dateOrderWhy;
};

// What an import did, or would do with --dry-run, or why it did nothing: each report reads it.
struct ImportOutcome {
  Game game = Game::Texas;
  bool dryRun = false;
  ImportRefusal refusal;  // empty when the import went through
  std::vector<FileRead> files;
  int firstDate = 0, lastDate = 0;  // of the rows read, over every file read; 0 without dates
  Selection selection;              // the draws of the form, the rows left out and the date notes
  bool selected = false;            // the rows read were taken, bad ones and all
  std::string lockWarning;          // a lock could not be taken, and the import went on
  std::string history;              // the history's file
  std::size_t oldDraws = 0;         // in the history before
  Combined combined;                // the history it leaves: its draws, how many added, rebuilt
  bool mayBeReversed = false;       // undated files, read oldest first
  std::string kept;                 // rebuilt: the old history's copy
  bool changed = false;             // the history was written
};

// The import of sources into GAME's history as `lottopick import GAME FILE...` does it for
// files, writing nothing but the history.
ImportOutcome importSources(Game game, bool dryRun, std::span<const ImportSource> sources);

// A row dated on a day that is not one of its form's draw days.
struct DateNote {
  std::string file;
  int line = 0;
  int date = 0;
};
// The report's lines on the form's draw days the files give no draw on and on the rows dated
// on other days: the first ten of each, then how many more; each line after prefix.
std::string drawDayNotes(const std::vector<int>& lackedDays, const std::vector<DateNote>& offDays,
                         bool oneFile, std::string_view prefix);

extern const Subcommand kImportCommand;

}  // namespace lp::tools
