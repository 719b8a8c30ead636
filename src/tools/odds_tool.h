#pragma once
// `lottopick odds GAME [--json]`: every prize tier of the game's form with its exact odds.

#include <ostream>

#include "tools/command_row.h"
#include "tools/prize_tiers.h"
#include "tools/tool_messages.h"

namespace lp::tools {

int runOdds(const CommandCall& call, ToolStreams io);

void writeOddsJson(std::ostream& out, Game game, const FormOdds& form);

extern const Subcommand kOddsCommand;

}  // namespace lp::tools
