#pragma once
// An exclusive lock on the histories of a folder, so that two programs never work on the
// same files at once. The system drops the lock when its holder ends in any way, so a
// lock is never left behind.
//
// A file system that keeps no locks (flock gives ENOLCK or EOPNOTSUPP, as some network
// and user-space file systems do) does not stop the program: the lock counts as taken
// and `unlocked` says so. Histories are still replaced in one step, and a history changed
// meanwhile is still never overwritten.

#include <string>
#include <string_view>

#include "console/failure.h"

namespace lp {

// The lock file; it stays in the folder, empty or holding the last holder's process id.
inline constexpr std::string_view kLockFileName = ".lottopick.lock";

struct LockAttempt {
  bool taken = false;
  bool unlocked = false;    // taken on a file system that keeps no locks
  long holderPid = 0;       // when refused: the holder's process id, 0 when not known
  int error = 0;            // an errno value when the lock file could not be used
  bool fileExists = false;  // with an error: whether something stands at the lock's name
  std::string path;         // the lock file tried
};

class FolderLock {
 public:
  explicit FolderLock(std::string path = std::string(kLockFileName));
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock without waiting; taking it again while held succeeds at once. A lock
  // file this program makes is readable and writable by all, whatever the umask: it holds
  // only a process id, and every user who may work on the folder must be able to take it.
  LockAttempt tryLock();
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  std::string path_;
  int fd_ = -1;
};

// The locks that guard writing a history: the current folder's and, when the history's
// name leads through symbolic links into another folder, that folder's too, so that two
// folders linked to one history never write it at once. A link that ends in a device or a
// fifo, which no visit writes, takes no lock where it ends.
class HistoryLocks {
 public:
  // Takes the current folder's lock, then the other one if any; on a refusal none is held.
  LockAttempt tryLock(const std::string& history);
  void release();

 private:
  FolderLock here_;
  FolderLock there_{std::string()};
};

// The failure a lock file that could not be used stops with: a code and what it concerns.
struct LockFailure {
  std::int16_t code;
  SubjectKind kind;
};
LockFailure lockFailureOf(const LockAttempt& attempt);

}  // namespace lp
