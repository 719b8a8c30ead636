/*
 * Checks text channels against real files, pipes and device nodes in a temporary folder, comparing
 * the bytes that arrive with those written. A disk channel gathers output in a buffer that is
 * written out when full or on close, while a device channel sends its output on at once. The
 * fixture supplies the folder and one channel, and failures are observed through stopCode, which
 * runs a lambda and gives back the code it stopped with. Bare names such as out.txt work because
 * the temporary folder is also the current one.
 */
#include "files/channel.h"
#include "files/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "console/console.h"

#include "console/failure.h"
#include "support/memory_console.h"
#include "support/temp_folder.h"

namespace lp {
namespace {

// Tests may end with the channel still open, as the device tests do, so the channel is dropped in
// TearDown, before the console of the base class is taken down.
class Channels : public testing::ConsoleTest {
 protected:
  testing::TempFolder folder;
  TextChannel channel;
  void TearDown() override {
    forgetChannel(channel);
    testing::ConsoleTest::TearDown();
  }
};

// The first three writes make 12 bytes: 3 for abc, 3 for -12, 4 for the blank and end, and 2 for
// CR LF. Of the 120 x characters, 116 fill the buffer to 128 and cause the write-out. The last 4
// wait until closeChannel, which brings the file to 132 bytes.
TEST_F(Channels, WritingPutsCrLfAndHoldsOutputUntilTheBufferFills) {
  openForWriting(channel, "out.txt");
  writeText(channel, "abc");
  writeNumber(channel, -12);
  writeLine(channel, " end");
  EXPECT_EQ(folder.read("out.txt"), "");  // still in the 128-byte buffer
  writeText(channel, std::string(120, 'x'));
  EXPECT_EQ(folder.read("out.txt").size(), 128u);
  closeChannel(channel);
  EXPECT_EQ(folder.read("out.txt"), "abc-12 end\r\n" + std::string(120, 'x'));
}

// Nothing is written between open and close, so the emptying has to come from the open itself.
TEST_F(Channels, OpenForWritingEmptiesAnExistingFile) {
  folder.write("old.txt", "previous content");
  openForWriting(channel, "old.txt");
  closeChannel(channel);
  EXPECT_EQ(folder.read("old.txt"), "");
}

// The text is checked before any line end is written, so a prompt without CR LF must also get
// through unbuffered.
TEST_F(Channels, ADevicePassesEachWriteOnAtOnce) {
  openDevice(channel, (folder.path() / "printer").string());
  writeText(channel, "Number - ");
  EXPECT_EQ(folder.read("printer"), "Number - ");
  writeLine(channel);
  EXPECT_EQ(folder.read("printer"), "Number - \r\n");
}

TEST_F(Channels, ADeviceThatIsAFileKeepsWhatItHeldAndIsAppendedTo) {
  folder.write("printer", "earlier printout\r\n");
  openDevice(channel, (folder.path() / "printer").string());
  EXPECT_EQ(folder.read("printer"), "earlier printout\r\n");
  writeLine(channel, "Drawing Number 1");
  EXPECT_EQ(folder.read("printer"), "earlier printout\r\nDrawing Number 1\r\n");
}

// A writer waiting on a device must still notice breakRequest. Nobody reads the pipe, so the write
// can end only through the break. O_NONBLOCK makes a full pipe refuse data instead of holding the
// thread inside the system call, where the flag could not be seen.
TEST_F(Channels, ABreakActsWhileADeviceTakesNoData) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  // The kernel may grant more than was asked for, so the sizes below follow the value returned and
  // not 4096.
  const int capacity = ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  attachDevice(channel, "pipe", ends[1], nullptr);
  // The break comes once the pipe is full, that is while the write waits.
  std::thread breaker([&] {
    // The loop ends once fewer than 128 bytes are free. With a capacity of 4096 that is when more
    // than 3968 bytes are held.
    for (int held = 0; held + 128 <= capacity;) ::ioctl(ends[0], FIONREAD, &held);
    breakRequest.store(true);
  });
  // Twice the capacity cannot fit, so the write is sure to be left waiting.
  const std::string listing(static_cast<std::size_t>(capacity) * 2, 'x');
  const int code = stopCode([&] { writeText(channel, listing); });
  // The thread still queries the read end, and closing that end early would turn the wait into a
  // broken-pipe error, so the join comes before the close.
  breaker.join();
  ::close(ends[0]);
  EXPECT_EQ(code, kBreakExitCode);
  EXPECT_EQ(line(1), "^C");
}

// An exact match wins, then a match that ignores case, and a name that matches nothing comes back
// as it was asked, so that a new file gets the spelling given.
TEST_F(Channels, NamesMatchWithoutRegardToLetterCaseExactFirst) {
  folder.write("CanLot.dat", "1");
  folder.write("lottery.dat", "2");
  folder.write("Lottery.dat", "3");
  const std::pair<const char*, const char*> cases[] = {
      {"Canlot.dat", "CanLot.dat"},   {"CANLOT.DAT", "CanLot.dat"},   {"lottery.dat", "lottery.dat"},
      {"Lottery.dat", "Lottery.dat"}, {"LOTTERY.DAT", "lottery.dat"}, {"new.dat", "new.dat"}};
  for (const auto& [asked, found] : cases) {
    if (std::string(asked) == "LOTTERY.DAT") {
      // Two files differ only in case: either may be found, but it must exist.
      EXPECT_TRUE(resolveName(asked) == "lottery.dat" || resolveName(asked) == "Lottery.dat");
      continue;
    }
    EXPECT_EQ(resolveName(asked), found) << asked;
  }
  // Opening goes through the same lookup: canlot.DAT reaches CanLot.dat, whose content is 1.
  openForReading(channel, "canlot.DAT");
  EXPECT_EQ(readBytes(channel), "1");
}

// The data is 300 bytes: 10 in the literals, 20 for tabs with one-digit numbers and 270 for tabs
// with two-digit ones. That takes at least three pieces of up to 128 bytes. The literals are split
// because a hexadecimal escape takes in the digits that follow it, so the 5 would otherwise become
// part of the escape for character 26.
TEST_F(Channels, ReadingGivesTheBytesAsTheFileHoldsThem) {
  // A mark, a character 26 and what follows it: the history's reader makes sense of them.
  std::string data =
      "\xEF\xBB\xBF"
      "1 2\r\n\x1a"
      "5";
  for (int i = 0; i < 100; ++i) data.append("\t").append(std::to_string(i));
  folder.write("data", data);
  openForReading(channel, "data");
  std::string read;
  // An empty piece marks the end, so the character 26 inside the data must not produce one early.
  for (std::string_view piece = readBytes(channel); !piece.empty(); piece = readBytes(channel)) {
    EXPECT_LE(piece.size(), channel.buffer.size());
    read += piece;
  }
  EXPECT_EQ(read, data);
  EXPECT_EQ(readBytes(channel), "") << "the end stays the end";
  // Reading on at the end of the file is not an error and leaves no code behind.
  EXPECT_EQ(pendingIoError, 0);
}

// One operation and the code it must stop with. The operation is a plain function pointer, so its
// lambda cannot capture and gets the channel as an argument.
struct FailureCase {
  const char* name;
  void (*operation)(TextChannel&);
  int code;
};

// The codes separate a missing file (2) from a missing folder on the way to it (3), and an entry
// that exists but is unsuitable (5) from both. A channel that is not open gives 103 for closing
// and reading alike.
TEST_F(Channels, FailuresStopWithTheirCodes) {
  folder.write("present", "x");
  ::mkdir("folder", 0755);
  ::mkfifo("pipe", 0644);
  const FailureCase cases[] = {
      {"missing file", [](TextChannel& c) { openForReading(c, "absent.dat"); }, 2},
      {"missing folder", [](TextChannel& c) { openForReading(c, "nowhere/absent.dat"); }, 3},
      {"a folder read as a file", [](TextChannel& c) { openForReading(c, "folder"); }, 5},
      // A pipe would block the open, a device may never end: neither is a history.
      {"a named pipe read as a file", [](TextChannel& c) { openForReading(c, "pipe"); }, 5},
      {"a device read as a file", [](TextChannel& c) { openForReading(c, "/dev/zero"); }, 5},
      {"a printer that is a pipe without a reader",
       [](TextChannel& c) {
         openDevice(c, "pipe");
         checkIo();
       },
       152},
      {"closing a closed channel", [](TextChannel& c) { closeChannel(c); }, 103},
      {"reading a closed channel",
       [](TextChannel& c) {
         readBytes(c);
         checkIo();
       },
       103},
      {"renaming onto another file",
       [](TextChannel& c) {
         // The file is closed before the rename. PRESENT matches the existing file present only
         // when case is ignored, so a rename that compared exact names would miss the clash.
         openForWriting(c, "other");
         closeChannel(c);
         renameFile(c, "PRESENT");
       },
       5},
      {"erasing a missing file",
       [](TextChannel& c) {
         // No file is opened here: eraseFile goes by the path stored in the channel.
         c.path = "absent";
         eraseFile(c);
       },
       2},
  };
  for (const FailureCase& c : cases) {
    // A new channel and a cleared pendingIoError keep the cases apart. The pending code lives
    // outside the channel, so one left by an earlier case could be taken for the result of the
    // next.
    TextChannel fresh;
    pendingIoError = 0;
    EXPECT_EQ(stopCode([&] { c.operation(fresh); }), c.code) << c.name;
    forgetChannel(fresh);
  }
}

// Writes to /dev/full fail for lack of space, which gives a full disk without filling one.
TEST_F(Channels, ADiskThatIsFullStopsWith101) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  channel.path = "/dev/full";
  // A disk file channel on a full device: the write-out fails when the buffer fills.
  EXPECT_EQ(stopCode([&] {
              openDevice(channel, "/dev/full");
              // Turning the device flag off after the open sends the text through the buffered
              // path of a disk file. The 300 characters exceed the 128-byte buffer, so a write-out
              // happens without a close.
              channel.device = false;
              writeText(channel, std::string(300, 'x'));
            }),
            101);
}

// The cause is the same as for the full disk, but a channel that is a device reports it as out of
// paper and not as 101. One short line is enough, because it is not held in the buffer.
TEST_F(Channels, APrinterOnAFullDeviceStopsWithADeviceCode) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  openDevice(channel, "/dev/full");
  EXPECT_EQ(stopCode([&] { writeLine(channel, "Number - 1"); }), kDeviceOutOfPaper);
}

// The closed channel still knows which file it wrote, and renameFile starts from that. In the
// second rename the new name matches, ignoring case, the very file being renamed, which must not
// count as a clash. The channel takes over the new name each time, so renames can follow one
// another.
TEST_F(Channels, Rename) {
  openForWriting(channel, "Dummy");
  writeLine(channel, "new");
  closeChannel(channel);
  renameFile(channel, "CanLot.dat");
  EXPECT_EQ(folder.listing(), "CanLot.dat ");
  EXPECT_EQ(folder.read("CanLot.dat"), "new\r\n");
  renameFile(channel, "Canlot.dat");  // a change of letter case only
  EXPECT_EQ(folder.listing(), "Canlot.dat ");
  EXPECT_EQ(channel.name, "Canlot.dat");
}

}  // namespace
}  // namespace lp
