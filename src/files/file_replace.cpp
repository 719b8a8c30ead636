#include "files/file_replace.h"

#include "files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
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

std::string copyPrefix(const std::string& folder, const std::string& replaced) {
  return folder + "/." + leafOf(replaced) + ".";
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
    temp = copyPrefix(folder, replaced) + std::to_string(::getpid());
    ::unlink(temp.c_str());  // left by a killed program that had this process id
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) err = errno;
  }
  ::close(fd);
  return err;
}

int copyWithAName(const Filler& fill, const std::string& folder, const std::string& replaced,
                  std::string& temp) {
  temp = copyPrefix(folder, replaced) + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = fillNewFile(fd, fill, replaced);
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

// Whether a folder entry is a copy that a killed writer left: ".NAME." and then a process
// id or six letters and digits of a named copy.
bool isLeftCopy(std::string_view entry, std::string_view leaf) {
  if (entry.size() < leaf.size() + 2 || entry[0] != '.' || entry.substr(1, leaf.size()) != leaf ||
      entry[leaf.size() + 1] != '.')
    return false;
  const std::string_view rest = entry.substr(leaf.size() + 2);
  const auto all = [&](auto test) { return !rest.empty() && std::all_of(rest.begin(), rest.end(), test); };
  return (rest.size() <= 10 && all([](char c) { return c >= '0' && c <= '9'; })) ||
         (rest.size() == 6 && all([](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }));
}

// Under the lock no other copy is being written, so any found is a killed writer's.
void clearLeftCopies(const std::string& folder, const std::string& replaced) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string leaf = leafOf(replaced);
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(dir))
    if (isLeftCopy(entry->d_name, leaf)) left.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& name : left) ::unlink(std::string(folder).append("/").append(name).c_str());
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
