// Any bytes as a published result file, imported into an empty history and into one that
// holds the file's first draw: the import reports or refuses cleanly, a refusal leaves the
// history as it was, and the loader reads back exactly the count and latest draw reported.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "fuzz/targets/session.h"
#include "fuzz/targets/targets.h"
#include "history/draw_files.h"
#include "history/games.h"
#include "tools/game_words.h"
#include "tools/import_plan.h"
#include "tools/import_tool.h"
#include "tools/subcommands.h"

namespace lp::fuzz {

namespace {
constexpr const char* kResults = "results";

// The report's last line: "NAME: N draws, the latest ...".
struct Reported {
  int draws = -1;
  std::string latest;
};

Reported reportedHistory(const std::string& out, std::string_view name) {
  Reported reported;
  std::string head(name);
  head += ": ";
  std::string marked(1, '\n');
  marked += head;
  const auto at = out.rfind(marked);
  if (at == std::string::npos) return reported;
  const std::string line = out.substr(at + 1 + head.size(), out.find('\n', at + 1) - at - 1 - head.size());
  reported.draws = std::stoi(line);
  if (const auto latest = line.find(", the latest "); latest != std::string::npos)
    reported.latest = line.substr(latest + 13);
  return reported;
}

void importOnce(Session& session, Game game, const std::string& before) {
  const GameProfile& profile = profileOf(game);
  const std::string name(profile.loadName);
  std::ostringstream out, err;
  const std::vector<std::string> args{std::string(tools::gameName(game)), kResults, "--skip-bad"};
  const int code = tools::findSubcommand("import")->run(args, {out, err});
  if (code == tools::kToolProblems) {
    if (before.empty() ? fileExists(name) : fileText(name) != before)
      broken("a refused import changed the history");
    return;
  }
  if (code != tools::kToolSuccess) broken("the import ended with a code other than 0 or 1");
  const Reported reported = reportedHistory(out.str(), name);
  if (reported.draws < 0) broken("the report names no history length");
  bool loaded = false;
  if (session.stopCode([&] { loaded = loadDraws(game); }) != -1 || !loaded)
    broken("the loader refused the import");
  if (drawCount - 1 != reported.draws) broken("the loader counts other draws than the report");
  if (reported.draws > 0) {
    std::ostringstream latest;
    for (int column = 1; column <= profile.recordWidth; ++column)
      latest << (column > 1 ? " " : "") << drawTable[drawCount - 1][column];
    if (latest.str() != reported.latest) broken("the loader's latest draw is not the one reported");
  }
}

// The session's reset closes the channels the load left open.
void checkGame(Session& session, Game game, std::string_view bytes) {
  putFile(kResults, bytes);
  importOnce(session, game, "");
  session.reset();
  // A history holding the file's first draw takes the rest.
  putFile(kResults, bytes);
  const tools::Selection selection =
      tools::selectDraws({{kResults, published::readPublished(bytes)}}, game, false);
  if (selection.draws.empty() || !selection.refusal.empty()) return;
  const std::string history = tools::historyText({selection.draws.front()}, game);
  putFile(std::string(profileOf(game).loadName), history);
  importOnce(session, game, history);
}
}  // namespace

void importParser(const std::uint8_t* data, std::size_t size) { forEachGame(data, size, checkGame); }

}  // namespace lp::fuzz
