// The match-6 search where the system lets fewer threads start than the machine has cores,
// or none: the search runs on the threads it gets, ends on the same pick, and EXIT keeps the
// draw typed in the visit.

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "other_user.h"
#include "session_steps.h"

namespace e2e {
namespace {

using namespace steps;
namespace fs = std::filesystem;

// A real process limit needs a user with no other process: one made up for this test run.
constexpr uid_t kFirstLoneUser = 200000;
OtherUser loneUser() {
  const uid_t user = kFirstLoneUser + static_cast<uid_t>(getpid());
  return {user, user};
}

struct LimitCase {
  const char* name;
  std::optional<int> threadLimit;  // the tests' bound on starting helpers
  rlim_t addressSpaceKb;           // RLIMIT_AS of the program; 0 for none
  bool loneUserOneProcess;         // run as a user of its own with RLIMIT_NPROC 1
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

struct Visit {
  std::string pickLine;  // the random pick the search ends on
  int exitCode = 0;
  std::optional<std::string> history;
};

// A Texas visit: the draw typed, the match-6 search on it, the pick it ends on, EXIT, quit.
Visit runVisit(const LimitCase& c) {
  Visit visit;
  TerminalSession s;
  s.putFile("Lottery.dat", kPlainDraw);
  std::vector<std::string> args = {LOTTOPICK_BINARY, "--seed", "3", "--printer", "/dev/null"};
  if (c.threadLimit)
    args.insert(args.begin(), "LOTTOPICK_TEST_THREAD_LIMIT=" + std::to_string(*c.threadLimit));
  if (c.loneUserOneProcess) {
#if defined(__SANITIZE_ADDRESS__)
    // The leak check at the end runs in a thread of its own, which the limit refuses.
    args.insert(args.begin(), "ASAN_OPTIONS=detect_leaks=0");
#endif
    const uid_t user = loneUser().uid;
    const std::optional<std::string> program = programFor(loneUser());
    if (!program) {
      ADD_FAILURE() << c.name << ": the lone user can reach no copy of the program";
      return visit;
    }
    *std::find(args.begin(), args.end(), LOTTOPICK_BINARY) = *program;
    fs::permissions(s.directory(), fs::perms::all);
    EXPECT_EQ(chown((s.directory() / "Lottery.dat").c_str(), user, user), 0);
    s.setChildSetup([user] {
      const rlimit one{1, 1};
      if (setrlimit(RLIMIT_NPROC, &one) != 0 || setgroups(0, nullptr) != 0 || setgid(user) != 0 ||
          setuid(user) != 0)
        ::_exit(125);
    });
  } else if (c.addressSpaceKb != 0) {
    s.setChildSetup([bytes = c.addressSpaceKb * 1024] {
      const rlimit room{bytes, bytes};
      if (setrlimit(RLIMIT_AS, &room) != 0) ::_exit(125);
    });
  }
  s.startProgram("/usr/bin/env", args);
  if (!reachSelection(s)) {
    ADD_FAILURE() << c.name << ": no game selection\n" << s.describe();
    return visit;
  }
  EXPECT_TRUE(openGame(s, "3"));
  s.sendKeys("1" + kTexasTyped + "N");
  EXPECT_TRUE(s.waitFor(lineIs(3, kTexasLabel + "3  17  22  31  40  45")));
  s.sendKeys("5");
  EXPECT_TRUE(s.waitFor("              CHOICE -"));
  s.sendKeys("2");
  EXPECT_TRUE(s.waitFor("          Press Any Key to Continue"));
  s.sendKeys(" ");
  EXPECT_TRUE(s.waitFor("Hit M to return to menu", kLongWait)) << c.name;
  visit.pickLine = s.trimmedLine(6);
  s.sendKeys("m");
  EXPECT_TRUE(s.waitFor(kMenuPrompt));
  EXPECT_TRUE(exitToSelection(s));
  s.sendKeys("5");
  EXPECT_TRUE(s.waitFor("Press Any Key For BYE-BYE"));
  s.sendKeys(" ");
  visit.exitCode = s.waitExit(kLongWait);
  visit.history = s.readFile("Lottery.dat");
  return visit;
}

class SearchLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SearchLimitTest, EndsOnThePickOfAnUnlimitedSearchAndExitKeepsTheDraw) {
  const LimitCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  if (c.addressSpaceKb != 0) GTEST_SKIP() << "the address sanitizer's shadow memory needs more address space";
#endif
  if (c.loneUserOneProcess && geteuid() != 0)
    GTEST_SKIP() << "only the superuser can run as a user of its own";
  if (c.loneUserOneProcess && !programFor(loneUser()))
    GTEST_SKIP()
        << "a user of its own can reach no copy of the program: the temporary folder is closed to it";
  const Visit unlimited = runVisit({"unlimited", std::nullopt, 0, false});
  ASSERT_TRUE(unlimited.pickLine.starts_with("                 The six numbers are - "))
      << unlimited.pickLine;
  const Visit limited = runVisit(c);
  EXPECT_EQ(limited.pickLine, unlimited.pickLine);
  EXPECT_EQ(limited.exitCode, 0);
  EXPECT_EQ(limited.history, kTexasLine + kTexasTypedLine);
}

// clang-format off
// One row a limit, aligned so that the limits read as a column.
INSTANTIATE_TEST_SUITE_P(Limits, SearchLimitTest, ::testing::Values(
    LimitCase{"no helper thread may start",        0,            0,      false},
    LimitCase{"two helper threads may start",      2,            0,      false},
    LimitCase{"an address space of 100000 KB",     std::nullopt, 100000, false},
    LimitCase{"one process for the program's user", std::nullopt, 0,     true}));
// clang-format on

}  // namespace
}  // namespace e2e
