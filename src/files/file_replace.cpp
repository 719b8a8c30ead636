#include "files/file_replace.h"

#include "files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

namespace {
FileIdentity fromStat(const struct stat& info) {
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

std::string leafOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int appendPiece(int out, const FilePiece& piece) {
  const int in = ::open(piece.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  std::array<char, 65536> buffer{};
  off_t at = piece.offset;
  int err = 0;
  for (;;) {
    const ssize_t n = ::pread(in, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    err = writeAll(out, {buffer.data(), static_cast<std::size_t>(n)});
    if (err != 0) break;
    at += n;
  }
  ::close(in);
  return err;
}
}  // namespace

FileIdentity identityOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? fromStat(info) : FileIdentity{};
}

FileIdentity identityAt(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? fromStat(info) : FileIdentity{};
}

FileIdentity entryIdentityAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? fromStat(info) : FileIdentity{};
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

bool sameContent(const FileIdentity& a, const FileIdentity& b) {
  return sameFile(a, b) && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

LinkEnd followLinks(const std::string& path) {
  std::string at = path;
  // The system's own bound on a chain of links.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {at, 0};
    std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = ::readlink(at.c_str(), text.data(), text.size());
    if (n < 0) return {at, errno};
    std::string next(text.data(), static_cast<std::size_t>(n));
    at = next.starts_with('/') || at.find('/') == std::string::npos ? next
                                                                    : folderOf(at).append("/").append(next);
  }
  return {at, ELOOP};
}

int replacementRefusal(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if ((info.st_mode & 0222) == 0) return EACCES;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

namespace {
using Filler = std::function<int(int fd)>;

// Fills the new file and gives it the attributes of the one it replaces, on the disk.
int fillNewFile(int fd, const Filler& fill, const std::string& replaced) {
  if (const int err = fill(fd); err != 0) return err;
  struct stat old {};
  if (::stat(replaced.c_str(), &old) == 0) {
    takeAttributes(fd, old);
  } else {
    // A new file gets what a plain create would give it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// The program's own copies carry its name and their writer's process id (".NAME.lottopick-PID",
// or "-PID-XXXXXX" for a named one), so that the clean-up can tell them from a person's files.
constexpr std::string_view kCopyTag = "lottopick-";

std::string copyPrefix(const std::string& folder, const std::string& replaced) {
  std::string prefix = folder;
  prefix.append("/.")
      .append(leafOf(replaced))
      .append(1, '.')
      .append(kCopyTag)
      .append(std::to_string(::getpid()));
  return prefix;
}

// The copy is made without a name where the file system allows, and named only once it is
// whole, so that a kill during the copy leaves nothing behind. Gives the name in temp.
int copyWithoutAName(const Filler& fill, const std::string& folder, const std::string& replaced,
                     std::string& temp) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = fillNewFile(fd, fill, replaced);
  if (err == 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    temp = copyPrefix(folder, replaced);
    ::unlink(temp.c_str());  // left by a killed program that had this process id
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) err = errno;
  }
  ::close(fd);
  return err;
}

int copyWithAName(const Filler& fill, const std::string& folder, const std::string& replaced,
                  std::string& temp) {
  temp = copyPrefix(folder, replaced) + "-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = fillNewFile(fd, fill, replaced);
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

// The process id in a folder entry named as this program's copy of leaf, 0 for any other
// name: ".NAME.lottopick-" and a process id, then nothing or "-" and six letters and digits.
pid_t copyWriterOf(std::string_view entry, std::string_view leaf) {
  std::string head(1, '.');
  head.append(leaf).append(1, '.').append(kCopyTag);
  if (!entry.starts_with(head)) return 0;
  const std::string_view rest = entry.substr(head.size());
  const auto digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
  if (digits == 0 || digits > 10) return 0;
  const std::string_view suffix = rest.substr(digits);
  const bool named = suffix.size() == 7 && suffix[0] == '-' &&
                     std::all_of(suffix.begin() + 1, suffix.end(),
                                 [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  if (!suffix.empty() && !named) return 0;
  const long long pid = std::stoll(std::string(rest.substr(0, digits)));
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// A writer is gone when no process has its id; one that lives, here or as another user, is
// never touched.
bool writerIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Under the lock no other copy is being written; only a plain file named as this program's
// copy whose writer is gone is removed, never a name a person may have chosen.
void clearLeftCopies(const std::string& folder, const std::string& replaced) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string leaf = leafOf(replaced);
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t writer = copyWriterOf(entry->d_name, leaf);
    if (writer == 0) continue;
    std::string path = std::string(folder).append("/").append(entry->d_name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && writerIsGone(writer))
      left.push_back(std::move(path));
  }
  ::closedir(dir);
  for (const std::string& path : left) ::unlink(path.c_str());
}

int replaceWith(const Filler& fill, const std::string& target, const FileIdentity* expected) {
  const LinkEnd end = followLinks(target);
  if (end.error != 0) return end.error;
  const std::string folder = folderOf(end.path);
  clearLeftCopies(folder, end.path);
  std::string temp;
  int err = copyWithoutAName(fill, folder, end.path, temp);
  // A full disk is a full disk either way; anything else may be a file system without
  // nameless files or a system without /proc.
  if (err != 0 && err != ENOSPC && err != EDQUOT && err != EFBIG && err != EIO) {
    if (!temp.empty()) ::unlink(temp.c_str());
    err = copyWithAName(fill, folder, end.path, temp);
  }
  // Checked last, just before the rename, so that the moment left open is the shortest.
  if (err == 0 && expected != nullptr) {
    const FileIdentity now = identityAt(end.path);
    if (expected->exists ? !sameContent(now, *expected) : now.exists) err = kChangedMeanwhile;
  }
  if (err == 0 && ::rename(temp.c_str(), end.path.c_str()) != 0) err = errno;
  if (err != 0) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return err;
  }
  syncFolder(folder);
  return 0;
}
}  // namespace

int replaceWithPieces(std::span<const FilePiece> pieces, const std::string& target) {
  return replaceWith(
      [&](int fd) {
        for (const FilePiece& piece : pieces)
          if (const int err = appendPiece(fd, piece); err != 0) return err;
        return 0;
      },
      target, nullptr);
}

int replaceWithText(std::string_view text, const std::string& target, const FileIdentity& expected) {
  return replaceWith([&](int fd) { return writeAll(fd, text); }, target, &expected);
}

int replaceKeepingAttributes(const std::string& source, const std::string& target) {
  const LinkEnd end = followLinks(target);
  if (end.error != 0) return end.error;
  if (folderOf(end.path) != folderOf(source)) {
    const FilePiece whole[] = {{source, 0}};
    const int err = replaceWithPieces(whole, target);
    if (err == 0) ::unlink(source.c_str());
    return err;
  }
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  struct stat old {};
  if (::stat(end.path.c_str(), &old) == 0) takeAttributes(fd, old);
  ::close(fd);
  if (::rename(source.c_str(), end.path.c_str()) != 0) return errno;
  syncFolder(folderOf(end.path));
  return 0;
}

}  // namespace lp
