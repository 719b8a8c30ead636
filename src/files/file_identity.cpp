#include "files/file_identity.h"

#include <dirent.h>
#include <strings.h>

#include <string>

#include "files/file_io.h"
#include "files/file_replace.h"

namespace lp {

namespace {
// The entry of the current folder that the path's last part is, if its folder is this one.
bool inCurrentFolderAs(const std::string& path, std::string_view name) {
  const auto slash = path.rfind('/');
  const std::string folder = folderOf(path);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return strcasecmp(last.c_str(), std::string(name).c_str()) == 0 &&
         sameFile(identityAt("."), identityAt(folder));
}

bool sameAsAnEntryNamed(const std::string& path, std::string_view name) {
  const FileIdentity target = identityAt(path);
  if (!target.exists) return false;
  DIR* dir = opendir(".");
  if (dir == nullptr) return false;
  bool same = false;
  const std::string wanted(name);
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, wanted.c_str()) == 0 && sameFile(identityAt(entry->d_name), target)) {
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
