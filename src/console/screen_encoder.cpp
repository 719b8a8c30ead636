#include "console/screen_encoder.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace lp::console {

namespace {
using Row = std::array<Cell, kScreenCols>;
constexpr int kLastCol = kScreenCols - 1;
constexpr int kLastRow = kScreenRows - 1;

// Codes from 160 show as their Latin-1 character; control codes (below 32, 127 to 159) as a blank.
unsigned char glyph(const Cell& cell) {
  return cell.ch < 32 || (cell.ch >= 127 && cell.ch < 160) ? ' ' : cell.ch;
}
bool isBlank(const Cell& cell) { return glyph(cell) == ' '; }
int glyphBytes(const Cell& cell) { return glyph(cell) < 128 ? 1 : 2; }

// A blank looks the same in every colour: only what a person can see is compared.
bool looksAlike(const Cell& a, const Cell& b) {
  return glyph(a) == glyph(b) && (isBlank(a) || a.color == b.color);
}

bool rowsAlike(const Row& a, const Row& b) {
  for (int col = 0; col < kScreenCols; ++col)
    if (!looksAlike(a[col], b[col])) return false;
  return true;
}

std::uint32_t rowHash(const Row& row) {
  std::uint32_t hash = 2166136261u;
  for (const Cell& cell : row) {
    hash = (hash ^ glyph(cell)) * 16777619u;
    hash = (hash ^ (isBlank(cell) ? 0u : cell.color)) * 16777619u;
  }
  return hash;
}

// The last column that is not blank; -1 for a blank row.
int lastVisible(const Row& row) {
  for (int col = kLastCol; col >= 0; --col)
    if (!isBlank(row[col])) return col;
  return -1;
}

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

void appendNumber(std::string& out, int n) {
  char text[8];
  const auto end = std::to_chars(text, text + sizeof text, n).ptr;
  out.append(text, end);
}

// Sends one present. The terminal's cursor is the view's (row, col), its colour the view's
// color; autowrap is off, so writing the last column leaves the cursor there.
class Present {
 public:
  Present(TerminalView& view, std::string& out) : shown_(view.shown), out_(out) {}

  void run(const Screen& target) {
    int changedRows = 0;
    for (int row = 0; row < kScreenRows; ++row) changedRows += rowShown(target, row) ? 0 : 1;
    // Most presents change one line, where neither a scroll nor a clear can help.
    if (changedRows > 1) {
      scrollIfShorter(target);
      clearIfShorter(target);
    }
    for (int row = 0; row < kScreenRows; ++row)
      if (!rowShown(target, row)) drawRow(target, row);
    moveTo(target.row, target.col);
  }
  // Whether the cursor would be seen writing away from where it was.
  bool jumpedToWrite() const { return jumpedToWrite_; }

 private:
  enum class Move : std::uint8_t {
    None,
    Return,
    Backspaces,
    Forward,
    Back,
    Column,
    NextLine,
    NextLineForward,
    Line,
    Address
  };

  struct Plan {
    Move move;
    int cost;
  };

  Plan plan(int row, int col) const {
    const int fromRow = shown_.row;
    const int fromCol = shown_.col;
    if (row == fromRow && col == fromCol) return {Move::None, 0};
    Plan best{Move::Address, 3 + digits(row + 1) + (col == 0 ? 0 : 1 + digits(col + 1))};
    const auto consider = [&best](Move move, int cost) {
      if (cost < best.cost) best = {move, cost};
    };
    if (row == fromRow) {
      if (col == 0) consider(Move::Return, 1);
      if (col < fromCol) consider(Move::Backspaces, fromCol - col);
      if (col > fromCol) consider(Move::Forward, 3 + (col - fromCol == 1 ? 0 : digits(col - fromCol)));
      if (col < fromCol) consider(Move::Back, 3 + (fromCol - col == 1 ? 0 : digits(fromCol - col)));
      consider(Move::Column, 3 + digits(col + 1));
    } else if (row == fromRow + 1) {
      const int newline = fromCol == 0 ? 1 : 2;
      if (col == 0) consider(Move::NextLine, newline);
      else consider(Move::NextLineForward, newline + 3 + (col == 1 ? 0 : digits(col)));
    }
    if (col == fromCol && row != fromRow) consider(Move::Line, 3 + digits(row + 1));
    return best;
  }

  void csi(int n, char final) {
    out_ += "\x1b[";
    if (n != 1) appendNumber(out_, n);
    out_ += final;
  }

  void moveTo(int row, int col) {
    const Plan p = plan(row, col);
    // Within a line, or on to the next, the cursor moves as writing moves it.
    const bool along = (row == shown_.row && col >= shown_.col - 4) || row == shown_.row + 1;
    if (p.move != Move::None && !along) jumped_ = true;
    switch (p.move) {
      case Move::None: break;
      case Move::Return: out_ += '\r'; break;
      case Move::Backspaces: out_.append(static_cast<std::size_t>(shown_.col - col), '\b'); break;
      case Move::Forward: csi(col - shown_.col, 'C'); break;
      case Move::Back: csi(shown_.col - col, 'D'); break;
      case Move::Column: csi(col + 1, 'G'); break;
      case Move::NextLine:
      case Move::NextLineForward:
        if (shown_.col != 0) out_ += '\r';
        out_ += '\n';
        if (col > 0) csi(col, 'C');
        break;
      case Move::Line: csi(row + 1, 'd'); break;
      case Move::Address:
        out_ += "\x1b[";
        if (row != 0 || col != 0) appendNumber(out_, row + 1);
        if (col != 0) {
          out_ += ';';
          appendNumber(out_, col + 1);
        }
        out_ += 'H';
        break;
    }
    shown_.row = row;
    shown_.col = col;
  }

  void setColor(std::uint8_t color) {
    if (color == shown_.color) return;
    out_ += "\x1b[";
    if (color == kDefaultColor) out_ += "39";
    else appendNumber(out_, color >= 8 ? 90 + (color - 8) : 30 + color);
    out_ += 'm';
    shown_.color = color;
  }

  // Writes one cell at the cursor.
  void write(const Cell& cell) {
    if (!isBlank(cell)) setColor(cell.color);
    const unsigned char ch = glyph(cell);
    if (ch < 128) {
      out_ += static_cast<char>(ch);
    } else {
      out_ += static_cast<char>(0xC0 | (ch >> 6));
      out_ += static_cast<char>(0x80 | (ch & 0x3F));
    }
    shown_.cells[shown_.row][shown_.col] = cell;
    if (jumped_) jumpedToWrite_ = true;
    if (shown_.col < kLastCol) ++shown_.col;
  }

  // What rewriting the cells from the cursor up to col costs, colours included.
  int rewriteCost(const Row& target, int col) const {
    int cost = 0;
    std::uint8_t color = shown_.color;
    for (int c = shown_.col; c < col; ++c) {
      const Cell& cell = target[c];
      if (!isBlank(cell) && cell.color != color) {
        cost += 5;
        color = cell.color;
      }
      cost += glyphBytes(cell);
    }
    return cost;
  }

  bool rowShown(const Screen& target, int row) const {
    return target.cells[row] == shown_.cells[row] || rowsAlike(target.cells[row], shown_.cells[row]);
  }

  void drawRow(const Screen& target, int row) {
    const Row& want = target.cells[row];
    Row& have = shown_.cells[row];
    const int wantLast = lastVisible(want);
    const int haveLast = lastVisible(have);
    // Blanks after the last character to keep are erased in one go when that is shorter.
    int eraseFrom = kScreenCols;
    if (haveLast > wantLast) {
      int first = wantLast + 1;
      while (isBlank(have[first])) ++first;
      if (haveLast - first + 1 > 3) eraseFrom = first;
    }
    for (int col = 0; col < eraseFrom; ++col) {
      if (looksAlike(want[col], have[col])) continue;
      // A short run of unchanged cells is written again rather than jumped over.
      if (shown_.row == row && shown_.col < col && shown_.col < kLastCol &&
          rewriteCost(want, col) <= plan(row, col).cost) {
        while (shown_.col < col) write(want[shown_.col]);
      }
      moveTo(row, col);
      write(want[col]);
    }
    if (eraseFrom < kScreenCols) {
      moveTo(row, eraseFrom);
      out_ += "\x1b[K";
      if (jumped_) jumpedToWrite_ = true;
      for (int col = eraseFrom; col < kScreenCols; ++col) have[col] = Cell{};
    }
  }

  // A whole-screen scroll goes to the terminal when it keeps more lines than a redraw would.
  void scrollIfShorter(const Screen& target) {
    std::array<std::uint32_t, kScreenRows> haveHash{};
    std::array<std::uint32_t, kScreenRows> wantHash{};
    for (int row = 0; row < kScreenRows; ++row) {
      haveHash[row] = rowHash(shown_.cells[row]);
      wantHash[row] = rowHash(target.cells[row]);
    }
    const auto kept = [&](int by) {
      int count = 0;
      for (int row = 0; row + by < kScreenRows; ++row) {
        if (wantHash[row] == haveHash[row + by] && lastVisible(target.cells[row]) >= 0 &&
            rowsAlike(target.cells[row], shown_.cells[row + by]))
          ++count;
      }
      return count;
    };
    int best = 0;
    int bestKept = kept(0);
    for (int by = 1; by < kScreenRows; ++by) {
      const int k = kept(by);
      if (k > bestKept) {
        best = by;
        bestKept = k;
      }
    }
    if (best == 0) return;
    // Line feeds at the bottom line: every terminal scrolls on them.
    moveTo(kLastRow, 0);
    out_.append(static_cast<std::size_t>(best), '\n');
    std::move(shown_.cells.begin() + best, shown_.cells.end(), shown_.cells.begin());
    for (int row = kScreenRows - best; row < kScreenRows; ++row) shown_.cells[row].fill(Cell{});
  }

  // A screen that keeps little of what is shown starts from a clear.
  void clearIfShorter(const Screen& target) {
    int changed = 0;
    int redraw = 4;
    for (int row = 0; row < kScreenRows; ++row) {
      const Row& want = target.cells[row];
      const int wantLast = lastVisible(want);
      if (wantLast >= 0) redraw += 6;
      for (int col = 0; col < kScreenCols; ++col) {
        if (!looksAlike(want[col], shown_.cells[row][col])) ++changed;
        if (col <= wantLast && !isBlank(want[col])) ++redraw;
      }
    }
    if (redraw >= changed) return;
    out_ += "\x1b[2J";
    for (Row& row : shown_.cells) row.fill(Cell{});
  }

  Screen& shown_;
  std::string& out_;
  bool jumped_ = false;
  bool jumpedToWrite_ = false;
};
}  // namespace

void encodePresent(TerminalView& view, const Screen& screen, std::string& out) {
  const std::size_t start = out.size();
  if (!view.known) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    view.shown = Screen{};
    view.shown.color = kDefaultColor;
    view.known = true;
  }
  Present present(view, out);
  present.run(screen);
  // The cursor is hidden only while it is seen writing away from where it stands.
  if (present.jumpedToWrite()) {
    out.insert(start, "\x1b[?25l");
    out += "\x1b[?25h";
  }
}

}  // namespace lp::console
