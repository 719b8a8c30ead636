#include "files/channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "console/console.h"
#include "console/failure.h"
#include "files/file_io.h"
#include "files/file_replace.h"
#include "files/folder_names.h"

namespace lp {

namespace {
constexpr std::int16_t kNotOpenForInput = 104;
constexpr std::int16_t kNotOpenForOutput = 105;

bool fail(const TextChannel& channel, std::int16_t code, int cause = 0) {
  return recordFailure(code, channel.subject, channel.path.empty() ? channel.name : channel.path, {}, cause);
}

// A missing file is code 2 only when its folder exists; otherwise the path is not found.
std::int16_t openCode(int err, const std::string& path) {
  if (err == ENOENT) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat info {};
      if (stat(path.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
    }
  }
  return openFailureCode(err);
}

std::int16_t writeCode(const TextChannel& channel, int err) {
  if (!channel.device) return kDiskWriteError;
  if (channel.deviceFault != nullptr) return channel.deviceFault(err);
  switch (err) {
    case ENOSPC: return kDeviceOutOfPaper;
    case EIO: return kDeviceWriteFault;
    case ENXIO:
    case ENODEV: return kDeviceNotReady;
    default: return kDeviceGeneralFailure;
  }
}

// A device that takes no data for now: wait until it does, acting on a break meanwhile;
// false when it has gone instead. A signal ends the poll at once; the timeout only bounds a
// signal that came just before it.
bool waitForDevice(const TextChannel& channel) {
  actOnBreakRequest();
  pollfd fds[] = {{channel.fd, POLLOUT, 0}, {channel.goneFd, POLLIN, 0}};
  ::poll(fds, 2, 200);
  actOnBreakRequest();
  return (fds[1].revents & POLLIN) == 0;
}

bool flushBuffer(TextChannel& channel) {
  int done = 0;
  while (done < channel.bufferLength) {
    const ssize_t n = ::write(channel.fd, channel.buffer.data() + done,
                              static_cast<std::size_t>(channel.bufferLength - done));
    int err = n < 0 ? errno : ENOSPC;
    if (n < 0 && (err == EINTR || (channel.device && err == EAGAIN))) {
      if (!channel.device || waitForDevice(channel)) continue;
      err = EPIPE;  // its reader has gone
    }
    if (n <= 0) {
      channel.bufferLength = 0;
      return fail(channel, writeCode(channel, err), err);
    }
    channel.written.add({channel.buffer.data() + done, static_cast<std::size_t>(n)});
    done += static_cast<int>(n);
  }
  channel.bufferLength = 0;
  return true;
}

void closeFd(TextChannel& channel) {
  if (channel.fd >= 0) ::close(channel.fd);
  channel.fd = -1;
  channel.mode = ChannelMode::Closed;
  channel.bufferLength = 0;
  channel.bufferPos = 0;
  channel.exhausted = false;
}

void bind(TextChannel& channel, std::string_view name, std::string path, bool device) {
  if (channel.mode != ChannelMode::Closed) {
    if (channel.mode == ChannelMode::Writing) flushBuffer(channel);
    closeFd(channel);
  }
  channel.name.assign(name.substr(0, 79));
  channel.path = std::move(path);
  channel.device = device;
  channel.deviceFault = nullptr;
  channel.goneFd = -1;
  channel.written = {};
}

bool readable(TextChannel& channel) {
  if (pendingIoError != 0) return false;
  if (channel.mode == ChannelMode::Reading) return true;
  return fail(channel, channel.mode == ChannelMode::Closed ? kFileNotOpen : kNotOpenForInput);
}

bool writable(TextChannel& channel) {
  if (pendingIoError != 0) return false;
  if (channel.mode == ChannelMode::Writing) return true;
  return fail(channel, channel.mode == ChannelMode::Closed ? kFileNotOpen : kNotOpenForOutput);
}

void put(TextChannel& channel, std::string_view text) {
  for (char c : text) {
    if (channel.bufferLength == static_cast<int>(channel.buffer.size()) && !flushBuffer(channel)) return;
    channel.buffer[static_cast<std::size_t>(channel.bufferLength++)] = c;
  }
}

void endWrite(TextChannel& channel) {
  if (channel.device) flushBuffer(channel);
}
}  // namespace

void openForReading(TextChannel& channel, std::string_view name, CodePlace where) {
  if (pendingIoError == 0) {
    bind(channel, name, resolveName(name), false);
    // Without waiting: a named pipe would block the open until a writer came.
    const int fd = ::open(channel.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 && errno == ENOENT && channel.path.find('/') == std::string::npos && !folderListable()) {
      // Not there as spelled; in another letter case it might be, but the folder cannot say.
      recordFailure(kFileNotFound, SubjectKind::UnlistedFolder, channel.path);
    } else if (fd < 0) {
      fail(channel, openCode(errno, channel.path));
    } else if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      // Only a plain file has an end: a folder, a pipe or a device is refused.
      ::close(fd);
      fail(channel, kAccessDenied);
    } else {
      channel.fd = fd;
      channel.mode = ChannelMode::Reading;
    }
  }
  checkIo(where);
}

namespace {
void openWriting(TextChannel& channel, std::string_view name, std::string path, bool device) {
  if (pendingIoError != 0) return;
  bind(channel, name, std::move(path), device);
  int fd;
  if (device) {
    // A device that is not ready (a pipe without a reader) fails at once instead of blocking;
    // the descriptor stays non-blocking, so that a write that cannot go on can wait for a
    // break too. A file keeps what was printed on it before.
    fd = ::open(channel.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  } else {
    // A disk file is always made new: a link left at its name would carry the writes into
    // another file, even into the history being read. A folder in the way stays and fails.
    struct stat info {};
    if (lstat(channel.path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(channel.path.c_str());
    fd = ::open(channel.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  if (fd < 0) {
    fail(channel, device && errno == ENXIO ? kDeviceNotReady : openCode(errno, channel.path));
    return;
  }
  channel.fd = fd;
  channel.mode = ChannelMode::Writing;
}
}  // namespace

void openForWriting(TextChannel& channel, std::string_view name, CodePlace where) {
  openWriting(channel, name, resolveName(name), false);
  checkIo(where);
}

void openDevice(TextChannel& channel, std::string_view path) {
  openWriting(channel, path, std::string(path), true);
}

void openDeviceByName(TextChannel& channel, std::string_view name) {
  openWriting(channel, name, resolveName(name), true);
}

void attachDevice(TextChannel& channel, std::string_view name, int fd, std::int16_t (*fault)(int err),
                  int goneFd) {
  bind(channel, name, std::string(name), true);
  channel.deviceFault = fault;
  channel.goneFd = goneFd;
  channel.fd = fd;
  channel.mode = ChannelMode::Writing;
}

void closeChannel(TextChannel& channel, CodePlace where) {
  if (pendingIoError == 0) {
    if (channel.mode == ChannelMode::Closed) {
      fail(channel, kFileNotOpen);
    } else {
      if (channel.mode == ChannelMode::Writing) flushBuffer(channel);
      if (::close(channel.fd) != 0 && errno != EINTR)
        fail(channel, channel.device ? kDeviceWriteFault : kDiskWriteError, errno);
      channel.fd = -1;
      closeFd(channel);
    }
  }
  checkIo(where);
}

std::int64_t writtenLength(const TextChannel& channel) {
  if (channel.mode != ChannelMode::Writing) return 0;
  const off_t at = ::lseek(channel.fd, 0, SEEK_CUR);
  return (at < 0 ? 0 : static_cast<std::int64_t>(at)) + channel.bufferLength;
}

void syncChannel(TextChannel& channel, CodePlace where) {
  if (writable(channel) && flushBuffer(channel) && ::fsync(channel.fd) != 0 && errno != EINVAL)
    fail(channel, kDiskWriteError, errno);
  checkIo(where);
}

void forgetChannel(TextChannel& channel) {
  if (channel.fd >= 0) ::close(channel.fd);
  channel = channelAbout(channel.subject);
}

void eraseFile(TextChannel& channel, CodePlace where) {
  if (pendingIoError == 0 && ::unlink(channel.path.c_str()) != 0)
    fail(channel, openCode(errno, channel.path));
  checkIo(where);
}

namespace {
bool renamePath(TextChannel& channel, std::string_view newName) {
  std::string target(newName);
  if (::rename(channel.path.c_str(), target.c_str()) != 0)
    return fail(channel, openCode(errno, channel.path));
  channel.name.assign(newName.substr(0, 79));
  channel.path = std::move(target);
  return true;
}
}  // namespace

void renameFile(TextChannel& channel, std::string_view newName, CodePlace where) {
  if (pendingIoError == 0) {
    const std::string existing = resolveName(newName);
    struct stat info {};
    if (lstat(existing.c_str(), &info) == 0 &&
        !sameFile(entryIdentityAt(existing), entryIdentityAt(channel.path)))
      fail(channel, kAccessDenied);
    else renamePath(channel, newName);
  }
  checkIo(where);
}

std::string_view readBytes(TextChannel& channel) {
  if (!readable(channel)) return {};
  if (channel.bufferPos >= channel.bufferLength) {
    if (channel.exhausted) return {};
    ssize_t n;
    do {
      n = ::read(channel.fd, channel.buffer.data(), channel.buffer.size());
    } while (n < 0 && errno == EINTR);
    channel.bufferPos = 0;
    channel.bufferLength = 0;
    if (n <= 0) {
      channel.exhausted = true;
      if (n < 0) fail(channel, errno == EISDIR ? kAccessDenied : kDiskReadError);
      return {};
    }
    channel.bufferLength = static_cast<int>(n);
  }
  const std::string_view bytes(channel.buffer.data() + channel.bufferPos,
                               static_cast<std::size_t>(channel.bufferLength - channel.bufferPos));
  channel.bufferPos = channel.bufferLength;
  return bytes;
}

void writeText(TextChannel& channel, std::string_view text, CodePlace where) {
  if (writable(channel)) {
    put(channel, text);
    endWrite(channel);
  }
  checkIo(where);
}

void writeLine(TextChannel& channel, std::string_view text, CodePlace where) {
  if (writable(channel)) {
    put(channel, text);
    put(channel, "\r\n");
    endWrite(channel);
  }
  checkIo(where);
}

void writeNumber(TextChannel& channel, int value, CodePlace where) {
  writeText(channel, std::to_string(value), where);
}

}  // namespace lp
