/*
 * Feeds terminal byte sequences to KeyDecoder and compares the key codes that come out.
 * ScriptSource plays the terminal, pauses included, and codes() asks the decoder for keys until it
 * reports the end of the input, flattening them into one list of numbers. Pauses carry meaning:
 * the same bytes can be one key or two, depending on whether a timed read runs out between them.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lp::console {
namespace {

// Bytes as a terminal sends them; a '|' marks a pause longer than a sequence may take.
class ScriptSource final : public ByteSource {
 public:
  explicit ScriptSource(std::string script) : script_(std::move(script)) {}
  int nextByte(int timeoutMs) override {
    if (pos_ < script_.size() && script_[pos_] == '|') {
      // The bar is used up here. A timed read then reports that no byte came, while a read with a
      // negative timeout waits through the pause and takes what follows.
      ++pos_;
      if (timeoutMs >= 0) return kNoByte;
    }
    // At the end a timed read still gives kNoByte, so a last Esc is settled as a lone key before
    // an untimed read ends the input.
    if (pos_ >= script_.size()) return timeoutMs >= 0 ? kNoByte : kInputEnd;
    // The cast keeps bytes such as 0xC3 positive where char is signed.
    return static_cast<unsigned char>(script_[pos_++]);
  }

 private:
  std::string script_;
  std::size_t pos_ = 0;
};

// The codes readKey would return: a key without a character code gives 0 and its scan code.
std::vector<int> codes(const std::string& script) {
  ScriptSource source(script);
  KeyDecoder decoder;
  std::vector<int> out;
  for (;;) {
    const KeyEvent key = decoder.next(source);
    if (key.kind == KeyEvent::Kind::End) return out;
    if (key.kind == KeyEvent::Kind::Break) out.push_back(-1);
    else if (key.kind == KeyEvent::Kind::Extended) {
      out.push_back(0);
      out.push_back(key.code);
    } else {
      out.push_back(key.code);
    }
  }
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

TEST(KeyDecoder, GivesPcKeyCodes) {
  // Esc and x show the timing rule: back to back they give Alt-x, 0 and 45, but with a pause
  // between them 27 and then x.
  const KeyCase cases[] = {
      {"digit", "5", {'5'}},
      {"Enter", "\r", {13}},
      {"Ctrl-C is a key", "\x03", {3}},
      {"Ctrl-Z is a key", "\x1a", {26}},
      {"Backspace", "\x7f", {8}},
      {"Ctrl-H", "\x08", {8}},
      {"Esc alone", "\x1b", {27}},
      {"Esc then a key", "\x1b|x", {27, 'x'}},
      {"Esc Esc", "\x1b\x1b|", {27, 27}},
      {"Ctrl-backslash is Ctrl-Break", "\x1c", {-1}},
      {"F1 xterm", "\x1bOP", {0, 59}},
      {"F4 xterm", "\x1bOS", {0, 62}},
      {"F1 vt", "\x1b[11~", {0, 59}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F6", "\x1b[17~", {0, 64}},
      {"F10", "\x1b[21~", {0, 68}},
      {"F11", "\x1b[23~", {0, 133}},
      {"F12", "\x1b[24~", {0, 134}},
      {"F1 linux console", "\x1b[[A", {0, 59}},
      {"F5 linux console", "\x1b[[E", {0, 63}},
      {"Shift-F1", "\x1b[1;2P", {0, 84}},
      {"Ctrl-F5", "\x1b[15;5~", {0, 98}},
      {"Alt-F10", "\x1b[21;3~", {0, 113}},
      {"Up", "\x1b[A", {0, 72}},
      {"Down", "\x1b[B", {0, 80}},
      {"Right", "\x1b[C", {0, 77}},
      {"Left", "\x1b[D", {0, 75}},
      {"Up application mode", "\x1bOA", {0, 72}},
      {"Home", "\x1b[H", {0, 71}},
      {"End", "\x1b[F", {0, 79}},
      {"Home vt", "\x1b[1~", {0, 71}},
      {"End vt", "\x1b[4~", {0, 79}},
      {"Ins", "\x1b[2~", {0, 82}},
      {"Del", "\x1b[3~", {0, 83}},
      {"PgUp", "\x1b[5~", {0, 73}},
      {"PgDn", "\x1b[6~", {0, 81}},
      {"Ctrl-Left", "\x1b[1;5D", {0, 115}},
      {"Alt-Up", "\x1b[1;3A", {0, 152}},
      {"Shift-Tab", "\x1b[Z", {0, 15}},
      {"Alt-x", "\x1bx", {0, 45}},
      {"Alt-Q", "\x1bQ", {0, 16}},
      {"Alt-1",
       "\x1b"
       "1",
       {0, 120}},
      {"Alt-0",
       "\x1b"
       "0",
       {0, 129}},
      {"Alt-O then a pause", "\x1bO|", {0, 24}},
      {"unknown sequences are passed over",
       "\x1b[?1;2c"
       "7",
       {'7'}},
      {"mouse report passed over",
       "\x1b[<0;10;5M"
       "k",
       {'k'}},
      {"two keys in one read", "\x1bOP\x1b[A", {0, 59, 0, 72}},
      {"latin-1 letter", "\xc3\xa9", {0xE9}},
      {"character beyond latin-1", "\xe2\x82\xac", {'?'}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(codes(c.bytes), c.codes) << c.name;
}

TEST(KeyDecoder, AStormOfEscapeBytesEndsWithTheInput) {
  std::string storm;
  // Each round opens a sequence with 0 to 49 digits and leaves it unfinished, so the next Esc has
  // to drop it and start afresh. After 2000 of them F10 must still come out as 0 and 68, with
  // nothing before it.
  for (int i = 0; i < 2000; ++i) storm += "\x1b[" + std::string(static_cast<std::size_t>(i % 50), '1');
  storm += "\x1b[21~";
  EXPECT_EQ(codes(storm), (std::vector<int>{0, 68}));
}

}  // namespace
}  // namespace lp::console
