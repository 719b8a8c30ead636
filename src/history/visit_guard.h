#pragma once
// The screens that keep a visit from working on histories it cannot safely use, and the
// one that tells what EXIT did when another program changed the history meanwhile.

#include <string_view>

#include "history/draw_files.h"

namespace lp {

// When more than one file in the folder matches name without regard to letter case,
// shows them and waits for a key; true then, and nothing is read or changed.
bool refuseCaseTwins(std::string_view name);

// When the game's history comes down to another form's history (foreignHistoryOf), says so
// and waits for a key; true then, and nothing is read or changed.
bool refuseForeignHistory(Game game);

// Another program holds the histories behind lockFile (this folder's, or the one of the
// folder a history leads to); holderPid is 0 when not known.
void showFolderInUse(long holderPid, std::string_view lockFile);

// Nothing for a plain replacement; otherwise says what became of both changes.
void showExitReport(const ExitReport& report);

}  // namespace lp
