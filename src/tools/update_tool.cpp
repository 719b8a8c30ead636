#include "tools/update_tool.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "console/number_text.h"
#include "history/foreign_history.h"
#include "published/draw_calendar.h"
#include "published/published_draws.h"
#include "published/zip_archive.h"
#include "tools/fetch.h"
#include "tools/import_plan.h"
#include "tools/import_tool.h"

namespace lp::tools {

using published::ArchiveMember;
using published::ArchiveRead;
using published::DateOrder;
using published::dateOrderText;
using published::dateText;
using published::drawCalendarOf;
using published::kPublishedFileLimit;
using published::looksLikeZip;
using published::parseDate;
using published::PublishedFile;
using published::PublishedRow;
using published::readPublished;
using published::readZip;

namespace {

struct GameUpdate {
  Game game;
  std::string source;
  std::int64_t bytes = 0;
  bool ok = false;
  long long added = 0;
  long long draws = 0;
  std::string history;
  std::vector<int> latest;
  std::string reason;  // when not ok
  // What the import said of the file's dates: the order, the draw days it gives no draw on,
  // the rows dated on other days.
  std::string dateOrder;
  std::vector<int> lackedDays;
  std::vector<DateNote> offDays;
};

// The import's words on the file's dates, for the update's own report.
void takeDateNotes(const nlohmann::json& report, GameUpdate& update) {
  if (report.contains("files") && report["files"].is_array())
    for (const nlohmann::json& file : report["files"]) {
      const std::string order = file.value("date_order", std::string());
      if (order == dateOrderText(DateOrder::DayFirst) || order == dateOrderText(DateOrder::MonthFirst))
        update.dateOrder = order + " (" + file.value("date_order_why", std::string()) + ")";
    }
  if (report.contains("no_draw_on"))
    for (const nlohmann::json& date : report["no_draw_on"])
      update.lackedDays.push_back(parseDate(date.get<std::string>()));
  if (report.contains("off_draw_day_rows"))
    for (const nlohmann::json& row : report["off_draw_day_rows"])
      update.offDays.push_back(
          {update.source, row.value("line", 0), parseDate(row.value("date", std::string()))});
}

bool looksLikeWebPage(const Fetched& fetched) {
  if (fetched.contentType.find("text/html") != std::string::npos) return true;
  std::string_view start(fetched.bytes);
  while (!start.empty() &&
         (start.front() == ' ' || start.front() == '\n' || start.front() == '\r' || start.front() == '\t'))
    start.remove_prefix(1);
  start = start.substr(0, 15);
  std::string lower(start);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.starts_with("<!doctype html") || lower.starts_with("<html");
}

// The results file in what was fetched: the body itself, or the one CSV or text file of a ZIP
// archive.
bool unpack(const Fetched& fetched, ImportSource& source, std::string& reason) {
  if (looksLikeWebPage(fetched)) {
    reason = "the server sent a web page, not a results file (has the lottery moved its file?)";
    return false;
  }
  if (!looksLikeZip(fetched.bytes)) {
    source.bytes = fetched.bytes;
    return true;
  }
  ArchiveRead archive = readZip(fetched.bytes, kPublishedFileLimit);
  if (!archive.ok) {
    reason = archive.error;
    return false;
  }
  const auto isTable = [](const std::string& name) {
    const std::string_view n(name);
    const auto ends = [&](std::string_view tail) {
      return n.size() >= tail.size() &&
             std::equal(tail.begin(), tail.end(), n.end() - tail.size(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
             });
    };
    return ends(".csv") || ends(".txt");
  };
  const ArchiveMember* found = nullptr;
  int tables = 0;
  for (const ArchiveMember& member : archive.members)
    if (isTable(member.name)) {
      ++tables;
      if (found == nullptr) found = &member;
    }
  if (tables != 1) {
    reason = tables == 0 ? "the ZIP archive holds no CSV or text file"
                         : "the ZIP archive holds " + std::to_string(tables) + " CSV or text files, not one";
    return false;
  }
  source.name.append(" (").append(found->name).append(")");
  source.bytes = found->bytes;
  return true;
}

// Why a file of draws that are all later than the form says nothing to the history.
std::string tooRecentReason(const ImportSource& source, Game game) {
  const PublishedFile published = readPublished(source.bytes, drawCalendarOf(game));
  int first = 0;
  for (const PublishedRow& row : published.rows)
    if (row.date != 0 && (first == 0 || row.date < first)) first = row.date;
  const GameProfile& form = profileOf(game);
  const int lastDate = lastDrawDate(form);
  if (first == 0 || lastDate == 0 || first <= lastDate) return {};
  return "its draws begin on " + dateText(first) + ", after the history's form (" +
         std::string(form.words.formText) + ") ended on " + dateText(lastDate) +
         ", so it cannot update this history";
}

// An import's refusal as update says it: without the import's "nothing changed", which
// update's line ends with once, and without advice of an option of import's that update does
// not take ("(--skip-bad leaves them out)"); other advice is kept.
std::string withoutImportsEnd(std::string reason) {
  static constexpr std::string_view kFormAdvice = "say which form they are with --form";
  for (const std::string_view end : {"; nothing changed", " Nothing changed."}) {
    const std::size_t at = reason.find(end);
    if (at == std::string::npos) continue;
    const std::string advice = reason.substr(at + end.size());
    reason.resize(at);
    if (reason.ends_with('.')) reason.pop_back();
    if (!advice.starts_with(" (--")) reason += advice;
    break;
  }
  // --form is import's: update's sources are dated, so only a file named with --from needs it.
  if (const std::size_t at = reason.find(kFormAdvice); at != std::string::npos)
    reason.replace(at, kFormAdvice.size(),
                   "import the file with lottopick import and say which form they are with --form");
  return reason;
}

void updateGame(GameUpdate& update, const FetchLimits& limits, bool dryRun, bool progress, ToolStreams io) {
  if (update.source.empty()) {
    update.reason = "no results file of this form is known; name one with --from";
    return;
  }
  // Before the download: written, such a history would take this form's draws.
  if (const ForeignHistory foreign = foreignHistoryOf(update.game); foreign.form != nullptr) {
    update.reason = foreignHistoryText(foreign, update.game);
    return;
  }
  FetchProgress shown;
  if (progress)
    shown = [&](std::int64_t received, std::int64_t total) {
      io.err << "\r\x1b[Kfetching " << gameName(update.game) << ": " << received << " bytes";
      if (total > 0) io.err << " of " << total;
      io.err.flush();
    };
  const Fetched fetched = fetchSource(update.source, limits, shown);
  if (progress) io.err << "\r\x1b[K" << std::flush;
  update.bytes = static_cast<std::int64_t>(fetched.bytes.size());
  if (!fetched.ok) {
    update.reason = fetched.error;
    return;
  }
  ImportSource source{update.source, {}};
  if (!unpack(fetched, source, update.reason)) return;

  std::ostringstream out, err;
  const int status = importSources(update.game, dryRun, std::span(&source, 1), ToolStreams{out, err});
  const nlohmann::json report = nlohmann::json::parse(out.str(), nullptr, false);
  if (status != kToolSuccess || report.is_discarded() || !report.is_object()) {
    update.reason = tooRecentReason(source, update.game);
    if (update.reason.empty() && report.is_object() && report.contains("reason"))
      update.reason = report["reason"].get<std::string>();
    if (update.reason.empty()) update.reason = "the import failed";
    // The import names the file; the message names the source once, in front.
    if (update.reason.starts_with(source.name + ": ")) update.reason.erase(0, source.name.size() + 2);
    update.reason = withoutImportsEnd(update.reason);
    return;
  }
  update.ok = true;
  update.added = report.value("added", 0LL);
  update.draws = report.value("history_draws", 0LL);
  update.history = report.value("history", std::string());
  if (report.contains("latest")) update.latest = report["latest"].get<std::vector<int>>();
  takeDateNotes(report, update);
}

std::string latestText(const std::vector<int>& latest) {
  std::string text;
  for (int number : latest) {
    if (!text.empty()) text += ' ';
    text += std::to_string(number);
  }
  return text;
}

void writeText(const GameUpdate& update, bool dryRun, ToolStreams io) {
  const std::string name(gameName(update.game));
  if (!update.ok) {
    io.err << "lottopick update: " << name << ": " << shownText(update.source) << ": "
           << shownText(update.reason) << "; nothing changed\n";
    return;
  }
  io.out << name << ": ";
  if (update.added == 0) io.out << "already up to date";
  else
    io.out << (dryRun ? "would add " : "added ") << update.added << (update.added == 1 ? " draw" : " draws");
  io.out << "; " << update.history << (dryRun ? " would hold " : " holds ") << update.draws
         << (update.draws == 1 ? " draw" : " draws");
  if (!update.latest.empty()) io.out << ", the latest " << latestText(update.latest);
  io.out << "\n";
  if (!update.dateOrder.empty()) io.out << name << ": dates read " << update.dateOrder << "\n";
  io.out << drawDayNotes(update.lackedDays, update.offDays, true, name + ": ");
}

void writeJson(const std::vector<GameUpdate>& updates, bool dryRun, ToolStreams io) {
  JsonWriter json(io.out);
  json.beginArray();
  for (const GameUpdate& update : updates) {
    json.beginObject();
    json.field("game", gameName(update.game));
    json.field("source", update.source);
    json.field("bytes", update.bytes);
    json.field("updated", update.ok);
    json.field("dry_run", dryRun);
    if (update.ok) {
      json.field("added", update.added);
      json.field("history_draws", update.draws);
      json.key("latest");
      if (update.latest.empty()) {
        json.null();
      } else {
        json.beginArray();
        for (const int number : update.latest) json.number(number);
        json.endArray();
      }
      if (!update.lackedDays.empty()) {
        json.key("no_draw_on");
        json.beginArray();
        for (const int date : update.lackedDays) json.text(dateText(date));
        json.endArray();
      }
      if (!update.offDays.empty()) {
        json.key("off_draw_day_rows");
        json.beginArray();
        for (const DateNote& row : update.offDays) {
          json.beginObject();
          json.field("line", row.line);
          json.field("date", dateText(row.date));
          json.endObject();
        }
        json.endArray();
      }
    } else {
      json.field("reason", update.reason);
    }
    json.endObject();
  }
  json.endArray();
  io.out << "\n";
}

bool parseSeconds(const std::string& text, long& seconds) {
  constexpr std::uint64_t kDay = 86400;
  const auto value = console::parseDecimal(text, kDay);
  if (!value || *value < 1 || *value > kDay) return false;
  seconds = static_cast<long>(*value);
  return true;
}
}  // namespace

int runUpdate(const CommandCall& call, ToolStreams io) {
  std::vector<Game> games = call.games;
  const std::optional<std::string> from = call.value("--from");
  if (from && games.size() != 1) return usageError(io, call.command, "--from takes one GAME");
  if (games.empty()) games.assign(kAllGames.begin(), kAllGames.end());
  FetchLimits limits;
  if (const std::optional<std::string> timeout = call.value("--timeout");
      timeout && !parseSeconds(*timeout, limits.timeoutSeconds))
    return usageError(io, call.command, "--timeout takes a whole number of seconds from 1 to 86400");

  const bool json = call.has("--json");
  const bool dryRun = call.has("--dry-run");
  const bool progress = ::isatty(STDERR_FILENO) == 1;
  std::vector<GameUpdate> updates;
  for (const Game game : games) {
    GameUpdate update;
    update.game = game;
    update.source = from ? *from : std::string(profileOf(game).resultsSource);
    updateGame(update, limits, dryRun, progress, io);
    if (!json) writeText(update, dryRun, io);
    updates.push_back(std::move(update));
  }
  if (json) writeJson(updates, dryRun, io);
  const bool allOk = std::all_of(updates.begin(), updates.end(), [](const GameUpdate& u) { return u.ok; });
  return allOk ? kToolSuccess : kToolProblems;
}

}  // namespace lp::tools
