// Whole runs of the program from folders under tests/cases/<area>/<case>/, through the
// in-memory console. A case folder holds
//   keys      the keys, one burst per line (the keyboard pauses between lines); \r is Enter,
//             \e Esc, \s a blank (safe at the end of a line), \\ a backslash, \xNN any byte
//   seed      the fixed random seed (1 when absent)
//   games     the set of games played, as --games names it (the classic set when absent)
//   in/       the files in the current folder at the start
// and what must come out:
//   screens   the screen as the program waits for the first key of each burst, and at the
//             end; each after a "--- " line, blanks at the ends of lines and rows dropped,
//             the place of a stop report as XXXX:XXXX (it moves with every edit of the code)
//   exit      the exit code
//   printer   what the printer received (nothing when absent)
//   out/      the files in the folder at the end (the same as in/ when absent)
// LOTTOPICK_RECORD_CASES=1 writes what a run gives into its folder, for a new case to be read
// over before it is committed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/random.h"
#include "files/printer.h"
#include "history/games.h"
#include "shell/main_sequence.h"
#include "support/memory_console.h"
#include "support/temp_folder.h"

namespace lp {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = LOTTOPICK_CASES;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every regular file of a folder by name; an absent folder holds none.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readBytes(entry.path());
  // The folder lock's file holds a process id and has tests of its own.
  files.erase(".lottopick.lock");
  return files;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The set the case plays, chosen from its games file as the program chooses from --games;
// nothing for a name the program refuses.
std::optional<GameSet> caseSet(const fs::path& dir) {
  if (!fs::exists(dir / "games")) return GameSet::Classic;
  std::string name = readBytes(dir / "games");
  name.erase(name.find_last_not_of(" \r\n") + 1);
  return chooseSet(name.c_str(), nullptr);
}

// One burst per line of the keys file, its escapes decoded; ok is false on a bad escape.
struct Keys {
  std::vector<std::string> bursts;
  std::vector<std::string> written;  // each line as the file has it, for the screen headers
  bool ok = true;
};

Keys parseKeys(const std::string& text) {
  Keys keys;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    std::string burst;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\\') {
        burst += line[i];
        continue;
      }
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      ++i;
      if (next == 'r') {
        burst += '\r';
      } else if (next == 'e') {
        burst += '\x1b';
      } else if (next == 's') {
        burst += ' ';
      } else if (next == '\\') {
        burst += '\\';
      } else if (next == 'x' && i + 2 < line.size() && hexDigit(line[i + 1]) >= 0 &&
                 hexDigit(line[i + 2]) >= 0) {
        burst += static_cast<char>(hexDigit(line[i + 1]) * 16 + hexDigit(line[i + 2]));
        i += 2;
      } else {
        keys.ok = false;
      }
    }
    keys.bursts.push_back(burst);
    keys.written.push_back(line);
  }
  return keys;
}

// The screen as text: blanks at the end of each line and empty lines at the end dropped.
std::string screenShot(const console::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 0; row < console::kScreenRows; ++row) {
    std::string text = console::screenLine(screen, row);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) text += row + '\n';
  static const std::regex place("(Runtime error [0-9]{3} at )[0-9A-F]{4}:[0-9A-F]{4}\\.");
  return std::regex_replace(text, place, "$1XXXX:XXXX.");
}

// Passes the keys on and takes a screen shot when a key comes from a burst not yet begun:
// the screen then stands as the program waits for that burst.
class ShootingConsole final : public ConsoleBackend {
 public:
  ShootingConsole(testing::MemoryConsole& keys, const std::vector<std::string>& written)
      : keys_(keys), written_(written) {}

  KeyEvent nextKey() override {
    const std::size_t before = keys_.burstsBegun();
    const KeyEvent key = keys_.nextKey();
    if (keys_.burstsBegun() > before && before < written_.size()) shoot("keys \"" + written_[before] + "\"");
    return key;
  }
  bool present(const console::Screen& screen) override {
    last_ = &screen;
    return true;
  }
  void shoot(const std::string& title) {
    shots += "--- " + title + "\n";
    if (last_ != nullptr) shots += screenShot(*last_);
  }

  std::string shots;

 private:
  testing::MemoryConsole& keys_;
  const std::vector<std::string>& written_;
  const console::Screen* last_ = nullptr;
};

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  if (!fs::is_directory(kCases)) return names;
  for (const auto& area : fs::directory_iterator(kCases))
    if (area.is_directory())
      for (const auto& folder : fs::directory_iterator(area.path()))
        if (fs::exists(folder.path() / "keys")) names.push_back(fs::relative(folder.path(), kCases).string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class GoldenCase : public testing::ConsoleTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(GoldenCase, RunGivesItsScreensFilesAndPrinterBytes) {
  const fs::path dir = kCases / GetParam();
  const Keys keys = parseKeys(readBytes(dir / "keys"));
  ASSERT_TRUE(keys.ok) << "a backslash in " << (dir / "keys") << " starts no known escape";
  const std::map<std::string, std::string> in = filesIn(dir / "in");
  const std::optional<GameSet> set = caseSet(dir);
  ASSERT_TRUE(set.has_value()) << (dir / "games") << " names no set of games";

  testing::TempFolder printerFolder;
  const fs::path printerFile = printerFolder.path() / "printer";
  std::string printed;
  std::string screens;
  std::map<std::string, std::string> after;
  int code = 0;
  {
    testing::TempFolder folder;  // the current folder while it lives
    for (const auto& [name, bytes] : in) folder.write(name, bytes);
    setPrinterPath(printerFile.string());
    setGameSet(*set);
    setFixedSeed(fs::exists(dir / "seed") ? static_cast<std::uint32_t>(std::stoul(readBytes(dir / "seed")))
                                          : 1u);
    for (const std::string& burst : keys.bursts) keyboard.type(burst);
    ShootingConsole shooter(keyboard, keys.written);
    setConsoleBackend(&shooter);
    int returned = 0;
    code = stopCode([&] { returned = runMainSequence(); });
    if (code < 0) code = returned;
    shooter.shoot("at the end");
    screens = shooter.shots;
    restartConsole();  // gives up what a stop left open before the folder is read and removed
    after = filesIn(folder.path());
  }
  printed = readBytes(printerFile);

  if (const char* record = std::getenv("LOTTOPICK_RECORD_CASES"); record != nullptr && *record == '1') {
    writeBytes(dir / "screens", screens);
    writeBytes(dir / "exit", std::to_string(code) + "\n");
    fs::remove(dir / "printer");
    if (!printed.empty()) writeBytes(dir / "printer", printed);
    fs::remove_all(dir / "out");
    if (after != in) {
      fs::create_directory(dir / "out");
      for (const auto& [name, bytes] : after) writeBytes(dir / "out" / name, bytes);
    }
    GTEST_SKIP() << "recorded " << dir;
  }

  ASSERT_TRUE(fs::exists(dir / "screens")) << dir << " has no screens file";
  EXPECT_EQ(screens, readBytes(dir / "screens"));
  EXPECT_EQ(std::to_string(code) + "\n", readBytes(dir / "exit"));
  EXPECT_EQ(printed, fs::exists(dir / "printer") ? readBytes(dir / "printer") : std::string());
  const std::map<std::string, std::string> expected =
      fs::is_directory(dir / "out") ? filesIn(dir / "out") : in;
  EXPECT_EQ(after.size(), expected.size()) << "the files at the end differ in number";
  for (const auto& [name, bytes] : expected) {
    const auto found = after.find(name);
    if (found == after.end()) {
      ADD_FAILURE() << name << " is missing at the end";
    } else {
      EXPECT_EQ(found->second, bytes) << name;
    }
  }
  for (const auto& [name, bytes] : after)
    if (expected.find(name) == expected.end()) ADD_FAILURE() << name << " should not be there at the end";
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCase, ::testing::ValuesIn(caseNames()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenCase);

// The cases ship with the tests: a lost folder or a changed layout would otherwise run none.
TEST(GoldenCases, TheFolderHoldsCases) { EXPECT_FALSE(caseNames().empty()) << kCases << " holds no case"; }

}  // namespace
}  // namespace lp
