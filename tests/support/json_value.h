#pragma once
// Reads JSON text back into values, so that tests check what a tool wrote, not how it spaced it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lp::testing {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

struct JsonValue {
  std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;

  bool isNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  double number() const { return std::get<double>(value); }
  int integer() const { return static_cast<int>(std::get<double>(value)); }
  bool flag() const { return std::get<bool>(value); }
  const std::string& text() const { return std::get<std::string>(value); }
  const JsonArray& array() const { return std::get<JsonArray>(value); }
  const JsonObject& object() const { return std::get<JsonObject>(value); }
  bool has(std::string_view key) const { return object().find(key) != object().end(); }
  // The member or element; throws when it is not there.
  const JsonValue& operator[](std::string_view key) const { return object().find(key)->second; }
  const JsonValue& operator[](std::size_t i) const { return array().at(i); }
  std::vector<int> integers() const;
  bool operator==(const JsonValue&) const = default;
};

// The one value the whole text holds (blanks around it allowed); nothing when it is not JSON.
std::optional<JsonValue> parseJson(std::string_view text);

}  // namespace lp::testing
