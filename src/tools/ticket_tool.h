#pragma once
// `lottopick ticket GAME N1 N2 ... [--bonus B] [--json]`: one ticket against every draw of a history.

#include "tools/subcommands.h"

namespace lp::tools {

int runTicket(const CommandCall& call, ToolStreams io);

}  // namespace lp::tools
