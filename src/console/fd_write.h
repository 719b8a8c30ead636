#pragma once
// Writing a whole buffer to a descriptor, the one loop every writer of the program shares.

#include <string_view>

namespace lp {

// Writes all of data, going on after a signal; 0, or the errno value of the write that
// failed (ENOSPC when the system took nothing without saying why).
int writeAll(int fd, std::string_view data);

}  // namespace lp
