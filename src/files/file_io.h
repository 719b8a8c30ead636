#pragma once
// Whole files read and written at once, and what tells their content apart. Nothing here
// writes to the screen; failures are errno values or words for the caller to report.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/fd_write.h"

namespace lp {

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string folderOf(const std::string& path);

// Forces a folder's entries (a new name, a rename) to the disk; best effort.
void syncFolder(const std::string& folder = ".");

// The whole content of a plain file; nothing, with the system's reason, when it cannot be read.
// With a limit the bytes are counted as they are read (a file may grow, or not say its size):
// past it the read stops, tooLarge set, and nothing is given.
struct FileContent {
  std::optional<std::string> bytes;
  std::string reason;
  bool tooLarge = false;
};
FileContent readWholeFile(const std::string& path, std::int64_t limit = -1);

// Gives the open file the mode, owner and group of from; an owner the user may not give is
// skipped, the group alone may still be given.
void takeAttributes(int fd, const struct stat& from);

// A new file at path holding text, forced to the disk with its folder; never replaces a
// file (EEXIST). It gets the mode, owner and group of the file `like` when one is named,
// else what a plain create gives. It is written without a name where the system allows and
// named only once whole, so that a kill leaves nothing half written. Gives an errno value;
// nothing is left behind when it fails.
int writeNewFile(const std::string& path, std::string_view text, const std::string& like = {});

// What a writer put into a file, kept as it writes: its length and a checksum of its bytes.
struct ContentDigest {
  std::int64_t length = 0;
  std::uint64_t sum = 14695981039346656037ull;

  void add(std::string_view bytes);
  bool operator==(const ContentDigest&) const = default;
};

// The digest of what the open file holds now, read through fd from its start; nothing when
// it cannot be read.
std::optional<ContentDigest> digestOf(int fd);

}  // namespace lp
