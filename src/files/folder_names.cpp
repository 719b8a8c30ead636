#include "files/folder_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

namespace lp {

std::string resolveName(std::string_view name) {
  std::string wanted(name);
  struct stat info {};
  if (lstat(wanted.c_str(), &info) == 0) return wanted;
  DIR* dir = opendir(".");
  if (dir == nullptr) return wanted;
  std::string found = wanted;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, wanted.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::vector<std::string> namesMatching(std::string_view name) {
  const std::string wanted(name);
  std::vector<std::string> found;
  DIR* dir = opendir(".");
  if (dir == nullptr) return found;
  while (const dirent* entry = readdir(dir))
    if (strcasecmp(entry->d_name, wanted.c_str()) == 0) found.emplace_back(entry->d_name);
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

bool folderListable() {
  DIR* dir = opendir(".");
  if (dir == nullptr) return false;
  closedir(dir);
  return true;
}

std::optional<std::string> firstSpelledHere(std::span<const std::string_view> names) {
  for (const std::string_view name : names) {
    const std::string spelled(name);
    struct stat info {};
    if (lstat(spelled.c_str(), &info) == 0) return spelled;
  }
  return std::nullopt;
}

}  // namespace lp
