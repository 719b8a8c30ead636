#pragma once
// Steps shared by the end-to-end tests that look past the menus: the stop report, what a
// run leaves behind, and large inputs.

#include <sys/resource.h>
#include <termios.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../support/history_text.h"
#include "../support/stop_report.h"
#include "game_steps.h"
#include "terminal_session.h"

namespace e2e::steps {

inline const std::string kQuestion = "Do you have any more numbers to input? (Y OR N)";
inline constexpr std::chrono::milliseconds kLongWait{60'000};
// The Texas draw 1 to 6 as a history holds it and as the normalized copy writes it.
inline const std::string kPlainDraw = "1 2 3 4 5 6\r\n";
using lp::testing::kTexasLine;
inline const std::string kTexasLabel = "              Previous numbers drawn - ";
// A Texas draw typed at the prompts, and its line as the history stores it.
inline const std::string kTexasTyped = "3\r17\r22\r31\r40\r45\r";
inline const std::string kTexasTypedLine = "   3    17    22    31    40    45  \r\n";

using lp::testing::isStopReport;
using lp::testing::stopReportPattern;

// The row that ends in a stop report with that code (it is written at the cursor); 0 when none.
inline int stopReportRow(const TerminalSession& s, int code) {
  const std::regex atEnd("(.* )?" + stopReportPattern(code));
  for (int row = 1; row <= kRows; ++row)
    if (std::regex_match(s.trimmedLine(row), atEnd)) return row;
  return 0;
}

inline void expectModesRestored(const TerminalSession& s) {
  const termios t = s.modes();
  EXPECT_NE(t.c_lflag & ECHO, 0u) << "echo left off";
  EXPECT_NE(t.c_lflag & ICANON, 0u) << "line editing left off";
  EXPECT_TRUE(s.leftSane());
}

// The text under the stop report on that row: the rows after it joined, trailing blanks
// removed, so that words wrapped at the right edge read as one line.
inline std::string wordsUnderReport(const TerminalSession& s, int row) {
  std::string text;
  for (int r = row + 1; r <= kRows; ++r) text += s.line(r);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The program ends with the code, its report on the given row (0: any row) and the words
// under it (when given; otherwise some words), the terminal given back.
inline void expectStop(TerminalSession& s, int code, int row, const std::string& words = {}) {
  EXPECT_EQ(s.waitExit(kLongWait), code) << s.describe();
  if (row == 0) {
    row = stopReportRow(s, code);
    EXPECT_NE(row, 0) << s.describe();
  } else {
    EXPECT_TRUE(isStopReport(s.trimmedLine(row), code)) << "row " << row << "\n" << s.describe();
  }
  if (row != 0 && words.empty()) {
    EXPECT_NE(s.trimmedLine(row + 1), "") << "no words under the report\n" << s.describe();
  } else if (row != 0) {
    EXPECT_EQ(wordsUnderReport(s, row), words) << s.describe();
  }
  expectModesRestored(s);
}

// Starts the program under the memory probe; its peak resident size is noted at its end.
inline void startMeasured(TerminalSession& s, std::vector<std::string> args = {}) {
  args.insert(args.begin(), {(s.directory() / "peak-memory").string(), LOTTOPICK_BINARY});
  s.startProgram(LOTTOPICK_MEMORY_PROBE, args);
}

// The program's peak resident size in kilobytes, once it has ended; -1 when not noted.
inline long peakMemoryKb(const TerminalSession& s) {
  const auto report = s.readFile("peak-memory");
  return report ? std::stol(*report) : -1;
}
inline constexpr long kMemoryBoundKb = 64L * 1024;

// A large file written piece by piece, so the test holds only one piece.
inline void putRepeated(const TerminalSession& s, const std::string& name, const std::string& piece,
                        int count) {
  std::ofstream out(s.directory() / name, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < count; ++i) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << name;
}

using lp::testing::repeated;

}  // namespace e2e::steps
