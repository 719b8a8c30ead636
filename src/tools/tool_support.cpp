#include "tools/tool_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "files/channel.h"
#include "files/folder_names.h"

namespace lp::tools {

int usageError(ToolStreams io, std::string_view tool, std::string_view what) {
  io.err << "lottopick " << tool << ": " << shownText(what) << " (try 'lottopick " << tool << " --help')\n";
  return kToolUsage;
}

std::optional<Game> parseGameName(std::string_view text) {
  for (Game game : kAllGames)
    if (sameIgnoringCase(text, gameName(game))) return game;
  return std::nullopt;
}

std::string_view gameName(Game game) { return profileOf(game).words.command; }

std::string gameNameList() {
  return std::string(gameName(Game::Canadian)) + ", " + std::string(gameName(Game::PowerBall)) + " or " +
         std::string(gameName(Game::Texas));
}

std::string_view extraColumnName(Game game) { return profileOf(game).words.extraKey; }
std::string_view extraBallName(Game game) { return profileOf(game).words.extraName; }

std::vector<std::string> drawColumnNames(Game game) {
  const GameProfile& profile = profileOf(game);
  std::vector<std::string> names;
  for (int i = 1; i <= profile.mainCount; ++i) names.push_back(std::string("n").append(std::to_string(i)));
  if (profile.extraColumn != 0) names.emplace_back(extraColumnName(game));
  return names;
}

std::string historyFilesText() {
  std::string text = "The histories, by the set of games (--games, LOTTOPICK_GAMES):\n";
  for (const Game game : kMenuOrder) {
    const std::string_view classic = profileOf(GameSet::Classic, game).loadName;
    const std::string_view today = profileOf(GameSet::Today, game).loadName;
    std::string line = "  " + std::string(gameName(game));
    line.resize(13, ' ');
    line.append(classic);
    if (classic == today) line.append(" (classic and today)");
    else line.append(" (classic), ").append(today).append(" (today)");
    text += line + "\n";
  }
  return text;
}

std::string problemText(std::string_view file, int line, int column, std::string_view what) {
  std::string text = shownText(file);
  if (line > 0) text.append(":").append(std::to_string(line));
  if (line > 0 && column > 0) text.append(":").append(std::to_string(column));
  text += ": ";
  text += what;
  return text;
}

namespace {
// The length of the well-formed UTF-8 character that text starts with; 0 when it starts with
// a byte that begins none.
std::size_t utf8Length(std::string_view text) {
  struct Lead {
    unsigned char first, last;  // the lead bytes of the row
    std::size_t length;
    unsigned char low, high;  // the second byte's range: no overlong form, surrogate or past U+10FFFF
  };
  static constexpr Lead kLeads[] = {{0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
                                    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
                                    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
                                    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F}};
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (const Lead& lead : kLeads) {
    if (at(0) < lead.first || at(0) > lead.last) continue;
    if (text.size() < lead.length || at(1) < lead.low || at(1) > lead.high) return 0;
    for (std::size_t i = 2; i < lead.length; ++i)
      if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return lead.length;
  }
  return 0;
}
}  // namespace

std::string jsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr char kUpperHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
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
        } else if (byte < 0x80) {
          quoted += c;
        } else if (const std::size_t length = utf8Length(text.substr(i)); length == 0) {
          // Not UTF-8, so no JSON string can hold it: shown as a message shows it.
          quoted += "\\\\x";
          quoted += kUpperHex[byte >> 4];
          quoted += kUpperHex[byte & 15];
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
          // A control character of its own (U+0080 to U+009F): a terminal would act on it.
          quoted += "\\u00";
          quoted += kHex[static_cast<unsigned char>(text[i + 1]) >> 4];
          quoted += kHex[static_cast<unsigned char>(text[i + 1]) & 15];
          ++i;
        } else {
          quoted.append(text.substr(i, length));
          i += length - 1;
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
  // JSON has no infinity and no NaN.
  if (!std::isfinite(value)) return null();
  separate();
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out_ << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
}

}  // namespace lp::tools
