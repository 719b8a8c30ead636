#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace lp {

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

FileContent readWholeFile(const std::string& path, std::int64_t limit) {
  FileContent content;
  // Without waiting: a named pipe would block the open until a writer came.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    content.reason = std::strerror(errno);
    return content;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    content.reason = S_ISDIR(info.st_mode) ? "is a directory" : "not a plain file";
    return content;
  }
  std::string bytes;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      content.reason = std::strerror(errno);
      ::close(fd);
      return content;
    }
    if (n == 0) break;
    if (limit >= 0 && static_cast<std::int64_t>(bytes.size()) + n > limit) {
      ::close(fd);
      content.tooLarge = true;
      content.reason = "larger than " + std::to_string(limit) + " bytes";
      return content;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  content.bytes = std::move(bytes);
  return content;
}

void takeAttributes(int fd, const struct stat& from) {
  // The owner first: changing it may clear set-id bits that the mode then sets again.
  if (::fchown(fd, from.st_uid, from.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), from.st_gid) != 0) {
    // owner and group stay the user's own
  }
  ::fchmod(fd, from.st_mode & 07777);
}

namespace {

int fill(int fd, std::string_view text, const std::string& like) {
  int err = writeAll(fd, text);
  struct stat from {};
  if (err == 0 && !like.empty() && ::stat(like.c_str(), &from) == 0) takeAttributes(fd, from);
  if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
  return err;
}

// Nameless, then linked to its name, which a link never takes from another file.
int writeWithoutAName(const std::string& path, std::string_view text, const std::string& like) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const int fd = ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666 & ~mask);
  if (fd < 0) return errno;
  int err = fill(fd, text, like);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (err == 0 && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
    err = errno;
  ::close(fd);
  return err;
}

int writeWithAName(const std::string& path, std::string_view text, const std::string& like) {
  // Private until it is whole: it may take a private file's mode only at the end.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like.empty() ? 0666 : 0600);
  if (fd < 0) return errno;
  int err = fill(fd, text, like);
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}
}  // namespace

int writeNewFile(const std::string& path, std::string_view text, const std::string& like) {
  int err = writeWithoutAName(path, text, like);
  // A taken name, a full disk or a missing folder is the answer; anything else may be a
  // file system without nameless files or a system without /proc.
  if (err != 0 && err != EEXIST && err != ENOSPC && err != EDQUOT && err != EFBIG && err != EIO &&
      err != ENOENT)
    err = writeWithAName(path, text, like);
  if (err == 0) syncFolder(folderOf(path));
  return err;
}

// FNV-1a over 64 bits: a change of any byte changes it; nobody forges it here.
void ContentDigest::add(std::string_view bytes) {
  for (const char c : bytes) {
    sum ^= static_cast<unsigned char>(c);
    sum *= 1099511628211ull;
  }
  length += static_cast<std::int64_t>(bytes.size());
}

std::optional<ContentDigest> digestOf(int fd) {
  ContentDigest digest;
  std::array<char, 65536> buffer{};
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return digest;
    digest.add({buffer.data(), static_cast<std::size_t>(n)});
    at += n;
  }
}

}  // namespace lp
