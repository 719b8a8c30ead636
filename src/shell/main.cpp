#include <cstdio>

#include "console/backend.h"
#include "console/printer.h"
#include "console/random.h"
#include "console/terminal.h"
#include "shell/main_sequence.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  const lp::ParsedOptions parsed = lp::parseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "lottopick: %s (try 'lottopick --help')\n", parsed.error.c_str());
    return lp::kUsageExitCode;
  }
  if (parsed.options.help) {
    std::fputs(lp::usageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(lp::versionText().c_str(), stdout);
    return 0;
  }
  lp::setFixedSeed(parsed.options.seed);
  lp::setPrinterPath(parsed.options.printerPath);

  lp::TerminalBackend terminal;
  lp::setConsoleBackend(&terminal);
  const int code = lp::runMainSequence();
  terminal.restore();
  return code;
}
