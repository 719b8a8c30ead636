#pragma once
// Each game's calendar as the readers of result files need it: the dates it has been drawn
// in and its draw days, which tell a date's century and order when the file leaves them open.

#include <string>
#include <string_view>
#include <vector>

#include "history/games.h"
#include "published/draw_dates.h"

namespace lp::published {

const DrawCalendar& drawCalendarOf(Game game);

// Whether the game draws on the date's weekday (its draw days then); false before its first draw.
bool onGameDrawDay(Game game, int date);
// A day the form was drawn on: inside its runs and on the game's draw days then.
bool isFormDrawDay(const GameProfile& form, int date);
// The form's draw days from first to last, both counted, oldest first.
std::vector<int> formDrawDaysBetween(const GameProfile& form, int first, int last);
// "Wednesdays and Saturdays, and from 2021-08-23 Mondays, Wednesdays and Saturdays".
std::string formDrawDaysText(const GameProfile& form);
std::string_view weekdayName(int date);  // "Saturday"

}  // namespace lp::published
