/*
 * Scans a history's bytes into placed tokens and cuts those into draws by count, so line breaks
 * play no part in where a record ends. scanHistory drives a PlacedReader, which
 * console::readNumberFrom moves over each number, and historyDraws then groups the values by the
 * game's record width. readGameHistory chains finding, reading, scanning and cutting;
 * historyForTool turns a failed lookup or a bad token into a message and an exit code.
 */
#include "tools/history_records.h"

#include "console/number_text.h"
#include "tools/tool_support.h"

namespace lp::tools {

namespace {
constexpr char kEndOfDataChar = 26;

// Bytes as the loader sees them, with the line and column of the next one.
class PlacedReader final : public console::CharReader {
 public:
  explicit PlacedReader(std::string_view bytes) : bytes_(bytes) {}
  int peek() override {
    // The position stays on a character 26, which is how scanHistory later tells an end mark from
    // the end of the bytes.
    if (pos_ >= bytes_.size() || bytes_[pos_] == kEndOfDataChar) return console::kEndOfData;
    // Without the cast a byte above 127 could come out negative and pass for a blank in
    // scanHistory's `c <= 32`.
    return static_cast<unsigned char>(bytes_[pos_]);
  }
  // There is no bounds check: call it only after peek() gave a byte. In CR LF the CR moves neither
  // line nor column and the LF ends the line, so the pair counts once.
  void advance() override {
    const char c = bytes_[pos_++];
    if (c == '\n' || (c == '\r' && (pos_ >= bytes_.size() || bytes_[pos_] != '\n'))) {
      ++line_;
      column_ = 1;
    } else if (c != '\r') {
      ++column_;
    }
  }
  int line() const { return line_; }
  int column() const { return column_; }
  std::size_t pos() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

bool isLineBreak(int c) { return c == '\n' || c == '\r'; }
bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
}  // namespace

HistoryText scanHistory(std::string_view bytes) {
  HistoryText text;
  text.byteOrderMark = bytes.starts_with("\xEF\xBB\xBF");
  // Room for every token at once: a long history would otherwise be copied as it grows.
  std::size_t tokenStarts = 0;
  // A token starts at a byte above 32 that follows one of 32 or less, or opens the data: "12 7"
  // counts 2. The count only sizes the reserve; the tokens themselves come from the reader.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) > 32 &&
        (i == 0 || static_cast<unsigned char>(bytes[i - 1]) <= 32))
      ++tokenStarts;
  text.tokens.reserve(tokenStarts);
  PlacedReader reader(bytes);
  int lastTokenLine = 0;
  for (;;) {
    int c = reader.peek();
    while (c != console::kEndOfData && c <= 32) {
      if (!isLineBreak(c) && !isBlank(c))
        text.strayBytes.push_back({static_cast<unsigned char>(c), reader.line(), reader.column()});
      reader.advance();
      c = reader.peek();
    }
    if (c == console::kEndOfData) break;
    HistoryToken token;
    token.line = reader.line();
    token.column = reader.column();
    // Taken before the number is read, because readNumberFrom moves the reader; the token's text
    // is what lies between the two positions.
    const std::size_t start = reader.pos();
    const console::ReadResult result = console::readNumberFrom(reader);
    token.text = std::string(bytes.substr(start, reader.pos() - start));
    token.value = result.value;
    token.bad = result.bad;
    // Tokens come in line order, so comparing with the previous one is enough: "1 2", an empty
    // line and "3" give 2 lines.
    if (token.line != lastTokenLine) ++text.lines;
    lastTokenLine = token.line;
    text.tokens.push_back(std::move(token));
  }
  // "1 2 3" sets this, while a space or line break after the 3 does not.
  text.endsRightAfterLastToken = !text.tokens.empty() && reader.pos() > 0 &&
                                 (reader.pos() >= bytes.size() || bytes[reader.pos()] == kEndOfDataChar) &&
                                 bytes[reader.pos() - 1] > 32;
  if (reader.pos() < bytes.size()) {
    // Text after a character 26 is never read.
    for (std::size_t i = reader.pos() + 1; i < bytes.size(); ++i) {
      if (static_cast<unsigned char>(bytes[i]) > 32) {
        text.endMarkLine = reader.line();
        break;
      }
    }
  }
  return text;
}

HistoryDraws historyDraws(const HistoryText& text, Game game) {
  HistoryDraws result;
  result.width = profileOf(game).recordWidth;
  const auto width = static_cast<std::size_t>(result.width);
  result.draws.reserve(text.tokens.size() / width);
  DrawNumbers record{};
  std::size_t filled = 0;
  for (std::size_t i = 0; i < text.tokens.size(); ++i) {
    const HistoryToken& token = text.tokens[i];
    if (token.bad) {
      // Numbers already taken into the broken record stay counted as short: at width 6, eight good
      // tokens and a bad one give one draw, badToken 8 and shortValues 2.
      result.badToken = static_cast<int>(i);
      break;
    }
    record[filled++] = token.value;
    if (filled == width) {
      result.draws.push_back(record);
      record = {};
      filled = 0;
    }
  }
  result.shortValues = static_cast<int>(filled);
  return result;
}

int loadedDrawCount(const HistoryText& text, Game game) {
  const auto width = static_cast<std::size_t>(profileOf(game).recordWidth);
  const std::size_t tokens = text.tokens.size();
  const int complete = static_cast<int>(tokens / width);
  // At width 6, twelve tokens with a final line break count 2 draws and without it 1; thirteen
  // count 2 either way, since the last record is incomplete.
  return tokens > 0 && tokens % width == 0 && text.endsRightAfterLastToken ? complete - 1 : complete;
}

HistoryLookup readGameHistory(Game game) {
  HistoryLookup lookup;
  const std::optional<std::string> path = findHistoryFile(game);
  if (!path) return lookup;
  lookup.history.path = *path;
  FileContent content = readWholeFile(*path);
  if (!content.bytes) {
    lookup.status = HistoryStatus::Unreadable;
    lookup.reason = std::move(content.reason);
    return lookup;
  }
  // Read says only that the bytes were had; a bad token is still possible and is left to
  // historyForTool.
  lookup.status = HistoryStatus::Read;
  lookup.history.text = scanHistory(*content.bytes);
  lookup.history.records = historyDraws(lookup.history.text, game);
  return lookup;
}

ToolHistory historyForTool(Game game, std::string_view tool, ToolStreams io) {
  HistoryLookup lookup = readGameHistory(game);
  ToolHistory found;
  if (lookup.status == HistoryStatus::Missing) {
    io.err << "lottopick " << tool << ": " << profileOf(game).loadName
           << ": no such history in this folder\n";
    found.code = kToolUnreadable;
    return found;
  }
  if (lookup.status == HistoryStatus::Unreadable) {
    io.err << "lottopick " << tool << ": " << lookup.history.path << ": " << lookup.reason << "\n";
    found.code = kToolUnreadable;
    return found;
  }
  const GameHistory& history = lookup.history;
  if (history.records.badToken >= 0) {
    const HistoryToken& bad = history.text.tokens[static_cast<std::size_t>(history.records.badToken)];
    io.err << problemText(history.path, bad.line, bad.column,
                          quotedText(bad.text) + " is not a number; the program stops here with code 106")
           << "\n";
    found.code = kToolProblems;
    return found;
  }
  found.history = std::move(lookup.history);
  return found;
}

}  // namespace lp::tools
