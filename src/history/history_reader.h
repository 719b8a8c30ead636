#pragma once
// The history format, read one way by the game and by every command: a UTF-8 byte-order
// mark first is skipped, a character 26 ends the data, tokens follow the one number rule
// and each has its line and column, and records are cut by count, not by line.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "console/number_text.h"
#include "files/channel.h"
#include "history/games.h"

namespace lp {

// Draws a history file may hold: one row of the table stays for the empty record that
// follows the final line break, so whatever is written can be read back.
inline constexpr int kDrawLimit = kTableRows - 1;

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr unsigned char kEndOfDataByte = 26;

// Where a history's bytes come from: each call gives the next piece, empty at the end.
class HistoryBytes {
 public:
  virtual ~HistoryBytes() = default;
  virtual std::string_view next() = 0;
};

// All the bytes at once, as a test or a fuzz input holds them.
class TextBytes final : public HistoryBytes {
 public:
  explicit TextBytes(std::string_view bytes) : bytes_(bytes) {}
  std::string_view next() override { return std::exchange(bytes_, std::string_view()); }

 private:
  std::string_view bytes_;
};

// A channel open for reading; a failed read is recorded for the channel and ends the data.
class ChannelBytes final : public HistoryBytes {
 public:
  explicit ChannelBytes(TextChannel& channel) : channel_(channel) {}
  std::string_view next() override { return readBytes(channel_); }

 private:
  TextChannel& channel_;
};

// A token's first characters, the ones the number rule looks at, held in place: a history of
// thousands of tokens is read without a string made for each.
class TokenText {
 public:
  static constexpr std::size_t kCapacity = console::kTokenLimit;
  void clear() { size_ = 0; }
  std::string_view view() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  friend bool operator==(const TokenText& a, const TokenText& b) { return a.view() == b.view(); }
  friend bool operator==(const TokenText& a, std::string_view b) { return a.view() == b; }

 private:
  friend class HistoryReader;  // which cuts a token straight into it
  std::array<char, kCapacity> chars_{};
  std::uint8_t size_ = 0;
};

struct HistoryToken {
  TokenText text;          // its first 32 characters, the ones the number rule looks at
  std::size_t length = 0;  // in bytes, as written
  std::int16_t value = 0;
  bool bad = false;  // not a number: the program stops there with code 106
  int line = 1;      // from 1; CR LF, CR and LF each end a line
  int column = 1;    // from 1, in bytes after the byte-order mark
};

// A byte taken as a blank that no history should hold (a control byte other than blanks
// and line ends).
struct StrayByte {
  unsigned char byte = 0;
  int line = 1;
  int column = 1;
};

inline constexpr std::size_t kStrayByteLimit = 100;  // kept with their place; the rest counted

struct StrayBytes {
  std::vector<StrayByte> first;  // at most kStrayByteLimit
  long long count = 0;           // all of them
};

// Where the next byte of a history stands: lines from 1, where CR LF, CR and LF each end one,
// and columns from 1, in bytes after the byte-order mark; each counted as far as an int goes,
// so that a file of billions of line breaks still reads to its end.
struct TextPlace {
  int line = 1;
  int column = 1;
  bool afterCr = false;  // the byte before was a CR: an LF now ends no further line

  void pass(char c) {
    if (c == ' ') {  // the commonest, first
      if (column < INT_MAX) ++column;
    } else if (c == '\r' || (c == '\n' && !afterCr)) {
      if (line < INT_MAX) ++line;
      column = 1;
    } else if (c != '\n' && column < INT_MAX) {
      ++column;
    }
    afterCr = c == '\r';
  }
  // A run of bytes of which none ends a line.
  void passWithin(std::size_t bytes) {
    const long long moved = static_cast<long long>(column) + static_cast<long long>(bytes);
    column = moved < INT_MAX ? static_cast<int>(moved) : INT_MAX;
    if (bytes > 0) afterCr = false;
  }
};

// The history's bytes as the program reads them, with the place of the next one.
class HistoryReader final : public console::CharReader {
 public:
  explicit HistoryReader(HistoryBytes& bytes) : bytes_(bytes) {}
  // Here, so that the reader's own loops take a byte without a call.
  int peek() override {
    if (pos_ >= piece_.size() && !fill()) return console::kEndOfData;
    const auto c = static_cast<unsigned char>(piece_[pos_]);
    return c == kEndOfDataByte ? console::kEndOfData : c;
  }
  void advance() override { place_.pass(piece_[pos_++]); }

  // Skips separators and takes the next token; false at the end of the data. The stray
  // bytes skipped are noted in `stray` when there is one.
  bool nextToken(HistoryToken& token, StrayBytes* stray = nullptr) {
    return takeInPiece(token) || takeAnyToken(token, stray);
  }

  bool byteOrderMark() const { return mark_; }
  int line() const { return place_.line; }
  int column() const { return place_.column; }
  // At the end of the data: whether a character 26 ended it with text after it, which is
  // never read. Reads the rest of the bytes to tell.
  bool textAfterEndByte();

 private:
  // A history's usual token from `at`, after blanks and line ends, ending before `end` with
  // a whole text's room after its start: its bytes, with `place` moved to where it begins;
  // empty for anything else, which takeAnyToken takes.
  static std::string_view usualToken(const char* at, const char* const end, TextPlace& place) {
    constexpr std::uint64_t kUsualSeparators = (1ull << ' ') | (1ull << '\r') | (1ull << '\n');
    for (; at != end; ++at) {
      const auto c = static_cast<unsigned char>(*at);
      if (c > ' ' || ((kUsualSeparators >> c) & 1) == 0) break;
      place.pass(*at);
    }
    if (static_cast<std::size_t>(end - at) < TokenText::kCapacity) return {};
    // A token of a text's room or more is taken by the general way.
    const char* const room = at + TokenText::kCapacity;
    const char* stop = at;
    while (stop != room && console::isTokenByte(static_cast<unsigned char>(*stop))) ++stop;
    if (stop == room) return {};
    return {at, static_cast<std::size_t>(stop - at)};
  }
  // The usual token taken in place, with no call.
  bool takeInPiece(HistoryToken& token) {
    TextPlace place = place_;
    const std::string_view run = usualToken(piece_.data() + pos_, piece_.data() + piece_.size(), place);
    if (run.empty()) return false;
    const std::optional<std::int16_t> value = console::convertToken(run);
    token.line = place.line;
    token.column = place.column;
    place.passWithin(run.size());
    place_ = place;
    pos_ = static_cast<std::size_t>(run.data() + run.size() - piece_.data());
    token.length = static_cast<std::size_t>(place.column - token.column);
    token.bad = !value;
    token.value = value.value_or(0);
    // Last, as its bytes may be any of the reader's for all the compiler knows.
    std::copy_n(run.data(), TokenText::kCapacity, token.text.chars_.data());
    token.text.size_ = static_cast<std::uint8_t>(run.size());
    return true;
  }

 public:
  // Up to `most` of the next tokens as plain numbers, each given to onNumber, for as long as
  // each is a usual token and a number: for a reader of the draws, which needs no token's
  // text or place. The place is kept where the compiler can hold it from one to the next.
  template <class OnNumber>
  void takeNumbers(long long most, OnNumber&& onNumber) {
    TextPlace place = place_;
    const char* at = piece_.data() + pos_;
    const char* const end = piece_.data() + piece_.size();
    for (; most > 0; --most) {
      TextPlace start = place;
      const std::string_view run = usualToken(at, end, start);
      const std::optional<std::int16_t> value = run.empty() ? std::nullopt : console::convertToken(run);
      if (!value) break;
      start.passWithin(run.size());
      place = start;
      at = run.data() + run.size();
      onNumber(*value);
    }
    place_ = place;
    pos_ = static_cast<std::size_t>(at - piece_.data());
  }

 private:
  bool takeAnyToken(HistoryToken& token, StrayBytes* stray);
  bool fill();
  HistoryBytes& bytes_;
  std::array<char, 3> head_{};  // the first bytes, when they are not a mark
  std::string_view rest_;       // what followed them in their piece
  std::string_view piece_;
  std::size_t pos_ = 0;
  bool started_ = false;
  bool exhausted_ = false;
  bool mark_ = false;
  TextPlace place_;
};

// A value as the program loads it: the record (from 1) and the column it falls in, and
// whether a token gave it; at the end of the data the rest of a record is 0, from no token.
struct HistoryValue {
  HistoryToken token;
  bool met = false;
  int record = 1;
  int column = 1;
};

// Cuts a history's values into records of the game's width. After a record's last value
// the records end only when the data ends right there, so a history that ends with a line
// break holds one more, empty, record, and one that ends right after its last number does
// not: the program then takes the record before it as the latest draw.
class RecordCutter {
 public:
  RecordCutter(HistoryReader& reader, Game game);
  // The next value; false when the records have ended.
  bool next(HistoryValue& value, StrayBytes* stray = nullptr) {
    if (ended_) return false;
    if (column_ == width_) {
      if (reader_.peek() == console::kEndOfData) {
        ended_ = true;
        return false;
      }
      ++record_;
      column_ = 0;
    }
    ++column_;
    value.record = record_;
    value.column = column_;
    value.met = reader_.nextToken(value.token, stray);
    if (!value.met) {
      // A 0 given by the end of the data only completes the record.
      value.token.text.clear();
      value.token.length = 0;
      value.token.value = 0;
      value.token.bad = false;
    }
    return true;
  }
  // The values that follow as plain numbers, each given to onNumber, for as long as the
  // reader takes them in place and a record no later than lastRecord holds them; the next
  // value is then next()'s, as it would have been.
  int record() const { return record_; }  // the record of the last value given

  template <class OnNumber>
  void takeNumbers(int lastRecord, OnNumber&& onNumber) {
    if (ended_ || record_ > lastRecord) return;
    // A token follows each record it ends, so the data did not end with that record.
    reader_.takeNumbers(static_cast<long long>(lastRecord - record_) * width_ + (width_ - column_),
                        [&](std::int16_t number) {
                          if (column_ == width_) {
                            ++record_;
                            column_ = 0;
                          }
                          ++column_;
                          onNumber(number);
                        });
  }

 private:
  HistoryReader& reader_;
  int width_;
  int record_ = 1;
  int column_ = 0;
  bool ended_ = false;
};

// The history file being read through its channel, each call checked at the caller's
// place as every file service is: a token that is not a number stops with code 106.
class HistoryInput {
 public:
  explicit HistoryInput(TextChannel& channel) : channel_(channel), bytes_(channel), reader_(bytes_) {}
  std::int16_t readNumber(CodePlace where = CodePlace::current());
  // Whether the last readNumber met a token, so that a 0 read can be told from the end.
  bool lastReadMetToken() const { return tokenRead_; }
  // Moves past the next CR (and an LF right after it), or to the end of the data.
  void skipLine(CodePlace where = CodePlace::current());
  bool atEnd(CodePlace where = CodePlace::current());
  // The next value of the records as the program loads them; false when they have ended.
  bool nextValue(RecordCutter& records, HistoryValue& value, CodePlace where = CodePlace::current());
  HistoryReader& reader() { return reader_; }

 private:
  TextChannel& channel_;
  ChannelBytes bytes_;
  HistoryReader reader_;
  bool tokenRead_ = false;
};

// The numbers of one draw, in the order of the record; columns past the record's width are 0.
using DrawNumbers = std::array<int, kColumns>;

// A history's text as the program reads it, up to where the program refuses it.
struct HistoryText {
  std::vector<HistoryToken> tokens;  // up to the end of the data or the first one past kDrawLimit
  StrayBytes stray;
  // The data ends right after the last token, with no line break: the program then takes
  // the record before the last one as the latest draw.
  bool endsRightAfterLastToken = false;
  bool byteOrderMark = false;  // skipped, as the program skips it
  bool pastLimit = false;      // a token begins a record past kDrawLimit: the program refuses it
  int endByteLine = 0;         // place of a character 26 with text after it; line 0 when none
  int endByteColumn = 0;
  int lines = 0;    // lines holding a token
  int records = 0;  // the records the program's table holds after loading (its drawCount)
};

// size, when known, is the data's length in bytes: room for as many tokens as it can hold is
// taken at once, so that a long history is never copied as its list grows.
HistoryText scanHistory(HistoryBytes& bytes, Game game, std::size_t size = 0);
HistoryText scanHistory(std::string_view bytes, Game game);

struct HistoryDraws {
  int width = 0;                   // numbers per record, from the game's profile
  std::vector<DrawNumbers> draws;  // the complete records, oldest first
  int shortValues = 0;             // numbers of a last record that is not complete
  // The first token that is not a number; the loader stops there. Nothing after it counts.
  int badToken = -1;     // its index in the tokens; -1 when every token is a number
  bool tooMany = false;  // more draws than kDrawLimit, with no bad token before: refused
  HistoryToken stop;     // the bad token, or the first past the limit: what a refusal names
};

// The complete records of a scanned history, up to its first bad token or the limit.
HistoryDraws historyDraws(const HistoryText& text, Game game);
// The same records read straight from the bytes, keeping no token: for the commands that
// work on the draws alone. size as for scanHistory.
HistoryDraws readHistoryDraws(HistoryBytes& bytes, Game game, std::size_t size = 0);
HistoryDraws readHistoryDraws(std::string_view bytes, Game game);

// The draws the program itself counts after loading (its drawCount - 1): a complete last
// record that the data ends right after is not one of them.
inline int loadedDrawCount(const HistoryText& text) { return text.records - 1; }

}  // namespace lp
