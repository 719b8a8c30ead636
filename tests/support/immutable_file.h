#pragma once
// The immutable flag, which even the superuser cannot rename a file over: the one way to
// make a replacement fail for any user. Header-only, for unit and end-to-end tests alike.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lp::testing {

// False where the file system or the user's rights do not allow it.
inline bool setImmutable(const char* path, bool on) {
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace lp::testing
