#include "support/memory_console.h"

#include "console/failure.h"
#include "shell/program_state.h"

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
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ConsoleTest::screenText() { return console::screenText(screen()); }

}  // namespace lp::testing
