/*
 * Checks the serial search against a second, deliberately plain one: plainTicketSearch draws,
 * compares and counts in the most direct way, and both start from the same seed. They must agree
 * on the attempts, the progress calls, the winning candidate and the seed left behind. The last
 * two tests check what a search rests on: how many reference columns a shape can match at all, and
 * the shape read from a game's profile.
 */
#include "pickers/search/serial_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/random.h"

namespace lp {
namespace {

// A ticket search written out as plainly as a player's ticket is drawn: the main numbers one
// by one, the whole set drawn again while two are equal, then the own drum's ball; each
// reference main number is looked for among the candidate's main numbers, the ball only in
// the candidate's ball.
struct PlainRun {
  double attempts = 0;
  std::vector<double> progress;
  Candidate candidate{};
};

PlainRun plainTicketSearch(const DrawShape& draw, const ReferenceSet& latest, int required) {
  // Draws from the global randomSeed, which the caller sets first. It has no limit and returns
  // only on a match, so it must not be given a reference that cannot reach required.
  PlainRun run;
  const auto mains = static_cast<std::size_t>(draw.mainCount);
  int progressCounter = 1;
  for (;;) {
    Candidate ticket{};
    bool repeated = true;
    while (repeated) {
      for (std::size_t i = 0; i < mains; ++i)
        ticket[i] = static_cast<std::int16_t>(randomBelow(draw.mainMax) + 1);
      // Drawn before the repeat check, so a rejected set uses up its ball as well. Drawing it only
      // for accepted sets would shift every later number.
      if (draw.extra == ExtraBall::OwnDrum)
        ticket[mains] = static_cast<std::int16_t>(randomBelow(draw.extraMax) + 1);
      repeated = false;
      for (std::size_t i = 0; i < mains; ++i)
        for (std::size_t k = i + 1; k < mains; ++k) repeated = repeated || ticket[i] == ticket[k];
      if (!repeated) break;
    }
    // Counts reference columns, not ticket numbers: a main number that stands in two columns
    // counts twice.
    int matchCount = 0;
    for (std::size_t i = 0; i < mains; ++i)
      matchCount += std::find(ticket.begin(), ticket.begin() + static_cast<std::ptrdiff_t>(mains),
                              latest[i]) != ticket.begin() + static_cast<std::ptrdiff_t>(mains)
                        ? 1
                        : 0;
    if (draw.extra == ExtraBall::OwnDrum) matchCount += latest[mains] == ticket[mains] ? 1 : 0;
    run.attempts += 1;
    // Counter and attempts run together up to the first call at 32767. The reset to 1 is followed
    // at once by the increment, so the next attempt sees 2 and the calls after the first are 32766
    // apart: 65533 is the second.
    if (progressCounter == 32767) {
      run.progress.push_back(run.attempts);
      progressCounter = 1;
    }
    ++progressCounter;
    // Tested after the progress step, so a winning attempt that falls on a progress point is still
    // reported.
    if (matchCount >= required) {
      run.candidate = ticket;
      return run;
    }
  }
}

struct TicketCase {
  const char* name;
  DrawShape draw;
  std::uint32_t seed;
  ReferenceSet latest;
  int required;
};

TEST(SerialSearch, DrawsTicketsAsAPlayerDoes) {
  // Several references hold a number out of reach to force the match: with ball 27 of 26 all five
  // main numbers must come, and with 70 of 69 the other four and the ball must. In the fifth case
  // 4 is both a main number and the ball, and each counts only in its own place.
  const TicketCase cases[] = {
      {"6 of 54, match 5", {6, 54}, 1, {3, 11, 19, 27, 35, 54}, 5},
      {"6 of 49 and a bonus, match 5", {6, 49, ExtraBall::Bonus, 49}, 7, {1, 2, 3, 47, 48, 49}, 5},
      {"5 of 69 and 1 of 26, five white balls",
       {5, 69, ExtraBall::OwnDrum, 26},
       3,
       {60, 61, 62, 63, 69, 27},
       5},
      {"5 of 69 and 1 of 26, the Powerball and four",
       {5, 69, ExtraBall::OwnDrum, 26},
       4,
       {1, 20, 40, 69, 70, 26},
       5},
      {"5 of 44 and 1 of 44, a ball equal to a main number",
       {5, 44, ExtraBall::OwnDrum, 44},
       5,
       {4, 8, 15, 16, 23, 4},
       5},
      {"5 of 20 and 1 of 3, all six", {5, 20, ExtraBall::OwnDrum, 3}, 6, {2, 4, 6, 8, 10, 3}, 6},
  };
  for (const TicketCase& c : cases) {
    const SearchShape shape = ticketSearch(c.draw);
    // Neither search has a limit here, so a case that cannot be matched would run on without end.
    ASSERT_GE(matchableColumns(shape, c.latest), c.required) << c.name;
    randomSeed = c.seed;
    std::vector<double> progress;
    const SearchResult result =
        serialSearch(shape, c.latest, c.required, [&](double attempts) { progress.push_back(attempts); });
    // Saved before the seed is set back for the plain run, which then leaves its own end in
    // randomSeed for the last comparison.
    const std::uint32_t seedAfter = randomSeed;
    randomSeed = c.seed;
    const PlainRun plain = plainTicketSearch(c.draw, c.latest, c.required);
    EXPECT_EQ(result.attemptCount, plain.attempts) << c.name;
    EXPECT_EQ(progress, plain.progress) << c.name;
    EXPECT_EQ(result.candidate, plain.candidate) << c.name;
    EXPECT_EQ(seedAfter, randomSeed) << c.name;
  }
}

TEST(MatchableColumns, CountsTheMainNumbersInTheirRangeAndTheBallInItsOwn) {
  const SearchShape powerball = ticketSearch({5, 69, ExtraBall::OwnDrum, 26});
  // 1, 69 and 5 are in the main range and 26 in the ball's, which makes four; 70 and 0 are in
  // neither. In the next line only the ball is out, as 27 is above 26.
  EXPECT_EQ(matchableColumns(powerball, {1, 69, 70, 0, 5, 26}), 4);
  EXPECT_EQ(matchableColumns(powerball, {1, 2, 3, 4, 5, 27}), 5);
  EXPECT_EQ(matchableColumns(ticketSearch({6, 54}), {54, 55, 1, 2, 3, 4}), 5);
  // A bonus is no part of a ticket: the six main numbers are all there is to match.
  EXPECT_EQ(matchableColumns(ticketSearch({6, 49, ExtraBall::Bonus, 49}), {1, 2, 3, 4, 5, 49}), 6);
  // Shapes no search can draw match nothing.
  EXPECT_EQ(matchableColumns(ticketSearch({7, 49}), {1, 2, 3, 4, 5, 6}), 0);
  EXPECT_EQ(matchableColumns(ticketSearch({6, 200}), {1, 2, 3, 4, 5, 6}), 0);
  // Six different numbers cannot come from 1 to 5, so the redraw of repeated sets would never end.
  EXPECT_EQ(matchableColumns(ticketSearch({6, 5}), {1, 2, 3, 4, 5, 5}), 0);
}

TEST(DrawShapeOf, ReadsTheProfilesDraw) {
  const DrawShape texas = drawShapeOf(profileOf(Game::Texas));
  EXPECT_EQ(texas.mainCount, 6);
  EXPECT_EQ(texas.mainMax, 50);
  EXPECT_EQ(texas.extra, ExtraBall::None);
  const DrawShape canadian = drawShapeOf(profileOf(Game::Canadian));
  EXPECT_EQ(canadian.mainMax, 49);
  EXPECT_EQ(canadian.extra, ExtraBall::Bonus);
  const DrawShape powerBall = drawShapeOf(profileOf(Game::PowerBall));
  EXPECT_EQ(powerBall.mainCount, 5);
  EXPECT_EQ(powerBall.extra, ExtraBall::OwnDrum);
  // The top is inclusive: a ticket's ball is drawn as randomBelow(45) + 1, from 1 to 45.
  EXPECT_EQ(powerBall.extraMax, 45);
}

}  // namespace
}  // namespace lp
