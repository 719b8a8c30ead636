// The encoder's output fed to libvterm must give the model's cells and cursor after every
// present, whatever the terminal showed before.

#include "console/screen_encoder.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <sstream>
#include <string>

#include "console/screen.h"

namespace lp::console {
namespace {

// An 80x25 terminal as the program finds it once it has switched autowrap off.
class Vt {
 public:
  // The callbacks are static because libvterm keeps the pointer, not a copy. It also keeps the
  // address of cursorVisible_, so a Vt must stay where it was built. Autowrap goes off last, since
  // the reset switches it on again.
  Vt() : vt_(vterm_new(kScreenRows, kScreenCols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean != 0;
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, &cursorVisible_);
    vterm_screen_reset(screen_, 1);
    feed("\x1b[?7l");
  }
  ~Vt() { vterm_free(vt_); }
  Vt(const Vt&) = delete;
  Vt& operator=(const Vt&) = delete;

  void feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }

  // Differences from the model, one line each; empty when the terminal shows the model.
  std::string differences(const Screen& model) const {
    std::ostringstream out;
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        const Cell& want = model.cells[row][col];
        // Codes 0 to 31 and 127 to 159 have no glyph, so a blank is expected in their place: 7
        // becomes ' ', while 160 and up must appear as themselves.
        const std::uint32_t wantChar = want.ch < 32 || (want.ch >= 127 && want.ch < 160) ? ' ' : want.ch;
        // libvterm gives 0 for a cell that holds no character, which looks the same as a blank.
        const std::uint32_t shownChar = cell.chars[0] == 0 ? ' ' : cell.chars[0];
        // Colour is compared only where a visible character is wanted: just the foreground is
        // looked at, and a blank shows none of it.
        if (shownChar != wantChar) {
          out << "cell " << row << "," << col << ": '" << shownChar << "' for '" << wantChar << "'\n";
        } else if (wantChar != ' ' && colorOf(cell) != want.color) {
          out << "cell " << row << "," << col << ": colour " << int(colorOf(cell)) << " for "
              << int(want.color) << "\n";
        }
      }
    }
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    if (pos.row != model.row || pos.col != model.col)
      out << "cursor " << pos.row << "," << pos.col << " for " << model.row << "," << model.col << "\n";
    if (!cursorVisible_) out << "cursor left hidden\n";
    return out.str();
  }

 private:
  // A foreground that is neither the default nor a palette index is an RGB one. It comes back as
  // 0xFE, which matches none of the colours 0 to 15 that the random test picks.
  static std::uint8_t colorOf(const VTermScreenCell& cell) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return kDefaultColor;
    if (VTERM_COLOR_IS_INDEXED(&cell.fg)) return cell.fg.indexed.idx;
    return 0xFE;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  bool cursorVisible_ = true;
};

// The model and the terminal side by side, with a present after every operation.
class Pair {
 public:
  // view_ lives as long as the pair, so from the second call on the encoder works from its record
  // of what the terminal shows. A wrong record turns up as a difference after this present or a
  // later one.
  void present() {
    out_.clear();
    encodePresent(view_, model, out_);
    vt_.feed(out_);
  }
  // A terminal that lost what it showed: it now shows something else entirely.
  void forget(std::string_view scribble) {
    // The scribble goes straight to the terminal, past the encoder, so view_ no longer describes
    // it. Clearing known says so; the next present then has to bring back the whole model.
    vt_.feed(scribble);
    view_.known = false;
  }
  std::string differences() const { return vt_.differences(model); }

  Screen model;

 private:
  TerminalView view_;
  Vt vt_;
  std::string out_;
};

void put(Screen& screen, std::string_view text) {
  // The cast keeps Latin-1 characters in 128 to 255 where char is signed; without it 0xE9 would
  // arrive as a negative number.
  for (char c : text) screenPut(screen, static_cast<unsigned char>(c));
}

TEST(ScreenEncoder, RandomOperationsLeaveTheTerminalShowingTheModel) {
  // kOps is the count of the operations and must stay last: below(kOps) then picks each of the
  // eight, and a new one placed before it is picked too.
  enum Op { Text, LongText, LineEnd, Clear, Color, Backspace, Resize, ScrollBurst, kOps };
  // The fixed seed makes a failure repeatable. The values of mt19937 are laid down by the standard
  // and below() uses a plain remainder, so the run and step in a failure message lead back to the
  // same operations.
  std::mt19937 random(20261222);
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto text = [&](int length) {
    std::string s;
    for (int i = 0; i < length; ++i) {
      // Out of ten values, 0 to 4 give a letter, 5 to 7 a blank, 8 a control code and 9 a code
      // from 128 to 255.
      const int kind = below(10);
      // Mostly letters and blanks; now and then a control code or a Latin-1 character.
      s += static_cast<char>(kind < 5   ? 'a' + below(26)
                             : kind < 8 ? ' '
                             : kind < 9 ? below(32)
                                        : 128 + below(128));
    }
    return s;
  };
  for (int run = 0; run < 40; ++run) {
    Pair pair;
    screenClear(pair.model);
    pair.present();
    for (int step = 0; step < 300; ++step) {
      std::string what;
      switch (below(kOps)) {
        case Text:
          what = "text";
          put(pair.model, text(1 + below(12)));
          break;
        case LongText:
          what = "long text";
          // 60 to 259 characters: one text can run over several rows and, near the bottom, scroll
          // more than once between two presents.
          put(pair.model, text(60 + below(200)));
          break;
        case LineEnd:
          what = "line end";
          screenLineEnd(pair.model);
          break;
        case Clear:
          what = "clear";
          screenClear(pair.model);
          break;
        case Color:
          what = "colour";
          pair.model.color = static_cast<std::uint8_t>(below(16));
          break;
        case Backspace:
          what = "backspace";
          screenBackspace(pair.model);
          break;
        // After a resize the terminal may show anything: what it kept, moved or lost.
        case Resize:
          what = "resize";
          // The sequence writes words at row 7, changes the colour and parks the cursor at row 2,
          // so text, colour and cursor all differ from what the encoder last left.
          pair.forget("\x1b[7;9Hscribble\x1b[31mred\x1b[2;70H");
          break;
        case ScrollBurst:
          what = "scroll burst";
          // n is drawn once, in the loop's first part; drawn in the condition it would change on
          // every pass. With up to 30 line ends on 25 rows, a long burst scrolls even when it
          // starts at the top.
          for (int i = 0, n = 1 + below(30); i < n; ++i) {
            put(pair.model, text(below(50)));
            screenLineEnd(pair.model);
            pair.present();
            ASSERT_EQ(pair.differences(), "") << "run " << run << " step " << step << " line " << i;
          }
          break;
      }
      // After a scroll burst the model is the same as at the last present, so this also checks
      // that a present without changes does no damage.
      pair.present();
      ASSERT_EQ(pair.differences(), "") << "run " << run << " step " << step << " after " << what << "\n"
                                        << screenText(pair.model);
    }
  }
}

struct Scene {
  const char* name;
  void (*before)(Screen&);  // what the terminal shows first
  void (*change)(Screen&);  // the change presented next
};

// Each scene starts from a cleared model. The functions are plain pointers, so the lambdas can
// capture nothing.
const Scene kScenes[] = {
    {"a digit typed at a prompt", [](Screen& s) { put(s, "Number 1 was - "); },
     [](Screen& s) { put(s, "7"); }},
    {"a backspace", [](Screen& s) { put(s, "Number 1 was - 42"); }, [](Screen& s) { screenBackspace(s); }},
    {"the last column", [](Screen& s) { put(s, std::string(79, '-')); }, [](Screen& s) { put(s, "|"); }},
    {"the bottom-right cell",
     [](Screen& s) {
       // 24 line ends lead from row 0 to row 24, and 79 characters stop one short of the cell
       // whose writing would scroll.
       for (int i = 0; i < 24; ++i) screenLineEnd(s);
       put(s, std::string(79, '='));
     },
     [](Screen& s) {
       // The cell is set directly because screenPut would scroll the model here. The terminal has
       // to show the character in its last cell with all rows still in place.
       s.cells[24][79] = Cell{'#', 12};
       s.row = 0;
       s.col = 0;
     }},
    {"a line end at the bottom scrolls",
     [](Screen& s) {
       for (int i = 0; i < 25; ++i) {
         put(s, "line " + std::to_string(i));
         if (i < 24) screenLineEnd(s);
       }
     },
     [](Screen& s) { screenLineEnd(s); }},
    {"a recoloured blank is no change",
     [](Screen& s) {
       s.color = kLightGrey;
       screenClear(s);
       put(s, "grey");
     },
     [](Screen& s) {
       s.color = kWhite;
       screenClear(s);
       put(s, "grey");
     }},
    {"a word in another colour", [](Screen& s) { put(s, "same word"); },
     [](Screen& s) {
       // Column 5 is the w of "same word". The same letters are written again, so colour is all
       // that changes.
       s.color = 4;
       s.col = 5;
       put(s, "word");
     }},
    {"short text over a long line", [](Screen& s) { put(s, std::string(70, 'x')); },
     [](Screen& s) {
       for (int col = 3; col < kScreenCols; ++col) s.cells[0][col] = Cell{};
       s.col = 3;
     }},
    {"a clear", [](Screen& s) { put(s, std::string(500, 'y')); }, [](Screen& s) { screenClear(s); }},
};

// GoogleTest finds this by argument lookup and prints the scene's name instead of its raw bytes.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class EncoderScene : public ::testing::TestWithParam<Scene> {};

TEST_P(EncoderScene, TheTerminalShowsTheModel) {
  Pair pair;
  screenClear(pair.model);
  GetParam().before(pair.model);
  pair.present();
  // A wrong starting picture ends the test here, so a failure below belongs to the change.
  ASSERT_EQ(pair.differences(), "") << "before";
  GetParam().change(pair.model);
  pair.present();
  EXPECT_EQ(pair.differences(), "") << screenText(pair.model);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EncoderScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& row) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and no duplicates: "a backspace" becomes "abackspace". Two
                           // scenes that differ only in blanks or punctuation would clash.
                           for (const char* c = row.param.name; *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace lp::console
