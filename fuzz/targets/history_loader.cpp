// Any bytes as each game's history file: the load ends, refuses or stops with 106; when it
// succeeds, the work copy reloads to the same rows and writes itself again byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "fuzz/targets/session.h"
#include "fuzz/targets/targets.h"
#include "history/draw_files.h"
#include "history/games.h"

namespace lp::fuzz {

namespace {
DrawTable firstLoad;  // the rows of the first load, to compare with the reload

constexpr int kLoaded = -1;
constexpr int kRefused = -2;

// Loads the game's history file: kLoaded, kRefused or the exit code of a stop.
int load(Session& session, Game game) {
  bool loaded = false;
  const int code = session.stopCode([&] { loaded = loadDraws(game); });
  return code == kLoaded && !loaded ? kRefused : code;
}

void checkGame(Session& session, Game game, std::string_view bytes) {
  const GameProfile& profile = profileOf(game);
  const std::string workName(kWorkFileName);
  const std::string historyName(profile.replaceName);
  putFile(std::string(profile.loadName), bytes);

  const int code = load(session, game);
  if (code == kRefused) {
    if (fileExists(workName)) broken("a refused history left a work file");
    return;
  }
  if (code != kLoaded && code != kInvalidNumber) broken("the load stopped with a code other than 106");
  if (code != kLoaded) return;
  if (drawCount < 1) broken("a load without a draw row");

  const int firstCount = drawCount;
  for (int row = 1; row <= firstCount; ++row) firstLoad[row] = drawTable[row];
  if (session.stopCode([&] { replaceDataFile(game); }) != -1) broken("the replacement stopped");
  const std::string copy = fileText(historyName);

  if (load(session, game) != kLoaded) broken("the work copy does not reload");
  // A full last record with nothing after it gains its line break, hence one zero record.
  if (drawCount != firstCount && drawCount != firstCount + 1) broken("the reload has another count of draws");
  for (int row = 1; row <= firstCount; ++row) {
    for (int column = 1; column <= profile.recordWidth; ++column) {
      if (drawTable[row][column] != firstLoad[row][column]) broken("the reload has other rows");
    }
  }
  if (session.stopCode([&] { replaceDataFile(game); }) != -1) broken("the second replacement stopped");
  if (fileText(historyName) != copy) broken("the work copy is not its own normal form");
}
}  // namespace

void historyLoader(const std::uint8_t* data, std::size_t size) { forEachGame(data, size, checkGame); }

}  // namespace lp::fuzz
