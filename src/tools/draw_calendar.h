#pragma once
// Each game's calendar as the readers of result files need it: the dates it has been drawn
// in and its draw days, which tell a date's century and order when the file leaves them open.

#include "history/games.h"
#include "tools/published_draws.h"

namespace lp::tools {

const DrawCalendar& drawCalendarOf(Game game);

}  // namespace lp::tools
