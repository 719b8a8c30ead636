#include "history/draw_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/failure.h"
#include "files/file_io.h"
#include "files/folder_names.h"
#include "history/history_reader.h"

namespace lp {

TextChannel dataFile = channelAbout(SubjectKind::History);
TextChannel workFile = channelAbout(SubjectKind::WorkFile);
int workValueCount = 0;
VisitFiles visitFiles;

namespace {
std::string valueText(std::int16_t value, std::string_view after) {
  std::string text(value < 10 ? "   " : "  ");
  text.append(std::to_string(value)).append(after);
  return text;
}

void writeValue(std::string_view text) {
  writeText(workFile, text);
  ++workValueCount;
}

// A refused history leaves nothing behind: the copy begun is removed.
void dropWorkFile() {
  closeChannel(dataFile);
  closeChannel(workFile);
  eraseFile(workFile);
}
}  // namespace

std::string fieldText(std::int16_t value, bool lastColumn) {
  return valueText(value, lastColumn ? (value >= 10 ? " \r\n" : "  \r\n") : "  ");
}

void writeFieldText(std::int16_t value, bool lastColumn) { writeValue(fieldText(value, lastColumn)); }

void writeEntryText(std::int16_t value) { writeValue(valueText(value, "  ")); }

void endDrawLine(CodePlace where) {
  writeLine(workFile, {}, where);
  visitFiles.wholeLength = writtenLength(workFile);
}

bool workFileHasRoomForDraw(Game game) {
  const int width = profileOf(game).recordWidth;
  const int recordsAfter = (workValueCount + width + width - 1) / width;
  return recordsAfter <= kDrawLimit;
}

void showDrawLimit(Game game, std::string_view holds, std::string_view outcome) {
  writeLine(std::string(profileOf(game).loadName) + " " + std::string(holds) + " " +
            std::to_string(kDrawLimit) + " draws, the most this program can keep.");
  writeLine(outcome);
  writeLine();
  writeLine("          Press Any Key For Menu");
  waitForAnyKey();
}

std::vector<std::string_view> historySpellings(const GameProfile& profile, std::string_view first) {
  std::vector<std::string_view> names{first};
  for (const std::string_view name : {profile.loadName, profile.replaceName, profile.printName})
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  return names;
}

std::string historyName(const GameProfile& profile, std::string_view preferred) {
  if (folderListable()) return std::string(preferred);
  return firstSpelledHere(historySpellings(profile, preferred)).value_or(std::string(preferred));
}

bool loadDraws(Game game) {
  const GameProfile& profile = profileOf(game);
  drawCount = 0;
  workValueCount = 0;
  // The history is opened first: when it is missing, the work file is not touched.
  openForReading(dataFile, historyName(profile, profile.loadName));
  visitFiles = VisitFiles{identityOf(dataFile.fd), {}, 0, 0};
  openForWriting(workFile, kWorkFileName);
  visitFiles.work = identityOf(workFile.fd);
  HistoryInput input(dataFile);
  RecordCutter records(input.reader(), game);
  for (HistoryValue read; input.nextValue(records, read);) {
    drawCount = static_cast<std::int16_t>(read.record);
    drawTable[drawCount][read.column] = read.token.value;
    // A 0 given by the end of the data only completes the record and leaves no text.
    if (!read.met) continue;
    if (drawCount > kDrawLimit) {
      dropWorkFile();
      return false;
    }
    writeFieldText(read.token.value, read.column == profile.recordWidth);
  }
  visitFiles.loadedLength = writtenLength(workFile);
  visitFiles.wholeLength = visitFiles.loadedLength;
  visitFiles.loadedDraws = drawCount;
  return true;
}

namespace {
std::int16_t replaceFailureCode(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return kDiskWriteError;
    default: return openFailureCode(err);
  }
}

void failWith(std::int16_t code, SubjectKind kind, std::string_view name,
              CodePlace where = CodePlace::current()) {
  recordFailure(code, kind, name);
  checkIo(where);
}

// Whether the work file still holds exactly the bytes this program wrote into it.
bool holdsWhatWasWritten(const std::string& work, const ContentDigest& written) {
  const int fd = ::open(work.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const std::optional<ContentDigest> now = digestOf(fd);
  ::close(fd);
  return now && *now == written;
}

// The name a visit's copy is kept under when it could not take the history's place: the
// game's file name ending in .new (Lottery.new), numbered when that is taken (Lottery.new.2),
// so that the next visit, which makes the work file again, never overwrites it.
std::string keepAside(const std::string& work, std::string_view gameFile) {
  const std::string stem(gameFile.substr(0, gameFile.rfind('.')));
  for (int n = 1; n < 100; ++n) {
    std::string kept = stem + ".new";
    if (n > 1) kept.append(".").append(std::to_string(n));
    if (::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) return kept;
    if (errno == EEXIST) continue;
    // A file system that cannot rename without replacing: a link never replaces.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(work.c_str(), kept.c_str()) == 0) {
      ::unlink(work.c_str());
      return kept;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

// A step of putting the copy in the history's place; when it fails, the copy is kept aside
// and named in the stop.
void check(int err, const std::string& history, const std::string& work, std::string_view gameFile,
           CodePlace where = CodePlace::current()) {
  if (err == 0) return;
  const std::int16_t code = replaceFailureCode(err);
  const std::string kept = code == kAccessDenied || code == kDiskWriteError ? keepAside(work, gameFile) : "";
  recordFailure(code, kept.empty() ? SubjectKind::HistoryAtExit : SubjectKind::DrawsKeptAside, history, kept,
                err);
  checkIo(where);
}
}  // namespace

ExitReport replaceDataFile(Game game) {
  const GameProfile& profile = profileOf(game);
  closeChannel(dataFile);
  // The copy is on the disk before it takes the history's place, so a crash at any
  // moment leaves either the whole old or the whole new history.
  syncChannel(workFile);
  const ContentDigest written = workFile.written;
  closeChannel(workFile);
  const std::string work = workFile.path;
  // Only the file this program wrote may become the history: another program may have
  // put its own work file at that name meanwhile, or emptied or written over this one.
  const FileIdentity workNow = entryIdentityAt(work);
  if (!sameFile(workNow, visitFiles.work))
    failWith(workNow.exists ? kAccessDenied : kFileNotFound, SubjectKind::WorkFileAtExit, work);
  if (!holdsWhatWasWritten(work, written)) failWith(kAccessDenied, SubjectKind::WorkFileAtExit, work);

  // Found again by name: a history renamed meanwhile in letter case only is still the one.
  const std::string history = resolveName(historyName(profile, profile.loadName));
  ExitReport report{ExitOutcome::Replaced, drawCount - visitFiles.loadedDraws, history};
  const FileIdentity historyNow = identityAt(history);
  check(replacementRefusal(history), history, work, profile.loadName);
  if (!historyNow.exists) {
    report.outcome = ExitOutcome::WrittenAgain;
  } else if (!sameContent(historyNow, visitFiles.history)) {
    // Another program's change is kept; what this visit adds goes after it.
    report.outcome = report.enteredDraws > 0 ? ExitOutcome::AddedToTheirs : ExitOutcome::TheirsKept;
    if (report.enteredDraws > 0) {
      const FilePiece pieces[] = {{history, 0}, {work, visitFiles.loadedLength}};
      check(replaceWithPieces(pieces, history), history, work, profile.loadName);
    }
    eraseFile(workFile);
    return report;
  }
  check(replaceKeepingAttributes(work, history), history, work, profile.loadName);
  workFile.path = history;
  // A link keeps its place and only its end is replaced; a plain name takes the game's spelling.
  if (workFile.path != profile.replaceName) renameFile(workFile, profile.replaceName);
  report.historyName = workFile.path;
  return report;
}

std::string keepDrawsAside(Game game) {
  syncChannel(workFile);
  // A draw cut short by the stop is no draw: the copy keeps whole draws only.
  const bool whole = ::ftruncate(workFile.fd, visitFiles.wholeLength) == 0 && ::fsync(workFile.fd) == 0;
  closeChannel(workFile);
  const std::string work = workFile.path;
  if (!whole || !sameFile(entryIdentityAt(work), visitFiles.work)) return {};
  return keepAside(work, profileOf(game).loadName);
}

int rewriteHistory(const std::string& path, std::string_view text, const FileIdentity& expected) {
  return replaceWithText(text, path, expected);
}

}  // namespace lp
