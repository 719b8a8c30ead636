/*
 * Parses JSON by recursive descent: value() looks at the first character and calls itself for the
 * members of objects and elements of arrays. The methods share one cursor, which moves forward
 * only, so a failed attempt at one form must leave it on the same non-blank character. Failures
 * throw from deep inside and parseJson() turns them into an empty result.
 */
#include "support/json_value.h"

#include <charconv>
#include <stdexcept>

namespace lp::testing {

namespace {
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  JsonValue document() {
    JsonValue v = value();
    blanks();
    // Rejects text after the value: "1 2" stops at offset 2 of 3.
    if (at_ != text_.size()) fail();
    return v;
  }

 private:
  [[noreturn]] void fail() const { throw std::runtime_error("not JSON at " + std::to_string(at_)); }

  void blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }

  // Blanks are skipped even when c is not found, but no other character is.
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!take(c)) fail();
  }

  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  std::string string() {
    expect('"');
    std::string out;
    // Also ends when the text does; the expect() after the loop then rejects the unclosed string.
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (static_cast<unsigned char>(c) < 0x20) fail();
      if (c == '\\') {
        if (at_ >= text_.size()) fail();
        const char e = text_[at_++];
        switch (e) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case 'r': c = '\r'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          case 'u': {
            unsigned code = 0;
            const auto r = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
            if (r.ptr != text_.data() + at_ + 4 || code > 0x7F) fail();  // tests need ASCII only
            at_ += 4;
            c = static_cast<char>(code);
            break;
          }
          case '"':
          case '\\':
          case '/': c = e; break;
          default: fail();
        }
      }
      out += c;
    }
    expect('"');
    return out;
  }

  JsonValue value() {
    blanks();
    if (at_ >= text_.size()) fail();
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      JsonObject object;
      // Handled before the loop, because the loop demands a member after each comma: {"a":1,}
      // fails for want of a quote.
      if (take('}')) return {object};
      do {
        blanks();
        std::string key = string();
        expect(':');
        // emplace() refuses a key already present, so duplicates are an error.
        if (!object.emplace(std::move(key), value()).second) fail();
      } while (take(','));
      expect('}');
      return {object};
    }
    if (c == '[') {
      ++at_;
      JsonArray array;
      if (take(']')) return {array};
      do array.push_back(value());
      while (take(','));
      expect(']');
      return {array};
    }
    if (c == '"') return {string()};
    if (word("null")) return {nullptr};
    if (word("true")) return {true};
    if (word("false")) return {false};
    double number = 0;
    const auto r = std::from_chars(text_.data() + at_, text_.data() + text_.size(), number);
    if (r.ec != std::errc{} || c == '+') fail();
    // Moves to where the number ended; in 12] that is the bracket, left for the array.
    at_ = static_cast<std::size_t>(r.ptr - text_.data());
    return {number};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};
}  // namespace

// The cast in integer() cuts fractions, so 2.7 becomes 2.
std::vector<int> JsonValue::integers() const {
  std::vector<int> out;
  for (const JsonValue& v : array()) out.push_back(v.integer());
  return out;
}

std::optional<JsonValue> parseJson(std::string_view text) {
  try {
    return Parser(text).document();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

}  // namespace lp::testing
