// Faults from outside the program: full and missing devices, files it may not read or
// write, a disk that fills, and kills at any moment of a visit. Every stop must show its
// report, give the terminal back and leave the history whole.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "other_user.h"
#include "session_steps.h"
#include "support/case_name.h"
#include "tool_steps.h"

namespace e2e {
namespace {

using namespace steps;
namespace fs = std::filesystem;

const std::string& kOld = kPlainDraw;

// Every file in the folder that is the Texas history under one of its names.
std::vector<fs::path> historyFiles(const TerminalSession& s) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(s.directory()))
    if (strcasecmp(entry.path().filename().c_str(), "Lottery.dat") == 0) found.push_back(entry.path());
  return found;
}

// One history file, holding exactly one of the allowed texts.
::testing::AssertionResult historyIsOneOf(const TerminalSession& s, const std::vector<std::string>& allowed) {
  const auto files = historyFiles(s);
  if (files.size() != 1) return ::testing::AssertionFailure() << files.size() << " history files";
  const auto text = s.readFile(files[0].filename().string());
  for (std::size_t i = 0; i < allowed.size(); ++i)
    if (text == allowed[i]) return ::testing::AssertionSuccess() << "history " << i;
  return ::testing::AssertionFailure() << "a third history (" << text.value_or("<unreadable>").size()
                                       << " bytes): " << text.value_or("").substr(0, 200);
}

::testing::AssertionResult isPrefixOf(const std::optional<std::string>& part, const std::string& whole) {
  if (!part) return ::testing::AssertionFailure() << "no Dummy";
  if (!whole.starts_with(*part)) return ::testing::AssertionFailure() << "Dummy is no prefix of the copy";
  return ::testing::AssertionSuccess();
}

// ---- files and devices the program may not use

enum class DummyAfter { Absent, Folder, CopySoFar };

// Something that is no plain file, standing at a name before the start.
struct Entry {
  std::string name;
  fs::file_type type;  // directory, fifo, or symlink (to /dev/zero, which never ends)
};

void make(const TerminalSession& s, const Entry& entry) {
  const fs::path path = s.directory() / entry.name;
  if (entry.type == fs::file_type::directory) fs::create_directory(path);
  else if (entry.type == fs::file_type::fifo) ::mkfifo(path.c_str(), 0666);
  else fs::create_symlink("/dev/zero", path);
}

struct Step {
  std::string keys;
  std::string shown;  // waited for before the next step; empty for the last
};

struct FaultCase {
  const char* name;
  std::vector<std::string> args;  // a leading "@" stands for the session folder
  std::vector<Entry> entries;     // made in the session folder before the start
  bool historyUnreadable;         // no read permission on the history
  bool folderReadOnly;            // no write permission on the session folder
  std::vector<Step> steps;        // from the game selection; none: the stop comes at the start
  int code;
  int reportRow;
  std::string words;  // under the report, everything after it; an "@" as in args
  DummyAfter dummy;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override { fs::permissions(s.directory(), fs::perms::owner_all, fs::perm_options::add); }
  TerminalSession s;
};

TEST_P(FaultTest, StopsWithTheCodeAndItsReportAndLeavesTheHistory) {
  const FaultCase& c = GetParam();
  const auto inTheWay = std::find_if(c.entries.begin(), c.entries.end(),
                                     [](const Entry& e) { return e.name == "Lottery.dat"; });
  if (inTheWay == c.entries.end()) s.putFile("Lottery.dat", kOld);
  for (const auto& entry : c.entries) make(s, entry);

  if (c.historyUnreadable || c.folderReadOnly) {
    // The superuser reads and writes past any permission: the program then runs as nobody.
    if (geteuid() == 0) {
      const auto nobody = findNobody();
      if (!nobody) GTEST_SKIP() << "run as root, and there is no user nobody to run the program as";
      if (const std::string why = runAsUser(s, *nobody); !why.empty())
        GTEST_SKIP() << "run as root, and " << why;
      fs::permissions(s.directory(), fs::perms::all);
    }
    if (c.historyUnreadable) fs::permissions(s.directory() / "Lottery.dat", fs::perms::none);
    if (c.folderReadOnly)
      fs::permissions(s.directory(),
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
  }

  std::vector<std::string> args = c.args;
  for (auto& arg : args)
    if (arg.starts_with("@")) arg = s.directory().string() + arg.substr(1);
  if (c.steps.empty()) {
    s.start(args);
  } else {
    ASSERT_TRUE(startToSelection(s, args));
    for (const Step& step : c.steps) {
      s.sendKeys(step.keys);
      if (!step.shown.empty()) {
        ASSERT_TRUE(s.waitFor(step.shown));
      }
    }
  }
  std::string words = c.words;
  if (const auto at = words.find('@'); at != std::string::npos) words.replace(at, 1, s.directory().string());
  expectStop(s, c.code, c.reportRow, words);

  fs::permissions(s.directory(), fs::perms::owner_all, fs::perm_options::add);
  if (inTheWay != c.entries.end()) {
    EXPECT_EQ(fs::symlink_status(s.directory() / "Lottery.dat").type(), inTheWay->type);
  } else {
    EXPECT_TRUE(historyIsOneOf(s, {kOld}));
  }
  switch (c.dummy) {
    case DummyAfter::Absent: EXPECT_FALSE(s.fileExists("Dummy")); break;
    case DummyAfter::Folder: EXPECT_TRUE(fs::is_directory(s.directory() / "Dummy")); break;
    case DummyAfter::CopySoFar: EXPECT_TRUE(isPrefixOf(s.readFile("Dummy"), kTexasLine)); break;
  }
}

// Another user's history in a folder open to this user: the folder would let the rename
// through, but the history is not this user's to write.
TEST(ForeignHistoryTest, ExitStopsWith005AndLeavesAHistoryTheUserMayNotWrite) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can run the program as another user than the history's";
  const auto nobody = findNobody();
  if (!nobody) GTEST_SKIP() << "no user nobody to run the program as";
  TerminalSession s;
  if (const std::string why = runAsUser(s, *nobody); !why.empty()) GTEST_SKIP() << why;
  s.putFile("Lottery.dat", kOld);
  const fs::path history = s.directory() / "Lottery.dat";
  ASSERT_EQ(::chmod(history.c_str(), 0644), 0);
  fs::permissions(s.directory(), fs::perms::all);
  ASSERT_TRUE(startToSelection(s, {"--printer", "/dev/null"}));
  ASSERT_TRUE(openGame(s, "3"));
  s.sendKeys("1" + kTexasTyped + "N");
  ASSERT_TRUE(s.waitFor(lineIs(3, kTexasLabel + "3  17  22  31  40  45")));
  s.sendKeys("8");
  expectStop(s, 5, 0, "New draws in Lottery.new; Lottery.dat is write-protected: unprotect, rename.");
  EXPECT_EQ(s.readFile("Lottery.dat"), kOld);
  struct stat info {};
  ASSERT_EQ(::stat(history.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u) << "still the superuser's file";
  EXPECT_EQ(s.readFile("Lottery.new"), kTexasLine + kTexasTypedLine) << "the new history is kept aside";
}

const std::vector<std::string> kFullPrinter = {"--printer", "/dev/full"};
const std::vector<Step> kOpenTexas = {{"3", ""}};
const std::vector<Step> kPrintTexas = {{"4", "Choice -"}, {"1", ""}};
const Entry kHistoryFolder = {"Lottery.dat", fs::file_type::directory};
const std::string kFullPrinterWords =
    "The printer /dev/full is out of paper (no room left); make room, print again.";
const std::string kUnreadableWords =
    "Lottery.dat may not be read (no permission, or not a plain file); check it.";
const std::string kWorkCopyWords = "The work copy Dummy may not be written or renamed; check the folder.";
const std::string kLockFolderWords =
    "The lock file .lottopick.lock is not a plain file; remove it, then try again.";
const std::string kReadOnlyFolderWords =
    "No lock file .lottopick.lock can be made here: the folder is read-only.";

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(FaultCase{"PrintoutIntoAFullDevice",
                                kFullPrinter,
                                {},
                                false,
                                false,
                                kPrintTexas,
                                159,
                                7,
                                kFullPrinterWords,
                                DummyAfter::Absent},
                      FaultCase{"FrequencyReportIntoAFullDevice",
                                kFullPrinter,
                                {},
                                false,
                                false,
                                {{"3", kMenuPrompt}, {"4", "Press Any Key When Printer Is Ready"}, {" ", ""}},
                                159,
                                6,
                                kFullPrinterWords,
                                DummyAfter::CopySoFar},
                      FaultCase{"PrinterInAMissingFolder",
                                {"--printer", "@/missing/LPT1"},
                                {},
                                false,
                                false,
                                {},
                                3,
                                1,
                                "The folder of @/missing/LPT1 is gone or cannot be searched; check the path.",
                                DummyAfter::Absent},
                      FaultCase{"PrinterIsAPipeWithoutAReader",
                                {"--printer", "@/lpt"},
                                {{"lpt", fs::file_type::fifo}},
                                false,
                                false,
                                {},
                                152,
                                1,
                                "The printer @/lpt is not ready; start it, or name another with --printer.",
                                DummyAfter::Absent},
                      FaultCase{"HistoryIsAFolder",
                                {},
                                {kHistoryFolder},
                                false,
                                false,
                                kOpenTexas,
                                5,
                                1,
                                kUnreadableWords,
                                DummyAfter::Absent},
                      FaultCase{"PrintoutOfAFolder",
                                {},
                                {kHistoryFolder},
                                false,
                                false,
                                kPrintTexas,
                                5,
                                7,
                                kUnreadableWords,
                                DummyAfter::Absent},
                      FaultCase{"HistoryIsANamedPipe",
                                {},
                                {{"Lottery.dat", fs::file_type::fifo}},
                                false,
                                false,
                                kOpenTexas,
                                5,
                                1,
                                kUnreadableWords,
                                DummyAfter::Absent},
                      FaultCase{"HistoryIsADeviceThatNeverEnds",
                                {},
                                {{"Lottery.dat", fs::file_type::symlink}},
                                false,
                                false,
                                kOpenTexas,
                                5,
                                1,
                                kUnreadableWords,
                                DummyAfter::Absent},
                      FaultCase{"HistoryWithoutReadPermission",
                                {},
                                {},
                                true,
                                false,
                                kOpenTexas,
                                5,
                                1,
                                kUnreadableWords,
                                DummyAfter::Absent},
                      FaultCase{"DummyIsAFolder",
                                {},
                                {{"Dummy", fs::file_type::directory}},
                                false,
                                false,
                                kOpenTexas,
                                5,
                                1,
                                kWorkCopyWords,
                                DummyAfter::Folder},
                      FaultCase{"LockFileIsAFolder",
                                {},
                                {{".lottopick.lock", fs::file_type::directory}},
                                false,
                                false,
                                kOpenTexas,
                                5,
                                1,
                                kLockFolderWords,
                                DummyAfter::Absent},
                      FaultCase{"LockFileIsALink",
                                {},
                                {{".lottopick.lock", fs::file_type::symlink}},
                                false,
                                false,
                                kOpenTexas,
                                3,
                                1,
                                "The lock file .lottopick.lock is a link; it must be a plain file here.",
                                DummyAfter::Absent},
                      FaultCase{"FolderWithoutWritePermission",
                                {"--printer", "/dev/null"},
                                {},
                                false,
                                true,
                                kOpenTexas,
                                5,
                                1,
                                kReadOnlyFolderWords,
                                DummyAfter::Absent}),
    lp::testing::CaseName{});

// ---- a printer that goes away: a terminal line whose other end is closed

TEST(PrinterGoneTest, StopsWith160AndSaysThePrinterDidNotTakeTheData) {
  TerminalSession s;
  s.putFile("Lottery.dat", kOld);
  const int line = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);  // the program must not hold it
  ASSERT_GE(line, 0);
  ASSERT_EQ(::grantpt(line), 0);
  ASSERT_EQ(::unlockpt(line), 0);
  const std::string printerPath = ::ptsname(line);
  ASSERT_TRUE(startToSelection(s, {"--printer", printerPath}));
  ::close(line);  // from now on every write to the printer fails
  s.sendKeys("4");
  ASSERT_TRUE(s.waitFor("Choice -"));
  s.sendKeys("1");
  expectStop(s, 160, 7, "The printer " + printerPath + " did not take the data; check it, then print again.");
  EXPECT_TRUE(historyIsOneOf(s, {kOld}));
}

// ---- a disk that fills while the work file is written

const std::string kDiskFullWords = "The disk is full: the work copy Dummy was not written; free some space.";
const std::string kSizeLimitWords = "The work copy Dummy passes the file size limit (ulimit -f); raise it.";

struct DiskCase {
  const char* name;
  bool smallTmpfs;       // the session folder on a file system of 64 KiB
  rlim_t fileSizeLimit;  // RLIMIT_FSIZE of the program; 0 for none
  int historyRecords;
  bool drawTypedThenExit;  // else the load itself fills the disk
  std::string words;
};

void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.name; }

class DiskFullTest : public ::testing::TestWithParam<DiskCase> {
 protected:
  void TearDown() override {
    if (mounted_) umount2(s.directory().c_str(), MNT_DETACH);
  }
  TerminalSession s;
  bool mounted_ = false;
};

TEST_P(DiskFullTest, StopsWith101AndKeepsTheHistory) {
  const DiskCase& c = GetParam();
  if (c.smallTmpfs) {
    mounted_ = mount("tmpfs", s.directory().c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted_) GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  }
  // SIGXFSZ left to its default, which ends a program that does not ignore it.
  if (c.fileSizeLimit != 0) s.setChildSetup(fileSizeLimit(c.fileSizeLimit));
  const std::string history = repeated(kOld, c.historyRecords);
  s.putFile("Lottery.dat", history);
  std::string copy = repeated(kTexasLine, c.historyRecords);

  ASSERT_TRUE(startToSelection(s, {"--printer", "/dev/null"}));
  if (c.drawTypedThenExit) {
    ASSERT_TRUE(openGame(s, "3"));
    s.sendKeys("1" + kTexasTyped + "N");
    ASSERT_TRUE(s.waitFor(lineIs(3, kTexasLabel + "3  17  22  31  40  45")));
    copy += kTexasTypedLine;
    s.sendKeys("8");
    expectStop(s, 101, 0, c.words);
  } else {
    s.sendKeys("3");
    expectStop(s, 101, 1, c.words);
  }
  EXPECT_TRUE(historyIsOneOf(s, {history}));
  const auto dummy = s.readFile("Dummy");
  EXPECT_TRUE(isPrefixOf(dummy, copy));
  EXPECT_LT(dummy.value_or("").size(), copy.size());
}

INSTANTIATE_TEST_SUITE_P(
    DiskFull, DiskFullTest,
    ::testing::Values(DiskCase{"SmallTmpfsDuringTheLoad", true, 0, 2000, false, kDiskFullWords},
                      DiskCase{"FileSizeLimitDuringTheLoad", false, 16384, 2000, false, kSizeLimitWords},
                      DiskCase{"FileSizeLimitAtExit", false, 60, 1, true, kSizeLimitWords}),
    lp::testing::CaseName{});

// The history grew meanwhile beyond what the file size limit lets EXIT write: the visit's
// copy is whole, and it is kept aside where the next visit leaves it.
TEST(DiskFullAtExit, TheNewDrawsAreKeptAsideAndNamedAndTheNextVisitLeavesThem) {
  TerminalSession s;
  s.putFile("Lottery.dat", kOld);
  s.setChildSetup(fileSizeLimit(400));
  ASSERT_TRUE(startToSelection(s, {"--printer", "/dev/null"}));
  ASSERT_TRUE(openGame(s, "3"));
  s.sendKeys("1" + kTexasTyped + "N");
  ASSERT_TRUE(s.waitFor(lineIs(3, kTexasLabel + "3  17  22  31  40  45")));
  const std::string theirs = repeated(kOld, 40);  // another program's, past the limit with the new draw
  s.putFile("Lottery.dat", theirs);
  s.sendKeys("8");
  expectStop(s, 101, 0, "New draws in Lottery.new; Lottery.dat passes the file size limit (ulimit -f).");
  EXPECT_EQ(s.readFile("Lottery.dat"), theirs);
  EXPECT_EQ(s.readFile("Lottery.new"), kTexasLine + kTexasTypedLine);

  TerminalSession next;
  next.shareFolderOf(s);
  ASSERT_TRUE(startToSelection(next, {"--printer", "/dev/null"}));
  ASSERT_TRUE(openGame(next, "3"));
  ASSERT_TRUE(exitToSelection(next));
  ASSERT_TRUE(quit(next));
  EXPECT_EQ(s.readFile("Lottery.new"), kTexasLine + kTexasTypedLine);
}

// ---- kills during a visit

// What a signal ends with: 255 and "^C" after a break, death by the signal otherwise.
void expectEndBy(TerminalSession& s, int sig) {
  if (sig == SIGTERM) {
    EXPECT_EQ(s.waitExit(), 255);
    EXPECT_NE(s.screenText().find("^C\n"), std::string::npos) << s.describe();
    expectModesRestored(s);
  } else {
    EXPECT_EQ(s.waitExit(), kKilledBySignal + sig);
  }
}

enum class KillPoint {
  AfterTheLoad,
  InATypedDraw,
  AfterADraw,
  RightAfterExit,
  RightAfterExitOfAChangedHistory
};

// A typed line as the next load writes it again.
const std::string kTypedLineReloaded = "   3    17    22    31    40    45 \r\n";
// Another program's version of the history, put in place during the visit.
const std::string kTheirs = "7 8 9 10 11 12\r\n";
const std::string kTheirsLine = "   7     8     9    10    11    12 \r\n";

// Right after a program ends in any way, the next one in its folder visits at once: no
// lock and no work file left behind keeps it out or gets into its history. The histories
// it may leave are given as its load writes them again.
void expectNextVisitAtOnce(const TerminalSession& ended, const std::vector<std::string>& after) {
  TerminalSession next;
  next.shareFolderOf(ended);
  ASSERT_TRUE(startToSelection(next));
  ASSERT_TRUE(openGame(next, "3")) << "the next program was kept out";
  ASSERT_TRUE(exitToSelection(next));
  EXPECT_TRUE(historyIsOneOf(next, after));
  EXPECT_TRUE(quit(next));
}

struct KillCase {
  const char* name;
  KillPoint point;
  int sig;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class KillTest : public ::testing::TestWithParam<KillCase> {
 protected:
  TerminalSession s;
};

TEST_P(KillTest, LeavesTheOldOrTheNewHistoryWhole) {
  const KillCase& c = GetParam();
  s.putFile("Lottery.dat", kOld);
  ASSERT_TRUE(startToSelection(s));
  ASSERT_TRUE(openGame(s, "3"));
  if (c.point == KillPoint::InATypedDraw) {
    s.sendKeys("1");
    ASSERT_TRUE(s.waitFor("Number 1 was -"));
    s.sendKeys("3\r17\r2");
    ASSERT_TRUE(s.waitFor(lineIs(8, "         Number 3 was - 2")));
  } else if (c.point != KillPoint::AfterTheLoad) {
    s.sendKeys("1" + kTexasTyped + "N");
    ASSERT_TRUE(s.waitFor(lineIs(3, kTexasLabel + "3  17  22  31  40  45")));
    if (c.point == KillPoint::RightAfterExitOfAChangedHistory) {
      s.putFile("Lottery.dat~", kTheirs);
      fs::rename(s.directory() / "Lottery.dat~", s.directory() / "Lottery.dat");
    }
    if (c.point == KillPoint::RightAfterExit || c.point == KillPoint::RightAfterExitOfAChangedHistory)
      s.sendKeys("8");
  }
  s.signal(c.sig);
  expectEndBy(s, c.sig);
  std::vector<std::string> allowed = {kOld};
  std::vector<std::string> reloaded = {kTexasLine};
  if (c.point == KillPoint::RightAfterExit) {
    allowed.push_back(kTexasLine + kTexasTypedLine);
    reloaded.push_back(kTexasLine + kTypedLineReloaded);
  }
  if (c.point == KillPoint::RightAfterExitOfAChangedHistory) {
    allowed = {kTheirs, kTheirs + kTexasTypedLine};
    reloaded = {kTheirsLine, kTheirsLine + kTypedLineReloaded};
  }
  EXPECT_TRUE(historyIsOneOf(s, allowed));
  expectNextVisitAtOnce(s, reloaded);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, KillTest,
    ::testing::Values(KillCase{"KillAfterTheLoad", KillPoint::AfterTheLoad, SIGKILL},
                      KillCase{"KillInATypedDraw", KillPoint::InATypedDraw, SIGKILL},
                      KillCase{"KillAfterADraw", KillPoint::AfterADraw, SIGKILL},
                      KillCase{"KillRightAfterExit", KillPoint::RightAfterExit, SIGKILL},
                      KillCase{"TerminateAfterTheLoad", KillPoint::AfterTheLoad, SIGTERM},
                      KillCase{"TerminateInATypedDraw", KillPoint::InATypedDraw, SIGTERM},
                      KillCase{"TerminateAfterADraw", KillPoint::AfterADraw, SIGTERM},
                      KillCase{"TerminateRightAfterExit", KillPoint::RightAfterExit, SIGTERM},
                      KillCase{"KillRightAfterExitOfAChangedHistory",
                               KillPoint::RightAfterExitOfAChangedHistory, SIGKILL},
                      KillCase{"TerminateRightAfterExitOfAChangedHistory",
                               KillPoint::RightAfterExitOfAChangedHistory, SIGTERM}),
    lp::testing::CaseName{});

// The whole visit is typed ahead at once and the signal comes after a random delay, so it
// lands anywhere from the load through the entry to the replacement and after.
TEST(KillLoopTest, AtRandomMomentsTheHistoryIsAlwaysTheOldOrTheNewOne) {
  constexpr int kRuns = 24;
  const std::string old = repeated(kOld, 2000);
  const std::string updated = repeated(kTexasLine, 2000) + kTexasTypedLine;
  std::minstd_rand random(7);
  std::uniform_int_distribution<int> delayUs(0, 12'000);
  for (int run = 0; run < kRuns; ++run) {
    const int sig = run % 2 == 0 ? SIGKILL : SIGTERM;
    const int delay = delayUs(random);
    SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(sig) + " after " +
                 std::to_string(delay) + " us");
    TerminalSession s;
    s.putFile("Lottery.dat", old);
    ASSERT_TRUE(startToSelection(s));
    s.sendKeys("31" + kTexasTyped + "N8");
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    s.signal(sig);
    expectEndBy(s, sig);
    EXPECT_TRUE(historyIsOneOf(s, {old, updated}));
    const std::string reloaded = repeated(kTexasLine, 2000);
    expectNextVisitAtOnce(s, {reloaded, reloaded + kTypedLineReloaded});
  }
}

}  // namespace
}  // namespace e2e
