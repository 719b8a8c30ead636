#pragma once
// An exclusive lock on the histories of the current folder, so that two programs never
// work on the same files at once. The system drops the lock when its holder ends in any
// way, so a lock is never left behind.

#include <string>
#include <string_view>

namespace lp {

// The lock file; it stays in the folder, empty or holding the last holder's process id.
inline constexpr std::string_view kLockFileName = ".lottopick.lock";

struct LockAttempt {
  bool taken = false;
  long holderPid = 0;  // when refused: the holder's process id, 0 when not known
  int error = 0;       // an errno value when the lock file could not be used
};

class FolderLock {
 public:
  explicit FolderLock(std::string path = std::string(kLockFileName));
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock without waiting; taking it again while held succeeds at once.
  LockAttempt tryLock();
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace lp
