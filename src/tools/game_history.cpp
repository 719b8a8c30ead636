#include "tools/game_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "files/folder_names.h"
#include "history/draw_files.h"
#include "history/foreign_history.h"
#include "tools/command_line.h"

namespace lp::tools {

namespace {
// A file read in pieces of a fixed size; a failed read ends it, with the system's reason.
class FileBytes final : public HistoryBytes {
 public:
  explicit FileBytes(int fd) : fd_(fd) {}
  std::string_view next() override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error_ = errno;
      return n > 0 ? std::string_view(buffer_.data(), static_cast<std::size_t>(n)) : std::string_view();
    }
  }
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
  std::array<char, 65536> buffer_{};
};

// What a name that is no plain file is, for the message.
std::string_view kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}
}  // namespace

HistoryLookup readGameHistory(Game game, HistoryDetail detail) {
  HistoryLookup lookup;
  const GameProfile& profile = profileOf(game);
  lookup.history.path = resolveName(historyName(profile, profile.loadName));
  if (const ForeignHistory foreign = foreignHistoryOf(game); foreign.form != nullptr) {
    lookup.status = HistoryStatus::Refused;
    lookup.reason = foreignHistoryText(foreign, game);
    return lookup;
  }
  struct stat info {};
  if (::stat(lookup.history.path.c_str(), &info) != 0 && errno == ENOENT) {
    if (!folderListable()) {
      lookup.status = HistoryStatus::Unlisted;
      std::string spellings;
      for (const std::string_view name : historySpellings(profile, profile.loadName))
        spellings.append(spellings.empty() ? "" : " or ").append(name);
      lookup.reason = "not in this folder as " + spellings +
                      ", and this folder may not be listed to look for it in another letter case";
    }
    return lookup;
  }
  lookup.status = HistoryStatus::Unreadable;
  // Without waiting: a named pipe would block the open until a writer came.
  const int fd = ::open(lookup.history.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    lookup.reason = std::strerror(errno);
    return lookup;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    lookup.reason = std::string(kindOf(info.st_mode)) +
                    ", not a plain file: the program reads a history only from a plain file";
    return lookup;
  }
  auto bytes = std::make_unique<FileBytes>(fd);
  const auto size = static_cast<std::size_t>(info.st_size);
  GameHistory& history = lookup.history;
  if (detail == HistoryDetail::Tokens) history.text = scanHistory(*bytes, game, size);
  else history.records = readHistoryDraws(*bytes, game, size);
  ::close(fd);
  if (bytes->error() != 0) {
    lookup.reason = std::strerror(bytes->error());
    history.records = {};
    return lookup;
  }
  lookup.status = HistoryStatus::Read;
  if (detail == HistoryDetail::Tokens) history.records = historyDraws(history.text, game);
  return lookup;
}

std::string refusedText(const HistoryLookup& lookup) { return lookup.reason + "; it is not read"; }

ToolHistory historyForTool(Game game, std::string_view tool, ToolStreams io, HistoryDetail detail) {
  HistoryLookup lookup = readGameHistory(game, detail);
  ToolHistory found;
  if (lookup.status == HistoryStatus::Missing) {
    io.err << "lottopick " << tool << ": " << profileOf(game).loadName
           << ": no such history in this folder\n";
    found.code = kToolUnreadable;
    return found;
  }
  if (lookup.status == HistoryStatus::Unreadable || lookup.status == HistoryStatus::Unlisted) {
    io.err << "lottopick " << tool << ": " << lookup.history.path << ": " << lookup.reason << "\n";
    found.code = kToolUnreadable;
    return found;
  }
  if (lookup.status == HistoryStatus::Refused) {
    io.err << "lottopick " << tool << ": " << refusedText(lookup) << "\n";
    found.code = kToolProblems;
    return found;
  }
  const GameHistory& history = lookup.history;
  if (history.records.badToken >= 0) {
    const HistoryToken& bad = history.records.stop;
    io.err << problemText(history.path, bad.line, bad.column,
                          quotedText(bad.text) + " is not a number; the program stops here with code 106")
           << "\n";
    found.code = kToolProblems;
    return found;
  }
  if (history.records.tooMany) {
    const HistoryToken& past = history.records.stop;
    io.err << problemText(history.path, past.line, past.column,
                          "more than " + std::to_string(kDrawLimit) +
                              " draws, the most this program can keep: it refuses this history")
           << "\n";
    found.code = kToolProblems;
    return found;
  }
  found.history = std::move(lookup.history);
  return found;
}

}  // namespace lp::tools
