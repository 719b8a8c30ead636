/*
 * Starts and ends each test with a reset program, wires in the fake keyboard and throwing stop
 * handler, and reads the screen model back as text.
 */
#include "support/memory_console.h"

#include <regex>

#include "shell/program_state.h"
#include "support/stop_report.h"

namespace lp::testing {

void ConsoleTest::SetUp() {
  resetProgramState();
  keyboard = MemoryConsole{};
  setConsoleBackend(&keyboard);
  setStopHandler(throwStop);
}

void ConsoleTest::TearDown() {
  setConsoleBackend(nullptr);
  setStopHandler(nullptr);
  resetProgramState();
}

std::string ConsoleTest::line(int n) {
  std::string text = console::screenLine(screen(), n - 1);
  // On a blank row the search gives npos, and adding 1 wraps to 0, so everything goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ConsoleTest::screenText() { return console::screenText(screen()); }

std::string ConsoleTest::wordsUnderStop(int code) {
  const std::regex atEnd("(.* )?" + stopReportPattern(code));
  // Stops before the last row, since the words are read from row + 1.
  for (int row = 1; row < console::kScreenRows; ++row)
    if (std::regex_match(line(row), atEnd)) return line(row + 1);
  return "-";
}

}  // namespace lp::testing
