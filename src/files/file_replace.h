#pragma once
// Replacing a file in one step while keeping what the user set on it: the link that
// leads to it, its mode, its owner and group. Nothing here writes to the screen; every
// function returns an errno value (0 for success) for the caller to report.

#include <sys/types.h>

#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace lp {

// What tells one file's content from another's: the file itself, its size and its last change.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};

FileIdentity identityOf(int fd);
// Follows symbolic links, as opening the path would.
FileIdentity identityAt(const std::string& path);
// The directory entry itself, a link not followed.
FileIdentity entryIdentityAt(const std::string& path);
bool sameFile(const FileIdentity& a, const FileIdentity& b);
// The same file with the same size and time of change.
bool sameContent(const FileIdentity& a, const FileIdentity& b);

// The path at the end of a chain of symbolic links (it may not exist yet); 0 or ELOOP.
struct LinkEnd {
  std::string path;
  int error = 0;
};
LinkEnd followLinks(const std::string& path);

// 0 when the user may replace the file at path (links followed); EACCES when it is
// write-protected, also for a user whose rights would pass over its mode.
int replacementRefusal(const std::string& path);

// A part of a file, from offset to its end.
struct FilePiece {
  std::string path;
  off_t offset = 0;
};

// Writes the pieces one after the other into a new file in the folder of target's link
// end, gives it the mode, owner and group of the file it replaces (where the system
// allows), forces it to the disk and renames it over that file. The pieces are not changed.
// The copy is named ".NAME.lottopick-PID" (or "-PID-XXXXXX"); such a copy that a killed
// writer left in that folder, its process gone, is removed first: the caller holds the lock
// of the folder, so no other is being written. No other name is ever removed.
int replaceWithPieces(std::span<const FilePiece> pieces, const std::string& target);

// What replaceWithText gives when the file it would replace is no longer the one expected.
inline constexpr int kChangedMeanwhile = -1;

// The same for a file holding text, replacing target only while it is still the file
// expected (same file, size and time of change; a missing one expected missing), checked
// just before the rename; otherwise kChangedMeanwhile and nothing changed.
int replaceWithText(std::string_view text, const std::string& target, const FileIdentity& expected);

// Puts the closed file source in the place of target in one step, keeping target's link,
// mode, owner and group. When the link end lies in another folder, source is copied there
// first (a rename cannot cross file systems) and then removed.
int replaceKeepingAttributes(const std::string& source, const std::string& target);

}  // namespace lp
