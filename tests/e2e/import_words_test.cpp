// What import and update say of a file's dates and order: the form's draw days the file gives
// no draw on, rows on other days, a file whose dates are off the draw days, undated draws of an
// earlier form, how open dates were read, and a history's latest draws the file has otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/workbook.h"
#include "terminal_session.h"
#include "tool_steps.h"

namespace e2e {
namespace {

// Tests that read from here look for the file they need first and skip when it is absent; the
// others make their own input.
const std::filesystem::path kPublished = std::filesystem::path(LOTTOPICK_SHARED_DATA) / "published";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An item that is not a string makes get throw, which fails the test. Callers that allow a missing
// key pass an empty array in its place.
std::vector<std::string> textsOf(const nlohmann::json& array) {
  std::vector<std::string> texts;
  for (const nlohmann::json& item : array) texts.push_back(item.get<std::string>());
  return texts;
}

// New York's layout, newest first: "MM/DD/YYYY","w1 w2 w3 w4 w5 pb","multiplier".
std::string newYorkFile(const std::vector<std::string>& dates) {
  // The dates come oldest first and are walked backwards to give a file with the newest on top.
  // The rows all carry the same numbers, so only their dates set them apart.
  std::string text = "\"Draw Date\",\"Winning Numbers\",\"Multiplier\"\n";
  for (auto date = dates.rbegin(); date != dates.rend(); ++date)
    text += "\"" + *date + "\",\"01 02 03 04 05 06\",\"2\"\n";
  return text;
}

struct LackedCase {
  const char* name;
  std::vector<std::string> dates;  // MM/DD/YYYY, oldest first
  // YYYY-MM-DD, oldest first: compared as a whole with the JSON's no_draw_on, so both the order
  // and the completeness of that list count.
  std::vector<std::string> lacked;
  std::size_t shownLines;  // lines naming a day in the text
  // Empty when the text names all the lacked days; the test then looks for no such line.
  std::string more;        // the text's count of the rest
  // YYYY-MM-DD. The test expects the words "a Sunday" for these, so a row on another weekday would
  // need that check changed.
  std::vector<std::string> offDays;
};

void PrintTo(const LackedCase& c, std::ostream* out) { *out << c.name; }

class LackedDraws : public ::testing::TestWithParam<LackedCase> {};

// Today's Powerball: Wednesdays and Saturdays, Mondays too from 2021-08-23.
TEST_P(LackedDraws, AreNamedByImportAndUpdateInTextAndJsonAndTheRestIsTaken) {
  const LackedCase& c = GetParam();
  TerminalSession session;
  session.putFile("results.csv", newYorkFile(c.dates));
  // A dry run, so the import with --json further down still starts without a history.
  const ToolRun text = runTool(session, "--games today import powerball results.csv --dry-run");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // Checks both ways: the first shownLines days must be named and the later ones must not. With 17
  // lacked days and 10 shown, indexes 0 to 9 have to be found and 10 to 16 have to be absent.
  for (std::size_t i = 0; i < c.lacked.size(); ++i)
    EXPECT_EQ(contains(text.out, "the file has no draw on " + c.lacked[i] + ", a "), i < c.shownLines)
        << c.lacked[i] << "\n"
        << text.out;
  EXPECT_TRUE(c.more.empty() || contains(text.out, c.more)) << text.out;
  for (const std::string& off : c.offDays)
    EXPECT_TRUE(contains(text.out, "dated " + off + ", a Sunday, not a draw day of the form")) << text.out;

  const ToolRun json = runTool(session, "--games today import powerball results.csv --json");
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json report = nlohmann::json::parse(json.out);
  // The JSON list is never shortened, whatever the text shows. A report without the key counts as
  // one with an empty list.
  EXPECT_EQ(textsOf(report.value("no_draw_on", nlohmann::json::array())), c.lacked);
  std::vector<std::string> offs;
  for (const nlohmann::json& row : report.value("off_draw_day_rows", nlohmann::json::array()))
    offs.push_back(row["date"].get<std::string>());
  EXPECT_EQ(offs, c.offDays);
  // Rows off the draw days are reported but still go in: the case with a Sunday has four dates and
  // must give four draws.
  EXPECT_EQ(report["history_draws"], c.dates.size()) << "every row is taken";

  // update reads the same file and says the same.
  std::filesystem::remove(session.directory() / "Powerball.dat");
  // The import with --json was not a dry run and wrote Powerball.dat. With that file removed,
  // update starts from no history as the first import did.
  const ToolRun update = runTool(session, "--games today update powerball --from results.csv --dry-run");
  ASSERT_EQ(update.exitCode, 0) << update.err;
  if (!c.lacked.empty()) {
    EXPECT_TRUE(contains(update.out, "powerball: the file has no draw on " + c.lacked.front())) << update.out;
  }
  EXPECT_TRUE(c.more.empty() || contains(update.out, c.more)) << update.out;
  const ToolRun updateJson =
      runTool(session, "--games today update powerball --from results.csv --dry-run --json");
  ASSERT_EQ(updateJson.exitCode, 0) << updateJson.err;
  // The update report is an array, and the one game asked for is its first element; at throws if
  // the array is empty.
  const nlohmann::json updated = nlohmann::json::parse(updateJson.out).at(0);
  EXPECT_EQ(textsOf(updated.value("no_draw_on", nlohmann::json::array())), c.lacked);
  EXPECT_EQ(updated.value("off_draw_day_rows", nlohmann::json::array()).size(), c.offDays.size());
}

// 2021-08-18 and 2021-08-25 are Wednesdays, and between them lie Saturday the 21st and the first
// Monday draw on the 23rd, so both are lacked. From 2017-06-03 to 2017-08-05 there are 17 draw
// days without a row: ten are named and 17 - 10 = 7 are counted. In the Sunday case no draw day is
// lacked; its extra row on 2017-06-11 is the only thing to report.
INSTANTIATE_TEST_SUITE_P(
    ImportWords, LackedDraws,
    ::testing::Values(
        LackedCase{"OneSaturday", {"06/03/2017", "06/07/2017", "06/14/2017"}, {"2017-06-10"}, 1, "", {}},
        LackedCase{
            "AcrossTheMondaysStart", {"08/18/2021", "08/25/2021"}, {"2021-08-21", "2021-08-23"}, 2, "", {}},
        LackedCase{"ASundayRow",
                   {"06/07/2017", "06/10/2017", "06/11/2017", "06/14/2017"},
                   {},
                   0,
                   "",
                   {"2017-06-11"}},
        LackedCase{"TenShownAndACountOfTheRest",
                   {"06/03/2017", "08/05/2017"},
                   {"2017-06-07", "2017-06-10", "2017-06-14", "2017-06-17", "2017-06-21", "2017-06-24",
                    "2017-06-28", "2017-07-01", "2017-07-05", "2017-07-08", "2017-07-12", "2017-07-15",
                    "2017-07-19", "2017-07-22", "2017-07-26", "2017-07-29", "2017-08-02"},
                   10,
                   "the file has no draw on 7 more of the form's draw days (--json lists them all)",
                   {}}),
    [](const ::testing::TestParamInfo<LackedCase>& row) { return std::string(row.param.name); });

// A date as a day count, and back.
std::chrono::sys_days dayOf(int year, int month, int day) {
  // A sys_days is a plain count of days, so dates can be compared, kept in order in a set and
  // stepped through one at a time, across month ends too.
  return std::chrono::sys_days{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                               std::chrono::day(static_cast<unsigned>(day))};
}
std::string isoOf(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd{day};
  std::ostringstream text;
  // setfill stays in force but setw holds for one item only, hence its repeat before the day. The
  // casts print month and day as numbers; June comes out as 06.
  text << static_cast<int>(ymd.year()) << '-' << std::setfill('0') << std::setw(2)
       << static_cast<unsigned>(ymd.month()) << '-' << std::setw(2) << static_cast<unsigned>(ymd.day());
  return text.str();
}

TEST(ImportWords, NewYorksPowerballFileLacksTheDrawDaysCountedHere) {
  const std::filesystem::path path = kPublished / "powerball-ny-2010-2026.csv";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "needs " << path.string() << ", which is not there";
  // The file's dates of today's form, and every Wednesday and Saturday (and Monday from
  // 2021-08-23) from its first to its last.
  std::set<std::chrono::sys_days> dates;
  std::ifstream in(path);
  // The pattern has a closing parenthesis followed by a quote, which would end a plain raw string,
  // hence the re delimiter. The header line has no digits after its quote and so does not match.
  static const std::regex row(R"re(^"(\d+)/(\d+)/(\d+)")re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const auto day = dayOf(std::stoi(m[3]), std::stoi(m[1]), std::stoi(m[2]));
    // Older rows belong to an earlier form. Kept in, they would start the walk below years too
    // soon and count days that are not today's form's to give.
    if (day >= dayOf(2015, 10, 7)) dates.insert(day);
  }
  ASSERT_FALSE(dates.empty());
  std::vector<std::string> lacked;
  // The set is ordered, so its ends are the first and last dates of the file. Both are
  // dereferenced here, which is why an empty set stops the test above.
  for (auto day = *dates.begin(); day <= *dates.rbegin(); day += std::chrono::days{1}) {
    // c_encoding counts from Sunday as 0, so 1 is Monday, 3 Wednesday and 6 Saturday.
    const unsigned weekday = std::chrono::weekday{day}.c_encoding();
    const bool drawn = weekday == 3 || weekday == 6 || (weekday == 1 && day >= dayOf(2021, 8, 23));
    if (drawn && !dates.contains(day)) lacked.push_back(isoOf(day));
  }
  ASSERT_FALSE(lacked.empty());
  // Tests the count made here before the program is held to it; the text report is checked for
  // this same day below.
  EXPECT_EQ(lacked.front(), "2017-06-10");

  TerminalSession session;
  std::string quoted = path.string();
  quoted.insert(quoted.begin(), '\'');
  quoted.push_back('\'');
  const ToolRun text = runTool(session, "--games today import powerball --dry-run " + quoted);
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_TRUE(contains(text.out, "the file has no draw on 2017-06-10, a Saturday of the form's draw days\n"))
      << text.out;
  const ToolRun json = runTool(session, "--games today import powerball --dry-run --json " + quoted);
  // The whole list has to match the one worked out above, from import and from update alike.
  EXPECT_EQ(textsOf(nlohmann::json::parse(json.out)["no_draw_on"]), lacked);
  const ToolRun update = runTool(session, "--games today update powerball --dry-run --json --from " + quoted);
  ASSERT_EQ(update.exitCode, 0) << update.err;
  EXPECT_EQ(textsOf(nlohmann::json::parse(update.out).at(0)["no_draw_on"]), lacked);
}

TEST(ImportWords, AFileMostOfWhoseDatesAreOffTheDrawDaysIsRefused) {
  TerminalSession session;
  const std::string history = "1 2 3 4 5 6 7\r\n";
  session.putFile("CanLot.dat", history);
  // Canadian draws of Saturdays and Wednesdays, each dated a day late.
  session.putFile(
      "shifted.csv",
      "2024-01-07,1,2,3,4,5,6,7\n2024-01-11,8,9,10,11,12,13,14\n2024-01-14,15,16,17,18,19,20,21\n");
  // The rows fall on Sunday 7, Thursday 11 and Sunday 14 January 2024, so all three are off the
  // Wednesdays and Saturdays of the form.
  const std::string words =
      "shifted.csv: 3 of its 3 dated rows fall on days that are not draw days of canadian (its 6 of 49 + a "
      "bonus form draws on Saturdays, and from 1985-09-11 Wednesdays and Saturdays)";
  const ToolRun run = runTool(session, "import canadian shifted.csv");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(contains(run.err, words)) << run.err;
  EXPECT_TRUE(contains(run.err, "nothing changed")) << run.err;
  EXPECT_EQ(session.readFile("CanLot.dat"), history);
  // update has to refuse the same file for the same reason and leave the history's bytes alone.
  const ToolRun update = runTool(session, "update canadian --from shifted.csv");
  EXPECT_EQ(update.exitCode, 1);
  EXPECT_TRUE(contains(update.err, "3 of its 3 dated rows fall on days that are not draw days"))
      << update.err;
  EXPECT_EQ(session.readFile("CanLot.dat"), history);

  // A workbook whose day numbers are one day late: the sheet's dates, not its absence, are named.
  session.putFile("shifted.xlsx",
                  lp::testing::workbookBytes({{"Draws",
                                               {{"Draw Date", "N1", "N2", "N3", "N4", "N5", "N6", "Bonus"},
                                                {"45298", "1", "2", "3", "4", "5", "6", "7"},
                                                {"45302", "8", "9", "10", "11", "12", "13", "14"},
                                                {"45305", "15", "16", "17", "18", "19", "20", "21"}}}}));
  // Counted from 1899-12-30, the numbers 45298, 45302 and 45305 are 7, 11 and 14 January 2024, the
  // same days as in the CSV file above.
  const ToolRun book = runTool(session, "import canadian shifted.xlsx");
  EXPECT_EQ(book.exitCode, 1);
  EXPECT_TRUE(contains(book.err, "shifted.xlsx: 3 of its 3 dated rows fall on days that are not draw days"))
      << book.err;
  EXPECT_EQ(session.readFile("CanLot.dat"), history);

  const std::filesystem::path mega = kPublished / "megamillions-ny-2002-2025.csv";
  // The skip stands this late so that the checks on the files made above run even without the
  // published data.
  if (!std::filesystem::exists(mega)) GTEST_SKIP() << "needs " << mega.string() << ", which is not there";
  // Mega Millions is drawn on Tuesdays and Fridays, so its dates give it away when it is imported
  // as Powerball. No history may be started from it.
  const ToolRun other = runTool(session, "--games today import powerball '" + mega.string() + "'");
  EXPECT_EQ(other.exitCode, 1);
  EXPECT_TRUE(contains(other.err, "dated rows fall on days that are not draw days of powerball"))
      << other.err;
  EXPECT_FALSE(session.fileExists("Powerball.dat"));
}

// Plain lines of 6 of 50 draws, as the classic Lottery.dat holds them.
std::string classicTexasLines(int count) {
  std::ostringstream text;
  for (int i = 0; i < count; ++i)
    for (int n = 0; n < 6; ++n) text << (i + n * 7) % 44 + n + 1 << (n < 5 ? " " : "\r\n");
  return text.str();
}

TEST(ImportWords, PlainLinesOfAnEarlierFormAreRefusedUntilTheFormIsNamed) {
  // A 6 of 54 draw has all six numbers at 50 or below with a chance of 15890700 / 25827165, about
  // 0.615. Over 29 draws that comes to about 0.76 in a million; 28 would still give about 1.2, so
  // no fewer lines would do.
  std::string lines = classicTexasLines(29);  // 29 draws inside 1 to 50: below one in a million
  const std::filesystem::path real = std::filesystem::path(LOTTOPICK_SHARED_DATA) / "texas-real.dat";
  if (std::filesystem::exists(real)) {
    std::ifstream in(real, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    lines = text.str();
  }
  // Counted from the lines in use, since the real history, when it is there, takes the place of
  // the made ones and has its own number of draws.
  const std::string count = std::to_string(drawsOf(lines).size());
  TerminalSession session;
  // Under --games today the history is LottoTexas.dat, so Lottery.dat is here just a file to read.
  session.putFile("Lottery.dat", lines);
  const ToolRun refused = runTool(session, "--games today import texas Lottery.dat");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(contains(refused.err, "the " + count + " undated draws all fit the 6 of 50 form of texas"))
      << refused.err;
  EXPECT_TRUE(contains(refused.err, "--form 6of50 or --form 6of54")) << refused.err;
  EXPECT_FALSE(session.fileExists("LottoTexas.dat"));
  // update takes no --form: it points to the command that does.
  const ToolRun update = runTool(session, "--games today update texas --from Lottery.dat");
  EXPECT_EQ(update.exitCode, 1);
  EXPECT_TRUE(contains(update.err,
                       "import the file with lottopick import and say which form they are with "
                       "--form 6of50 or --form 6of54"))
      << update.err;
  EXPECT_FALSE(session.fileExists("LottoTexas.dat"));

  // Naming the older form settles what the draws are, and as none is then of today's form there is
  // nothing to add and the command still fails.
  const ToolRun asOld = runTool(session, "--games today import texas Lottery.dat --form 6of50");
  EXPECT_EQ(asOld.exitCode, 1) << "no draw of today's form";
  EXPECT_TRUE(contains(asOld.out, "left out: " + count + " draws of the 6 of 50 form\n")) << asOld.out;
  EXPECT_FALSE(session.fileExists("LottoTexas.dat"));

  // The same lines now go in whole, since the user has said which form they are. The option is
  // written with an equals sign here and with a space above; both must work.
  const ToolRun asToday = runTool(session, "--games today import texas Lottery.dat --form=6of54");
  EXPECT_EQ(asToday.exitCode, 0) << asToday.err;
  EXPECT_EQ(drawsOf(session.readFile("LottoTexas.dat").value_or("")), drawsOf(lines));

  // The quotes around the value matter for the last entry: without them the shell would drop the
  // empty string and --form would have no value at all.
  for (const char* bad : {"5of44+1of44", "6of49+bonus", "6of55", ""}) {
    const ToolRun run =
        runTool(session, std::string("--games today import texas Lottery.dat --form '") + bad + "'");
    EXPECT_EQ(run.exitCode, 64) << bad;
    EXPECT_TRUE(contains(run.err, "is no form of texas drawn as its history's (6of50, 6of54)")) << run.err;
  }
  // The classic set plays the 6 of 50 form: its lines go in as ever.
  const ToolRun classic = runTool(session, "import texas Lottery.dat --dry-run");
  EXPECT_EQ(classic.exitCode, 0) << classic.err;
}

TEST(ImportWords, TheTextReportSaysHowOpenDatesWereRead) {
  TerminalSession session;
  session.putFile("day.csv", "19/06/1982,8,33,36,37,39,41,9\n12/06/1982,3,11,12,14,41,43,13\n");
  session.putFile("month.csv", "06/19/1982,8,33,36,37,39,41,9\n06/12/1982,3,11,12,14,41,43,13\n");
  session.putFile("iso.csv", "1982-06-12,3,11,12,14,41,43,13\n");
  // 12/06/1982 could be read either way. The row with 19 in first place decides for the whole
  // file, since there is no month 19.
  const ToolRun day = runTool(session, "import canadian day.csv --dry-run");
  EXPECT_EQ(day.exitCode, 0) << day.err;
  EXPECT_TRUE(
      contains(day.out, "day.csv: dates read day first (a first field above 12 (line 1: '19/06/1982'))\n"))
      << day.out;
  const ToolRun month = runTool(session, "import canadian month.csv --dry-run");
  EXPECT_TRUE(contains(month.out,
                       "month.csv: dates read month first (a second field above 12 (line 1: "
                       "'06/19/1982'))\n"))
      << month.out;
  // Dates written year first leave nothing to decide, so the report must stay silent about them.
  const ToolRun iso = runTool(session, "import canadian iso.csv --dry-run");
  EXPECT_FALSE(contains(iso.out, "dates read")) << iso.out;
}

TEST(ImportWords, AHistorysLatestDrawsInAnotherOrderAreWordedTruly) {
  // The draws run from a, the oldest, to e. newest.txt lists them the other way round, which plain
  // lines without dates cannot reveal.
  const std::string a = "1 2 3 4 5 6\r\n", b = "7 8 9 10 11 12\r\n", c = "13 14 15 16 17 18\r\n",
                    d = "19 20 21 22 23 24\r\n", e = "25 26 27 28 29 30\r\n";
  TerminalSession session;
  session.putFile("newest.txt", e + d + c + b + a);
  session.putFile("Lottery.dat", a + b + c);
  // Read as it stands, the file has c in third place and b in fourth, while the history has b
  // before c. That contradiction is what the message must name, not a draw missing from the file.
  const ToolRun refused = runTool(session, "import texas newest.txt");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(
      contains(refused.err,
               "Lottery.dat: its draw 2 (7 8 9 10 11 12) does not come before its draw 3 in the files, as "
               "it does in the history, so the new draws cannot be told; nothing changed (--newest-first "
               "reads files that list the newest draw first;"))
      << refused.err;
  EXPECT_FALSE(contains(refused.err, "not among")) << refused.err;
  // Turned round, the file reads a b c d e; the history ends at c, so d and e are added.
  const ToolRun taken = runTool(session, "import texas newest.txt --newest-first");
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
  EXPECT_EQ(drawsOf(session.readFile("Lottery.dat").value_or("")), drawsOf(a + b + c + d + e));

  // One draw in the history: found at the file's end, with four draws before it there.
  session.putFile("Lottery.dat", a);
  // A single draw cannot contradict the order. It is the file's last, so nothing follows it and
  // the import succeeds, but five draws up to it against one in the history is reason enough for
  // the hint.
  const ToolRun one = runTool(session, "import texas newest.txt");
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_TRUE(
      contains(one.out,
               "added: nothing new after the history's latest draw, the files' last (the files give 5 "
               "draws up to it, the history 1 draw; if the files list the newest draw first, "
               "--newest-first reads them so)\n"))
      << one.out;
  EXPECT_EQ(session.readFile("Lottery.dat"), a);
  // Up to date: the plain words.
  session.putFile("Lottery.dat", e + d + c + b + a);
  // The history now has the file's own order, so both have five draws up to the last one and the
  // hint must not appear.
  const ToolRun current = runTool(session, "import texas newest.txt");
  EXPECT_TRUE(contains(current.out, "added: nothing new\n")) << current.out;
}

// A file of nothing but unreadable rows costs no memory by its length: the first hundred are
// listed by place, the rest counted, in the text and the JSON alike.
TEST(ImportWords, UnreadableRowsPastAHundredAreCountedNotListed) {
  TerminalSession session;
  const std::string history = "1 2 3 4 5 6\r\n";
  session.putFile("Lottery.dat", history);
  std::string lines;
  for (int i = 0; i < 250; ++i) lines += i % 2 == 0 ? "7\n" : "7 8\n";
  session.putFile("short.txt", lines);
  const ToolRun text = runTool(session, "import texas short.txt");
  EXPECT_EQ(text.exitCode, 1);
  std::istringstream err(text.err);
  std::vector<std::string> listed;
  for (std::string line; std::getline(err, line);)
    if (line.starts_with("short.txt:")) listed.push_back(line);
  ASSERT_EQ(listed.size(), 100U) << text.err;
  EXPECT_EQ(listed.front(), "short.txt:1: 1 number where a texas draw has 6");
  EXPECT_EQ(listed.back(), "short.txt:100: 2 numbers where a texas draw has 6");
  EXPECT_TRUE(contains(text.err, "lottopick import: 150 more rows could not be read, not listed\n"))
      << text.err;
  EXPECT_TRUE(contains(text.err, "250 rows could not be read (the first on line 1 of short.txt")) << text.err;

  const ToolRun json = runTool(session, "import texas short.txt --json");
  const nlohmann::json report = nlohmann::json::parse(json.out);
  // The count covers all 250 rows although the list stops at 100, so a reader of the JSON must not
  // take the list's length for the total.
  EXPECT_EQ(report["bad_row_count"], 250);
  ASSERT_EQ(report["bad_rows"].size(), 100U);
  EXPECT_EQ(report["bad_rows"].back()["line"], 100);
  EXPECT_EQ(session.readFile("Lottery.dat"), history);
}

}  // namespace
}  // namespace e2e
