// The real terminal's crash handling: the terminal is given back, and the signal still
// reaches whatever handled it before, or its default action.

#include "console/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace lp {
namespace {

struct CrashCase {
  const char* name;
  int sig;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class TerminalCrash : public ::testing::TestWithParam<CrashCase> {};

// The exit code tells which signal arrived.
void exitWithSignal(int sig) { ::_exit(sig); }
// Exits with 100 + sig, such as 111 for signal 11, so a pass cannot be mistaken for the plain
// handler's code. 99 means the signal information was missing or named another signal.
void exitWithInfo(int sig, siginfo_t* info, void*) {
  ::_exit(info != nullptr && info->si_signo == sig ? 100 + sig : 99);
}

TEST_P(TerminalCrash, ReachesAPlainHandlerInstalledBefore) {
  const int sig = GetParam().sig;
  // EXPECT_EXIT runs the block in a child process, so neither the handlers nor the end of the
  // process touch the test runner. The handler has to be in place before the terminal is built, as
  // it stands for whatever was there earlier.
  EXPECT_EXIT(
      {
        ::signal(sig, exitWithSignal);
        TerminalBackend terminal;
        ::raise(sig);
      },
      ::testing::ExitedWithCode(sig), "");
}

TEST_P(TerminalCrash, ReachesAnInformedHandlerWithItsInformation) {
  const int sig = GetParam().sig;
  EXPECT_EXIT(
      {
        struct sigaction before {};
        sigemptyset(&before.sa_mask);
        before.sa_sigaction = exitWithInfo;
        before.sa_flags = SA_SIGINFO;
        sigaction(sig, &before, nullptr);
        TerminalBackend terminal;
        ::raise(sig);
      },
      ::testing::ExitedWithCode(100 + sig), "");
}

TEST_P(TerminalCrash, EndsByTheSignalWhenNothingHandledItBefore) {
  // The default action is set explicitly, in case the runner or a library has its own handler.
  // KilledBySignal wants a real death by the signal; an exit with the same number would fail.
  const int sig = GetParam().sig;
  EXPECT_EXIT(
      {
        ::signal(sig, SIG_DFL);
        TerminalBackend terminal;
        ::raise(sig);
      },
      ::testing::KilledBySignal(sig), "");
}

// The first terminal is gone before the second is built. If its handler stayed installed, the
// second would take that for the earlier one, and the signal might not reach exitWithSignal.
TEST(TerminalCrashTwice, ASecondTerminalDoesNotChainToTheFirst) {
  EXPECT_EXIT(
      {
        ::signal(SIGBUS, exitWithSignal);
        { TerminalBackend first; }
        TerminalBackend second;
        ::raise(SIGBUS);
      },
      ::testing::ExitedWithCode(SIGBUS), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalCrash,
                         ::testing::Values(CrashCase{"Segv", SIGSEGV}, CrashCase{"Bus", SIGBUS},
                                           CrashCase{"Fpe", SIGFPE}, CrashCase{"Ill", SIGILL},
                                           CrashCase{"Abrt", SIGABRT}),
                         [](const ::testing::TestParamInfo<CrashCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace lp
