#include "tools/import_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>

#include "files/channel.h"
#include "files/file_io.h"
#include "files/file_replace.h"
#include "files/folder_lock.h"
#include "files/folder_names.h"
#include "history/draw_files.h"
#include "history/foreign_history.h"
#include "published/draw_calendar.h"
#include "tools/game_history.h"
#include "tools/import_plan.h"

namespace lp::tools {

using published::DateOrder;
using published::dateOrderText;
using published::dateText;
using published::drawCalendarOf;
using published::kPublishedFileLimit;
using published::overFileLimit;
using published::PublishedFile;
using published::PublishedRow;
using published::readPublished;
using published::weekdayName;

namespace {
// The reasons' keys in the JSON report, in the order of LeftOut.
constexpr std::array<std::string_view, kLeftOutReasons> kLeftOutKeys{
    "extra_draws", "before_form", "after_form", "out_of_range", "repeated_number", "repeated_draw"};

// A name the file gives, safe to show: control bytes written out, no quotes around it.
std::string shownName(std::string_view name) {
  const std::string quoted = quotedText(name);
  return quoted.substr(1, quoted.size() - 2);
}

std::string countText(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The first and last date of the rows read, over every file; 0 and 0 without dates.
std::pair<int, int> dateSpan(const std::vector<NamedFile>& files) {
  int first = 0, last = 0;
  for (const NamedFile& file : files)
    for (const PublishedRow& row : file.content.rows) {
      if (row.date == 0) continue;
      if (first == 0 || row.date < first) first = row.date;
      last = std::max(last, row.date);
    }
  return {first, last};
}

// Rows read and the dates they span.
std::string readLine(const std::vector<NamedFile>& files, const Selection& selection) {
  const auto [first, last] = dateSpan(files);
  std::string text = "read: " + countText(static_cast<std::size_t>(selection.rowsRead), "row", "rows");
  if (first != 0) text += " dated " + dateText(first) + " to " + dateText(last);
  text += ", " + countText(selection.draws.size(), "draw", "draws") + " of the form";
  if (!selection.dates.empty() && selection.dates.front() != 0)
    text += " (" + dateText(selection.dates.front()) + " to " + dateText(selection.dates.back()) + ")";
  return text + "\n";
}

std::string leftOutLine(const Selection& selection, std::size_t skippedBad) {
  std::string text;
  for (std::size_t reason = 0; reason < kLeftOutReasons; ++reason) {
    if (selection.leftOut[reason] == 0) continue;
    text += text.empty() ? "left out: " : ", ";
    text += std::to_string(selection.leftOut[reason]) + " " +
            std::string(leftOutText(static_cast<LeftOut>(reason)));
  }
  for (std::size_t form = 0; form < kFormCount; ++form) {
    if (selection.otherForms[form] == 0) continue;
    text += text.empty() ? "left out: " : ", ";
    text += countText(static_cast<std::size_t>(selection.otherForms[form]), "draw", "draws") + " of the " +
            std::string(allForms()[form].words.shape) + " form";
  }
  if (skippedBad > 0)
    text += (text.empty() ? "left out: " : ", ") + countText(skippedBad, "bad row", "bad rows");
  if (!text.empty()) text += "\n";
  for (const auto& [game, rows] : selection.otherGames)
    text += countText(static_cast<std::size_t>(rows), "row", "rows") + " of " + shownName(game) +
            ", another game, left out\n";
  return text;
}

// How the files' open dates were read, where the order could be either.
std::string dateOrderLines(const std::vector<NamedFile>& files) {
  std::string text;
  for (const NamedFile& file : files) {
    const DateOrder order = file.content.dateOrder;
    if (order != DateOrder::DayFirst && order != DateOrder::MonthFirst) continue;
    text += file.name + ": dates read " + std::string(dateOrderText(order));
    if (!file.content.dateOrderWhy.empty()) text += " (" + file.content.dateOrderWhy + ")";
    text += "\n";
  }
  return text;
}

std::vector<DateNote> offDayNotes(const Selection& selection) {
  std::vector<DateNote> notes;
  for (const OffDayRow& row : selection.offDayRows) notes.push_back({row.file, row.line, row.date});
  return notes;
}

// The old history's bytes under a name of their own, beside it.
// The copy takes the history's mode, owner and group: a private history stays private.
std::string keepOldHistory(const std::string& path, std::string_view bytes, int& err) {
  for (int n = 1; n < 1000; ++n) {
    std::string name = path + ".before-import";
    if (n > 1) name.append(".").append(std::to_string(n));
    err = writeNewFile(name, bytes, path);
    if (err != EEXIST) return name;
  }
  return {};
}

int otherRows(const Selection& selection) {
  int rows = 0;
  for (const auto& named : selection.otherGames) rows += named.second;
  return rows;
}

std::string sheetNames(const PublishedFile& workbook) {
  std::string names;
  for (const PublishedFile& sheet : workbook.sheets)
    names += (names.empty() ? "" : ", ") + quotedText(sheet.sheetName);
  return names;
}

// A workbook: the first sheet whose rows give draws of this game takes the file's place.
// Otherwise a sheet whose dates are off the draw days says why none did.
bool takeSheet(NamedFile& file, Game game, std::string& refusal) {
  for (PublishedFile& sheet : file.content.sheets) {
    if (!sheet.refusal.empty()) continue;
    const Selection trial = selectDraws({{file.name, sheet}}, game, false);
    if (trial.refusal.empty() && !trial.draws.empty()) {
      PublishedFile chosen = std::move(sheet);
      file.content = std::move(chosen);
      return true;
    }
    if (refusal.empty() && trial.offDrawDays) refusal = trial.refusal;
  }
  return false;
}

// Why the history at entry may not be written as a visit's EXIT would refuse it; empty
// when it may (a plain file the user may write, or none at all).
std::string historyRefusal(const std::string& entry) {
  struct stat info {};
  if (::lstat(entry.c_str(), &info) != 0) return {};
  if (::stat(entry.c_str(), &info) != 0) {
    const LinkEnd end = followLinks(entry);
    return entry + " is a link to " + end.path + ", which is not there; nothing changed";
  }
  if (!S_ISREG(info.st_mode))
    return plainWords(kAccessDenied, {SubjectKind::History, entry, {}}) + " Nothing changed.";
  if (replacementRefusal(entry) != 0) return entry + " is write-protected; nothing changed";
  return {};
}

struct Request {
  Game game;
  std::vector<std::string> files;
  bool newestFirst, replace, skipBad, dryRun, json;
  std::span<const ImportSource> given;       // files already read, in place of files
  const GameProfile* undatedForm = nullptr;  // --form: what undated rows are
};

// What the JSON report says beside the rows read.
struct Outcome {
  const Combined& combined;
  const std::string& path;
  const std::string& kept;
};

void writeJsonReport(std::ostream& out, const std::vector<NamedFile>& files, const Selection& selection,
                     const Outcome& outcome, const Request& request) {
  JsonWriter json(out);
  json.beginObject();
  json.field("rows", selection.rowsRead);
  if (const auto [first, last] = dateSpan(files); first != 0) {
    json.field("first_date", dateText(first));
    json.field("last_date", dateText(last));
  }
  json.field("draws_of_the_form", selection.draws.size());
  // What each file was read as, for a script that checks before it imports.
  json.key("files");
  json.beginArray();
  for (const NamedFile& file : files) {
    json.beginObject();
    json.field("file", file.name);
    json.field("shape", file.content.shape);
    if (!file.content.sheetName.empty()) json.field("sheet", file.content.sheetName);
    json.field("date_order", dateOrderText(file.content.dateOrder));
    if (!file.content.dateOrderWhy.empty()) json.field("date_order_why", file.content.dateOrderWhy);
    json.endObject();
  }
  json.endArray();
  if (!selection.lackedDays.empty()) {
    json.key("no_draw_on");
    json.beginArray();
    for (const int date : selection.lackedDays) json.text(dateText(date));
    json.endArray();
  }
  if (!selection.offDayRows.empty()) {
    json.key("off_draw_day_rows");
    json.beginArray();
    for (const OffDayRow& row : selection.offDayRows) {
      json.beginObject();
      json.field("file", row.file);
      json.field("line", row.line);
      json.field("date", dateText(row.date));
      json.endObject();
    }
    json.endArray();
  }
  json.key("left_out");
  json.beginObject();
  for (std::size_t reason = 0; reason < kLeftOutReasons; ++reason)
    json.field(kLeftOutKeys[reason], selection.leftOut[reason]);
  json.field("bad_rows", selection.badRowCount);
  if (leftOutByForm(activeGameSet()) || request.undatedForm != nullptr) {
    json.key("other_forms");
    json.beginObject();
    for (std::size_t form = 0; form < kFormCount; ++form)
      if (selection.otherForms[form] != 0)
        json.field(allForms()[form].words.shape, selection.otherForms[form]);
    json.endObject();
  }
  json.endObject();
  if (!selection.otherGames.empty()) {
    json.key("other_games");
    json.beginObject();
    for (const auto& [game, rows] : selection.otherGames) json.field(game, rows);
    json.endObject();
  }
  json.field("added", outcome.combined.added);
  json.field("rebuilt", outcome.combined.rebuilt);
  if (!outcome.kept.empty()) json.field("old_history_kept_as", outcome.kept);
  json.field("dry_run", request.dryRun);
  json.field("history", outcome.path);
  json.field("history_draws", outcome.combined.draws.size());
  if (!outcome.combined.draws.empty()) {
    json.key("latest");
    json.beginArray();
    const DrawNumbers& latest = outcome.combined.draws.back();
    for (int column = 0; column < profileOf(request.game).recordWidth; ++column)
      json.number(latest[static_cast<std::size_t>(column)]);
    json.endArray();
  }
  json.endObject();
  out << "\n";
}

// badRows: the first of badRowCount rows that could not be read.
void writeJsonRefusal(std::ostream& out, std::string_view reason, std::span<const PlacedBadRow> badRows,
                      std::size_t badRowCount) {
  JsonWriter json(out);
  json.beginObject();
  json.field("refused", true);
  json.field("reason", reason);
  if (!badRows.empty()) {
    json.field("bad_row_count", badRowCount);
    json.key("bad_rows");
    json.beginArray();
    for (const PlacedBadRow& bad : badRows) {
      json.beginObject();
      json.field("file", bad.file);
      json.field("line", bad.row.line);
      json.field("why", bad.row.why);
      json.endObject();
    }
    json.endArray();
  }
  json.endObject();
  out << "\n";
}

class Import {
 public:
  Import(const Request& request, ToolStreams io) : request_(request), io_(io) {}
  int run();

 private:
  // With --json a script still gets an object to read: the reason, and the rows to blame if any.
  int refuse(const std::string& what, std::span<const PlacedBadRow> badRows = {},
             std::size_t badRowCount = 0) {
    io_.err << "lottopick import: " << shownText(what) << "\n";
    if (request_.json) writeJsonRefusal(io_.out, what, badRows, badRowCount);
    return kToolProblems;
  }

  int reported(bool changed, const std::string& path);

  const Request& request_;
  ToolStreams io_;
};

int Import::run() {
  const Game game = request_.game;
  const GameProfile& profile = profileOf(game);
  // Before any file is read: written, such a history would take this form's draws.
  if (const ForeignHistory foreign = foreignHistoryOf(game); foreign.form != nullptr)
    return refuse(foreignHistoryText(foreign, game) + "; nothing changed");
  std::vector<NamedFile> files;
  // Read as the game's calendar tells; a workbook gives the sheet of the game's draws.
  const auto take = [&](const std::string& name, std::string_view bytes) -> std::string {
    files.push_back({name, readPublished(bytes, drawCalendarOf(game))});
    NamedFile& file = files.back();
    if (!file.content.refusal.empty())
      return name + ": " + file.content.refusal + ": not a file of draw results";
    std::string sheetRefusal;
    if (!file.content.sheets.empty() && !takeSheet(file, game, sheetRefusal))
      return !sheetRefusal.empty()
                 ? sheetRefusal
                 : name + ": " + file.content.shape + " whose sheets (" + sheetNames(file.content) +
                       ") hold no " + std::string(gameName(game)) + " draws";
    return {};
  };
  for (const std::string& name : request_.files) {
    if (struct stat info{};
        ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kPublishedFileLimit)
      return refuse(name + ": " + std::to_string(info.st_size) + " bytes, " + overFileLimit() +
                    "; nothing changed");
    const FileContent content = readWholeFile(name, kPublishedFileLimit);
    if (!content.bytes)
      return refuse(name + ": " + (content.tooLarge ? overFileLimit() : content.reason) +
                    "; nothing changed");
    if (const std::string why = take(name, *content.bytes); !why.empty())
      return refuse(why + "; nothing changed");
  }
  for (const ImportSource& source : request_.given)
    if (const std::string why = take(source.name, source.bytes); !why.empty())
      return refuse(why + "; nothing changed");
  const Selection selection = selectDraws(files, game, request_.newestFirst, request_.undatedForm);
  if (!selection.refusal.empty()) return refuse(selection.refusal + "; nothing changed");
  for (const PlacedBadRow& bad : selection.badRows)
    io_.err << problemText(bad.file, bad.row.line, 0, bad.row.why) << "\n";
  if (const std::size_t unlisted = selection.badRowCount - selection.badRows.size(); unlisted > 0)
    io_.err << "lottopick import: " << countText(unlisted, "more row", "more rows")
            << " could not be read, not listed\n";
  if (!selection.badRows.empty() && !request_.skipBad) {
    const PlacedBadRow& first = selection.badRows.front();
    return refuse(countText(selection.badRowCount, "row", "rows") + " could not be read (the first on line " +
                      std::to_string(first.row.line) + " of " + first.file + ", " +
                      files[first.fileIndex].content.shape +
                      "); nothing changed (--skip-bad leaves them out)",
                  selection.badRows, selection.badRowCount);
  }
  if (!request_.json)
    io_.out << readLine(files, selection) << dateOrderLines(files)
            << leftOutLine(selection, selection.badRowCount)
            << drawDayNotes(selection.lackedDays, offDayNotes(selection), files.size() == 1, "");
  if (selection.draws.empty() && !selection.otherGames.empty() && selection.rowsRead == otherRows(selection))
    return refuse("every row names another game (" + shownName(selection.otherGames.front().first) +
                  (selection.otherGames.size() > 1 ? ", ..." : "") + "), none " +
                  std::string(gameName(game)) + "; nothing changed");
  if (selection.draws.empty())
    return refuse("no draw of the " + std::string(gameName(game)) + " form (" +
                  std::string(profile.words.formText) + ") in the files; nothing changed");

  if (namesMatching(profile.loadName).size() > 1)
    return refuse("more than one file in this folder is named " + std::string(profile.loadName) +
                  " in some letter case; nothing changed");
  // Held until the history is replaced, so that a game visit never works on it meanwhile.
  HistoryLocks locks;
  if (!request_.dryRun) {
    const LockAttempt attempt = locks.tryLock(resolveName(historyName(profile, profile.loadName)));
    if (!attempt.taken && attempt.error != 0) {
      const LockFailure failure = lockFailureOf(attempt);
      return refuse(plainWords(failure.code, {failure.kind, attempt.path, {}}) + " Nothing changed.");
    }
    if (!attempt.taken) {
      const std::string whose = attempt.path == kLockFileName
                                    ? std::string("this folder")
                                    : "the folder " + attempt.path.substr(0, attempt.path.rfind('/')) +
                                          ", where " + std::string(profile.loadName) + " leads,";
      return refuse("the histories of " + whose + " are in use by " +
                    (attempt.holderPid > 0 ? "process " + std::to_string(attempt.holderPid)
                                           : std::string("another program")) +
                    "; nothing changed");
    }
    if (attempt.unlocked)
      io_.err << "lottopick import: " << attempt.path
              << ": this file system keeps no locks; going on without one\n";
  }

  // Under the visit's rules: only a plain file the user may write is replaced.
  const std::string entry = resolveName(historyName(profile, profile.loadName));
  if (const std::string refusal = historyRefusal(entry); !refusal.empty()) return refuse(refusal);
  // Taken before the history is read: a change by another program from here on is seen.
  const FileIdentity before = identityAt(entry);
  const HistoryLookup lookup = readGameHistory(game);
  if (lookup.status == HistoryStatus::Unreadable || lookup.status == HistoryStatus::Refused ||
      lookup.status == HistoryStatus::Unlisted)
    return refuse(lookup.history.path + ": " + lookup.reason + "; nothing changed");
  const bool exists = lookup.status == HistoryStatus::Read;
  const std::string path = exists ? lookup.history.path : std::string(profile.loadName);
  const HistoryDraws& old = lookup.history.records;
  if (exists && (old.badToken >= 0 || old.shortValues > 0 || old.tooMany) && !request_.replace)
    return refuse(path + " is not a history the program reads in full ('lottopick check " +
                  std::string(gameName(game)) +
                  "' says why); nothing changed (--replace rebuilds it from the files)");

  const Combined combined = combineDraws(old, selection, game, request_.replace);
  const bool undated = !selection.dates.empty() && selection.dates.front() == 0;
  // Undated files read the wrong way round show the history's draws in the other order.
  const bool mayBeReversed = undated && !request_.newestFirst;
  const std::string orderHint =
      mayBeReversed ? "; if the files list the newest draw first, --newest-first reads them so" : "";
  if (combined.refused) {
    const std::size_t latest = old.draws.size();
    const auto drawWords = [&](std::size_t number) {
      return "its draw " + std::to_string(number) + " (" + drawText(old.draws[number - 1], game) + ")";
    };
    const std::string why = combined.missing == latest
                                ? drawWords(latest) + " is not among the files' draws"
                                : drawWords(combined.missing) + " does not come before its draw " +
                                      std::to_string(combined.missing + 1) +
                                      " in the files, as it does in the history";
    return refuse(path + ": " + why + ", so the new draws cannot be told; nothing changed (" +
                  (mayBeReversed ? "--newest-first reads files that list the newest draw first; " : "") +
                  "--replace rebuilds the history from the files, keeping the old one)");
  }
  const std::vector<DrawNumbers>& draws = combined.draws;
  const std::size_t added = combined.added;
  const bool rebuilt = combined.rebuilt;
  if (draws.size() > static_cast<std::size_t>(kDrawLimit))
    return refuse(path + " would hold " + std::to_string(draws.size()) + " draws, more than the " +
                  std::to_string(kDrawLimit) + " the program can keep; nothing changed");

  std::string kept;
  if (!request_.dryRun && (added > 0 || rebuilt)) {
    if (rebuilt && exists) {
      const FileContent bytes = readWholeFile(path);
      int err = 0;
      if (bytes.bytes) kept = keepOldHistory(path, *bytes.bytes, err);
      if (!bytes.bytes || err != 0 || kept.empty())
        return refuse(path + ": the old history could not be kept: " +
                      (bytes.bytes ? std::string(std::strerror(err)) : bytes.reason) + "; nothing changed");
    }
    const int err = rewriteHistory(path, historyText(draws, game), before);
    if (err == kChangedMeanwhile)
      return refuse(path + " was changed by another program meanwhile; nothing changed (run it again)");
    if (err == EFBIG)
      return refuse(plainWords(kDiskWriteError, {SubjectKind::History, path, {}, err}) + " Nothing changed.");
    if (err != 0) return refuse(path + ": " + std::strerror(err) + "; nothing changed");
  }

  const bool changed = !request_.dryRun && (added > 0 || rebuilt);
  if (request_.json) {
    writeJsonReport(io_.out, files, selection, {combined, path, kept}, request_);
    return reported(changed, path);
  }
  const std::string verb = request_.dryRun ? "would add" : "added";
  if (rebuilt) io_.out << (request_.dryRun ? "would rebuild: " : "rebuilt: ") << path << " from the files";
  else
    io_.out << verb << ": " << (added == 0 ? std::string("nothing new") : countText(added, "draw", "draws"));
  // Nothing after the history's latest draw, yet more draws before it than the history holds.
  if (!rebuilt && added == 0 && combined.before > old.draws.size())
    io_.out << " after the history's latest draw, the files' last (the files give "
            << countText(combined.before, "draw", "draws") << " up to it, the history "
            << countText(old.draws.size(), "draw", "draws") << orderHint << ")";
  if (!kept.empty()) io_.out << ", the old history kept as " << kept;
  if (request_.dryRun) io_.out << " (dry run: nothing written)";
  io_.out << "\n" << path << ": " << countText(draws.size(), "draw", "draws");
  if (!draws.empty()) io_.out << ", the latest " << drawText(draws.back(), game);
  io_.out << "\n";
  return reported(changed, path);
}

// A report that could not be written after the history changed must not read as a refusal.
int Import::reported(bool changed, const std::string& path) {
  if (!io_.out.flush() && changed) {
    io_.err << "lottopick import: " << path << " was changed, but the report could not be written\n";
    return kToolChangedUnreported;
  }
  return kToolSuccess;
}
}  // namespace

std::string drawDayNotes(const std::vector<int>& lackedDays, const std::vector<DateNote>& offDays,
                         bool oneFile, std::string_view prefix) {
  constexpr std::size_t kShown = 10;
  const std::string files = std::string(prefix) + (oneFile ? "the file has" : "the files have");
  std::string text;
  for (std::size_t i = 0; i < lackedDays.size() && i < kShown; ++i)
    text += files + " no draw on " + dateText(lackedDays[i]) + ", a " +
            std::string(weekdayName(lackedDays[i])) + " of the form's draw days\n";
  if (lackedDays.size() > kShown)
    text += files + " no draw on " + std::to_string(lackedDays.size() - kShown) +
            " more of the form's draw days (--json lists them all)\n";
  for (std::size_t i = 0; i < offDays.size() && i < kShown; ++i)
    text += std::string(prefix) +
            problemText(offDays[i].file, offDays[i].line, 0,
                        "dated " + dateText(offDays[i].date) + ", a " +
                            std::string(weekdayName(offDays[i].date)) + ", not a draw day of the form") +
            "\n";
  if (offDays.size() > kShown)
    text += std::string(prefix) + countText(offDays.size() - kShown, "more row", "more rows") +
            " dated on days that are not draw days of the form (--json lists them all)\n";
  return text;
}

int runImport(const CommandCall& call, ToolStreams io) {
  Request request{call.game(),
                  call.rest,
                  call.has("--newest-first"),
                  call.has("--replace"),
                  call.has("--skip-bad"),
                  call.has("--dry-run"),
                  call.has("--json"),
                  {}};
  if (const std::optional<std::string> key = call.value("--form")) {
    const GameProfile& inPlay = profileOf(request.game);
    request.undatedForm = formOfKey(request.game, *key);
    if (request.undatedForm == nullptr || !sameShape(*request.undatedForm, inPlay)) {
      std::string keys;
      for (const GameProfile& form : allForms())
        if (form.game == request.game && sameShape(form, inPlay))
          keys += (keys.empty() ? "" : ", ") + formKey(form);
      return usageError(io, call.command,
                        "--form '" + *key + "' is no form of " + std::string(gameName(request.game)) +
                            " drawn as its history's (" + keys + ")");
    }
  }
  return Import(request, io).run();
}

int importSources(Game game, bool dryRun, std::span<const ImportSource> sources, ToolStreams io) {
  const Request request{game, {}, false, false, false, dryRun, true, sources};
  return Import(request, io).run();
}

}  // namespace lp::tools
