#include "shell/program_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "console/backend.h"
#include "console/console.h"
#include "console/failure.h"
#include "console/random.h"
#include "console/test_hooks.h"
#include "files/printer.h"
#include "history/draw_files.h"
#include "history/games.h"
#include "support/temp_folder.h"

namespace lp {
namespace {

bool descriptorOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Every piece of the inventory is dirtied, and each must be back at its start-up value.
TEST(ProgramState, ResetGivesEveryPieceItsStartUpValue) {
  testing::TempFolder folder;
  writeLine("left on the screen");
  breakRequest.store(true);
  pendingIoError = kDiskWriteError;
  randomSeed = 1234;
  setFixedSeed(99u);
  setPrinterPath((folder.path() / "printer").string());
  pendingIoError = 0;
  openPrinter();
  openForWriting(workFile, "work");
  writeText(workFile, "unwritten");
  openForReading(dataFile, "work");
  const int fds[] = {printer.fd, workFile.fd, dataFile.fd};
  drawTable[kTableRows][kColumns] = 5;
  drawTable[1][1] = 7;
  drawCount = 12;
  pickSet[3] = 9;
  workValueCount = 40;
  visitFiles.loadedLength = 300;
  visitFiles.loadedDraws = 8;
  visitFiles.work.exists = true;
  breakRequest.store(true);
  pendingIoError = kDiskWriteError;

  resetProgramState();

  EXPECT_EQ(console::screenText(screen()), console::screenText(console::Screen{}));
  EXPECT_EQ(screen().row, 0);
  EXPECT_FALSE(breakRequest.load());
  EXPECT_EQ(pendingIoError, 0);
  EXPECT_EQ(randomSeed, 0u);
  seedFromClock();  // a fixed seed left behind would give 99 again
  EXPECT_NE(randomSeed, 99u);
  for (const TextChannel* channel : {&printer, &workFile, &dataFile}) {
    EXPECT_EQ(channel->mode, ChannelMode::Closed) << channel->name;
    EXPECT_EQ(channel->fd, -1) << channel->name;
    EXPECT_TRUE(channel->name.empty()) << channel->name;
  }
  for (int fd : fds) EXPECT_FALSE(descriptorOpen(fd)) << fd;
  EXPECT_EQ(folder.read("work"), "");  // buffered output is given up, not written
  EXPECT_EQ(drawTable[kTableRows][kColumns], 0);
  EXPECT_EQ(drawTable[1][1], 0);
  EXPECT_EQ(drawCount, 0);
  EXPECT_EQ(pickSet, PickSet{});
  EXPECT_EQ(workValueCount, 0);
  EXPECT_EQ(visitFiles.loadedLength, 0);
  EXPECT_EQ(visitFiles.loadedDraws, 0);
  EXPECT_FALSE(visitFiles.work.exists);

  // The printer path went back to "LPT1" in the current folder.
  std::filesystem::remove(folder.path() / "printer");
  openPrinter();
  EXPECT_FALSE(folder.exists("printer"));
  EXPECT_EQ(printer.path.substr(printer.path.size() - 4), "LPT1");
  resetProgramState();
}

// A printout under way when the run is given up: its command's pipe is let go unwaited.
TEST(ProgramState, ResetGivesUpAPrinterJob) {
  setPrinterPath("|cat >/dev/null");
  beginPrintout();
  ASSERT_EQ(printer.mode, ChannelMode::Writing);
  const int fd = printer.fd;
  writeText(printer, "part");

  resetProgramState();

  EXPECT_EQ(printer.mode, ChannelMode::Closed);
  EXPECT_FALSE(descriptorOpen(fd));
}

}  // namespace
}  // namespace lp
