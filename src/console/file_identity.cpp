#include "console/file_identity.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace lp {

namespace {
constexpr int kMostLinks = 40;  // as the system allows in one path

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path with every symbolic link at its end replaced by what it points to, also when
// the last one points nowhere yet (the file it names would be created there).
std::string followLinks(std::string path) {
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    const std::string next(target, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    if (next.front() == '/' || slash == std::string::npos) path = next;
    else path.replace(slash + 1, std::string::npos, next);
  }
  return path;
}

// The entry of the current folder that the path's last part is, if its folder is this one.
bool inCurrentFolderAs(const std::string& path, std::string_view name) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat here {
  }, there{};
  return strcasecmp(last.c_str(), std::string(name).c_str()) == 0 && stat(".", &here) == 0 &&
         stat(folder.c_str(), &there) == 0 && sameFile(here, there);
}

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
  return inCurrentFolderAs(given, name) || inCurrentFolderAs(followLinks(given), name) ||
         sameAsAnEntryNamed(given, name);
}

}  // namespace lp
