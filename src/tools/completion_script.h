#pragma once
// The shell completion of `lottopick`, written from the command rows: the commands, their
// options and the values those take; the GAME words are asked of the program as it completes,
// so that they are the set in play's.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "tools/command_row.h"

namespace lp::tools {

// The shells a script is written for.
inline constexpr std::array<std::string_view, 2> kCompletionShells{"bash", "zsh"};

// The script for shell, one of kCompletionShells; programRows are the program's options every
// command's line takes too. The script asks `lottopick [those options] completion words` for
// the GAME words.
std::string completionScript(std::string_view shell, std::span<const Subcommand* const> commands,
                             std::span<const OptionRow> programRows);

// The GAME words of the set in play, one a line, as the script asks for them.
std::string completionWords();

}  // namespace lp::tools
