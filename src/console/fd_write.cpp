/*
 * Repeats write until the whole view is accepted, since one call may take only part of it.
 */
#include "console/fd_write.h"

#include <unistd.h>

#include <cerrno>

namespace lp {

int writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // Earlier rounds may already have written part of the data.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace lp
