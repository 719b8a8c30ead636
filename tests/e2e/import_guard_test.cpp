// import under the visit's protections: a history EXIT would not replace, import does not
// either; what it keeps stays as private as the history; and its exit status tells a
// history that changed from one that did not.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "other_user.h"
#include "session_steps.h"
#include "tool_steps.h"

namespace e2e {
namespace {

using namespace steps;
namespace fs = std::filesystem;

const std::string kMore = "1 2 3 4 5 6\n7 8 9 10 11 12\n";

struct GuardCase {
  const char* name;
  std::function<void(const TerminalSession&)> make;  // what stands at Lottery.dat
  bool asAnotherUser;
  std::string words;  // on standard error, after "lottopick import: "
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class ImportGuard : public ::testing::TestWithParam<GuardCase> {
 protected:
  TerminalSession s;
};

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(ImportGuard, RefusesWhatAVisitWouldNotReplaceAndChangesNothing) {
  const GuardCase& c = GetParam();
  s.putFile("more.txt", kMore);
  c.make(s);
  std::optional<OtherUser> user;
  std::optional<std::string> program;
  if (c.asAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can run the import as another user";
    user = findNobody();
    if (!user) GTEST_SKIP() << "no user nobody to run the import as";
    program = programFor(*user);
    if (!program) GTEST_SKIP() << "user nobody can reach no copy of the program";
    fs::permissions(s.directory(), fs::perms::all);
  }
  const std::string command = "import texas more.txt";
  const auto before = namesIn(s.directory());
  const auto statusBefore = fs::symlink_status(s.directory() / "Lottery.dat");
  const ToolRun run = user ? runToolAs(s, *user, *program, command) : runTool(s, command);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.err, "lottopick import: " + c.words + "\n");
  std::vector<std::string> after = namesIn(s.directory());
  std::erase_if(after, [](const std::string& name) { return name == "tool.out" || name == "tool.err"; });
  std::vector<std::string> expected = before;
  if (std::find(expected.begin(), expected.end(), ".lottopick.lock") == expected.end())
    expected.push_back(".lottopick.lock");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected) << "no file made beside it or through it";
  const auto statusAfter = fs::symlink_status(s.directory() / "Lottery.dat");
  EXPECT_EQ(statusAfter.type(), statusBefore.type());
  EXPECT_EQ(statusAfter.permissions(), statusBefore.permissions());
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ImportGuard,
    ::testing::Values(
        GuardCase{"WriteProtected",
                  [](const TerminalSession& s) {
                    s.putFile("Lottery.dat", kPlainDraw);
                    fs::permissions(s.directory() / "Lottery.dat", fs::perms(0444));
                  },
                  false, "Lottery.dat is write-protected; nothing changed"},
        GuardCase{"AnotherUsersHistory",
                  [](const TerminalSession& s) {
                    s.putFile("Lottery.dat", kPlainDraw);
                    fs::permissions(s.directory() / "Lottery.dat", fs::perms(0644));
                  },
                  true, "Lottery.dat is write-protected; nothing changed"},
        GuardCase{
            "AFifo",
            [](const TerminalSession& s) { ::mkfifo((s.directory() / "Lottery.dat").c_str(), 0644); }, false,
            "Lottery.dat may not be read (no permission, or not a plain file); check it. Nothing changed."},
        GuardCase{
            "ALinkToADevice",
            [](const TerminalSession& s) { fs::create_symlink("/dev/null", s.directory() / "lottery.DAT"); },
            false,
            "lottery.DAT may not be read (no permission, or not a plain file); check it. Nothing changed."},
        GuardCase{
            "ADanglingLink",
            [](const TerminalSession& s) { fs::create_symlink("gone.dat", s.directory() / "Lottery.dat"); },
            false, "Lottery.dat is a link to gone.dat, which is not there; nothing changed"}),
    [](const ::testing::TestParamInfo<GuardCase>& row) { return std::string(row.param.name); });

TEST(ImportKeeps, TheOldHistoryAsPrivateAsItWas) {
  TerminalSession s;
  s.putFile("more.txt", kMore);
  s.putFile("Lottery.dat", "40 41 42 43 44 45\r\n");
  const fs::path history = s.directory() / "Lottery.dat";
  ASSERT_EQ(::chmod(history.c_str(), 0600), 0);
  const ToolRun run = runTool(s, "import texas more.txt --replace");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct stat kept {};
  ASSERT_EQ(::stat((s.directory() / "Lottery.dat.before-import").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 07777, 0600u);
  struct stat rebuilt {};
  ASSERT_EQ(::stat(history.c_str(), &rebuilt), 0);
  EXPECT_EQ(kept.st_uid, rebuilt.st_uid);
  EXPECT_EQ(kept.st_gid, rebuilt.st_gid);
  EXPECT_EQ(s.readFile("Lottery.dat.before-import"), "40 41 42 43 44 45\r\n");
}

TEST(ImportStatus, AChangedHistoryWhoseReportIsLostSaysSoInItsStatus) {
  TerminalSession s;
  s.putFile("more.txt", kMore);
  s.putFile("Lottery.dat", kPlainDraw);
  const std::string command = "cd '" + s.directory().string() +
                              "' && '" LOTTOPICK_BINARY "' import texas more.txt > /dev/full 2> tool.err";
  for (const char* options : {"", " --json"}) {
    SCOPED_TRACE(options);
    s.putFile("Lottery.dat", kPlainDraw);
    const int status = std::system((command + options).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << s.readFile("tool.err").value_or("");
    EXPECT_EQ(drawsOf(s.readFile("Lottery.dat").value_or("")), drawsOf(kMore));
    EXPECT_NE(s.readFile("tool.err")
                  .value_or("")
                  .find("Lottery.dat was changed, but the report could not be written"),
              std::string::npos);
  }
  // Nothing new: the history is as it was, and a lost report is the plain write failure.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// Past the file size limit the write fails as a write does, in words that say so: no kill,
// the history and the folder as they were.
TEST(ImportUnderAFileSizeLimit, RefusesWithOneAndLeavesTheHistory) {
  TerminalSession s;
  std::string more;
  for (int first = 1; first <= 40; ++first)
    for (int n = 0; n < 6; ++n) more += std::to_string(first + n) + (n < 5 ? " " : "\n");
  s.putFile("more.txt", more);  // some 1,500 bytes once written as a history
  for (const char* options : {"", " --replace"}) {
    SCOPED_TRACE(options);
    s.putFile("Lottery.dat", kPlainDraw);
    const ToolRun run = runTool(s, std::string("import texas more.txt") + options, fileSizeLimit(1000));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(
        run.err,
        "lottopick import: Lottery.dat would pass the file size limit (ulimit -f); raise it, try again. "
        "Nothing changed.\n");
    EXPECT_EQ(s.readFile("Lottery.dat"), kPlainDraw);
    for (const std::string& name : namesIn(s.directory()))
      EXPECT_FALSE(name.starts_with(".Lottery.dat.") || name.starts_with("Lottery.dat.before-import"))
          << name << " was left";
  }
  // Under a limit it does not reach, the same import works.
  const ToolRun run = runTool(s, "import texas more.txt", fileSizeLimit(100000));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(drawsOf(s.readFile("Lottery.dat").value_or("")), drawsOf(more));
}

}  // namespace
}  // namespace e2e
