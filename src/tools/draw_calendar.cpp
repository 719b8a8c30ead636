#include "tools/draw_calendar.h"

namespace lp::tools {

namespace {
constexpr std::uint8_t kMonday = 1 << 0, kWednesday = 1 << 2, kSaturday = 1 << 5;

const PerGame<DrawCalendar> kCalendars{
    .texas = {19921114,
              0,
              {{19921114, kWednesday | kSaturday}, {20210823, kMonday | kWednesday | kSaturday}}},
    .canadian = {19820612, 0, {{19820612, kSaturday}, {19850911, kWednesday | kSaturday}}},
    .powerBall = {19920422,
                  0,
                  {{19920422, kWednesday | kSaturday}, {20210823, kMonday | kWednesday | kSaturday}}},
};
}  // namespace

const DrawCalendar& drawCalendarOf(Game game) { return kCalendars[game]; }

}  // namespace lp::tools
