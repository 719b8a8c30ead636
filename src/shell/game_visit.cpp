#include "shell/game_visit.h"

#include "console/console.h"
#include "console/failure.h"
#include "files/folder_lock.h"
#include "files/folder_names.h"
#include "history/draw_files.h"
#include "history/visit_guard.h"
#include "shell/game_menu.h"

namespace lp {

void gameVisit(Game game) {
  const GameProfile& profile = profileOf(game);
  if (refuseCaseTwins(profile.loadName)) return;
  // Held from the load to the end of EXIT, and let go by the system however the program ends.
  HistoryLocks locks;
  const LockAttempt attempt = locks.tryLock(resolveName(historyName(profile, profile.loadName)));
  if (!attempt.taken) {
    if (attempt.error == 0) {
      showFolderInUse(attempt.holderPid, attempt.path);
      return;
    }
    const LockFailure failure = lockFailureOf(attempt);
    recordFailure(failure.code, failure.kind, attempt.path);
    checkIo();
  }
  if (!loadDraws(game)) {
    clearScreen();
    showDrawLimit(game, "holds more than", "It was not loaded and has not been changed.");
    return;
  }
  gameMenu(game);
  showExitReport(replaceDataFile(game));
}

}  // namespace lp
