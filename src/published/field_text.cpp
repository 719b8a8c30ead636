#include "published/field_text.h"

#include <cstdint>

#include "console/number_text.h"

namespace lp::published {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> integerOf(std::string_view text) {
  constexpr std::uint64_t kTop = 999999;  // six digits at most
  const auto value = console::parseDecimal(text, kTop);
  if (!value || *value > kTop || text.size() > 6) return std::nullopt;
  return static_cast<int>(*value);
}

std::string normalizedName(std::string_view name) {
  std::string normal;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') normal += static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) normal += c;
  }
  return normal;
}

}  // namespace lp::published
