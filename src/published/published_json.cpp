// JSON result files: an array of draws, each an object (its keys name the columns) or an
// array, at the top or under a member ("draws", a data set's "data" with its columns named
// in "meta").
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "published/published_table.h"

namespace lp::published {

namespace {
using Json = nlohmann::ordered_json;

// Deeper than any file of draws; the parser is stopped there.
constexpr int kDepthLimit = 16;

std::string valueText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return value.dump();
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e9)
        return std::to_string(static_cast<long long>(number));
      return value.dump();
    }
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::array: {
      std::string text;
      for (const Json& item : value) {
        if (!text.empty()) text += ' ';
        text += valueText(item);
      }
      return text;
    }
    case Json::value_t::object: return value.dump();
    default: return {};
  }
}

// An object's fields, an object inside it spread out under its own keys.
void flatten(const Json& object, std::vector<std::pair<std::string, std::string>>& fields) {
  for (const auto& [key, value] : object.items()) {
    if (value.is_object()) flatten(value, fields);
    else fields.emplace_back(key, valueText(value));
  }
}

void arrayFields(const Json& array, std::vector<std::string>& fields) {
  for (const Json& item : array) {
    if (item.is_array()) arrayFields(item, fields);
    else fields.push_back(valueText(item));
  }
}

// How many arrays a value holds, itself included: the bytes are scanned for the same count.
std::size_t arraysIn(const Json& value) {
  std::size_t count = value.is_array() ? 1 : 0;
  if (value.is_structured())
    for (const Json& item : value) count += arraysIn(item);
  return count;
}

// The line each item of the array opened index-th in the text starts on.
std::vector<int> itemLines(std::string_view bytes, std::size_t index) {
  std::vector<int> lines;
  std::vector<bool> isTarget;  // per open bracket: the array wanted
  std::size_t arrays = 0;
  int line = 1;
  bool inString = false, expectItem = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (expectItem && c != ']') lines.push_back(line);
    expectItem = false;
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      const bool target = c == '[' && arrays++ == index;
      isTarget.push_back(target);
      expectItem = target;
    } else if (c == ']' || c == '}') {
      if (!isTarget.empty() && isTarget.back()) return lines;
      if (!isTarget.empty()) isTarget.pop_back();
    } else if (c == ',' && !isTarget.empty() && isTarget.back()) {
      expectItem = true;
    }
  }
  return lines;
}

struct Found {
  Json* array = nullptr;  // each item is let go once it is a record
  std::size_t index = 0;  // among the arrays of the text, in order
  const Json* columns = nullptr;
};

// The draws: the top array, or the first member holding an array.
Found findDraws(Json& root) {
  if (root.is_array()) return {&root, 0, nullptr};
  Found found;
  if (!root.is_object()) return found;
  std::size_t before = 0;
  for (auto& [key, value] : root.items()) {
    if (value.is_array() && !found.array) {
      found.array = &value;
      found.index = before;
    }
    before += arraysIn(value);
  }
  // A data set's export: rows as arrays, their names in meta.view.columns.
  if (root.contains("data") && root["data"].is_array() && root.contains("meta")) {
    const Json& meta = root["meta"];
    if (meta.is_object() && meta.contains("view") && meta["view"].is_object() &&
        meta["view"].contains("columns") && meta["view"]["columns"].is_array()) {
      std::size_t index = 0;
      for (const auto& [key, value] : root.items()) {
        if (key == "data") break;
        index += arraysIn(value);
      }
      found = {&root["data"], index, &meta["view"]["columns"]};
    }
  }
  return found;
}

int lineAt(std::string_view bytes, std::size_t offset) {
  offset = std::min(offset, bytes.size());
  return 1 + static_cast<int>(
                 std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Where the text's index-th key (from 0, in the order the parser meets them) begins: a key
// is a string with a colon after it. The text is known to parse.
std::size_t keyOffset(std::string_view bytes, std::size_t index) {
  std::size_t keys = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '"') continue;
    const std::size_t start = i;
    for (++i; i < bytes.size() && bytes[i] != '"'; ++i)
      if (bytes[i] == '\\') ++i;
    const std::size_t after = bytes.find_first_not_of(" \t\r\n", i + 1);
    if (after == std::string_view::npos || bytes[after] != ':') continue;
    if (keys++ == index) return start;
  }
  return bytes.size();
}

// "line 3, column 25" of an offset, columns counted in bytes from 1.
std::string placeOf(std::string_view bytes, std::size_t offset) {
  const std::size_t lineStart = offset == 0 ? 0 : bytes.rfind('\n', offset - 1);
  const std::size_t column =
      lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(lineAt(bytes, offset)) + ", column " + std::to_string(column);
}

// The first key given twice in one object, which a reader would otherwise settle silently
// by keeping one of the two values.
struct RepeatedKey {
  std::vector<std::set<std::string>> open;  // the keys of each object being read, innermost last
  std::size_t keys = 0;                     // met so far
  std::optional<std::size_t> repeated;      // the repeat's place among the keys
  std::string name;

  void event(Json::parse_event_t event, const Json& parsed) {
    if (event == Json::parse_event_t::object_start) open.emplace_back();
    else if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
    else if (event == Json::parse_event_t::key) {
      if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second && !repeated) {
        repeated = keys;
        name = parsed.get<std::string>();
      }
      ++keys;
    }
  }
};
}  // namespace

Table jsonTable(std::string_view bytes) {
  Table table;
  table.kind = "JSON";
  bool tooDeep = false;
  RepeatedKey repeats;
  Json root;
  try {
    root = Json::parse(bytes, [&](int depth, Json::parse_event_t event, Json& parsed) {
      if (depth > kDepthLimit) tooDeep = true;
      repeats.event(event, parsed);
      return depth <= kDepthLimit;
    });
  } catch (const Json::parse_error& error) {
    table.refusal =
        "JSON that cannot be read from line " + std::to_string(lineAt(bytes, error.byte - 1)) + " on";
    return table;
  } catch (const Json::exception&) {
    // A number beyond what any draw holds.
    table.refusal = "JSON that holds a number too large to read";
    return table;
  }
  if (tooDeep) {
    table.refusal = "JSON nested deeper than " + std::to_string(kDepthLimit) + " levels";
    return table;
  }
  if (repeats.repeated) {
    table.refusal = "JSON whose key " + quotedField(repeats.name) + " comes twice in one object (" +
                    placeOf(bytes, keyOffset(bytes, *repeats.repeated)) + ")";
    return table;
  }
  const Found found = findDraws(root);
  if (!found.array) {
    table.refusal = "JSON that holds no array of draws";
    return table;
  }
  Json& items = *found.array;
  const std::vector<int> lines = itemLines(bytes, found.index);
  const auto lineOf = [&](std::size_t i) { return i < lines.size() ? lines[i] : 1; };
  if (items.empty()) {
    table.kind = "JSON: an empty array";
    return table;
  }
  if (found.columns) {
    table.kind = "JSON: a data set's rows";
    table.header = true;
    std::vector<std::string> names;
    for (const Json& column : *found.columns)
      names.push_back(column.is_object() && column.contains("name") ? valueText(column["name"]) : "");
    table.records.push_back({lineOf(0), Fields(names)});
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::vector<std::string> cells;
      if (items[i].is_array())
        for (const Json& item : items[i]) cells.push_back(valueText(item));
      table.records.push_back({lineOf(i), Fields(cells)});
      items[i] = nullptr;
    }
    return table;
  }
  if (items.front().is_object()) {
    table.kind = "JSON: an array of objects";
    table.header = true;
    // The keys of every object, in the order they first come; each object is spread out
    // twice, for its keys and then for its record, rather than held spread out meanwhile.
    std::vector<std::string> keys;
    std::map<std::string, std::size_t> places;  // a key's place in keys
    std::vector<std::pair<std::string, std::string>> fields;
    for (const Json& item : items) {
      if (!item.is_object()) continue;
      fields.clear();
      flatten(item, fields);
      for (const auto& [key, value] : fields)
        if (places.emplace(key, keys.size()).second) keys.push_back(key);
    }
    table.records.push_back({lineOf(0), Fields(keys)});
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::vector<std::string> cells;
      if (items[i].is_object()) {
        fields.clear();
        flatten(items[i], fields);
        cells.assign(keys.size(), std::string());
        for (const auto& [key, value] : fields) cells[places[key]] = value;
      }
      table.records.push_back({lineOf(i), Fields(cells)});
      items[i] = nullptr;
    }
    return table;
  }
  if (items.front().is_array()) {
    table.kind = "JSON: an array of arrays";
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::vector<std::string> cells;
      if (items[i].is_array()) arrayFields(items[i], cells);
      else cells.push_back(valueText(items[i]));
      table.records.push_back({lineOf(i), Fields(cells)});
      items[i] = nullptr;
    }
    return table;
  }
  if (std::all_of(items.begin(), items.end(), [](const Json& item) { return item.is_number(); })) {
    // Numbers alone: one draw.
    table.kind = "JSON: an array of numbers";
    std::vector<std::string> cells;
    arrayFields(items, cells);
    table.records.push_back({lineOf(0), Fields(cells)});
    return table;
  }
  // Texts, each a row as a line of text gives it.
  table.kind = "JSON: an array of texts";
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::vector<std::string> cells;
    const std::string text = valueText(items[i]);
    std::size_t at = 0;
    while (at < text.size()) {
      const auto end = text.find_first_of(" ,;\t", at);
      const std::string field = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (!field.empty()) cells.push_back(field);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    table.records.push_back({lineOf(i), Fields(cells)});
  }
  return table;
}

}  // namespace lp::published
