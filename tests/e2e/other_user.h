#pragma once
// Running the program as another user than the test's: what one user leaves, another must use.

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace e2e {

// A user without the superuser's rights, for the children of a test run as root.
struct Nobody {
  uid_t uid = 65534;
  gid_t gid = 65534;
};

inline std::optional<Nobody> findNobody() {
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) return std::nullopt;
  return Nobody{entry->pw_uid, entry->pw_gid};
}

inline void becomeUser(const Nobody& user) {
  if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) ::_exit(125);
}

// Whether that user may run the program at all (the build folder may be closed to it).
inline bool mayRunProgram(const Nobody& user) {
  const pid_t pid = fork();
  if (pid == 0) {
    becomeUser(user);
    ::_exit(access(LOTTOPICK_BINARY, X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace e2e
