#pragma once
// Text channels bound to a file or a device. Line ends are written as CR LF; what is read
// is given as the bytes are, for the history's reader to make sense of.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "console/failure.h"
#include "files/file_io.h"

namespace lp {

enum class ChannelMode : std::uint8_t { Closed, Reading, Writing };

struct TextChannel {
  std::string name;  // as the program named it
  std::string path;  // what it resolved to in the current directory
  ChannelMode mode = ChannelMode::Closed;
  SubjectKind subject = SubjectKind::File;  // what a failure of this channel is said to concern
  bool device = false;                      // output is passed on at the end of every write operation
  int fd = -1;
  std::array<char, 128> buffer{};
  int bufferLength = 0;  // reading: bytes held; writing: bytes waiting
  int bufferPos = 0;     // reading: next byte
  bool exhausted = false;
  // A device's own reading of a failed write (a printer command's end, for one); null for
  // the usual codes.
  std::int16_t (*deviceFault)(int err) = nullptr;
  // Readable once the device has gone (a printer command that ended): a write that waits
  // for room then fails; -1 for none.
  int goneFd = -1;
  ContentDigest written;  // what the channel has written since it was opened
};

// A closed channel whose failures are said to concern kind.
inline TextChannel channelAbout(SubjectKind kind) {
  TextChannel channel;
  channel.subject = kind;
  return channel;
}

// Each operation that takes a CodePlace ends with checkIo there, so a failure stops the
// program with the caller's location; the two device openings leave a failure pending.
void openForReading(TextChannel& channel, std::string_view name, CodePlace where = CodePlace::current());
void openForWriting(TextChannel& channel, std::string_view name, CodePlace where = CodePlace::current());
// Opens a device or a path as given (no case matching) for raw, unbuffered writing; a
// regular file is appended to, so it keeps what was written before. A failure stays pending.
// A write to a device that does not take data waits for it, and a break acts meanwhile.
void openDevice(TextChannel& channel, std::string_view path);
// Binds a device already open for writing (a pipe, say) under a name.
void attachDevice(TextChannel& channel, std::string_view name, int fd, std::int16_t (*fault)(int err),
                  int goneFd = -1);
// The same for a name in the current directory, matched without regard to letter case.
void openDeviceByName(TextChannel& channel, std::string_view name);
void closeChannel(TextChannel& channel, CodePlace where = CodePlace::current());
// Gives up the descriptor without writing what the buffer holds and returns the channel to
// Closed, as a stop leaves it, still about the same subject; no failure is recorded.
void forgetChannel(TextChannel& channel);
void eraseFile(TextChannel& channel, CodePlace where = CodePlace::current());
// Never replaces another file; a change of letter case only is allowed.
void renameFile(TextChannel& channel, std::string_view newName, CodePlace where = CodePlace::current());
// The bytes written to a writing channel so far, those still in its buffer included.
std::int64_t writtenLength(const TextChannel& channel);
// Writes out buffered output and forces it to the disk.
void syncChannel(TextChannel& channel, CodePlace where = CodePlace::current());

// The next bytes of a channel open for reading, as the file holds them; empty at the end.
// A failed read is recorded for the channel and ends the data.
std::string_view readBytes(TextChannel& channel);

void writeText(TextChannel& channel, std::string_view text, CodePlace where = CodePlace::current());
void writeLine(TextChannel& channel, std::string_view text = {}, CodePlace where = CodePlace::current());
void writeNumber(TextChannel& channel, int value, CodePlace where = CodePlace::current());

}  // namespace lp
