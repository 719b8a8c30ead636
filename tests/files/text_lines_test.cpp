/*
 * Checks the small helpers that write several lines or empty lines, to the console or to a
 * channel, and the one that indents a text. Console output is read back row by row from the
 * in-memory screen, and channel output from a file after closing. The last test makes writes fail,
 * to see which place in the code the error message names.
 */
#include "files/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/failure.h"
#include "support/memory_console.h"
#include "support/temp_folder.h"

namespace lp {
namespace {

using TextLines = testing::ConsoleTest;

// Blanks are put in front even of an empty text, so 2 and nothing give two blanks.
TEST(Indented, PutsTheBlanksBeforeTheText) {
  const struct {
    int blanks;
    std::string_view text;
    std::string indented;
  } cases[] = {{0, "x", "x"}, {3, "ab", "   ab"}, {2, "", "  "}};
  for (const auto& c : cases) EXPECT_EQ(indented(c.blanks, c.text), c.indented) << c.blanks;
}

// Three lines and two empty ones fill rows 1 to 5, so the text after them must start on row 6. The
// screen is cleared first so that the count starts at row 1.
TEST_F(TextLines, WriteLinesPutsEachOnALineOfItsOwn) {
  constexpr std::string_view lines[] = {"first", "", "  third"};
  clearScreen();
  writeLines(lines);
  writeEmptyLines(2);
  writeText("after");
  EXPECT_EQ(line(1), "first");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(line(3), "  third");
  EXPECT_EQ(line(4), "");
  EXPECT_EQ(line(5), "");
  EXPECT_EQ(line(6), "after");
}

// A count of 0 writes nothing, so the file holds three line ends and not four.
TEST_F(TextLines, EmptyLinesToAChannelEndWithCrLf) {
  testing::TempFolder folder;
  TextChannel out;
  openForWriting(out, "out.txt");
  writeEmptyLines(out, 3);
  writeEmptyLines(out, 0);
  closeChannel(out);
  EXPECT_EQ(folder.read("out.txt"), "\r\n\r\n\r\n");
}

// A failed write inside a helper reports the helper's caller, as a write of its own would.
TEST_F(TextLines, AFailureStopsWithTheCallersLocation) {
  constexpr std::string_view lines[] = {"a", "b"};
  // The place is taken here and handed to the helpers, so the expected message can be built from
  // the same value. A helper that did not pass it on would name a place of its own.
  const CodePlace here = CodePlace::current();
  keyboard.failWrites(true);
  EXPECT_EQ(stopCode([&] { writeLines(lines, here); }), kDeviceWriteFault);
  EXPECT_EQ(line(1), "a");  // the model holds the line the device refused
  EXPECT_EQ(line(2), "Runtime error 160 at " + formatLocation(here) + ".");
  // The console is started afresh so that the second message again lands on row 2, and the write
  // failure is then switched on anew.
  restartConsole();
  keyboard.failWrites(true);
  EXPECT_EQ(stopCode([&] { writeEmptyLines(1, here); }), kDeviceWriteFault);
  EXPECT_EQ(line(2), "Runtime error 160 at " + formatLocation(here) + ".");
}

}  // namespace
}  // namespace lp
