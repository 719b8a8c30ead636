#include "shell/game_visit.h"

#include <cstddef>
#include <new>
#include <string>

#include "console/console.h"
#include "console/failure.h"
#include "files/folder_lock.h"
#include "files/folder_names.h"
#include "history/draw_files.h"
#include "history/visit_guard.h"
#include "shell/game_menu.h"

namespace lp {

namespace {
// Room held back through a visit's menus and given up when memory runs out, so that the
// stop can still keep the typed draws aside and say so.
class StopReserve {
 public:
  StopReserve() : room_(::operator new(kSize, std::nothrow)) {}
  ~StopReserve() { release(); }
  StopReserve(const StopReserve&) = delete;
  StopReserve& operator=(const StopReserve&) = delete;
  void release() {
    ::operator delete(room_, std::nothrow);
    room_ = nullptr;
  }

 private:
  static constexpr std::size_t kSize = std::size_t{256} << 10;
  void* room_;
};

// Out of memory in a menu: the stop of a failed EXIT, the visit's draws kept as NAME.new.
[[noreturn]] void stopOutOfMemory(Game game, StopReserve& reserve) {
  reserve.release();
  const std::string kept = keepDrawsAside(game);
  recordFailure(kHeapOverflow, kept.empty() ? SubjectKind::History : SubjectKind::DrawsKeptAside,
                resolveName(profileOf(game).loadName), kept);
  checkIo();
  stopProgram(kHeapOverflow);  // checkIo stops; this says so to the compiler
}
}  // namespace

void gameVisit(Game game) {
  const GameProfile& profile = profileOf(game);
  if (refuseCaseTwins(profile.loadName) || refuseForeignHistory(game)) return;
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
  StopReserve reserve;
  try {
    gameMenu(game);
  } catch (const std::bad_alloc&) {
    stopOutOfMemory(game, reserve);
  }
  showExitReport(replaceDataFile(game));
}

}  // namespace lp
