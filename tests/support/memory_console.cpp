#include "support/memory_console.h"

#include "console/failure.h"

namespace lp::testing {

void ConsoleTest::SetUp() {
  resetConsole();
  setConsoleBackend(&keyboard);
  setStopHandler(throwStop);
}

void ConsoleTest::TearDown() {
  setConsoleBackend(nullptr);
  setStopHandler(nullptr);
  resetConsole();
}

std::string ConsoleTest::line(int n) {
  std::string text = console::screenLine(screen(), n - 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ConsoleTest::screenText() { return console::screenText(screen()); }

}  // namespace lp::testing
