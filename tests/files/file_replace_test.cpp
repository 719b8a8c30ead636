/*
 * Checks that a file is replaced whole or not at all, and that what surrounds it survives: mode,
 * owner, links and neighbouring files. The usual path puts an old history and a new work file in
 * place, calls replaceKeepingAttributes and looks at both names afterwards. On success the work
 * file is used up; on failure it must still be there, as it holds the new text. Other tests cover
 * joining pieces of files, refusing write-protected targets and the identities by which a changed
 * file is noticed.
 */
#include "files/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace lp {
namespace {

namespace fs = std::filesystem;

// Follows links, so for a link it gives the mode of the file at its end. The mask 07777 keeps the
// special bits as well as the permissions, and a file that cannot be examined gives 0.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct ReplaceFolder : ::testing::Test {
  testing::TempFolder folder;
  // The mode is set by a separate chmod because the umask would take bits away from one given at
  // creation: 0660 under 022 would become 0640.
  void put(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    folder.write(name, bytes);
    ::chmod((folder.path() / name).c_str(), mode);
  }
};

// The work file has mode 0644 each time, so a plain rename would pass only the 0644 case.
TEST_F(ReplaceFolder, KeepsTheModeOfTheFileItReplaces) {
  for (const mode_t mode : {0600, 0640, 0644, 0444, 0660}) {
    SCOPED_TRACE(mode);
    put("history", "old", mode);
    put("work", "new", 0644);
    ASSERT_EQ(replaceKeepingAttributes("work", "history"), 0);
    EXPECT_EQ(folder.read("history"), "new");
    EXPECT_EQ(modeOf("history"), mode);
    EXPECT_FALSE(folder.exists("work"));
  }
}

TEST_F(ReplaceFolder, KeepsTheOwnerAndGroupWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
  put("history", "old");
  // The replacement is made by the superuser and would belong to that user unless the owner and
  // group were carried over.
  ASSERT_EQ(::chown("history", 65534, 65534), 0);
  put("work", "new");
  ASSERT_EQ(replaceKeepingAttributes("work", "history"), 0);
  struct stat info {};
  ASSERT_EQ(::stat("history", &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

struct LinkCase {
  const char* name;
  const char* linkText;  // what the history's link holds
  const char* end;       // the file that must receive the new text
};

// Renaming over history itself would put a plain file in place of the link. The new text has to go
// to the end of the chain instead, whichever folder that is in.
TEST_F(ReplaceFolder, ALinkStaysAndItsEndIsReplaced) {
  const LinkCase cases[] = {
      {"end in the same folder", "real", "real"},
      {"end in another folder", "sub/real", "sub/real"},
      {"end through a second link", "hop", "sub/real"},
      {"end by an absolute path", "", "sub/real"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is built anew for each case, so the count at the end sees nothing from the case
    // before. Removing history takes away the link and not the file it leads to.
    fs::remove_all(folder.path() / "sub");
    fs::create_directory(folder.path() / "sub");
    put(c.end, "old", 0640);
    fs::remove("history");
    fs::remove("hop");
    fs::create_symlink("sub/real", "hop");
    // The absolute path depends on the temporary folder, so the table leaves that text empty and
    // it is filled in here.
    const std::string linkText = *c.linkText != 0 ? c.linkText : (folder.path() / "sub/real").string();
    fs::create_symlink(linkText, "history");
    put("work", "new");

    ASSERT_EQ(replaceKeepingAttributes("work", "history"), 0);
    EXPECT_TRUE(fs::is_symlink("history"));
    EXPECT_EQ(fs::read_symlink("history").string(), linkText);
    EXPECT_EQ(folder.read(c.end), "new");
    EXPECT_EQ(modeOf(c.end), 0640u);
    EXPECT_FALSE(folder.exists("work"));
    // Nothing is left beside the end: no half-written copy, no second file.
    std::size_t inSub = 0;
    // When the end is sub/real, that file alone may be in sub, giving 1. When it is real in the
    // outer folder, sub must stay empty.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path() / "sub")) ++inSub;
    EXPECT_EQ(inSub, std::string(c.end).starts_with("sub/") ? 1u : 0u);
  }
}

// The two links name each other, so following them has no end. The error comes back before
// anything is touched.
TEST_F(ReplaceFolder, ALoopOfLinksIsRefusedAndChangesNothing) {
  fs::create_symlink("b", "history");
  fs::create_symlink("history", "b");
  put("work", "new");
  EXPECT_EQ(replaceKeepingAttributes("work", "history"), ELOOP);
  EXPECT_EQ(folder.read("work"), "new");
  EXPECT_TRUE(fs::is_symlink("history"));
}

// The new text arrives as another file under the name history, and other still refers to the
// former one. Writing into the file in place would have changed both.
TEST_F(ReplaceFolder, AHardLinkedNameKeepsTheOldText) {
  put("history", "old");
  ASSERT_EQ(::link("history", "other"), 0);
  put("work", "new");
  ASSERT_EQ(replaceKeepingAttributes("work", "history"), 0);
  EXPECT_EQ(folder.read("history"), "new");
  EXPECT_EQ(folder.read("other"), "old");
}

// The link leads into a folder that does not exist, so no copy can be made beside its end. The
// listing shows that the link and the work file remain and nothing was added.
TEST_F(ReplaceFolder, AFolderThatCannotTakeTheCopyLeavesEverythingAsItWas) {
  fs::create_symlink("missing/real", "history");
  put("work", "new");
  EXPECT_EQ(replaceKeepingAttributes("work", "history"), ENOENT);
  EXPECT_EQ(folder.read("work"), "new");
  EXPECT_EQ(folder.listing(), "history work ");
}

// The text up to and including the bar is 9 bytes, so offset 9 starts at the 4. The target is also
// the first piece, so it must be read before it is replaced. Unlike the replacement by a work
// file, this leaves work in place.
TEST_F(ReplaceFolder, PiecesAreJoinedInOrderFromTheirOffsets) {
  put("theirs", "1 2 3\r\n", 0600);
  put("work", "old text|4 5 6\r\n");
  const FilePiece pieces[] = {{"theirs", 0}, {"work", 9}};
  ASSERT_EQ(replaceWithPieces(pieces, "theirs"), 0);
  EXPECT_EQ(folder.read("theirs"), "1 2 3\r\n4 5 6\r\n");
  EXPECT_EQ(modeOf("theirs"), 0600u);
  EXPECT_EQ(folder.read("work"), "old text|4 5 6\r\n");
  EXPECT_EQ(folder.listing(), "theirs work ");
}

// The first piece can be read and the second cannot, so the failure may come after copying has
// begun. A partial copy must neither replace the target nor stay in the folder.
TEST_F(ReplaceFolder, AMissingPieceIsAnErrorAndTheTargetStays) {
  put("theirs", "1 2 3\r\n");
  const FilePiece pieces[] = {{"theirs", 0}, {"gone", 0}};
  EXPECT_EQ(replaceWithPieces(pieces, "theirs"), ENOENT);
  EXPECT_EQ(folder.read("theirs"), "1 2 3\r\n");
  EXPECT_EQ(folder.listing(), "theirs ");
}

// The system lets the superuser write to a file whatever its mode, so asking it for access would
// not be enough. The answer has to follow the write bit: 0400 is refused, while 0200 passes
// although it gives no right to read.
TEST_F(ReplaceFolder, AWriteProtectedFileIsRefusedEvenToTheSuperuser) {
  struct RefusalCase {
    mode_t mode;
    int error;
  };
  const RefusalCase cases[] = {{0444, EACCES}, {0400, EACCES}, {0644, 0}, {0600, 0}, {0200, 0}};
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.mode);
    put("history", "old", c.mode);
    EXPECT_EQ(replacementRefusal("history"), c.error);
  }
  EXPECT_EQ(replacementRefusal("missing"), 0) << "a file to be made anew";
  fs::create_symlink("history", "link");
  ::chmod("history", 0444);
  EXPECT_EQ(replacementRefusal("link"), EACCES) << "through a link";
}

// sameFile asks whether it is still the same file on disk, and sameContent also whether it is
// unchanged. Writing in place keeps the first and breaks the second.
TEST_F(ReplaceFolder, AnIdentityTellsAChangedFileFromTheOneLoaded) {
  put("history", "1 2 3\r\n");
  const FileIdentity loaded = identityAt("history");
  ASSERT_TRUE(loaded.exists);
  EXPECT_TRUE(sameContent(identityAt("history"), loaded));

  folder.write("history", "1 2 3\r\n4 5 6\r\n");
  EXPECT_TRUE(sameFile(identityAt("history"), loaded));
  EXPECT_FALSE(sameContent(identityAt("history"), loaded)) << "written in place";

  const FileIdentity written = identityAt("history");
  // Both files exist before the rename, so the system cannot give them the same file number. The
  // text equals that of history, so only the identity shows the exchange.
  put("saved", "1 2 3\r\n4 5 6\r\n");
  fs::rename("saved", "history");
  EXPECT_FALSE(sameFile(identityAt("history"), written)) << "saved under a new name and renamed";

  fs::remove("history");
  EXPECT_FALSE(identityAt("history").exists);
  // A missing file never counts as unchanged, not even against another missing one, so callers
  // must look at exists for that case.
  EXPECT_FALSE(sameContent(identityAt("history"), identityAt("history"))) << "two missing files";

  fs::create_symlink("elsewhere", "link");
  // identityAt follows the link and finds nothing at its end, while entryIdentityAt describes the
  // link itself.
  EXPECT_FALSE(identityAt("link").exists);
  EXPECT_TRUE(entryIdentityAt("link").exists);
}

}  // namespace
}  // namespace lp
