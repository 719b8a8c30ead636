#include "tools/tool_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "files/channel.h"
#include "files/folder_names.h"

namespace lp::tools {

bool ToolArguments::has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::optional<std::string> ToolArguments::value(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [optionName, optionValue] : options)
    if (optionName == name) found = optionValue;
  return found;
}

ToolArguments parseToolArguments(std::span<const std::string> args, std::span<const ToolOption> known) {
  ToolArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (optionsEnded || !arg.starts_with("-") || arg == "-") {
      parsed.words.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string_view value;
    bool hasValue = false;
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      hasValue = true;
    }
    const auto option =
        std::find_if(known.begin(), known.end(), [&](const ToolOption& o) { return o.name == arg; });
    if (option == known.end() && arg != "--help") {
      parsed.error = "unrecognized option '" + std::string(arg) + "'";
      return parsed;
    }
    const bool takesValue = option != known.end() && option->takesValue;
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
    parsed.options.emplace_back(std::string(arg), std::string(value));
  }
  return parsed;
}

int usageError(ToolStreams io, std::string_view tool, std::string_view what) {
  io.err << "lottopick " << tool << ": " << what << " (try 'lottopick " << tool << " --help')\n";
  return kToolUsage;
}

namespace {
constexpr PerGame<std::string_view> kGameNames{
    .texas = "texas", .canadian = "canadian", .powerBall = "powerball"};
constexpr PerGame<std::string_view> kExtraColumnNames{
    .texas = "", .canadian = "bonus", .powerBall = "red_ball"};
constexpr PerGame<std::string_view> kExtraBallNames{
    .texas = "", .canadian = "bonus", .powerBall = "red ball"};
}  // namespace

bool sameIgnoringCase(std::string_view text, std::string_view lowerName) {
  return text.size() == lowerName.size() &&
         std::equal(text.begin(), text.end(), lowerName.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

std::optional<Game> parseGameName(std::string_view text) {
  for (Game game : kAllGames)
    if (sameIgnoringCase(text, kGameNames[game])) return game;
  return std::nullopt;
}

std::string_view gameName(Game game) { return kGameNames[game]; }

std::string gameNameList() {
  return std::string(kGameNames.canadian) + ", " + std::string(kGameNames.powerBall) + " or " +
         std::string(kGameNames.texas);
}

std::string_view extraColumnName(Game game) { return kExtraColumnNames[game]; }
std::string_view extraBallName(Game game) { return kExtraBallNames[game]; }

std::vector<std::string> drawColumnNames(Game game) {
  const GameProfile& profile = profileOf(game);
  std::vector<std::string> names;
  for (int i = 1; i <= profile.mainCount; ++i) names.push_back(std::string("n").append(std::to_string(i)));
  if (profile.extraColumn != 0) names.emplace_back(extraColumnName(game));
  return names;
}

std::optional<std::string> findHistoryFile(Game game) {
  std::string path = resolveName(profileOf(game).loadName);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return path;
}

FileContent readWholeFile(const std::string& path) {
  FileContent content;
  // Without waiting: a named pipe would block the open until a writer came.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    content.reason = std::strerror(errno);
    return content;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    content.reason = S_ISDIR(info.st_mode) ? "is a directory" : "not a plain file";
    return content;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      content.reason = std::strerror(errno);
      ::close(fd);
      return content;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  content.bytes = std::move(bytes);
  return content;
}

std::string quotedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted(1, '\'');
  for (char c : text.substr(0, 32)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    }
  }
  if (text.size() > 32) quoted += "...";
  quoted += '\'';
  return quoted;
}

std::string problemText(std::string_view file, int line, int column, std::string_view what) {
  std::string text(file);
  if (line > 0) text.append(":").append(std::to_string(line));
  if (line > 0 && column > 0) text.append(":").append(std::to_string(column));
  text += ": ";
  text += what;
  return text;
}

std::string jsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          quoted += "\\u00";
          quoted += kHex[byte >> 4];
          quoted += kHex[byte & 15];
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

void JsonWriter::separate() {
  if (afterKey_ || separated_) {
    afterKey_ = separated_ = false;
    return;
  }
  if (hasItem_.empty()) return;
  if (hasItem_.back()) out_ << ',';
  hasItem_.back() = true;
}

void JsonWriter::breakLine() {
  if (!hasItem_.empty() && hasItem_.back() && !separated_) {
    out_ << ',';
    separated_ = true;
  }
  out_ << '\n';
}

void JsonWriter::beginArray() {
  separate();
  out_ << '[';
  hasItem_.push_back(false);
}

void JsonWriter::endArray() {
  hasItem_.pop_back();
  out_ << ']';
}

void JsonWriter::beginObject() {
  separate();
  out_ << '{';
  hasItem_.push_back(false);
}

void JsonWriter::endObject() {
  hasItem_.pop_back();
  out_ << '}';
}

void JsonWriter::key(std::string_view name) {
  separate();
  out_ << jsonString(name) << ':';
  afterKey_ = true;
}

void JsonWriter::text(std::string_view value) {
  separate();
  out_ << jsonString(value);
}

void JsonWriter::number(long long value) {
  separate();
  out_ << value;
}

void JsonWriter::flag(bool value) {
  separate();
  out_ << (value ? "true" : "false");
}

void JsonWriter::null() {
  separate();
  out_ << "null";
}

void JsonWriter::decimal(double value) {
  separate();
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out_ << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
}

}  // namespace lp::tools
