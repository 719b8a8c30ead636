/*
 * Decides whether one typed token may stand in a draw's column, and words the refusal when it may
 * not. judgeValue applies the rule and returns a fault with the facts behind it; judgeEntry calls
 * it and turns those facts into one line of text. Neither stores anything, so the caller must pass
 * the values accepted so far, in column order.
 */
#include "history/entry_rule.h"

#include <algorithm>
#include <utility>

#include "console/number_text.h"

namespace lp {

namespace {
// Enough of a token to recognise it; the refusal stays on one screen line.
constexpr std::size_t kShownLength = 12;

std::string shown(std::string_view token) {
  if (token.size() <= kShownLength) return std::string(token);
  return std::string(token.substr(0, kShownLength)) + "...";
}

}  // namespace

EntryJudgement judgeValue(Game game, int column, std::span<const std::int16_t> earlier,
                          std::string_view token) {
  const GameProfile& profile = profileOf(game);
  const bool extra = column == profile.extraColumn;
  EntryJudgement judgement;
  judgement.highest = extra ? profile.extraMax : profile.mainMax;
  const auto value = console::parseDecimal(token, static_cast<std::uint64_t>(judgement.highest));
  if (!value) {
    judgement.fault = EntryFault::NotWhole;
  } else if (*value < 1 || *value > static_cast<std::uint64_t>(judgement.highest)) {
    judgement.fault = EntryFault::OutOfRange;
  } else {
    // The range check comes first, so the narrowing cannot change the number. The value stays set
    // when a repeat is found, because the refusal quotes it.
    judgement.value = static_cast<std::int16_t>(*value);
    // Main numbers differ from each other; the extra ball from them only in some games.
    if (!extra || profile.extraDistinct) {
      const auto same = std::find(earlier.begin(), earlier.end(), judgement.value);
      if (same != earlier.end()) {
        judgement.fault = EntryFault::Repeat;
        // Offsets count from 0 and columns from 1: after 5, 12 and 30, a typed 12 is found at
        // offset 1 and repeatOf becomes 2.
        judgement.repeatOf = static_cast<int>(same - earlier.begin()) + 1;
      }
    }
  }
  return judgement;
}

EntryVerdict judgeEntry(Game game, int column, std::span<const std::int16_t> earlier,
                        std::string_view token) {
  const GameProfile& profile = profileOf(game);
  const EntryJudgement judgement = judgeValue(game, column, earlier, token);
  const std::string_view noun = column == profile.extraColumn ? profile.words.extraNoun : "number";
  std::string refusal;
  switch (judgement.fault) {
    // Only an accepted value leaves here; the other cases write the start of a sentence that the
    // shared ending after the switch completes.
    case EntryFault::None: return {judgement.value, {}};
    case EntryFault::NotWhole:
      refusal.append("\"").append(shown(token)).append("\" is not a whole number; type a ");
      break;
    case EntryFault::OutOfRange: refusal.append(shown(token)).append(" is out of range; type a "); break;
    case EntryFault::Repeat:
      refusal.append(std::to_string(judgement.value))
          .append(" is number ")
          .append(std::to_string(judgement.repeatOf))
          .append(" of this draw already; type another ");
      break;
  }
  refusal.append(noun).append(" from 1 to ").append(std::to_string(judgement.highest)).append(".");
  return {0, std::move(refusal)};
}

}  // namespace lp
