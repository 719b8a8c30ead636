#pragma once
// Text channels bound to a file or a device. Line ends are written as CR LF; on reading
// a CR ends a line and a character with code 26 ends the data.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lp {

enum class ChannelMode : std::uint8_t { Closed, Reading, Writing };

struct TextChannel {
  std::string name;  // as the program named it
  std::string path;  // what it resolved to in the current directory
  ChannelMode mode = ChannelMode::Closed;
  bool device = false;  // output is passed on at the end of every write operation
  int fd = -1;
  std::array<char, 128> buffer{};
  int bufferLength = 0;  // reading: bytes held; writing: bytes waiting
  int bufferPos = 0;     // reading: next byte
  bool exhausted = false;
};

// The name of an existing file in the current directory that matches without regard to
// letter case (an exact match first); the name itself when none matches.
std::string resolveName(std::string_view name);

void openForReading(TextChannel& channel, std::string_view name);
void openForWriting(TextChannel& channel, std::string_view name);
// Opens a device or a path as given (no case matching) for raw, unbuffered writing.
void openDevice(TextChannel& channel, std::string_view path);
void closeChannel(TextChannel& channel);
void eraseFile(TextChannel& channel);
void renameFile(TextChannel& channel, std::string_view newName);
// Writes out buffered output and forces it to the disk.
void syncChannel(TextChannel& channel);

std::int16_t readNumber(TextChannel& channel);
void skipLine(TextChannel& channel);
bool atLineEnd(TextChannel& channel);
bool atFileEnd(TextChannel& channel);

void writeText(TextChannel& channel, std::string_view text);
void writeLine(TextChannel& channel, std::string_view text = {});
void writeNumber(TextChannel& channel, int value);

}  // namespace lp
