#pragma once
// Published result files read into plain rows: the layout is recognised from the content,
// never from the file's name. Knows no game: the rows keep every number the file gives,
// and the game's calendar comes in as plain dates.

#include <string_view>

#include "published/draw_dates.h"
#include "published/published_file.h"

namespace lp::published {

PublishedFile readPublished(std::string_view bytes, const DrawCalendar& calendar = {});

}  // namespace lp::published
