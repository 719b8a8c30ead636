#include "tools/command_line.h"

#include <algorithm>

namespace lp::tools {

namespace {
// Labels up to this long share the help column; a longer one stands on a line of its own.
constexpr std::size_t kLabelInColumn = 18;
constexpr std::size_t kLineWidth = 79;

// The row of an option as written, and the value joined to a short name ("-Cdir").
const OptionRow* findRow(std::span<const OptionRow> rows, std::string_view arg, std::string_view& joined,
                         bool& hasValue) {
  for (const OptionRow& row : rows)
    if (row.name == arg || (!row.shortName.empty() && row.shortName == arg)) return &row;
  if (hasValue) return nullptr;
  for (const OptionRow& row : rows)
    if (!row.shortName.empty() && arg.starts_with(row.shortName)) {
      joined = arg.substr(row.shortName.size());
      hasValue = true;
      return &row;
    }
  return nullptr;
}
}  // namespace

bool ParsedArguments::has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const GivenOption& option) { return option.name == name; });
}

std::optional<std::string> ParsedArguments::value(std::string_view name) const {
  std::optional<std::string> found;
  for (const GivenOption& option : options)
    if (option.name == name) found = option.value;
  return found;
}

ParsedArguments parseArguments(std::span<const std::string> args, std::span<const OptionRow> rows,
                               WordRule rule) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (rule == WordRule::FirstWordEnds && !arg.starts_with("-")) {
      parsed.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      return parsed;
    }
    if (rule == WordRule::WordsAnywhere && (optionsEnded || !arg.starts_with("-") || arg == "-")) {
      parsed.words.emplace_back(arg);
      continue;
    }
    if (rule == WordRule::WordsAnywhere && arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string_view value;
    bool hasValue = false;
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      hasValue = true;
    }
    std::string_view joined;
    const OptionRow* row = findRow(rows, arg, joined, hasValue);
    if (row == nullptr) {
      parsed.error = "unrecognized option '" + std::string(arg) + "'";
      return parsed;
    }
    if (!joined.empty()) {
      arg = row->shortName;
      value = joined;
    }
    const bool takesValue = !row->value.empty();
    if (takesValue && !hasValue) {
      if (i + 1 >= args.size()) {
        parsed.error = "option '" + std::string(arg) + "' requires a value";
        return parsed;
      }
      value = args[++i];
    } else if (!takesValue && hasValue) {
      parsed.error = "option '" + std::string(arg) + "' takes no value";
      return parsed;
    }
    if (row->check != nullptr) {
      if (parsed.error = row->check(arg, value); !parsed.error.empty()) return parsed;
    }
    parsed.options.push_back({row->name, std::string(arg), std::string(value)});
  }
  return parsed;
}

std::string optionLabel(const OptionRow& row) {
  const auto withValue = [&](std::string_view name) {
    return row.value.empty() ? std::string(name) : std::string(name) + " " + std::string(row.value);
  };
  return row.shortName.empty() ? withValue(row.name) : withValue(row.shortName) + ", " + withValue(row.name);
}

std::string optionTable(std::span<const OptionRow> rows) {
  std::size_t width = 0;
  for (const OptionRow& row : rows)
    if (const std::size_t size = optionLabel(row).size(); size <= kLabelInColumn)
      width = std::max(width, size);
  const std::string indent(2 + width + 3, ' ');
  std::string table;
  for (const OptionRow& row : rows) {
    const std::string label = optionLabel(row);
    table += "  " + label;
    if (label.size() > width) table += "\n" + indent;
    else table += std::string(width - label.size() + 3, ' ');
    for (std::size_t start = 0;;) {
      const std::size_t end = row.help.find('\n', start);
      table += row.help.substr(start, end - start);
      table += '\n';
      if (end == std::string_view::npos) break;
      table += indent;
      start = end + 1;
    }
  }
  return table;
}

std::string usageLine(std::string_view command, std::string_view words, std::span<const OptionRow> rows) {
  const std::string start = "Usage: lottopick " + std::string(command) + " ";
  std::string text = start + std::string(words);
  std::size_t lineStart = 0;
  for (const OptionRow& row : rows) {
    std::string item(1, '[');
    item.append(optionLabel(row)).append("]");
    if (text.size() - lineStart + 1 + item.size() > kLineWidth) {
      text += "\n";
      lineStart = text.size();
      text += std::string(start.size(), ' ') + item;
    } else {
      text += " " + item;
    }
  }
  return text + "\n";
}

std::string shownText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

}  // namespace lp::tools
