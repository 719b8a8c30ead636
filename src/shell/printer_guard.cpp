#include "shell/printer_guard.h"

#include "files/file_identity.h"
#include "files/printer.h"
#include "history/draw_files.h"
#include "history/games.h"

namespace lp {

std::string printerConflict(std::string_view printerPath) {
  if (printerPath.empty() || printerPath.front() == kPrinterCommandMark) return {};
  for (const Game game : kAllGames) {
    const GameProfile& profile = profileOf(game);
    // The names differ only in letter case, and names are compared without it.
    if (namesFolderEntry(printerPath, profile.loadName))
      return "the history file '" + std::string(profile.loadName) + "'";
  }
  if (namesFolderEntry(printerPath, kWorkFileName))
    return "the work file '" + std::string(kWorkFileName) + "'";
  return {};
}

}  // namespace lp
