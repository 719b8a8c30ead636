#include "tools/check_tool.h"

#include <algorithm>
#include <array>

#include "console/escaped_text.h"
#include "console/number_text.h"
#include "files/channel.h"
#include "files/folder_names.h"
#include "history/draw_files.h"
#include "tools/game_words.h"
#include "tools/json_writer.h"

namespace lp::tools {

namespace {
bool hasUnreadableByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 127; });
}

std::string byteText(unsigned char byte) { return "0x" + console::hexDigits(byte); }

class ProblemList {
 public:
  void add(int line, int column, std::string what) { problems_.push_back({line, column, std::move(what)}); }
  void add(const HistoryToken& token, std::string what) { add(token.line, token.column, std::move(what)); }
  std::vector<HistoryProblem> sorted() && {
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const HistoryProblem& a, const HistoryProblem& b) {
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return std::move(problems_);
  }

 private:
  std::vector<HistoryProblem> problems_;
};

void checkBytes(const HistoryText& text, ProblemList& problems) {
  bool firstBad = true;
  for (const HistoryToken& token : text.tokens) {
    if (!token.bad) continue;
    std::string what = quotedText(token.text) + " is not a number";
    if (hasUnreadableByte(token.text)) what += " (it holds bytes the program cannot read)";
    if (firstBad) what += ": the program stops here with code 106";
    firstBad = false;
    problems.add(token, std::move(what));
  }
  for (const StrayByte& stray : text.stray.first)
    problems.add(stray.line, stray.column,
                 "byte " + byteText(stray.byte) + " that no history holds (read as a blank)");
  if (const long long more = text.stray.count - static_cast<long long>(text.stray.first.size()); more > 0) {
    const StrayByte& last = text.stray.first.back();
    problems.add(last.line, last.column,
                 std::to_string(more) + " more bytes that no history holds follow (read as blanks)");
  }
  if (text.endByteLine > 0)
    problems.add(text.endByteLine, text.endByteColumn,
                 "a character 26 ends the data here: the text after it is never read");
}

// Values against the game's ranges, by their place in the record as the loader cuts it.
void checkRanges(std::span<const HistoryToken> tokens, Game game, ProblemList& problems) {
  const GameProfile& profile = profileOf(game);
  const auto width = static_cast<std::size_t>(profile.recordWidth);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const HistoryToken& token = tokens[i];
    if (token.bad) continue;
    // The program keeps the low 16 bits of what is written: 65541 is read as 5.
    const bool wrapped = console::tokenNumber(token.text) != token.value;
    const std::string modulo = wrapped ? " (the program keeps the number modulo 65536)" : "";
    // The extra ball has a top of its own: a Powerball of today's form runs to 26 only.
    const bool extra = profile.extraColumn != 0 && static_cast<int>(i % width) + 1 >= profile.extraColumn;
    const int top = extra ? profile.extraMax : profile.mainMax;
    if (token.value >= 1 && token.value <= top) {
      if (wrapped)
        problems.add(token, quotedText(token.text) + " is read as " + std::to_string(token.value) + modulo);
      continue;
    }
    std::string what = std::to_string(token.value) + " is outside 1 to " + std::to_string(top);
    if (extra) what += " (the " + std::string(extraBallName(game)) + ")";
    if (std::to_string(token.value) != token.text) what += ", as the program reads " + quotedText(token.text);
    problems.add(token, what + modulo);
  }
}

// "six" for the classic forms' count, as their reports always said; the figure otherwise.
std::string numberWord(std::size_t count) {
  constexpr std::array<std::string_view, 9> kWords{"no",   "one", "two",   "three", "four",
                                                   "five", "six", "seven", "eight"};
  return count < kWords.size() ? std::string(kWords[count]) : std::to_string(count);
}

struct LineSpan {
  std::size_t first;  // index of its first token
  std::size_t count;
};

std::vector<LineSpan> linesOf(std::span<const HistoryToken> tokens) {
  std::vector<LineSpan> lines;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (lines.empty() || tokens[i].line != tokens[lines.back().first].line) lines.push_back({i, 0});
    ++lines.back().count;
  }
  return lines;
}

void checkLineCounts(std::span<const HistoryToken> tokens, std::size_t width, ProblemList& problems) {
  for (const LineSpan& line : linesOf(tokens)) {
    if (line.count == width) continue;
    const std::size_t before = line.first % width;
    const std::size_t after = (line.first + line.count) % width;
    std::string what =
        "this line holds " + countText(line.count, "number", "numbers") + ", a draw " + std::to_string(width);
    if (after != 0) what += ": records are cut by count, not by line, so every later draw is shifted";
    else if (before != 0) what += ": records are cut by count, so from here the draws are in place again";
    else
      what += ": records are cut by count, so it is read as " + std::to_string(line.count / width) + " draws";
    problems.add(tokens[line.first], std::move(what));
  }
}

// Repeats within a draw and the same draw twice, on the records that stand on a line of their own.
void checkDraws(std::span<const HistoryToken> tokens, Game game, ProblemList& problems) {
  const GameProfile& profile = profileOf(game);
  const auto width = static_cast<std::size_t>(profile.recordWidth);
  const auto mainCount = static_cast<std::size_t>(profile.mainCount);
  const HistoryToken* previousStart = nullptr;
  for (std::size_t start = 0; start + width <= tokens.size(); start += width) {
    const HistoryToken& first = tokens[start];
    const HistoryToken& last = tokens[start + width - 1];
    const bool wholeLine = first.line == last.line && (start == 0 || tokens[start - 1].line != first.line) &&
                           (start + width == tokens.size() || tokens[start + width].line != first.line);
    const bool readable = std::none_of(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                       tokens.begin() + static_cast<std::ptrdiff_t>(start + width),
                                       [](const HistoryToken& t) { return t.bad; });
    if (!wholeLine || !readable) {
      previousStart = nullptr;
      continue;
    }
    for (std::size_t i = 1; i < mainCount; ++i) {
      const HistoryToken& token = tokens[start + i];
      for (std::size_t j = 0; j < i; ++j) {
        if (tokens[start + j].value != token.value) continue;
        problems.add(token, std::to_string(token.value) + " is drawn twice in this draw");
        break;
      }
    }
    if (profile.extraDistinct) {
      const HistoryToken& bonus = tokens[start + static_cast<std::size_t>(profile.extraColumn) - 1];
      for (std::size_t j = 0; j < mainCount; ++j) {
        if (tokens[start + j].value != bonus.value) continue;
        problems.add(bonus, "the bonus " + std::to_string(bonus.value) + " is one of the " +
                                numberWord(mainCount) + " numbers");
        break;
      }
    } else if (profile.extraColumn != 0) {
      // Balls of an own drum differ from each other, not from the main numbers.
      for (std::size_t i = mainCount + 1; i < width; ++i) {
        const HistoryToken& ball = tokens[start + i];
        for (std::size_t j = mainCount; j < i; ++j) {
          if (tokens[start + j].value != ball.value) continue;
          problems.add(ball, "the " + std::string(extraBallName(game)) + " " + std::to_string(ball.value) +
                                 " is drawn twice in this draw");
          break;
        }
      }
    }
    if (previousStart != nullptr) {
      bool same = true;
      for (std::size_t i = 0; i < width; ++i)
        same = same && (previousStart + i)->value == tokens[start + i].value;
      if (same)
        problems.add(first,
                     "the same draw as line " + std::to_string(previousStart->line) + " (typed twice?)");
    }
    previousStart = &first;
  }
}

void checkEnd(const HistoryText& text, std::span<const HistoryToken> tokens, const GameProfile& profile,
              ProblemList& problems) {
  const auto width = static_cast<std::size_t>(profile.recordWidth);
  const std::size_t count = tokens.size();
  if (text.pastLimit) {
    // The token past the limit is the program's last: a number there is refused, a bad one stops it.
    const HistoryToken& past = text.tokens.back();
    if (!past.bad && std::none_of(tokens.begin(), tokens.end(), [](const HistoryToken& t) { return t.bad; }))
      problems.add(past, "more than " + std::to_string(kDrawLimit) +
                             " draws: the program refuses this history and reads no further");
    return;
  }
  if (count == 0) return;
  if (const std::size_t leftOver = count % width; leftOver != 0) {
    problems.add(tokens[count - leftOver], "the last record holds " +
                                               countText(leftOver, "number", "numbers") + " of " +
                                               std::to_string(width) + ": it is not a draw");
  } else if (text.endsRightAfterLastToken) {
    const HistoryToken& last = tokens.back();
    problems.add(last.line, last.column + static_cast<int>(last.length),
                 "no line break after the last draw: the program takes the draw before it as the latest");
  }
}
}  // namespace

namespace {
// A mark is no problem: the program skips it. It is said, since other readers may not.
constexpr std::string_view kMarkNote = "note: a UTF-8 byte-order mark begins the file; the program skips it";

void writeReport(std::ostream& out, const std::string& path, std::size_t draws, bool mark,
                 const std::vector<HistoryProblem>& problems) {
  if (mark) out << problemText(path, 1, 1, kMarkNote) << "\n";
  for (const HistoryProblem& problem : problems)
    out << problemText(path, problem.line, problem.column, problem.what) << "\n";
  out << path << ": " << draws << (draws == 1 ? " draw, " : " draws, ") << problems.size()
      << (problems.size() == 1 ? " problem\n" : " problems\n");
}

void writeJsonReport(JsonWriter& json, const std::string& path, std::size_t draws, bool mark,
                     const std::vector<HistoryProblem>& problems) {
  json.beginObject();
  json.field("file", path);
  json.field("draws", draws);
  json.field("byte_order_mark", mark);
  json.key("problems");
  json.beginArray();
  for (const HistoryProblem& problem : problems) {
    json.beginObject();
    json.field("line", problem.line);
    json.field("column", problem.column);
    json.field("what", problem.what);
    json.endObject();
  }
  json.endArray();
  json.endObject();
}
}  // namespace

std::vector<HistoryProblem> historyProblems(const HistoryText& text, Game game) {
  const GameProfile& profile = profileOf(game);
  ProblemList problems;
  // Past the limit the program reads one token more, and only to refuse it.
  const std::span<const HistoryToken> loaded(text.tokens.data(),
                                             text.tokens.size() - (text.pastLimit ? 1 : 0));
  checkBytes(text, problems);
  checkRanges(loaded, game, problems);
  checkLineCounts(loaded, static_cast<std::size_t>(profile.recordWidth), problems);
  checkDraws(loaded, game, problems);
  checkEnd(text, loaded, profile, problems);
  return std::move(problems).sorted();
}

int runCheck(const CommandCall& call, ToolStreams io) {
  const bool named = !call.games.empty();
  std::vector<Game> games = call.games;
  if (!named) games.assign(setGames().begin(), setGames().end());

  int code = kToolSuccess;
  int found = 0;     // histories there, read or not
  int unlisted = 0;  // not there as spelled, in a folder that may not be listed
  const bool json = call.has("--json");
  JsonWriter writer(io.out);
  if (json) writer.beginArray();
  for (Game game : games) {
    const HistoryLookup lookup = readGameHistory(game, HistoryDetail::Tokens);
    if (lookup.status == HistoryStatus::Unlisted) {
      // It may be there in another letter case: said so, but no fault of a history read.
      io.err << "lottopick check: " << lookup.history.path << ": " << lookup.reason << "\n";
      ++unlisted;
      if (named) code = kToolUnreadable;
      continue;
    }
    if (lookup.status == HistoryStatus::Missing) {
      if (!named) continue;
      io.err << "lottopick check: " << profileOf(game).loadName << ": no such history in this folder\n";
      code = kToolUnreadable;
      continue;
    }
    ++found;
    if (lookup.status == HistoryStatus::Refused) {
      io.err << "lottopick check: " << refusedText(lookup) << "\n";
      if (code == kToolSuccess) code = kToolProblems;
      continue;
    }
    if (lookup.status == HistoryStatus::Unreadable) {
      io.err << "lottopick check: " << lookup.history.path << ": " << lookup.reason << "\n";
      code = kToolUnreadable;
      continue;
    }
    const GameHistory& history = lookup.history;
    std::vector<HistoryProblem> problems = historyProblems(history.text, game);
    if (const std::vector<std::string> twins = namesMatching(profileOf(game).loadName); twins.size() > 1) {
      std::string names;
      for (const std::string& name : twins) names += (names.empty() ? "" : ", ") + name;
      problems.insert(problems.begin(), {0, 0,
                                         "more than one file has this name in some letter case (" + names +
                                             "): a game visit refuses them all"});
    }
    const std::size_t draws = history.records.draws.size();
    const bool mark = history.text.byteOrderMark;
    if (json) writeJsonReport(writer, history.path, draws, mark, problems);
    else writeReport(io.out, history.path, draws, mark, problems);
    if (!problems.empty() && code == kToolSuccess) code = kToolProblems;
  }
  if (json) {
    writer.endArray();
    io.out << "\n";
  }
  if (!named && found == 0 && unlisted > 0) return kToolUnreadable;
  if (!named && found == 0) {
    io.err << "lottopick check: no history in this folder (";
    for (const Game game : setGames())
      io.err << profileOf(game).loadName << (game == setGames().back() ? ")\n" : ", ");
    return kToolUnreadable;
  }
  return code;
}

// The row of `lottopick check`.
namespace {
constexpr std::array<OptionRow, 1> kCheckOptions{{
    {.name = "--json", .help = "the same as a JSON array: per file its name, draws and problems"},
}};
}  // namespace

constexpr Subcommand kCheckCommand{
    .name = "check",
    .summary = "report every problem of the histories, with its line and column",
    .words = {.usage = "[GAME]...", .manyGames = true},
    .options = kCheckOptions,
    .about =
        "Read the histories of the games named (all those present by default) as the\n"
        "program reads them and report every problem, one line each, as\n"
        "FILE:LINE:COLUMN: what, then one summary line per file. Nothing is written.\n"
        "A GAME is a game's word, as listed below.\n",
    .closing =
        "Exit status: 0 when every file is clean, 1 when a problem was found, 2 when a\n"
        "file could not be read, 64 for a bad command line.\n",
    .work = runCheck};

}  // namespace lp::tools
