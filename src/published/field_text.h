#pragma once
// A field's text as the readers of result files take it.

#include <optional>
#include <string>
#include <string_view>

namespace lp::published {

// Without the blanks and tabs at either end.
std::string_view trimmed(std::string_view text);
// Whole numbers as results are published: digits only, zero padding allowed.
std::optional<int> integerOf(std::string_view text);
// Upper-case letters and digits only: "Draw Date" is "DRAWDATE".
std::string normalizedName(std::string_view name);

}  // namespace lp::published
