#include "tools/import_plan.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lp::tools {
namespace {

NamedFile named(const std::string& name, std::string_view bytes) { return {name, readPublished(bytes)}; }

std::string drawsOf(const Selection& selection, Game game) {
  std::ostringstream text;
  for (std::size_t i = 0; i < selection.draws.size(); ++i)
    text << selection.dates[i] << ": " << drawText(selection.draws[i], game) << '\n';
  return text.str();
}

std::string leftOutOf(const Selection& selection) {
  std::ostringstream text;
  for (std::size_t reason = 0; reason < kLeftOutReasons; ++reason)
    if (selection.leftOut[reason] != 0)
      text << leftOutText(static_cast<LeftOut>(reason)) << ' ' << selection.leftOut[reason] << '\n';
  for (const PlacedBadRow& bad : selection.badRows)
    text << bad.file << ':' << bad.row.line << ": " << bad.row.why << '\n';
  return text.str();
}

TEST(ImportPlan, TheFormFilterOfEachGame) {
  struct Case {
    const char* name;
    Game game;
    const char* bytes;
    const char* draws;
    const char* leftOut;
  };
  const Case cases[] = {
      {"texas: 6 of 50 to 2000-07-15", Game::Texas,
       "Lotto Texas,11,7,1992,1,2,3,4,5,6\nLotto Texas,11,14,1992,13,16,22,29,32,50\n"
       "Lotto Texas,7,15,2000,1,2,3,4,5,6\nLotto Texas,7,19,2000,1,2,3,4,5,6\nLotto "
       "Texas,7,1,2000,1,2,3,4,5,51\n"
       "Lotto Texas,7,5,2000,1,2,3,4,5,5\n",
       "19921114: 13 16 22 29 32 50\n20000715: 1 2 3 4 5 6\n",
       "dated before the form began 1\ndated after the form ended 1\nwith numbers out of range 1\nwith a "
       "number "
       "repeated 1\n"},
      {"powerball: 5 of 45 and 1 of 45 to 1997-11-01", Game::PowerBall,
       "date,n1,n2,n3,n4,n5,powerball\n1992-04-22,2,25,35,41,42,15\n1997-11-01,22,25,28,33,37,45\n"
       "1997-11-05,2,19,35,24,28,26\n1997-10-29,1,2,3,4,5,0\n1997-10-25,1,2,3,4,5,5\n",
       "19920422: 2 25 35 41 42 15\n19971025: 1 2 3 4 5 5\n19971101: 22 25 28 33 37 45\n",
       "dated after the form ended 1\nwith numbers out of range 1\n"},
      {"canadian: main draws of 6 of 49, a bonus not among the six", Game::Canadian,
       "PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,NUMBER "
       "DRAWN 4,"
       "NUMBER DRAWN 5,NUMBER DRAWN 6,BONUS NUMBER\n649,1,0,1982-06-12,3,11,12,14,41,43,13\n"
       "649,2,1,1982-06-12,1,2,3,4,5,6,0\n649,3,0,1982-06-19,1,2,3,4,5,6,6\n649,4,0,2024-11-02,7,13,37,42,46,"
       "47,48\n",
       "19820612: 3 11 12 14 41 43 13\n20241102: 7 13 37 42 46 47 48\n",
       "extra draws (not main draws) 1\nwith a number repeated 1\n"},
  };
  for (const Case& c : cases) {
    const Selection selection = selectDraws({named("f", c.bytes)}, c.game, false);
    EXPECT_EQ(selection.refusal, "") << c.name;
    EXPECT_EQ(drawsOf(selection, c.game), c.draws) << c.name;
    EXPECT_EQ(leftOutOf(selection), c.leftOut) << c.name;
  }
}

TEST(ImportPlan, OrderAndRowsOfOneDate) {
  // Newest first in the file, one date given twice alike and one twice with other numbers.
  const Selection dated =
      selectDraws({named("a.txt",
                         "Draw Date   WB1 WB2 WB3 WB4 WB5 PB  PP\n11/01/1997  37  28  33  22  25  20\n"
                         "10/29/1997  1  2  3  4  5  6\n10/29/1997  2  1  3  4  5  6\n"
                         "10/25/1997  1  2  3  4  5  7\n10/25/1997  1  2  3  4  5  8\n")},
                  Game::PowerBall, true);
  EXPECT_EQ(drawsOf(dated, Game::PowerBall), "19971029: 1 2 3 4 5 6\n19971101: 37 28 33 22 25 20\n");
  EXPECT_EQ(leftOutOf(dated),
            "repeating a draw of the same date 1\na.txt:5: another row of 1997-10-25 gives other numbers\n"
            "a.txt:6: another row of 1997-10-25 gives other numbers\n");
  // A header without a date column is taken in file order, like plain lines.
  EXPECT_EQ(drawsOf(selectDraws({named("h", "b1,b2,b3,b4,b5,b6\n7,8,9,10,11,12\n1,2,3,4,5,6\n")}, Game::Texas,
                                false),
                    Game::Texas),
            "0: 7 8 9 10 11 12\n0: 1 2 3 4 5 6\n");
  const std::string plain = "1 2 3 4 5 6\n7 8 9 10 11 12\n";
  EXPECT_EQ(drawsOf(selectDraws({named("p", plain)}, Game::Texas, false), Game::Texas),
            "0: 1 2 3 4 5 6\n0: 7 8 9 10 11 12\n");
  EXPECT_EQ(drawsOf(selectDraws({named("p", plain)}, Game::Texas, true), Game::Texas),
            "0: 7 8 9 10 11 12\n0: 1 2 3 4 5 6\n");
}

TEST(ImportPlan, RowsAndFilesThatDoNotFit) {
  const Selection counts = selectDraws({named("p", "1 2 3 4 5 6\n1 2 3 4 5 6 7\n")}, Game::Canadian, false);
  EXPECT_EQ(leftOutOf(counts), "p:1: 6 numbers where a canadian draw has 7\n");
  EXPECT_EQ(counts.draws.size(), 1u);
  const std::pair<std::vector<NamedFile>, const char*> refusals[] = {
      {{named("pb.csv", "date,n1,n2,n3,n4,n5,powerball\n1992-04-22,2,25,35,41,42,15\n")},
       "pb.csv (a CSV file with a header): its draws have 5 numbers and a red ball, a canadian draw 6 "
       "numbers "
       "and a bonus"},
      {{named("d.csv", "1992-04-22,2,25,35,41,42,15,1\n"), named("p.txt", "1 2 3 4 5 6 7\n")},
       "some files give dates and some do not, so their draws cannot be put in order"},
  };
  for (const auto& [files, refusal] : refusals)
    EXPECT_EQ(selectDraws(files, Game::Canadian, false).refusal, refusal);
}

TEST(ImportPlan, RowsOfAnotherGameAreLeftOutAndCounted) {
  const std::string header =
      "PRODUCT,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,NUMBER DRAWN 4,NUMBER DRAWN 5,NUMBER "
      "DRAWN 6,BONUS NUMBER\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* draws;
    const char* others;
  };
  const Case cases[] = {
      {"one game alone", header + "649,1982-06-12,3,11,12,14,41,43,13\n", "19820612: 3 11 12 14 41 43 13\n",
       ""},
      {"another game alone", header + "BC49,1982-06-12,3,11,12,14,41,43,13\nBC49,1982-06-19,1,2,3,4,5,6,7\n",
       "", "BC49 2\n"},
      {"several games, this one's rows taken",
       header + "Lotto 6/49,1982-06-12,3,11,12,14,41,43,13\nLotto Max,1982-06-12,1,2,3,4,5,6,7\n"
                "Daily Grand,1982-06-12,1,2,3,4,5,6,7\nLotto 6/49 Extra,1982-06-12,1,2,3,4,5,6,7\n"
                "Lotto Max,1982-06-19,1,2,3,4,5,6,7\n",
       "19820612: 3 11 12 14 41 43 13\n", "Lotto Max 2\nDaily Grand 1\nLotto 6/49 Extra 1\n"},
      {"labels of rows without a header", "Lotto Texas,11,14,1992,3,11,12,14,41,43,13\n", "",
       "Lotto Texas 1\n"},
  };
  for (const Case& c : cases) {
    const Selection selection = selectDraws({named("f", c.bytes)}, Game::Canadian, false);
    EXPECT_EQ(selection.refusal, "") << c.name;
    EXPECT_EQ(drawsOf(selection, Game::Canadian), c.draws) << c.name;
    std::ostringstream others;
    for (const auto& [game, rows] : selection.otherGames) others << game << ' ' << rows << '\n';
    EXPECT_EQ(others.str(), c.others) << c.name;
  }
  // A game's other draws keep their own words.
  const Selection texas =
      selectDraws({named("t", "Lotto Texas,11,14,1992,1,2,3,4,5,6\nTexas Two Step,11,14,1992,1,2,3,4,5,6\n")},
                  Game::Texas, false);
  EXPECT_EQ(texas.draws.size(), 1u);
  ASSERT_EQ(texas.otherGames.size(), 1u);
  EXPECT_EQ(texas.otherGames[0].first, "Texas Two Step");
  const Selection powerball = selectDraws(
      {named("p", "Powerball,1997-11-01,1,2,3,4,5,6\nPowerball Double Play,1997-11-01,1,2,3,4,5,6\n")},
      Game::PowerBall, false);
  EXPECT_EQ(powerball.draws.size(), 1u);
  EXPECT_EQ(powerball.otherGames.size(), 1u);
}

TEST(ImportPlan, UndatedRowsThatLeaveTheFormRefuseTheFile) {
  // Where the numbers leave the form another form begins; no date tells which rows are whose.
  const std::pair<const char*, const char*> cases[] = {
      {"1 2 3 4 5 6\n7 8 9 10 11 12\n1 2 3 4 5 53\n7 8 9 10 11 12\n",
       "p:3: '1 2 3 4 5 53' leaves the texas form (6 of 50): rows without dates cannot be told apart by "
       "form, so "
       "none are taken"},
      {"[[1,2,3,4,5,54],\n[1,2,3,4,5,6]]",
       "p:1: '1 2 3 4 5 54' leaves the texas form (6 of 50): rows without dates cannot be told apart by "
       "form, so "
       "none are taken"},
      {"1 2 3 4 5 6\n1 2 3 4 5 50\n", ""},
  };
  for (const auto& [bytes, refusal] : cases) {
    for (const bool newestFirst : {false, true}) {
      const Selection selection = selectDraws({named("p", bytes)}, Game::Texas, newestFirst);
      EXPECT_EQ(selection.refusal, refusal) << bytes;
      if (selection.refusal.empty()) {
        EXPECT_EQ(selection.draws.size(), 2u) << bytes;
      }
    }
  }
}

TEST(ImportPlan, TheHistorysLatestDrawsInTheFile) {
  using Draws = std::vector<DrawNumbers>;
  const DrawNumbers a{1, 2, 3, 4, 5, 6, 7}, b{8, 9, 10, 11, 12, 13, 14}, c{15, 16, 17, 18, 19, 20, 21},
      d{22, 23, 24, 25, 26, 27, 28}, bDrawnOrder{13, 12, 11, 10, 9, 8, 14},
      bOtherBonus{8, 9, 10, 11, 12, 13, 1};
  struct Case {
    const char* name;
    Draws history;
    Draws file;
    bool found;
    std::size_t next;
    std::size_t missing;
  };
  const Case cases[] = {
      {"an empty history takes all", {}, {a, b}, true, 0, 0},
      {"the rest after the tail", {a, b}, {a, b, c, d}, true, 2, 0},
      {"nothing new", {a, b, c, d}, {a, b, c, d}, true, 4, 0},
      {"numbers in another order", {a, bDrawnOrder}, {a, b, c}, true, 2, 0},
      {"the last place of a repeated run", {a, b}, {a, b, c, a, b, d}, true, 5, 0},
      {"a file that begins inside the run", {d, a, b}, {b, c}, true, 1, 0},
      {"the latest draw missing", {a, b}, {a, c, d}, false, 0, 2},
      {"an earlier draw of the run missing", {c, a, b}, {d, a, b, c}, false, 0, 1},
      {"another bonus is another draw", {a, b}, {a, bOtherBonus}, false, 0, 2},
  };
  for (const Case& t : cases) {
    const TailMatch match = matchTail(t.history, t.file, Game::Canadian);
    EXPECT_EQ(match.found, t.found) << t.name;
    if (t.found) EXPECT_EQ(match.next, t.next) << t.name;
    else EXPECT_EQ(match.missing, t.missing) << t.name;
  }
}

TEST(ImportPlan, WhatTheHistoryBecomes) {
  Selection selection;
  const DrawNumbers a{1, 2, 3, 4, 5, 6, 0}, b{7, 8, 9, 10, 11, 12, 0}, c{13, 14, 15, 16, 17, 18, 0};
  selection.draws = {a, b, c};
  HistoryDraws holdsA, holdsC, holdsOther, unread;
  holdsA.draws = {a};
  holdsC.draws = {a, b, c};
  holdsOther.draws = {c, b};  // b is in the files, but after a, not c
  unread.draws = {a};
  unread.shortValues = 3;
  struct Case {
    const char* name;
    const HistoryDraws& old;
    bool replace;
    bool refused;
    bool rebuilt;
    std::vector<DrawNumbers> draws;
    std::size_t added;
  };
  const Case cases[] = {
      {"appended", holdsA, false, false, false, {a, b, c}, 2},
      {"nothing new", holdsC, false, false, false, {a, b, c}, 0},
      {"the tail missing", holdsOther, false, true, false, {c, b}, 0},
      {"rebuilt", holdsOther, true, false, true, {a, b, c}, 3},
      {"a history not read in full is rebuilt", unread, true, false, true, {a, b, c}, 3},
  };
  for (const Case& t : cases) {
    const Combined combined = combineDraws(t.old, selection, Game::Texas, t.replace);
    EXPECT_EQ(combined.refused, t.refused) << t.name;
    EXPECT_EQ(combined.rebuilt, t.rebuilt) << t.name;
    EXPECT_EQ(combined.draws, t.draws) << t.name;
    EXPECT_EQ(combined.added, t.added) << t.name;
  }
  EXPECT_EQ(combineDraws(holdsOther, selection, Game::Texas, false).missing, 1u);
}

TEST(ImportPlan, TheWrittenHistoryReadsBackAsTheDraws) {
  const std::vector<DrawNumbers> draws{{3, 11, 12, 14, 41, 43, 13}, {8, 33, 36, 37, 39, 41, 9}};
  const std::string text = historyText(draws, Game::Canadian);
  EXPECT_EQ(text.substr(0, 30), "   3    11    12    14    41  ");
  EXPECT_TRUE(text.ends_with("  41     9  \r\n"));
  const HistoryText scanned = scanHistory(text, Game::Canadian);
  EXPECT_EQ(historyDraws(scanned, Game::Canadian).draws, draws);
  EXPECT_EQ(loadedDrawCount(scanned), 2);
  EXPECT_EQ(historyText({}, Game::Texas), "");
}

}  // namespace
}  // namespace lp::tools

namespace lp::tools {
namespace {

TEST(ImportPlan, TodaysSetTakesItsFormByDateAndCountsTheOthersByTheirs) {
  struct Case {
    const char* name;
    Game game;
    const char* bytes;
    const char* draws;
    std::vector<std::pair<std::string, int>> others;  // shape, rows
  };
  const Case cases[] = {
      {"texas: both runs of 6 of 54",
       Game::Texas,
       "Lotto Texas,7,15,2000,1,2,3,4,5,50\nLotto Texas,7,19,2000,1,2,3,4,5,54\n"
       "Lotto Texas,5,7,2003,1,2,3,4,44,44\nLotto Texas,4,22,2006,1,2,3,4,5,9\n"
       "Lotto Texas,4,26,2006,10,20,30,40,50,53\nLotto Texas,4,29,2006,10,20,30,40,50,55\n",
       "20000719: 1 2 3 4 5 54\n20060426: 10 20 30 40 50 53\n",
       {{"6 of 50", 1}, {"5 of 44 + 1 of 44", 2}}},
      {"powerball: 5 of 69 and its own 1 of 26, which may equal a white ball",
       Game::PowerBall,
       "date,n1,n2,n3,n4,n5,powerball\n2015-10-03,1,2,3,4,59,35\n2015-10-07,1,2,3,4,69,4\n"
       "2015-10-10,1,2,3,4,69,27\n2012-01-18,1,2,3,4,5,6\n",
       "20151007: 1 2 3 4 69 4\n",
       {{"5 of 59 + 1 of 35", 2}}},
  };
  setGameSet(GameSet::Today);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Selection selection = selectDraws({named("results", c.bytes)}, c.game, false);
    EXPECT_EQ(selection.refusal, "");
    EXPECT_EQ(drawsOf(selection, c.game), c.draws);
    std::vector<std::pair<std::string, int>> others;
    for (std::size_t form = 0; form < kFormCount; ++form)
      if (selection.otherForms[form] != 0)
        others.emplace_back(allForms()[form].words.shape, selection.otherForms[form]);
    EXPECT_EQ(others, c.others);
  }
  // A Powerball of 27 is out of range in today's form.
  const Selection out = selectDraws({named("results", cases[1].bytes)}, Game::PowerBall, false);
  EXPECT_EQ(out.leftOut[static_cast<std::size_t>(LeftOut::OutOfRange)], 1);
  setGameSet(GameSet::Classic);
}

}  // namespace
}  // namespace lp::tools
