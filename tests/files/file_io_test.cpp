#include "files/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_replace.h"
#include "support/temp_folder.h"

namespace lp {
namespace {

namespace fs = std::filesystem;

struct FileFolder : ::testing::Test {
  testing::TempFolder folder;
};

TEST_F(FileFolder, AWholeFileIsReadOnlyWhenItIsAPlainFile) {
  folder.write("canlot.DAT", "1 2 3 4 5 6 7\r\n");
  fs::create_directory(folder.path() / "dir");
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  EXPECT_EQ(readWholeFile("canlot.DAT").bytes, "1 2 3 4 5 6 7\r\n");
  EXPECT_EQ(readWholeFile("missing").reason, std::strerror(ENOENT));
  EXPECT_EQ(readWholeFile("dir").reason, "is a directory");
  EXPECT_EQ(readWholeFile("pipe").reason, "not a plain file") << "and the open did not wait for a writer";
}

// The limit counts the bytes read, so a file at it is whole and one a byte past it is not
// given at all; a buffer's worth past it as well.
TEST_F(FileFolder, AWholeFileIsReadWithinALimit) {
  const std::string text(200000, 'x');
  folder.write("big", text);
  const struct {
    std::int64_t limit;
    bool whole;
  } cases[] = {{200000, true}, {199999, false}, {70000, false}, {0, false}, {-1, true}};
  for (const auto& c : cases) {
    const FileContent content = readWholeFile("big", c.limit);
    EXPECT_EQ(content.bytes.has_value(), c.whole) << c.limit;
    EXPECT_EQ(content.tooLarge, !c.whole) << c.limit;
    if (c.whole) {
      EXPECT_EQ(content.bytes, text) << c.limit;
    }
  }
}

TEST_F(FileFolder, ANewFileNeverReplacesOneAndTakesTheModeOfTheFileNamed) {
  const mode_t mask = ::umask(022);
  folder.write("private", "secret");
  ASSERT_EQ(::chmod("private", 0600), 0);
  const struct {
    const char* like;
    mode_t mode;
  } cases[] = {{"private", 0600}, {"", 0644}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.like);
    ::unlink("kept");
    EXPECT_EQ(writeNewFile("kept", "text", c.like), 0);
    EXPECT_EQ(folder.read("kept"), "text");
    struct stat info {};
    ASSERT_EQ(::stat("kept", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.mode);
    EXPECT_EQ(writeNewFile("kept", "other"), EEXIST);
    EXPECT_EQ(folder.read("kept"), "text");
  }
  EXPECT_EQ(writeNewFile("no-such-folder/kept", "text"), ENOENT);
  ::umask(mask);
}

TEST_F(FileFolder, ADigestTellsEveryChangeOfContentOrLength) {
  ContentDigest written;
  written.add("   1     2  ");
  written.add("   3 \r\n");
  folder.write("work", "   1     2     3 \r\n");
  const struct {
    const char* name;
    std::string content;
    bool same;
  } cases[] = {{"AsWritten", "   1     2     3 \r\n", true},
               {"Emptied", "", false},
               {"OneByteChanged", "   1     2     4 \r\n", false},
               {"ZerosOfTheSameLength", std::string(19, '\0'), false},
               {"ATailAdded", "   1     2     3 \r\n   4", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("work", c.content);
    const int fd = ::open("work", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto now = digestOf(fd);
    ::close(fd);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(*now == written, c.same);
  }
}

TEST_F(FileFolder, TextReplacesOnlyTheFileExpectedAndLeavesNoCopy) {
  folder.write("history", "old");
  const FileIdentity loaded = identityAt("history");
  ASSERT_EQ(replaceWithText("new", "history", loaded), 0);
  EXPECT_EQ(folder.read("history"), "new");

  // Changed by another program since it was read: kept as that program left it.
  const FileIdentity read = identityAt("history");
  folder.write("history", "theirs, longer");
  EXPECT_EQ(replaceWithText("mine", "history", read), kChangedMeanwhile);
  EXPECT_EQ(folder.read("history"), "theirs, longer");

  // Expected missing, then made meanwhile; and expected missing and still missing.
  EXPECT_EQ(replaceWithText("mine", "history", FileIdentity{}), kChangedMeanwhile);
  EXPECT_EQ(replaceWithText("first", "new-history", FileIdentity{}), 0);
  EXPECT_EQ(folder.read("new-history"), "first");

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"history", "new-history"}));
}

// The id of a process that has ended: no process has it now.
pid_t goneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(FileFolder, OnlyTheProgramsOwnCopiesWhoseWriterIsGoneAreCleared) {
  folder.write("history", "old");
  const std::string gone = std::to_string(goneProcess());
  const std::string alive = std::to_string(::getppid());
  const std::string left[] = {".history.lottopick-" + gone, ".history.lottopick-" + gone + "-Ab3xY9"};
  // What a person may name a file, the copies of a writer that lives, and near misses.
  const std::string kept[] = {".history.12345",
                              ".history.Ab3xY9",
                              ".history.backup",
                              ".history.20241230",
                              ".history.note",
                              ".history.lottopick-" + alive,
                              ".history.lottopick-" + alive + "-Ab3xY9",
                              ".history.lottopick-" + gone + ".bak",
                              ".history.lottopick-" + gone + "-Ab3xY",
                              ".history.lottopick-",
                              ".other.lottopick-" + gone,
                              "history.lottopick-" + gone};
  for (const std::string& name : left) folder.write(name, "a whole copy");
  for (const std::string& name : kept) folder.write(name, "the user's");
  fs::create_directory(folder.path() / (".history.lottopick-" + gone + "-Dir123"));
  ASSERT_EQ(replaceWithText("new", "history", identityAt("history")), 0);
  for (const std::string& name : left) EXPECT_FALSE(folder.exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(folder.exists(name)) << name;
  EXPECT_TRUE(fs::is_directory(folder.path() / (".history.lottopick-" + gone + "-Dir123")));
  EXPECT_EQ(folder.read("history"), "new");
}

}  // namespace
}  // namespace lp
