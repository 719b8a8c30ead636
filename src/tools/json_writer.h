#pragma once
// The commands' one JSON writer: text as a JSON string, and a value written piece by piece.

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lp::tools {

// Text as a JSON string, quotes included: control characters as \u00hh, and a byte that is
// not part of UTF-8 as the text \xHH, as a message shows it, so that a strict reader takes it.
std::string jsonString(std::string_view text);

// Writes one JSON value piece by piece, with commas and nesting kept for the caller.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  void beginArray();
  void endArray();
  void beginObject();
  void endObject();
  void key(std::string_view name);
  void text(std::string_view text);
  void number(long long value);
  void flag(bool value);
  void null();
  // The shortest text that reads back as the same double (274895.775, not 274895.77499999997);
  // null for an infinity or a NaN, which JSON cannot hold.
  void decimal(double value);
  // A key and its value in one: text, a whole number, a flag or a decimal, by the value's type.
  template <class Value>
  void field(std::string_view name, const Value& value) {
    key(name);
    if constexpr (std::is_same_v<Value, bool>) flag(value);
    else if constexpr (std::is_integral_v<Value>) number(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<Value>) decimal(value);
    else text(value);
  }
  // Starts a new line before the next item, its comma kept on the line before.
  void breakLine();

 private:
  void separate();
  std::ostream& out_;
  std::vector<bool> hasItem_;  // per open array or object: whether an item was written
  bool afterKey_ = false;
  bool separated_ = false;  // the next item's comma is already written
};

}  // namespace lp::tools
