// Runs a program as its child and notes the child's peak resident size, so that what a test
// measures is the program alone and not the copy of the test that a fork starts from.
// Usage: memory_probe REPORT PROGRAM [ARG]...; exits as the program did.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 127;
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the probe when a session kills it
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  if (FILE* report = std::fopen(argv[1], "w")) {
    std::fprintf(report, "%ld\n", usage.ru_maxrss);
    if (std::fclose(report) != 0) (void)std::remove(argv[1]);  // no note rather than a torn one
  }
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
