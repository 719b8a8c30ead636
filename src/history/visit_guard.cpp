#include "history/visit_guard.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/channel.h"
#include "files/folder_lock.h"
#include "files/folder_names.h"
#include "history/foreign_history.h"

namespace lp {

namespace {
constexpr std::string_view kIndent = "     ";
constexpr std::size_t kShownNameLength = 60;
constexpr std::size_t kShownNames = 8;

// The look of the program's other notices, back to the game selection.
void showLines(const std::vector<std::string>& lines) {
  clearScreen();
  for (int i = 0; i < 9; ++i) writeLine();
  for (const std::string& text : lines) writeLine(text);
  writeLine();
  writeLine("          Press Any Key For Menu");
  waitForAnyKey();
}

std::string indented(std::string_view text) { return std::string(kIndent) + std::string(text); }

std::string shownName(const std::string& name) {
  return name.size() <= kShownNameLength ? name : name.substr(0, kShownNameLength - 3) + "...";
}

std::string draws(int count) { return std::to_string(count) + (count == 1 ? " draw" : " draws"); }
}  // namespace

bool refuseCaseTwins(std::string_view name) {
  const std::vector<std::string> names = namesMatching(name);
  if (names.size() < 2) return false;
  std::vector<std::string> lines = {
      indented("More than one file here is named " + std::string(name) + ", ignoring letter case:")};
  for (std::size_t i = 0; i < names.size() && i < kShownNames; ++i)
    lines.push_back(indented("     " + shownName(names[i])));
  if (names.size() > kShownNames)
    lines.push_back(indented("     and " + std::to_string(names.size() - kShownNames) + " more"));
  lines.push_back(indented("Nothing has been read or changed.  Keep one of them and rename or"));
  lines.push_back(indented("remove the others, then choose again."));
  showLines(lines);
  return true;
}

bool refuseForeignHistory(Game game) {
  const ForeignHistory found = foreignHistoryOf(game);
  if (found.form == nullptr) return false;
  const GameProfile& own = profileOf(game);
  showLines({indented(shownName(found.history) + " leads to"),
             indented("     " + shownName(found.other) + ","),
             indented("the history of " + std::string(found.form->words.command) + " " +
                      std::string(found.form->words.shape) + ", not " + std::string(own.words.shape) + "."),
             indented("Nothing has been read or changed.  Give this game's history a file of"),
             indented("its own, then choose again.")});
  return true;
}

void showFolderInUse(long holderPid, std::string_view lockFile) {
  const std::string who = holderPid > 0 ? "Another lottopick (process " + std::to_string(holderPid) + ")"
                                        : std::string("Another lottopick");
  std::vector<std::string> lines;
  if (lockFile == kLockFileName) {
    lines.push_back(indented(who + " is using the histories of this folder."));
  } else {
    const std::string folder(lockFile.substr(0, lockFile.rfind('/')));
    lines.push_back(indented(who + " is using the histories of the folder"));
    lines.push_back(indented("     " + shownName(folder)));
    lines.push_back(indented("that this game's history leads to."));
  }
  lines.push_back(indented("Nothing has been read or changed.  Finish there first, then choose again."));
  showLines(lines);
}

void showExitReport(const ExitReport& report) {
  const std::string name = shownName(report.historyName);
  switch (report.outcome) {
    case ExitOutcome::Replaced: return;
    case ExitOutcome::TheirsKept:
      showLines({indented(name + " was changed by another program during this visit."),
                 indented("Its changes are kept; no draws were entered in this visit.")});
      return;
    case ExitOutcome::AddedToTheirs:
      showLines(
          {indented(name + " was changed by another program during this visit."),
           indented("Its changes are kept, and the " + draws(report.enteredDraws) + " entered in this visit"),
           indented(report.enteredDraws == 1 ? "was added at its end." : "were added at its end.")});
      return;
    case ExitOutcome::WrittenAgain:
      showLines({indented(name + " was removed by another program during this visit."),
                 indented("It has been written again with the draws it held and the " +
                          std::to_string(report.enteredDraws)),
                 indented("entered in this visit.")});
      return;
  }
}

}  // namespace lp
