#include "history/entry_rule.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lp {

namespace {
constexpr PerGame<std::string_view> kExtraNames{
    .texas = "", .canadian = "bonus number", .powerBall = "red ball"};

// Enough of a token to recognise it; the refusal stays on one screen line.
constexpr std::size_t kShownLength = 12;

std::string shown(std::string_view token) {
  if (token.size() <= kShownLength) return std::string(token);
  return std::string(token.substr(0, kShownLength)) + "...";
}

// Digits only; a value above limit comes out as limit + 1, however long the run of digits.
std::optional<int> plainDecimal(std::string_view token, int limit) {
  if (token.empty()) return std::nullopt;
  int value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), limit + 1);
  }
  return value;
}
}  // namespace

EntryVerdict judgeEntry(Game game, int column, std::span<const std::int16_t> earlier,
                        std::string_view token) {
  const GameProfile& profile = profileOf(game);
  const bool extra = column == profile.extraColumn;
  const int highest = extra ? profile.extraMax : profile.mainMax;
  const std::string_view noun = extra ? kExtraNames[game] : "number";

  std::string refusal;
  const std::optional<int> value = plainDecimal(token, highest);
  if (!value) {
    refusal.append("\"").append(shown(token)).append("\" is not a whole number; type a ");
  } else if (*value < 1 || *value > highest) {
    refusal.append(shown(token)).append(" is out of range; type a ");
  } else if (!extra || profile.extraDistinct) {
    // Main numbers differ from each other; the extra ball from them only in some games.
    const auto same = std::find(earlier.begin(), earlier.end(), *value);
    if (same != earlier.end()) {
      refusal.append(std::to_string(*value))
          .append(" is number ")
          .append(std::to_string(same - earlier.begin() + 1));
      refusal.append(" of this draw already; type another ");
    }
  }
  if (refusal.empty()) return {static_cast<std::int16_t>(*value), {}};
  refusal.append(noun).append(" from 1 to ").append(std::to_string(highest)).append(".");
  return {0, std::move(refusal)};
}

}  // namespace lp
