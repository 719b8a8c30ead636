// Import from the real binary: the published files against the real histories, a partial
// history topped up, a visit that holds the folder, and a kill at every step.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_steps.h"
#include "support/workbook.h"
#include "terminal_session.h"
#include "tool_steps.h"

namespace e2e {
namespace {

// The path is fixed when the tests are compiled. The downloads lie in its published folder, the
// real histories beside that folder.
const std::filesystem::path kShared = LOTTOPICK_SHARED_DATA;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro: in a helper
// function it would leave the helper and let the test body run on.
#define SKIP_WITHOUT_SHARED_DATA()                                                              \
  if (!std::filesystem::is_directory(kShared / "published"))                                    \
  GTEST_SKIP() << "needs the published result files and real histories in " << kShared.string() \
               << ", which are not here"

// Within single quotes the shell takes spaces and other special characters literally. A single
// quote in the path would end the quoting early, so the path must not hold one.
std::string shellQuoted(const std::filesystem::path& path) {
  std::string quoted(1, '\'');
  quoted.append(path.string()).push_back('\'');
  return quoted;
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, not an error.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One import to try: file is looked up under published, game is the word given to the command,
// history is the name the result must have in the session's folder, and real is the shared history
// it is compared with.
struct PublishedCase {
  const char* file;
  const char* game;
  const char* history;
  const char* real;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// message would show the struct's raw bytes.
void PrintTo(const PublishedCase& c, std::ostream* out) { *out << c.file; }

class PublishedFiles : public ::testing::TestWithParam<PublishedCase> {};

TEST_P(PublishedFiles, ImportedIntoAnEmptyHistoryGiveTheRealHistory) {
  SKIP_WITHOUT_SHARED_DATA();
  const PublishedCase& c = GetParam();
  TerminalSession session;
  const ToolRun run =
      runTool(session, std::string("import ") + c.game + " " + shellQuoted(kShared / "published" / c.file));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto written = session.readFile(c.history);
  ASSERT_TRUE(written.has_value()) << run.out;
  Draws real = drawsOf(fileText(kShared / c.real));
  Draws imported = drawsOf(*written);
  if (std::string(c.file) == "powerball-winnums-text.txt") {
    // Its one draw of the form, in the order drawn; the real history lists the white balls sorted.
    real.erase(real.begin(), real.end() - 1);
    // The size is checked before imported[0] is touched. The sort covers five numbers and leaves
    // the sixth, the Powerball, in its place: 40 12 33 5 21 7 would become 5 12 21 33 40 7.
    ASSERT_EQ(imported.size(), 1u);
    std::sort(imported[0].begin(), imported[0].begin() + 5);
  } else if (std::string(c.file) == "canadian-649-bclc-2019.csv") {
    // The 2019 file stops at 2019-05-08.
    ASSERT_LE(imported.size(), real.size());
    // The check above makes this a cut, never a padding with empty draws, so the imported draws
    // are compared with the oldest part of the real history.
    real.resize(imported.size());
  }
  EXPECT_EQ(imported, real) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Import, PublishedFiles,
    ::testing::Values(
        PublishedCase{"canadian-649-bclc-2024.csv", "canadian", "CanLot.dat", "canlot-real.dat"},
        PublishedCase{"canadian-649-bclc-2019.csv", "canadian", "CanLot.dat", "canlot-real.dat"},
        PublishedCase{"texas-lottotexas.csv", "texas", "Lottery.dat", "texas-real.dat"},
        PublishedCase{"powerball-historical-1992-2010.csv", "powerball", "PBALL.dat", "pball-real.dat"},
        PublishedCase{"powerball-winnums-text.txt", "powerball", "PBALL.dat", "pball-real.dat"}));

// The Canadian 649.csv's rows: the product, the date and the seven numbers, as the file gives them.
struct CanadianRow {
  std::string product;
  std::string date;  // YYYY-MM-DD
  // Kept as text so that they can be pasted unchanged into the other layouts; the first six are
  // the main numbers, index 6 is the bonus.
  std::vector<std::string> numbers;
};

// Splits at every comma and strips the quotes afterwards, so it suits only files whose quoted
// fields hold no comma.
std::vector<CanadianRow> canadianRows(const std::string& text) {
  std::vector<CanadianRow> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, ',');) {
      std::erase(field, '"');
      // getline cuts at the line feed alone, so with CRLF line ends the last field would still
      // carry the carriage return.
      std::erase(field, '\r');
      fields.push_back(field);
    }
    // Fields 4 to 10 are the seven numbers, so a row needs at least 11 fields before the iterators
    // below are valid; blank and short lines are dropped.
    if (fields.size() < 11) continue;
    rows.push_back({fields[0], fields[3], std::vector<std::string>(fields.begin() + 4, fields.begin() + 11)});
  }
  return rows;
}

// 1982-06-12 as a spreadsheet's day number.
std::string serialOf(const std::string& date) {
  using namespace std::chrono;
  // The variable being declared already hides the type day inside its own initializer, hence the
  // full std::chrono::day.
  const year_month_day day{year(std::stoi(date.substr(0, 4))),
                           month(static_cast<unsigned>(std::stoi(date.substr(5, 2)))),
                           std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(8, 2))))};
  // Spreadsheets count 1900-01-01 as day 1 and also count a 29 February 1900 that never was, so
  // from March 1900 on their numbers are the days since 1899-12-30. 1982-06-12 gives 30114.
  return std::to_string((sys_days(day) - sys_days(year(1899) / December / 30)).count());
}

// Puts the separator before each number but the first. The count must not exceed the size of the
// list: 6 leaves the bonus out, 7 takes it in.
std::string joined(const std::vector<std::string>& numbers, std::size_t count, const char* between) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i > 0 ? between : "") + numbers[i];
  return text;
}

// The Canadian draws laid out as other files lay them out: each goes in whole, the same history.
TEST(Import, ThePublishedDrawsInOtherShapesGiveTheRealHistory) {
  SKIP_WITHOUT_SHARED_DATA();
  const std::string published = fileText(kShared / "published" / "canadian-649-bclc-2024.csv");
  const std::vector<CanadianRow> rows = canadianRows(published);
  // All the layouts below are built from these rows, so a reader that found few or none has to
  // stop the test here.
  ASSERT_GT(rows.size(), 4000u);
  const Draws real = drawsOf(fileText(kShared / "canlot-real.dat"));

  std::string objects = "[\n";  // newest first, pretty, the six in a list
  // The index is unsigned, so it is tested before it is lowered: the body sees size - 1 down to 0,
  // and 0 is the last object, which gets no comma.
  for (std::size_t i = rows.size(); i-- > 0;)
    objects += "  {\n    \"draw_date\": \"" + rows[i].date + "\",\n    \"numbers\": [" +
               joined(rows[i].numbers, 6, ", ") + "],\n    \"bonus\": " + rows[i].numbers[6] + "\n  }" +
               (i > 0 ? ",\n" : "\n");
  objects += "]\n";
  std::string arrays = "[";  // one line
  // The text starts as a lone bracket, so a size above 1 means a row is already in and a comma is
  // due.
  for (const CanadianRow& row : rows)
    arrays += std::string(arrays.size() > 1 ? "," : "") + "[\"" + row.date + "\"," +
              joined(row.numbers, 7, ",") + "]";
  arrays += "]";
  std::string dayFirst = "Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball\r\n";
  // 1982-06-12 becomes 12/06/82: neither the century nor the order of day and month can be read
  // from such a row alone.
  for (const CanadianRow& row : rows)
    dayFirst += row.date.substr(8, 2) + "/" + row.date.substr(5, 2) + "/" + row.date.substr(2, 2) + "," +
                joined(row.numbers, 7, ",") + "\r\n";
  std::vector<std::vector<std::string>> sheet{{"Draw Date", "N1", "N2", "N3", "N4", "N5", "N6", "Bonus"}};
  for (const CanadianRow& row : rows) {
    sheet.push_back({serialOf(row.date)});
    sheet.back().insert(sheet.back().end(), row.numbers.begin(), row.numbers.end());
  }
  // The sheet of draws comes second, behind one that holds just a title, so the import cannot
  // simply take the first sheet.
  const std::string workbook =
      lp::testing::workbookBytes({{"About", {{"Lotto 6/49 results"}}}, {"Draws", sheet}});
  // Another game's rows, laid out alike, in the same file.
  std::string withOther = published;
  // These rows repeat the dates and numbers of the real ones, so the product name alone tells them
  // apart. The published text has to end in a line break, or the first of them would run into its
  // last row.
  for (const CanadianRow& row : rows)
    withOther += "\"BC49\",1,0,\"" + row.date + "\"," + joined(row.numbers, 7, ",") + "\n";

  const std::pair<const char*, const std::string&> shapes[] = {
      {"objects.json", objects}, {"arrays.json", arrays},      {"day-first.csv", dayFirst},
      {"book.xlsx", workbook},   {"with-bc49.csv", withOther},
  };
  for (const auto& [name, bytes] : shapes) {
    // A new session for each layout, so that no import finds the history an earlier one wrote.
    TerminalSession session;
    session.putFile(name, bytes);
    const ToolRun run = runTool(session, std::string("import canadian ") + name);
    ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
    EXPECT_EQ(drawsOf(session.readFile("CanLot.dat").value_or("")), real) << name;
    if (std::string(name) == "with-bc49.csv") {
      EXPECT_NE(run.out.find(std::to_string(rows.size()) + " rows of BC49, another game, left out\n"),
                std::string::npos)
          << run.out;
    }
  }

  // A file of another game alone changes nothing.
  TerminalSession session;
  session.putFile("CanLot.dat", "3 11 12 14 41 43 13\r\n");
  std::string bc49 = published;
  // The search goes on from the place just replaced; the new text does not contain "649" in
  // quotes, so the loop moves forward and ends.
  for (std::size_t at = bc49.find("\"649\""); at != std::string::npos; at = bc49.find("\"649\"", at))
    bc49.replace(at, 5, "\"BC49\"");
  session.putFile("bc49.csv", bc49);
  const ToolRun refused = runTool(session, "import canadian bc49.csv");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find(std::to_string(rows.size()) + " rows of BC49, another game, left out"),
            std::string::npos)
      << refused.out;
  EXPECT_EQ(refused.err,
            "lottopick import: every row names another game (BC49), none canadian; nothing changed\n");
  EXPECT_EQ(session.readFile("CanLot.dat"), "3 11 12 14 41 43 13\r\n");
}

// Each turn moves end just past the next line feed. The text must have at least count lines: a
// failed find gives npos, and npos + 1 is 0, which starts again at the top.
std::string firstLines(const std::string& text, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

TEST(Import, APartialHistoryGetsExactlyTheRestAndASecondImportNothing) {
  SKIP_WITHOUT_SHARED_DATA();
  TerminalSession session;
  const std::string real = fileText(kShared / "canlot-real.dat");
  // The history has a lower-case name here, and the later reads use the same one, so the import
  // must add to this file rather than start a CanLot.dat.
  session.putFile("canlot.dat", firstLines(real, 100));
  const std::string published = shellQuoted(kShared / "published" / "canadian-649-bclc-2024.csv");
  const ToolRun first = runTool(session, "import canadian " + published);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The real history has 4256 draws and 100 of them were put in, which leaves 4156. Both counts
  // are tied to the shared data files.
  EXPECT_NE(first.out.find("added: 4156 draws\n"), std::string::npos) << first.out;
  const std::string after = session.readFile("canlot.dat").value_or("");
  EXPECT_EQ(drawsOf(after), drawsOf(real));

  const ToolRun second = runTool(session, "import canadian " + published);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.out.find("added: nothing new\n"), std::string::npos) << second.out;
  // Compared byte for byte, unlike the draws above: an import with nothing new must not even
  // change the layout.
  EXPECT_EQ(session.readFile("canlot.dat"), after);
  // What check and export see is what was imported.
  const ToolRun check = runTool(session, "check canadian");
  EXPECT_EQ(check.exitCode, 0) << check.out;
  EXPECT_EQ(check.out, "canlot.dat: 4256 draws, 0 problems\n");
}

TEST(Import, RefusedWhileAVisitHoldsTheFolder) {
  TerminalSession session;
  const std::string history = "1 2 3 4 5 6\r\n";
  session.putFile("Lottery.dat", history);
  session.putFile("more.txt", "1 2 3 4 5 6\n7 8 9 10 11 12\n");
  ASSERT_TRUE(startToSelection(session));
  ASSERT_TRUE(openGame(session, "3"));
  const ToolRun refused = runTool(session, "import texas more.txt");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("the histories of this folder are in use by process"), std::string::npos)
      << refused.err;
  // The visit has to end before the same command is run again; its success then shows that the
  // visit was what stood in the way.
  ASSERT_TRUE(exitToSelection(session));
  ASSERT_TRUE(quit(session));
  EXPECT_EQ(drawsOf(session.readFile("Lottery.dat").value_or("")), drawsOf(history));
  const ToolRun after = runTool(session, "import texas more.txt");
  EXPECT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(drawsOf(session.readFile("Lottery.dat").value_or("")), drawsOf("1 2 3 4 5 6\n7 8 9 10 11 12\n"));
}

// The counting run and the killed runs all go through here, so they trace the same command and a
// stop number from one can be used in the other. A killAt of -1 lets the import finish.
TracedRun importKilledAt(const TerminalSession& session, int killAt) {
  return tracedImport(session, {"texas", "more.txt"}, killAt, [] { return true; });
}

TEST(Import, AKillAtAnyStepLeavesTheOldOrTheNewHistoryWhole) {
  TerminalSession session;
  const std::string old = "1 2 3 4 5 6\r\n";
  session.putFile("more.txt", "1 2 3 4 5 6\n7 8 9 10 11 12\n");
  session.putFile("Lottery.dat", old);
  const TracedRun run = importKilledAt(session, -1);
  if (run.stops < 0)
    GTEST_SKIP() << "ptrace is not allowed here, so the import cannot be stopped at each step";
  // Until its first call that could change a file or take the lock, a kill leaves every file as
  // it was: the kills start there, each step after it is tried.
  ASSERT_GT(run.firstChange, 0);
  // The bytes of a finished import are what a killed one is measured against. Two draws prove that
  // they differ from the old history, without which the test could not tell the two apart.
  const std::string whole = session.readFile("Lottery.dat").value_or("");
  ASSERT_EQ(drawsOf(whole).size(), 2u);
  // Accepts the prefix followed by nothing but digits: .Lottery.dat.lottopick-4711 matches,
  // .Lottery.dat.lottopick-47a does not.
  const auto hiddenCopy = [](const std::string& name) {
    const std::string own = ".Lottery.dat.lottopick-";
    return name.starts_with(own) && name.find_first_not_of("0123456789", own.size()) == std::string::npos;
  };
  int oldSeen = 0, newSeen = 0;
  for (int killAt = run.firstChange; killAt < run.stops; ++killAt) {
    // An earlier kill may have come after the replacement, so the old history is put back each
    // time; other leftovers stay for the next import to meet.
    session.putFile("Lottery.dat", old);
    importKilledAt(session, killAt);
    const auto left = session.readFile("Lottery.dat");
    ASSERT_TRUE(left.has_value()) << "no history after a kill at stop " << killAt;
    EXPECT_TRUE(*left == old || *left == whole) << "a kill at stop " << killAt << " left:\n" << *left;
    (*left == old ? oldSeen : newSeen) += 1;
    for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
      const std::string name = entry.path().filename().string();
      // The copy is written without a name; it has one only between its link and its
      // rename, and the next import clears it.
      EXPECT_TRUE(name == "Lottery.dat" || name == "more.txt" || name == ".lottopick.lock" ||
                  name == "tool.out" || name == "tool.err" || hiddenCopy(name))
          << name << " after a kill at stop " << killAt;
    }
  }
  // With the old history back the import has a draw to add again, and this time it runs to its
  // end, after which no hidden copy of the killed runs may remain.
  session.putFile("Lottery.dat", old);
  ASSERT_GT(importKilledAt(session, -1).stops, 0);
  for (const auto& entry : std::filesystem::directory_iterator(session.directory()))
    EXPECT_FALSE(hiddenCopy(entry.path().filename().string())) << "left after a whole import";
  // The kills fell both before and after the replacement.
  EXPECT_GT(oldSeen, 0);
  // If either count were zero, the stops tried would have missed one side of the replacement and
  // the checks in the loop would prove little.
  EXPECT_GT(newSeen, 0);
}

}  // namespace
}  // namespace e2e
