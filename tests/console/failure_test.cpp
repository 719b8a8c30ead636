#include "console/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>

#include "console/console.h"
#include "support/memory_console.h"

namespace lp {
namespace {

using StopWords = testing::ConsoleTest;

struct WordsCase {
  std::int16_t code;
  SubjectKind kind;
  const char* name;
  const char* kept;  // where the visit's copy was kept aside
  const char* words;
};

TEST_F(StopWords, EachMainFailureNamesItsSubjectTheCauseAndWhatToDo) {
  const WordsCase cases[] = {
      {kFileNotFound, SubjectKind::History, "Lottery.dat", "",
       "Lottery.dat is not in this folder. An empty Lottery.dat starts a new history."},
      {kFileNotFound, SubjectKind::UnlistedFolder, "PBall.dat", "",
       "PBall.dat is not here so spelled, and this folder may not be listed to look."},
      {kFileNotFound, SubjectKind::File, "notes.txt", "",
       "notes.txt is not in this folder; check its name and the folder."},
      {kPathNotFound, SubjectKind::Printer, "/no/such/LPT1", "",
       "The folder of /no/such/LPT1 is gone or cannot be searched; check the path."},
      {kAccessDenied, SubjectKind::History, "CanLot.dat", "",
       "CanLot.dat may not be read (no permission, or not a plain file); check it."},
      {kAccessDenied, SubjectKind::WorkFile, "Dummy", "",
       "The work copy Dummy may not be written or renamed; check the folder."},
      {kAccessDenied, SubjectKind::Printer, "LPT1", "",
       "The printer LPT1 may not be written; name another with --printer."},
      {kDiskWriteError, SubjectKind::WorkFile, "Dummy", "",
       "The disk is full: the work copy Dummy was not written; free some space."},
      {kInvalidNumber, SubjectKind::History, "PBALL.dat", "",
       "PBALL.dat holds text that is not a number; correct it with an editor."},
      {kDeviceNotReady, SubjectKind::Printer, "LPT1", "",
       "The printer LPT1 is not ready; start it, or name another with --printer."},
      {kDeviceOutOfPaper, SubjectKind::Printer, "/dev/full", "",
       "The printer /dev/full is out of paper (no room left); make room, print again."},
      {kDeviceWriteFault, SubjectKind::Printer, "LPT1", "",
       "The printer LPT1 did not take the data; check it, then print again."},
      {kDeviceWriteFault, SubjectKind::Screen, "", "",
       "The screen could not be written; run lottopick in an open terminal."},
      {kDiskReadError, SubjectKind::History, "Lottery.dat", "",
       "Lottery.dat could not be read (a disk error); copy it to a sound disk."},
      {kAccessDenied, SubjectKind::LockFile, ".lottopick.lock", "",
       "The lock file .lottopick.lock could not be made or opened; check the folder."},
      {kAccessDenied, SubjectKind::LockFileNotPlain, ".lottopick.lock", "",
       "The lock file .lottopick.lock is not a plain file; remove it, then try again."},
      {kAccessDenied, SubjectKind::LockFileNoAccess, ".lottopick.lock", "",
       "The lock file .lottopick.lock is closed to this user; its owner may remove it."},
      {kAccessDenied, SubjectKind::LockFolderReadOnly, ".lottopick.lock", "",
       "No lock file .lottopick.lock can be made here: the folder is read-only."},
      {kDiskWriteError, SubjectKind::LockFile, ".lottopick.lock", "",
       "The disk is full: .lottopick.lock could not be written; free some space."},
      {kPathNotFound, SubjectKind::LockFile, ".lottopick.lock", "",
       "The lock file .lottopick.lock is a link; it must be a plain file here."},
      {kTooManyOpenFiles, SubjectKind::LockFile, ".lottopick.lock", "",
       "Too many files are open for .lottopick.lock; close some programs, try again."},
      {kAccessDenied, SubjectKind::HistoryAtExit, "PBALL.dat", "",
       "PBALL.dat is write-protected and was kept; the work copy keeps the new draws."},
      {kDiskWriteError, SubjectKind::HistoryAtExit, "Lottery.dat", "",
       "The disk is full: Lottery.dat could not be written; free some space."},
      {kAccessDenied, SubjectKind::DrawsKeptAside, "Lottery.dat", "Lottery.new",
       "New draws in Lottery.new; Lottery.dat is write-protected: unprotect, rename."},
      {kDiskWriteError, SubjectKind::DrawsKeptAside, "CanLot.dat", "CanLot.new.2",
       "New draws in CanLot.new.2; no room for CanLot.dat: free space, then rename."},
      {kFileNotFound, SubjectKind::WorkFileAtExit, "Dummy", "",
       "The work copy Dummy was removed meanwhile; the history is unchanged."},
      {kAccessDenied, SubjectKind::WorkFileAtExit, "Dummy", "",
       "The work copy Dummy was changed meanwhile; the history is unchanged."},
      {kHeapOverflow, SubjectKind::DrawsKeptAside, "Lottery.dat", "Lottery.new",
       "Out of memory; the new draws are in Lottery.new, Lottery.dat as it was."},
      {kHeapOverflow, SubjectKind::History, "PBALL.dat", "",
       "Out of memory while working on PBALL.dat; close some programs, try again."},
      {999, SubjectKind::Keyboard, "", "",
       "The work on the keyboard failed; note the error number above and report it."},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(plainWords(c.code, {c.kind, c.name, c.kept}), c.words);
  }
}

// The same code as a full disk, in words of its own: freeing space would not help.
TEST_F(StopWords, AFileSizeLimitIsNamedAsSuchNotAsAFullDisk) {
  const WordsCase cases[] = {
      {kDiskWriteError, SubjectKind::WorkFile, "Dummy", "",
       "The work copy Dummy passes the file size limit (ulimit -f); raise it."},
      {kDiskWriteError, SubjectKind::DrawsKeptAside, "Lottery.dat", "Lottery.new",
       "New draws in Lottery.new; Lottery.dat passes the file size limit (ulimit -f)."},
      {kDiskWriteError, SubjectKind::HistoryAtExit, "CanLot.dat", "",
       "CanLot.dat would pass the file size limit (ulimit -f); raise it, try again."},
      {kDiskWriteError, SubjectKind::History, "PBALL.dat", "",
       "PBALL.dat would pass the file size limit (ulimit -f); raise it, try again."},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(plainWords(c.code, {c.kind, c.name, c.kept, EFBIG}), c.words);
    EXPECT_EQ(plainWords(c.code, {c.kind, c.name, c.kept, ENOSPC}).find("file size limit"),
              std::string::npos);
  }
  // Another code with that cause keeps its own words.
  EXPECT_EQ(plainWords(kDeviceGeneralFailure, {SubjectKind::Printer, "LPT1", {}, EFBIG}),
            "The printer LPT1 failed; check it, or name another with --printer.");
  // Recorded with the failure, and cleared with it.
  recordFailure(kDiskWriteError, SubjectKind::WorkFile, "Dummy", {}, EFBIG);
  EXPECT_EQ(pendingFailureSubject().cause, EFBIG);
  clearFailure();
  EXPECT_EQ(pendingFailureSubject().cause, 0);
}

TEST_F(StopWords, FitOnOneScreenLineForTheProgramsOwnNames) {
  const std::int16_t codes[] = {2, 3, 4, 5, 100, 101, 103, 104, 105, 106, 152, 159, 160, 161, 162, 163, 203};
  const SubjectKind kinds[] = {SubjectKind::File,
                               SubjectKind::History,
                               SubjectKind::WorkFile,
                               SubjectKind::Printer,
                               SubjectKind::Screen,
                               SubjectKind::Keyboard,
                               SubjectKind::LockFile,
                               SubjectKind::LockFileNotPlain,
                               SubjectKind::LockFileNoAccess,
                               SubjectKind::LockFolderReadOnly,
                               SubjectKind::HistoryAtExit,
                               SubjectKind::WorkFileAtExit,
                               SubjectKind::DrawsKeptAside,
                               SubjectKind::UnlistedFolder};
  const char* names[] = {"Lottery.dat", "CanLot.dat", "PBALL.dat", "Dummy", "LPT1", ""};
  for (std::int16_t code : codes)
    for (SubjectKind kind : kinds)
      for (const char* name : names)
        for (int cause : {0, EFBIG}) {
          const std::string words = plainWords(code, {kind, name, "Lottery.new.2", cause});
          EXPECT_LT(words.size(), 80u) << words;
          EXPECT_TRUE(words[0] >= 'A' && words[0] <= 'Z') << words;
          EXPECT_EQ(words.find("{name}"), std::string::npos) << words;
          EXPECT_TRUE(words.ends_with(".")) << words;
        }
  // The lock file has the longest of the program's names, and only that one.
  for (std::int16_t code : codes)
    for (SubjectKind kind : {SubjectKind::LockFile, SubjectKind::LockFileNotPlain,
                             SubjectKind::LockFileNoAccess, SubjectKind::LockFolderReadOnly}) {
      const std::string words = plainWords(code, {kind, ".lottopick.lock", {}});
      EXPECT_LT(words.size(), 80u) << words;
      EXPECT_NE(words.find(".lottopick.lock"), std::string::npos) << words;
      EXPECT_TRUE(words.ends_with(".")) << words;
    }
}

TEST_F(StopWords, TheFirstFailureAndItsSubjectWin) {
  EXPECT_FALSE(recordFailure(kDiskWriteError, SubjectKind::WorkFile, "Dummy"));
  EXPECT_FALSE(recordFailure(kFileNotOpen, SubjectKind::History, "Lottery.dat"));  // a consequence
  EXPECT_EQ(pendingIoError, kDiskWriteError);
  EXPECT_EQ(pendingFailureSubject().kind, SubjectKind::WorkFile);
  EXPECT_EQ(pendingFailureSubject().name, "Dummy");
  clearFailure();
  EXPECT_EQ(pendingIoError, 0);
  recordFailure(kFileNotFound, SubjectKind::History, "PBALL.dat");
  EXPECT_EQ(pendingFailureSubject().name, "PBALL.dat");
}

TEST_F(StopWords, StandUnderTheReportWhichStaysAsItWas) {
  clearScreen();
  writeText("         Number 1 was - ");
  recordFailure(kDeviceOutOfPaper, SubjectKind::Printer, "/dev/full");
  EXPECT_EQ(stopCode([] { checkIo(); }), kDeviceOutOfPaper);
  EXPECT_TRUE(std::regex_match(
      line(1), std::regex("         Number 1 was - Runtime error 159 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << line(1);
  EXPECT_EQ(line(2), "The printer /dev/full is out of paper (no room left); make room, print again.");
  EXPECT_EQ(line(3), "");
}

}  // namespace
}  // namespace lp
