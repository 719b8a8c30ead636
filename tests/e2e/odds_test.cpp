// odds, ticket by prize tier with --file and --latest, and stats --test from the real binary:
// what a person or a cron job sees, and the exit codes they act on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/json_value.h"
#include "terminal_session.h"
#include "tool_steps.h"

namespace e2e {
namespace {

TEST(Odds, EveryTierBestFirstWithTheAnyPrizeOdds) {
  TerminalSession session;
  const ToolRun run = runTool(session, "odds canadian");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("CANADIAN LOTTERY: 6 of 49 and a bonus drawn from the 43 left\n", 0), 0u)
      << run.out;
  // Six of the 13,983,816 choices hold five drawn numbers and the bonus: 13,983,816 / 6 =
  // 2,330,636.
  EXPECT_NE(run.out.find("\n6          1 in 13,983,816.00\n5 + bonus  1 in  2,330,636.00\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nany prize  1 in         ~6.62\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("No way of picking numbers changes these odds"), std::string::npos);
  // No game, an unknown one, two games, an option odds does not take: each is a usage error, with
  // nothing on standard output for a script to mistake for odds.
  for (const auto& line : {"odds", "odds keno", "odds texas texas", "odds texas --csv"}) {
    const ToolRun bad = runTool(session, line);
    EXPECT_EQ(bad.exitCode, 64) << line;
    EXPECT_EQ(bad.out, "") << line;
  }
  const ToolRun json = runTool(session, "odds powerball --json");
  ASSERT_EQ(json.exitCode, 0);
  const auto parsed = lp::testing::parseJson(json.out);
  ASSERT_TRUE(parsed) << json.out;
  EXPECT_EQ((*parsed)["tiers"].array().size(), 9u);
  // Without a --games option the form has no price, and null says so where 0 would read as a free
  // ticket.
  EXPECT_TRUE((*parsed)["price"].isNull());
  EXPECT_TRUE((*parsed)["fixed_ev"].isNull());
}

// Of the classic Powerball's 54,979,155 outcomes 200 give four and the red ball: 1 in 274,895.775
// exactly, which JSON writes in full and the text rounds to two places, saying so.
TEST(Odds, JsonGivesTheExactFigureAndTheTextMarksWhatItRounds) {
  TerminalSession session;
  const ToolRun json = runTool(session, "--games classic odds powerball --json");
  ASSERT_EQ(json.exitCode, 0) << json.err;
  ASSERT_TRUE(lp::testing::parseJson(json.out)) << json.out;
  // 54,979,155 / 44 = 1,249,526.25 for five with one of the 44 wrong red balls, and 54,979,155 /
  // (200 * 44) = 6,247.63125 for four. The comma after each figure makes sure that no digits
  // follow.
  for (const char* figure :
       {"\"one_in\":54979155,", "\"one_in\":1249526.25,", "\"one_in\":274895.775,", "\"one_in\":6247.63125,"})
    EXPECT_NE(json.out.find(figure), std::string::npos) << figure << "\n" << json.out;
  // 292,201,338 outcomes over the 25 wrong Powerballs.
  const ToolRun today = runTool(session, "--games today odds powerball --json");
  EXPECT_NE(today.out.find("\"one_in\":11688053.52,"), std::string::npos) << today.out;

  const ToolRun text = runTool(session, "--games classic odds powerball");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The tilde marks just the figures that two places cannot hold: 1,249,526.25 goes without one,
  // 6,247.63125 becomes ~6,247.63.
  for (const char* line :
       {"\n5 + red ball   1 in 54,979,155.00\n", "\n5              1 in  1,249,526.25\n",
        "\n4 + red ball   1 in   ~274,895.78\n", "\n4              1 in     ~6,247.63\n",
        "\nany prize      1 in        ~34.93\n~ rounded to two places; the other odds are exact.\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
  // The help may not promise exact odds, since the text rounds some.
  const ToolRun help = runTool(session, "odds --help");
  EXPECT_EQ(help.out.find("exact odds"), std::string::npos) << help.out;
}

TEST(Odds, TodaysFormsCarryTheirPricesAndTheClassicOnesNone) {
  TerminalSession session;
  const ToolRun today = runTool(session, "--games today odds powerball --json");
  ASSERT_EQ(today.exitCode, 0) << today.err;
  const auto parsed = lp::testing::parseJson(today.out);
  ASSERT_TRUE(parsed) << today.out;
  EXPECT_EQ((*parsed)["form"].text(), "5 of 69 and a Powerball of 1 to 26 from its own drum");
  EXPECT_EQ((*parsed)["price"].integer(), 2);
  EXPECT_EQ((*parsed)["currency"].text(), "USD");
  const auto& tiers = (*parsed)["tiers"];
  // 11,238,513 choices of 5 from 69, times 26 Powerballs. The tiers come best first, so 0 is the
  // jackpot and 8 the Powerball alone.
  EXPECT_NEAR(tiers[0]["one_in"].number(), 292'201'338, 1e-3);
  // The jackpot has no fixed amount, so its prize is null and adds nothing to fixed_ev below.
  EXPECT_TRUE(tiers[0]["prize"].isNull());
  EXPECT_EQ(tiers[0]["kind"].text(), "jackpot");
  EXPECT_EQ(tiers[1]["prize"].integer(), 1'000'000);
  EXPECT_EQ(tiers[1]["kind"].text(), "fixed");
  EXPECT_TRUE(tiers[8]["extra"].flag());
  EXPECT_EQ(tiers[8]["main"].integer(), 0);
  EXPECT_NEAR((*parsed)["any_prize_one_in"].number(), 24.87, 0.005);
  // The fixed prizes over the chart's own odds: $1,000,000 / 11,688,053.52 + ... + $4 / 38.32.
  EXPECT_NEAR((*parsed)["fixed_ev"].number(), 0.3199, 1e-3);
  const ToolRun texas = runTool(session, "--games today odds texas");
  EXPECT_EQ(texas.exitCode, 0);
  // 25,827,165 is 6 of 54, and the classic 15,890,700 below is 6 of 50.
  EXPECT_NE(texas.out.find("\n6          1 in 25,827,165.00         jackpot\n"), std::string::npos)
      << texas.out;
  const ToolRun classic = runTool(session, "--games classic odds texas");
  EXPECT_NE(classic.out.find("\n6          1 in 15,890,700.00\n"), std::string::npos) << classic.out;
  EXPECT_EQ(classic.out.find('$'), std::string::npos);
}

TEST(TicketLatest, TheExitStatusSaysWhetherATicketWon) {
  TerminalSession session;
  // Draw 2 is the latest. The ticket 1 2 3 4 5 6 matches draw 1 in full and still gets no prize
  // below, which shows that --latest leaves older draws out.
  session.putFile("Lottery.dat", "1 2 3 4 5 6\r\n10 20 30 40 45 50\r\n");
  session.putFile("losers.txt", "1 2 3 4 5 6\n7 8 9 11 12 13\n");
  session.putFile("winners.txt", "# one has three of the latest\n1 2 3 4 5 6\n10 20 30 1 2 3\n");
  session.putFile("bad.txt", "1 2 3 4 5 6\n1 2 3 4 5 66\n");
  const ToolRun lost = runTool(session, "ticket texas --file losers.txt --latest");
  EXPECT_EQ(lost.exitCode, 1) << lost.err;
  EXPECT_EQ(lost.out, "1 2 3 4 5 6 in draw 2: no prize\n7 8 9 11 12 13 in draw 2: no prize\n");
  const ToolRun won = runTool(session, "ticket texas --file winners.txt --latest");
  // One winning ticket is enough for 0, even after a losing one.
  EXPECT_EQ(won.exitCode, 0) << won.err;
  EXPECT_EQ(won.out, "1 2 3 4 5 6 in draw 2: no prize\n10 20 30 1 2 3 in draw 2: 3\n");
  // The numbers match in any order and are printed as typed.
  const ToolRun one = runTool(session, "ticket texas 50 45 40 30 20 10 --latest");
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_EQ(one.out, "50 45 40 30 20 10 in draw 2: 6\n");
  const ToolRun bad = runTool(session, "ticket texas --file bad.txt --latest");
  EXPECT_EQ(bad.exitCode, 64);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "bad.txt:2: number '66' is not a whole number from 1 to 50\n");
  // The session has no Canadian history: that gives 2, apart from the 1 of a lost ticket.
  const ToolRun missing = runTool(session, "ticket canadian 1 2 3 4 5 6 --latest");
  EXPECT_EQ(missing.exitCode, 2);
}

// No draw is no latest draw: not the "no prize" of 1, which a cron job would read as a loss.
TEST(TicketLatest, AHistoryWithoutADrawHasNoLatestDrawToCheck) {
  TerminalSession session;
  // No line, a blank line and a line of three numbers: none of them makes a draw.
  for (const char* history : {"", "\r\n", "1 2 3\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(history));
    session.putFile("Lottery.dat", history);
    for (const char* line :
         {"ticket texas 1 2 3 4 5 6 --latest", "ticket texas 1 2 3 4 5 6 --latest --json"}) {
      const ToolRun run = runTool(session, line);
      EXPECT_EQ(run.exitCode, 2) << line;
      EXPECT_EQ(run.out, "") << line;
      EXPECT_EQ(run.err,
                "lottopick ticket: the history holds no draw, so there is no latest draw to check\n");
    }
  }
  // The file still holds the short line. Without --latest, checking against no draws at all is a
  // success.
  const ToolRun all = runTool(session, "ticket texas 1 2 3 4 5 6");
  EXPECT_EQ(all.exitCode, 0) << "every draw of none checked: " << all.err;
}

TEST(StatsTest, TheRealHistoriesTestedInWordsAndJsonAgree) {
  const std::filesystem::path shared = LOTTOPICK_SHARED_DATA;
  if (!std::filesystem::exists(shared / "texas-real.dat"))
    GTEST_SKIP() << "needs the real histories in " << shared.string() << ", which are not here";
  TerminalSession session;
  // A copy, so that the command works on the session's file and the shared one stays as it is.
  std::filesystem::copy_file(shared / "texas-real.dat", session.directory() / "Lottery.dat");
  const ToolRun json = runTool(session, "stats texas --test --json");
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto parsed = lp::testing::parseJson(json.out);
  ASSERT_TRUE(parsed) << json.out;
  const auto& main = (*parsed)["test"]["main"];
  EXPECT_EQ(main["df"].integer(), 49);
  // Texas draws no bonus, so the key is absent and not null.
  EXPECT_FALSE((*parsed)["test"].has("extra"));
  const ToolRun text = runTool(session, "stats texas --test");
  ASSERT_EQ(text.exitCode, 0);
  char figures[128];
  // The line is built again from the JSON figures with the widths of the text table, so a
  // difference in value, rounding or column fails the test.
  std::snprintf(figures, sizeof figures, "\nmain numbers 1 to 50  %10.2f  %8.2f  %19d  %8.4f\n",
                main["statistic"].number(), main["pearson"].number(), 49, main["p_value"].number());
  EXPECT_NE(text.out.find(figures), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("no number is \"due\"."), std::string::npos) << text.out;
}

// Canadian draws of seven numbers in a row, going round the 49.
std::string roundTheDrum(int draws) {
  std::string text;
  for (int i = 0; i < draws; ++i) {
    // Draw 0 is 1 to 7, draw 6 is 43 to 49 and draw 7 begins at 1 again, so seven draws bring each
    // number up once. The seventh number of a line is the bonus.
    for (int j = 0; j < 7; ++j) text += std::to_string((i * 7 + j) % 49 + 1) + (j < 6 ? " " : "\r\n");
  }
  return text;
}

// Below an expected count of 5 a number the chi-square law gives no p-value worth printing:
// 41 draws for the Canadian main numbers (41 * 6 / 49 >= 5), 245 for its bonus.
TEST(StatsTest, AHistoryTooShortToTestIsSaidToBeSoWithNoPValue) {
  TerminalSession session;
  session.putFile("CanLot.dat", roundTheDrum(41));
  struct Case {
    const char* last;
    bool mainTested;
  };
  // 40 draws expect 40 * 6 / 49 = 4.90 of each number and 41 expect 5.02, so the edge lies between
  // the last two cases. One number a draw makes the bonus need 5 * 49 = 245, which the 41 draws
  // here do not reach.
  for (const Case c : {Case{"1", false}, Case{"2", false}, Case{"40", false}, Case{"41", true}}) {
    SCOPED_TRACE(c.last);
    const std::string line = std::string("stats canadian --test --last ") + c.last;
    const ToolRun text = runTool(session, line);
    // Too little data is an answer, not a failure: the exit code stays 0.
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.find("p-value") != std::string::npos, c.mainTested) << text.out;
    EXPECT_EQ(text.out.find("no sign") != std::string::npos, c.mainTested) << text.out;
    EXPECT_NE(
        text.out.find(c.mainTested ? "The bonus is not tested: the history is too short, as that takes 245"
                                   : "The history is too short to test"),
        std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("bonus 1 to 49"), std::string::npos) << text.out;

    const ToolRun json = runTool(session, line + " --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto parsed = lp::testing::parseJson(json.out);
    ASSERT_TRUE(parsed) << json.out;
    const auto& main = (*parsed)["test"]["main"];
    const auto& bonus = (*parsed)["test"]["extra"];
    // JSON gives null for the figures it withholds, and draws_needed in both cases, so a script
    // can tell how many draws are missing.
    EXPECT_EQ(main["too_short"].flag(), !c.mainTested);
    EXPECT_EQ(main["p_value"].isNull(), !c.mainTested);
    EXPECT_EQ(main["statistic"].isNull(), !c.mainTested);
    EXPECT_EQ(main["draws_needed"].integer(), 41);
    EXPECT_TRUE(bonus["too_short"].flag());
    EXPECT_TRUE(bonus["p_value"].isNull());
    EXPECT_EQ(bonus["draws_needed"].integer(), 245);
  }
}

}  // namespace
}  // namespace e2e
