#include "history/history_reader.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace lp {

namespace {
bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool isLineBreak(int c) { return c == '\n' || c == '\r'; }
}  // namespace

bool HistoryReader::fill() {
  if (exhausted_) return false;
  pos_ = 0;
  if (!started_) {
    started_ = true;
    // The first three bytes, however the pieces come: some editors put a byte-order mark
    // there, and it is no part of the data.
    std::size_t held = 0;
    while (held < head_.size()) {
      const std::string_view piece = bytes_.next();
      if (piece.empty()) break;
      const std::size_t take = std::min(head_.size() - held, piece.size());
      std::memcpy(head_.data() + held, piece.data(), take);
      held += take;
      rest_ = piece.substr(take);
    }
    const std::string_view head(head_.data(), held);
    mark_ = head == kByteOrderMark;
    piece_ = mark_ ? std::exchange(rest_, std::string_view()) : head;
    if (!piece_.empty()) return true;
    if (held < head_.size()) {
      exhausted_ = true;
      return false;
    }
  }
  if (!rest_.empty()) {
    piece_ = std::exchange(rest_, std::string_view());
    return true;
  }
  piece_ = bytes_.next();
  if (piece_.empty()) exhausted_ = true;
  return !exhausted_;
}

bool HistoryReader::takeAnyToken(HistoryToken& token, StrayBytes* stray) {
  // Each piece is looked at in place, and the place kept where the compiler can hold it.
  TextPlace place = place_;
  for (;;) {  // the separators
    if (pos_ >= piece_.size() && !fill()) break;
    const char* at = piece_.data() + pos_;
    const char* const end = piece_.data() + piece_.size();
    for (; at != end; ++at) {
      const auto c = static_cast<unsigned char>(*at);
      if (console::isTokenByte(c) || c == kEndOfDataByte) break;
      if (stray != nullptr && !isLineBreak(c) && !isBlank(c)) {
        if (stray->first.size() < kStrayByteLimit) stray->first.push_back({c, place.line, place.column});
        ++stray->count;
      }
      place.pass(*at);
    }
    pos_ = static_cast<std::size_t>(at - piece_.data());
    if (at != end) break;
  }
  if (pos_ >= piece_.size() || !console::isTokenByte(static_cast<unsigned char>(piece_[pos_]))) {
    place_ = place;
    return false;  // the end of the data, or its character 26
  }
  token.line = place.line;
  token.column = place.column;
  // No line ends inside a token: its bytes are taken a piece's run at a time.
  TokenText& text = token.text;
  std::size_t kept = 0;
  do {
    const char* const begin = piece_.data() + pos_;
    const char* const end = piece_.data() + piece_.size();
    const char* stop = begin;
    while (stop != end && console::isTokenByte(static_cast<unsigned char>(*stop))) ++stop;
    const auto run = static_cast<std::size_t>(stop - begin);
    const std::size_t take = std::min(run, TokenText::kCapacity - kept);
    // Where the piece holds a whole text's room, it is copied in one move of a fixed size.
    if (kept == 0 && static_cast<std::size_t>(end - begin) >= TokenText::kCapacity)
      std::memcpy(text.chars_.data(), begin, TokenText::kCapacity);
    else std::copy_n(begin, take, text.chars_.data() + kept);
    kept += take;
    pos_ += run;
    place.passWithin(run);
  } while (pos_ == piece_.size() && fill());
  text.size_ = static_cast<std::uint8_t>(kept);
  place_ = place;
  token.length = static_cast<std::size_t>(place.column - token.column);
  const std::optional<std::int16_t> value = console::convertToken(text.view());
  token.bad = !value;
  token.value = value.value_or(0);
  return true;
}

bool HistoryReader::textAfterEndByte() {
  if (pos_ >= piece_.size() && !fill()) return false;  // the physical end
  ++pos_;                                              // the character 26
  for (;;) {
    for (; pos_ < piece_.size(); ++pos_)
      if (static_cast<unsigned char>(piece_[pos_]) > 32) return true;
    if (!fill()) return false;
  }
}

RecordCutter::RecordCutter(HistoryReader& reader, Game game)
    : reader_(reader), width_(profileOf(game).recordWidth) {}

namespace {
void recordBadNumber(const TextChannel& channel) {
  recordFailure(kInvalidNumber, channel.subject, channel.path.empty() ? channel.name : channel.path);
}
}  // namespace

std::int16_t HistoryInput::readNumber(CodePlace where) {
  std::int16_t value = 0;
  tokenRead_ = false;
  if (pendingIoError == 0) {
    HistoryToken token;
    if (reader_.nextToken(token)) {
      if (token.bad) recordBadNumber(channel_);
      else value = token.value;
      tokenRead_ = !token.bad;
    }
  }
  checkIo(where);
  return value;
}

bool HistoryInput::nextValue(RecordCutter& records, HistoryValue& value, CodePlace where) {
  bool more = false;
  if (pendingIoError == 0) {
    more = records.next(value);
    if (more && value.token.bad) recordBadNumber(channel_);
  }
  checkIo(where);
  return more;
}

void HistoryInput::skipLine(CodePlace where) {
  if (pendingIoError == 0) console::skipLineIn(reader_);
  checkIo(where);
}

bool HistoryInput::atEnd(CodePlace where) {
  const bool end = pendingIoError != 0 || reader_.peek() == console::kEndOfData;
  checkIo(where);
  return end;
}

namespace {
// Where the reading of a history's tokens ended.
struct ReadEnd {
  bool byteOrderMark = false;
  bool pastLimit = false;
  int records = 0;
  int endByteLine = 0;
  int endByteColumn = 0;
};

// How far the program reads a history, for every view of it: each token met is given to
// onToken with the reader after it, and no token past the one that begins a record past
// kDrawLimit is read; then, where the data ends at a character 26, whether text follows.
// A view that wants plain numbers gives onNumber, and the usual tokens that are numbers
// reach it alone, each as its value.
template <class OnToken, class OnNumber = std::nullptr_t>
ReadEnd readTokens(HistoryBytes& bytes, Game game, StrayBytes* stray, OnToken&& onToken,
                   OnNumber&& onNumber = nullptr) {
  HistoryReader reader(bytes);
  RecordCutter records(reader, game);
  HistoryValue value;
  ReadEnd end;
  for (;;) {
    if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<OnNumber>>)
      records.takeNumbers(kDrawLimit, onNumber);
    if (!records.next(value, stray)) break;
    if (!value.met) continue;
    onToken(value, reader);
    // The program reads no further: a token past the limit is refused, or stops it with 106.
    if (value.record > kDrawLimit) {
      end.pastLimit = true;
      break;
    }
  }
  end.byteOrderMark = reader.byteOrderMark();
  end.records = records.record();
  if (end.pastLimit) return end;
  const int endLine = reader.line(), endColumn = reader.column();
  if (reader.textAfterEndByte()) {
    end.endByteLine = endLine;
    end.endByteColumn = endColumn;
  }
  return end;
}

// The complete records of the game's width, token by token as the loader takes them:
// nothing counts from the first bad token on, and a token past kDrawLimit draws refuses them.
class DrawCollector {
 public:
  DrawCollector(Game game, std::size_t tokens) {
    result_.width = profileOf(game).recordWidth;
    width_ = static_cast<std::size_t>(result_.width);
    result_.draws.reserve(std::min(tokens / width_, static_cast<std::size_t>(kDrawLimit)));
  }
  // False once the draws have ended, at this token or before it.
  bool take(const HistoryToken& token) {
    if (ended_) return false;
    if (token.bad) {
      result_.badToken = taken_;
      return end(token);
    }
    if (result_.draws.size() == static_cast<std::size_t>(kDrawLimit)) {
      result_.tooMany = true;
      return end(token);
    }
    takeNumber(token.value);
    return true;
  }
  // A token that is a number, in a record no later than kDrawLimit.
  void takeNumber(std::int16_t number) {
    if (ended_) return;
    ++taken_;
    record_[filled_++] = number;
    if (filled_ == width_) {
      result_.draws.push_back(record_);
      record_ = {};
      filled_ = 0;
    }
  }
  HistoryDraws finish() {
    result_.shortValues = static_cast<int>(filled_);
    return std::move(result_);
  }

 private:
  bool end(const HistoryToken& token) {
    result_.stop = token;
    ended_ = true;
    return false;
  }
  HistoryDraws result_;
  std::size_t width_ = 0;
  DrawNumbers record_{};
  std::size_t filled_ = 0;
  int taken_ = 0;
  bool ended_ = false;
};

// A token and the blank after it take two bytes at least.
std::size_t mostTokensIn(std::size_t size, Game game) {
  const auto mostTokens =
      static_cast<std::size_t>(kDrawLimit + 1) * static_cast<std::size_t>(profileOf(game).recordWidth);
  return std::min(size / 2 + 1, mostTokens);
}
}  // namespace

HistoryText scanHistory(HistoryBytes& bytes, Game game, std::size_t size) {
  HistoryText text;
  // No more are read than the table holds.
  text.tokens.reserve(mostTokensIn(size, game));
  int lastTokenLine = 0;
  bool endsAfterToken = false;
  const ReadEnd end =
      readTokens(bytes, game, &text.stray, [&](const HistoryValue& value, HistoryReader& reader) {
        if (value.token.line != lastTokenLine) ++text.lines;
        lastTokenLine = value.token.line;
        text.tokens.push_back(value.token);
        if (value.record <= kDrawLimit) endsAfterToken = reader.peek() == console::kEndOfData;
      });
  text.byteOrderMark = end.byteOrderMark;
  text.records = end.records;
  text.pastLimit = end.pastLimit;
  if (text.pastLimit) return text;
  text.endsRightAfterLastToken = endsAfterToken;
  text.endByteLine = end.endByteLine;
  text.endByteColumn = end.endByteColumn;
  return text;
}

HistoryText scanHistory(std::string_view bytes, Game game) {
  TextBytes source(bytes);
  return scanHistory(source, game);
}

HistoryDraws historyDraws(const HistoryText& text, Game game) {
  DrawCollector draws(game, text.tokens.size());
  for (const HistoryToken& token : text.tokens)
    if (!draws.take(token)) break;
  return draws.finish();
}

HistoryDraws readHistoryDraws(HistoryBytes& bytes, Game game, std::size_t size) {
  DrawCollector draws(game, mostTokensIn(size, game));
  // Read as far as the tokens would be, so that a failed read is met in the same place.
  readTokens(
      bytes, game, nullptr, [&](const HistoryValue& value, HistoryReader&) { draws.take(value.token); },
      [&](std::int16_t number) { draws.takeNumber(number); });
  return draws.finish();
}

HistoryDraws readHistoryDraws(std::string_view bytes, Game game) {
  TextBytes source(bytes);
  return readHistoryDraws(source, game, bytes.size());
}

}  // namespace lp
