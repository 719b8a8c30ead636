#pragma once
// Running the program as another user than the test's: what one user leaves, another must use.

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "terminal_session.h"
#include "tool_steps.h"

namespace e2e {

// A user without the superuser's rights, for the children of a test run as root.
struct OtherUser {
  uid_t uid = 65534;
  gid_t gid = 65534;
};

inline std::optional<OtherUser> findNobody() {
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) return std::nullopt;
  return OtherUser{entry->pw_uid, entry->pw_gid};
}

inline void becomeUser(const OtherUser& user) {
  if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) ::_exit(125);
}

// Whether that user may reach path as access(2) asks (X_OK to run a program or enter a folder).
inline bool userMay(const OtherUser& user, const std::string& path, int how) {
  const pid_t pid = fork();
  if (pid == 0) {
    becomeUser(user);
    ::_exit(access(path.c_str(), how) == 0 ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A copy of the program in a folder of its own open to every user, made once for this test
// process and removed as it ends: a clone may sit in a folder only its owner may enter (a
// home of mode 700), where another user cannot reach the built program.
inline const std::string& programCopy() {
  struct Copy {
    std::filesystem::path folder;
    std::string program;
    Copy() {
      std::string pattern = (std::filesystem::temp_directory_path() / "lottopick-program-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) return;
      folder = pattern;
      const std::filesystem::path copy = folder / "lottopick";
      std::error_code error;
      std::filesystem::copy_file(LOTTOPICK_BINARY, copy, error);
      std::filesystem::permissions(folder, std::filesystem::perms(0755), error);
      std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
      if (!error) program = copy.string();
    }
    ~Copy() {
      std::error_code ignored;
      if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
  };
  static const Copy copy;
  return copy.program;
}

// The program as user may run it: the built one where the user may reach it, else the copy;
// none when the user may run neither (a temporary folder closed to the user too).
inline std::optional<std::string> programFor(const OtherUser& user) {
  if (userMay(user, LOTTOPICK_BINARY, X_OK)) return LOTTOPICK_BINARY;
  const std::string& copy = programCopy();
  if (!copy.empty() && userMay(user, copy, X_OK)) return copy;
  return std::nullopt;
}

// Sets the session to run the program as user; empty when it may, else why it may not, for
// the test's skip.
inline std::string runAsUser(TerminalSession& s, const OtherUser& user) {
  const std::optional<std::string> program = programFor(user);
  if (!program) return "user " + std::to_string(user.uid) + " can reach no copy of the program";
  // The session's own folder is opened to the user by the test; the folder it is in must be.
  if (const std::string above = s.directory().parent_path().string(); !userMay(user, above, X_OK))
    return "user " + std::to_string(user.uid) + " cannot enter " + above + ", where the test's folder is";
  s.setProgram(*program);
  s.setChildSetup([user] { becomeUser(user); });
  return "";
}

// The tool run as that user from the session's folder, its output there as runTool leaves it.
inline ToolRun runToolAs(const TerminalSession& s, const OtherUser& user, const std::string& program,
                         const std::string& args) {
  const std::string command = "cd '" + s.directory().string() + "' && '" + program + "' " + args +
                              " < /dev/null > tool.out 2> tool.err";
  const pid_t child = fork();
  if (child == 0) {
    becomeUser(user);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.readFile("tool.out").value_or(""),
          s.readFile("tool.err").value_or("")};
}

}  // namespace e2e
