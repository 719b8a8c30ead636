#include "console/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lp::console {
namespace {

// What every message writes for a byte of a name or a file: the whole table of kinds.
TEST(EscapedText, WritesEachKindOfByteAsTheTableSays) {
  const struct {
    const char* name;
    std::string text;
    const char* shown;
  } cases[] = {
      {"PrintableAsciiKept", "Lotto 6/49 (all) ~", "Lotto 6/49 (all) ~"},
      {"ControlBytes", std::string("a\0b\tc\nd\x1b[2J", 11), "a\\x00b\\x09c\\x0Ad\\x1B[2J"},
      {"Delete", "x\x7f", "x\\x7F"},
      {"Backslash", "C:\\x41", "C:\\\\x41"},
      {"HighBytesUpperCase", "\x80\xab\xff", "\\x80\\xAB\\xFF"},
      {"InvalidUtf8", "\xc3(", "\\xC3("},
      // Valid UTF-8 is written out too, as the messages always have: a terminal's character
      // set is not known, and a byte of U+0080 to U+009F would act on it.
      {"ValidUtf8", "K\xc3\xb6ln", "K\\xC3\\xB6ln"},
      {"Empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escapedText(c.text), c.shown) << c.name;
}

TEST(EscapedText, HexDigitsAreUpperCase) {
  EXPECT_EQ(hexDigits(0x00), "00");
  EXPECT_EQ(hexDigits(0x0a), "0A");
  EXPECT_EQ(hexDigits(0xfe), "FE");
}

}  // namespace
}  // namespace lp::console
