/*
 * Decides whether a path leads to the entry of a given name in the current folder, even if it is
 * spelled differently. It compares the path as written, then the path followLinks gives, then the
 * identity of existing files; one match is enough.
 */
#include "console/file_identity.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console/file_replace.h"

namespace lp {

namespace {
bool sameFile(const struct stat& a, const struct stat& b) {
  // Inode numbers are unique only within one device, so both must agree.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry of the current folder that the path's last part is, if its folder is this one.
bool inCurrentFolderAs(const std::string& path, std::string_view name) {
  const auto slash = path.rfind('/');
  // "x" gives ".", "/x" gives "/" and "a/x" gives "a".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat here {
  }, there{};
  // Only the folders must exist, so a file not yet made can match. Case is ignored.
  return strcasecmp(last.c_str(), std::string(name).c_str()) == 0 && stat(".", &here) == 0 &&
         stat(folder.c_str(), &there) == 0 && sameFile(here, there);
}

// Finds what spelling cannot show, such as a hard link; the target must exist.
bool sameAsAnEntryNamed(const std::string& path, std::string_view name) {
  struct stat target {};
  if (stat(path.c_str(), &target) != 0) return false;
  DIR* dir = opendir(".");
  if (dir == nullptr) return false;
  bool same = false;
  const std::string wanted(name);
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    if (strcasecmp(entry->d_name, wanted.c_str()) == 0 && stat(entry->d_name, &info) == 0 &&
        sameFile(info, target)) {
      same = true;
      break;
    }
  }
  closedir(dir);
  return same;
}
}  // namespace

bool namesFolderEntry(std::string_view path, std::string_view name) {
  if (path.empty() || name.empty()) return false;
  const std::string given(path);
  return inCurrentFolderAs(given, name) || inCurrentFolderAs(followLinks(given).path, name) ||
         sameAsAnEntryNamed(given, name);
}

}  // namespace lp
