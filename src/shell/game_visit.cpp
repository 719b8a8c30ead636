#include "shell/game_visit.h"

#include "console/console.h"
#include "console/failure.h"
#include "files/folder_lock.h"
#include "history/draw_files.h"
#include "history/visit_guard.h"
#include "shell/game_menu.h"

namespace lp {

void gameVisit(Game game) {
  const GameProfile& profile = profileOf(game);
  if (refuseCaseTwins(profile.loadName)) return;
  // Held from the load to the end of EXIT, and let go by the system however the program ends.
  FolderLock lock;
  const LockAttempt attempt = lock.tryLock();
  if (!attempt.taken) {
    if (attempt.error == 0) {
      showFolderInUse(attempt.holderPid);
      return;
    }
    recordFailure(openFailureCode(attempt.error), SubjectKind::LockFile, kLockFileName);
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
