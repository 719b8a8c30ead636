#include "tools/ticket_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/games.h"
#include "support/json_value.h"
#include "support/temp_folder.h"
#include "tools/tool_run.h"

namespace lp::tools {
namespace {

using lp::testing::JsonValue;
using lp::testing::parseJson;
using testing::ToolOutcome;

// Three Canadian draws, the latest last.
constexpr std::string_view kCanadian =
    "1 2 3 4 5 7 6\r\n"         // the ticket 1 to 6: 5 + bonus
    "1 2 10 11 12 13 40\r\n"    // 2
    "20 21 22 23 24 25 1\r\n";  // the latest: the bonus alone wins nothing

JsonValue jsonOf(const ToolOutcome& run) {
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  const auto parsed = parseJson(run.out);
  EXPECT_TRUE(parsed) << run.out;
  return parsed.value_or(JsonValue{});
}

TEST(TicketTiers, JsonCountsEveryTierBesideItsExpectedDraws) {
  lp::testing::TempFolder folder;
  folder.write("CanLot.dat", std::string(kCanadian));
  const JsonValue json =
      jsonOf(testing::runTool(runTicket, {"canadian", "1", "2", "3", "4", "5", "6", "--json"}));
  EXPECT_EQ(json["draws"].integer(), 3) << "the fields of before stay";
  EXPECT_EQ(json["matches"]["5"]["bonus"].integer(), 1);
  const JsonValue& tiers = json["tiers"];
  ASSERT_EQ(tiers.array().size(), 7u);
  const struct {
    const char* name;
    int main;
    std::optional<bool> extra;
    int count;
  } expected[] = {{"6", 6, std::nullopt, 0}, {"5 + bonus", 5, true, 1}, {"5", 5, false, 0},
                  {"4", 4, std::nullopt, 0}, {"3", 3, std::nullopt, 0}, {"2 + bonus", 2, true, 0},
                  {"2", 2, false, 1}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(tiers[i]["name"].text(), expected[i].name);
    EXPECT_EQ(tiers[i]["main"].integer(), expected[i].main);
    if (expected[i].extra) EXPECT_EQ(tiers[i]["extra"].flag(), *expected[i].extra);
    else EXPECT_TRUE(tiers[i]["extra"].isNull());
    EXPECT_EQ(tiers[i]["count"].integer(), expected[i].count);
  }
  // A random ticket wins "2" in 1 of 8.33 draws (the lottery's chart).
  EXPECT_NEAR(tiers[6]["expected"].number(), 3 / 8.33, 1e-3);
  for (const char* money : {"cost", "won", "net"})
    EXPECT_TRUE(json[money].isNull()) << money << ": no known prizes";
}

TEST(TicketTiers, TheTextShowsTheTiersAndSaysThePrizesAreNotKnown) {
  lp::testing::TempFolder folder;
  folder.write("CanLot.dat", std::string(kCanadian));
  const ToolOutcome run = testing::runTool(runTicket, {"canadian", "1", "2", "3", "4", "5", "6"});
  ASSERT_EQ(run.code, kToolSuccess) << run.err;
  const auto table = run.out.find("Draws by prize tier\ntier         won  expected\n");
  ASSERT_NE(table, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n5 + bonus      1      0.00\n", table), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n2              1      0.36\n", table), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("The prizes of this form are no longer known, so none is shown.\n", table),
            std::string::npos);
}

TEST(TicketFileTool, EachTicketAsIfAloneThenTheTotals) {
  lp::testing::TempFolder folder;
  folder.write("CanLot.dat", std::string(kCanadian));
  folder.write("mine.txt",
               "# two tickets\n1 2 3 4 5 6\n\n20,21,22, 30, 31, 32  # the latest's first three\n");
  const JsonValue json = jsonOf(testing::runTool(runTicket, {"canadian", "--file", "mine.txt", "--json"}));
  EXPECT_EQ(json["game"].text(), "canadian");
  ASSERT_EQ(json["tickets"].array().size(), 2u);
  const std::vector<std::vector<std::string>> alone{
      {"canadian", "1", "2", "3", "4", "5", "6", "--json"},
      {"canadian", "20", "21", "22", "30", "31", "32", "--json"}};
  for (std::size_t i = 0; i < alone.size(); ++i)
    EXPECT_EQ(json["tickets"][i], jsonOf(testing::runTool(runTicket, alone[i]))) << "ticket " << i;
  const JsonValue& total = json["total"];
  ASSERT_EQ(total["tiers"].array().size(), 7u);
  EXPECT_EQ(total["tiers"][1]["count"].integer(), 1);
  EXPECT_EQ(total["tiers"][4]["name"].text(), "3");
  EXPECT_EQ(total["tiers"][4]["count"].integer(), 1) << "the second ticket's 3 in the latest draw";
  EXPECT_EQ(total["tiers"][6]["count"].integer(), 1);
  EXPECT_NEAR(total["tiers"][6]["expected"].number(), 6 / 8.33, 2e-3) << "two tickets, three draws each";
  EXPECT_TRUE(total["cost"].isNull());

  const ToolOutcome text = testing::runTool(runTicket, {"canadian", "--file", "mine.txt"});
  ASSERT_EQ(text.code, kToolSuccess) << text.err;
  EXPECT_EQ(text.out.rfind("CANADIAN LOTTERY: ticket 1 2 3 4 5 6, over 3 draws\n", 0), 0u) << text.out;
  const auto second = text.out.find("\nCANADIAN LOTTERY: ticket 20 21 22 30 31 32, over 3 draws\n");
  const auto totals = text.out.find("\nAll 2 tickets: plays by prize tier\n");
  EXPECT_NE(second, std::string::npos);
  EXPECT_NE(totals, std::string::npos);
  EXPECT_LT(second, totals);
}

TEST(TicketFileTool, BadLinesAreAllReportedAndNothingIsChecked) {
  lp::testing::TempFolder folder;
  folder.write("PBALL.dat", "1 2 3 4 5 6\r\n");
  folder.write("mine.txt", "1 2 3 4 5 6\n1 2 3 4 5\n1 2 3 4 99 6 # too high\n\n5 4 3 2 1 45\n");
  const ToolOutcome run = testing::runTool(runTicket, {"powerball", "--file", "mine.txt"});
  EXPECT_EQ(run.code, kToolUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "mine.txt:2: a ticket line holds 6 numbers, the red ball last, not 5\n"
            "mine.txt:3: number '99' is not a whole number from 1 to 45\n");
}

TEST(TicketFileTool, RefusalsKeepTheirCodes) {
  lp::testing::TempFolder folder;
  folder.write("Lottery.dat", "1 2 3 4 5 6\r\n");
  folder.write("empty.txt", "# nothing yet\n\n");
  folder.write("one.txt", "1 2 3 4 5 6\n");
  const std::string again = " (try 'lottopick ticket --help')\n";
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"texas", "--file", "none.txt"},
       kToolUnreadable,
       "lottopick ticket: none.txt: No such file or directory\n"},
      {{"texas", "--file", "empty.txt"}, kToolUsage, "empty.txt: no ticket in the file\n"},
      {{"texas", "1", "2", "3", "4", "5", "6", "--file", "one.txt"},
       kToolUsage,
       "lottopick ticket: a ticket's numbers and --bonus are not taken with --file" + again},
      {{"texas", "--file"}, kToolUsage, "lottopick ticket: option '--file' requires a value" + again},
      {{"canadian", "--file", "one.txt"},
       kToolUnreadable,
       "lottopick ticket: CanLot.dat: no such history in this folder\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ToolOutcome run = testing::runTool(runTicket, c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(TicketLatest, ExitsZeroOnlyWhenATicketWonATier) {
  lp::testing::TempFolder folder;
  folder.write("CanLot.dat", std::string(kCanadian));
  folder.write("losers.txt", "1 2 3 4 5 6\n7 8 9 10 11 12\n");
  folder.write("mixed.txt", "1 2 3 4 5 6\n20 21 22 30 31 32\n");
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"canadian", "1", "2", "3", "4", "5", "6", "--latest"},
       kToolProblems,
       "1 2 3 4 5 6 in draw 3: no prize\n"},
      {{"canadian", "20", "21", "22", "30", "31", "1", "--latest"},
       kToolSuccess,
       "20 21 22 30 31 1 in draw 3: 3\n"},
      {{"canadian", "20", "21", "40", "41", "42", "1", "--latest"},
       kToolSuccess,
       "20 21 40 41 42 1 in draw 3: 2 + bonus\n"},
      {{"canadian", "--file", "losers.txt", "--latest"},
       kToolProblems,
       "1 2 3 4 5 6 in draw 3: no prize\n7 8 9 10 11 12 in draw 3: no prize\n"},
      {{"canadian", "--latest", "--file", "mixed.txt"},
       kToolSuccess,
       "1 2 3 4 5 6 in draw 3: no prize\n20 21 22 30 31 32 in draw 3: 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const ToolOutcome run = testing::runTool(runTicket, c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
  const ToolOutcome json =
      testing::runTool(runTicket, {"canadian", "--file", "mixed.txt", "--latest", "--json"});
  EXPECT_EQ(json.code, kToolSuccess);
  const auto parsed = parseJson(json.out);
  ASSERT_TRUE(parsed) << json.out;
  EXPECT_EQ((*parsed)["draw"].integer(), 3);
  EXPECT_EQ((*parsed)["numbers"].integers(), (std::vector<int>{20, 21, 22, 23, 24, 25}));
  EXPECT_TRUE((*parsed)["tickets"][0]["tier"].isNull());
  EXPECT_EQ((*parsed)["tickets"][1]["tier"].text(), "3");
  EXPECT_EQ((*parsed)["tickets"][1]["ticket"]["numbers"].integers(),
            (std::vector<int>{20, 21, 22, 30, 31, 32}));
}

TEST(TicketLatest, ErrorsKeepTheirCodes) {
  lp::testing::TempFolder folder;
  folder.write("Lottery.dat", "");
  folder.write("PBALL.dat", "1 2 x 4 5 6\r\n");
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"texas", "1", "2", "3", "4", "5", "6", "--latest"}, kToolUnreadable},  // no draw: none to check
      {{"canadian", "1", "2", "3", "4", "5", "6", "--latest"}, kToolUnreadable},
      {{"powerball", "1", "2", "3", "4", "5", "--bonus", "6", "--latest"}, kToolProblems},
      {{"texas", "1", "2", "3", "4", "5", "--latest"}, kToolUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ToolOutcome run = testing::runTool(runTicket, c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

// Today's set for the length of a test.
class TodaysSet {
 public:
  TodaysSet() { setGameSet(GameSet::Today); }
  ~TodaysSet() { setGameSet(GameSet::Classic); }
  TodaysSet(const TodaysSet&) = delete;
  TodaysSet& operator=(const TodaysSet&) = delete;
};

TEST(TicketMoney, TodaysFormsCountTheCostTheFixedPrizesAndTheNet) {
  lp::testing::TempFolder folder;
  const TodaysSet today;
  // The ticket 1 2 3 4 5 with the Powerball 6 against four draws of today's Powerball.
  folder.write("Powerball.dat",
               "1 2 3 4 5 6\r\n"         // 5 + Powerball: the jackpot, counted and not valued
               "1 2 3 4 60 6\r\n"        // 4 + Powerball: $50,000
               "1 2 3 60 61 26\r\n"      // 3: $7
               "60 61 62 63 64 6\r\n");  // Powerball only: $4
  folder.write("mine.txt", "1 2 3 4 5 6\n1 2 3 4 5 7\n");
  const JsonValue one =
      jsonOf(testing::runTool(runTicket, {"powerball", "1", "2", "3", "4", "5", "--bonus", "6", "--json"}));
  EXPECT_EQ(one["ticket"]["powerball"].integer(), 6);
  EXPECT_EQ(one["cost"].integer(), 8) << "$2 a play, four draws";
  EXPECT_EQ(one["won"].integer(), 50'000 + 7 + 4);
  EXPECT_EQ(one["net"].integer(), 50'011 - 8);
  EXPECT_EQ(one["tiers"][0]["name"].text(), "5 + Powerball");
  EXPECT_EQ(one["tiers"][0]["count"].integer(), 1);

  // The second ticket's Powerball 7 never came up: 5 ($1,000,000), 4 ($100) and 3 ($7).
  const JsonValue both = jsonOf(testing::runTool(runTicket, {"powerball", "--file", "mine.txt", "--json"}));
  EXPECT_EQ(both["total"]["cost"].integer(), 16);
  EXPECT_EQ(both["total"]["won"].integer(), 50'011 + 1'000'000 + 100 + 7);
  EXPECT_EQ(both["total"]["net"].integer(), 1'050'118 - 16);

  const ToolOutcome text =
      testing::runTool(runTicket, {"powerball", "1", "2", "3", "4", "5", "--bonus", "6"});
  EXPECT_NE(text.out.find("\n4 plays at $2: cost $8, won $50,011 in fixed prizes, net $50,003.\n"
                          "The jackpot is counted above, not valued.\n"),
            std::string::npos)
      << text.out;
  const ToolOutcome latest =
      testing::runTool(runTicket, {"powerball", "60", "61", "1", "2", "3", "--bonus", "6", "--latest"});
  EXPECT_EQ(latest.code, kToolSuccess);
  EXPECT_EQ(latest.out, "60 61 1 2 3, Powerball 6 in draw 4: 2 + Powerball, $7\n");
}

}  // namespace
}  // namespace lp::tools
