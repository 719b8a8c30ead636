#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <string>
#include <utility>

namespace lp {

namespace {
int openLockFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  // A folder the user may only read still has histories worth guarding from a writer.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    const int refused = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) errno = refused;
  }
  return fd;
}

long readHolder(int fd) {
  std::array<char, 24> text{};
  const ssize_t n = ::pread(fd, text.data(), text.size() - 1, 0);
  if (n <= 0) return 0;
  long pid = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + n, pid);
  return ec == std::errc{} && pid > 0 ? pid : 0;
}

// Best effort: a lock file that cannot be written still locks, its holder just goes unnamed.
void writeHolder(int fd) {
  const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  [[maybe_unused]] const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
}
}  // namespace

FolderLock::FolderLock(std::string path) : path_(std::move(path)) {}

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

LockAttempt FolderLock::tryLock() {
  if (fd_ >= 0) return {true, 0, 0};
  const int fd = openLockFile(path_);
  if (fd < 0) return {false, 0, errno};
  // flock belongs to this open file: a second open, in this process or another, is refused.
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    const long holder = err == EWOULDBLOCK ? readHolder(fd) : 0;
    ::close(fd);
    return {false, holder, err == EWOULDBLOCK ? 0 : err};
  }
  writeHolder(fd);
  fd_ = fd;
  return {true, 0, 0};
}

void FolderLock::release() {
  if (fd_ < 0) return;
  // The pid is left in the file: the next holder overwrites it, and a reader that finds
  // the lock free never looks at it.
  ::close(fd_);
  fd_ = -1;
}

}  // namespace lp
