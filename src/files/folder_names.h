#pragma once
// Names in the current folder, matched as the program matches them: without regard to
// letter case.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

// The name of an existing file in the current directory that matches without regard to
// letter case (an exact match first); the name itself when none matches.
std::string resolveName(std::string_view name);
// Every name in the current directory that matches without regard to letter case, sorted.
std::vector<std::string> namesMatching(std::string_view name);
// Whether the current directory may be listed; when not, a name is only found as spelled.
bool folderListable();
// The first of the names that is in the current directory exactly as spelled, or none; for a
// folder that may not be listed, where that is the only way to find a name.
std::optional<std::string> firstSpelledHere(std::span<const std::string_view> names);

}  // namespace lp
