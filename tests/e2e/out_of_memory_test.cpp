// Memory that runs out in a game's menu, outside the search: the visit stops as a failed
// EXIT does, with the draws typed in it kept aside, never through the crash path.

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include <fstream>
#include <sstream>
#include <string>

#include "session_steps.h"

namespace e2e {
namespace {

using namespace steps;

// The program's address space now, in bytes, from the system's account of it.
rlim_t addressSpaceOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("VmSize:")) continue;
    std::istringstream words(line.substr(7));
    rlim_t kb = 0;
    words >> kb;
    return kb * 1024;
  }
  return 0;
}

TEST(OutOfMemory, InAMenuTheVisitStopsWith203AndKeepsTheTypedDrawsAside) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator does not run out as the system's does";
#endif
  TerminalSession s;
  s.putFile("Lottery.dat", kPlainDraw);
  // Each allocation its own mapping and every freed byte given back, so that under a limit
  // of the present size the next allocation fails whatever the allocator held before.
  s.startProgram("/usr/bin/env", {"GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0:"
                                  "glibc.malloc.mmap_threshold=0:glibc.malloc.top_pad=0:"
                                  "glibc.malloc.trim_threshold=0",
                                  LOTTOPICK_BINARY, "--printer", "/dev/null"});
  ASSERT_TRUE(reachSelection(s));
  ASSERT_TRUE(openGame(s, "3"));
  s.sendKeys("1" + kTexasTyped + "N");
  ASSERT_TRUE(s.waitFor(lineIs(3, kTexasLabel + "3  17  22  31  40  45")));
  s.sendKeys("1");
  ASSERT_TRUE(s.waitFor("Number 1 was -"));
  // Waiting for the first number of a second draw, the program may grow no further.
  const rlim_t now = addressSpaceOf(s.pid());
  ASSERT_GT(now, 0u);
  const rlimit room{now, now};
  ASSERT_EQ(::prlimit(s.pid(), RLIMIT_AS, &room, nullptr), 0) << std::strerror(errno);
  // A first number, then one out of range, whose refusal needs memory.
  s.sendKeys("5\r99\r");
  expectStop(s, 203, 0, "Out of memory; the new draws are in Lottery.new, Lottery.dat as it was.");
  EXPECT_EQ(s.readFile("Lottery.dat"), kPlainDraw);
  // The whole draw typed, not the one cut short.
  EXPECT_EQ(s.readFile("Lottery.new"), kTexasLine + kTexasTypedLine);
  EXPECT_FALSE(s.fileExists("Dummy"));
}

}  // namespace
}  // namespace e2e
